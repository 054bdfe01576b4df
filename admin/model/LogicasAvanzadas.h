#pragma once
// The twenty advanced-logic terms of one digital output, keyed "C" and the position each
// term was added at, and the holding register of the output's term table on the RTU.
// After a deletion the keys no longer match the positions: look terms up by position with
// ItemByOrden.

#include "ColeccionClaves.h"
#include "LogicaAvanzada.h"

#include <vector>

class CFGSalidasDig;

class LogicasAvanzadas : public ColeccionModelo<LogicaAvanzada> {
public:
    // Start register of the output's 20-byte term table: 1256 for output 1, 1266 for
    // output 2; 0 until the list is loaded.
    int16_t DirMemoria = 0;
    // The output that owns the list (set by the output; not owned here).
    CFGSalidasDig* ParentSD = nullptr;

    // Adds the terms of output `NumeroCanal` from the advanced-logic record set (fields
    // "Numero", "Orden", "Valor") in the order of "Orden", and sets DirMemoria. The caller's
    // record set keeps its filter, sort and position. Errors are logged ("LogicasAvanzadas",
    // "LoadAdvancedLogic") and raised again; the terms added before the error stay.
    void LoadAdvancedLogic(const RecordsetPtr& oRs, int16_t NumeroCanal = 0);

    // A new term at position Indice with the code ValorNumerico, split into its parts; the
    // term already under that position's key is returned unchanged. Never raises.
    ItemPtr Add(int16_t Indice, int16_t ValorNumerico, const QString& sKey = {});

    // The first term, in the order of adding, at that position; none when there is none.
    ItemPtr ItemByOrden(int16_t numOrden) const;

    // Deletes the term at a position without changing the number of terms: the later terms
    // move up one place and the deleted term becomes an empty last term (position 19, end of
    // the expression). A position that no term holds changes nothing and gives false.
    bool ReordenarColeccion(int16_t numOrdenEliminar);

    // The terms as they are now (parts, position, code and key), in the order of adding:
    // what an editor gives back when the user cancels.
    std::vector<LogicaAvanzada> Copia() const;
    // Gives every term back what Copia took. A list whose number of terms changed since is
    // left as it is (false).
    bool Restaurar(const std::vector<LogicaAvanzada>& copia);

    // The term list is never turned into a record set: no record set.
    RecordsetPtr GetRecMembers() const { return nullptr; }
};
