/*
 * Loads, edits and snapshots the advanced-logic term list of one digital output. LoadAdvancedLogic
 * walks one output's rows through a clone of the caller's record set, in Orden order, and hands
 * each row to Add, which builds a term from its code through the collection's agregar.
 * ReordenarColeccion deletes a term by shifting positions while keeping the term count. Copia and
 * Restaurar copy the terms out and back by their order in the collection.
 */
#include "LogicasAvanzadas.h"

#include "RegistroErrores.h"
#include "TextosLogica.h"

namespace {

// The error number raised, with its text, when a needed field holds no value.
constexpr int32_t kUsoNoValidoDeNull = 94;
constexpr int16_t kUltimaPosicion = 19;

// Reads a field as a 16-bit integer; a missing or null value raises kUsoNoValidoDeNull before any
// conversion is tried.
int16_t enteroDeCampo(const RecordsetPtr& rs, const QString& nombre)
{
    const QVariant valor = rs->value(nombre);
    if (!valor.isValid() || valor.isNull())
        raiseError(kUsoNoValidoDeNull, {}, QStringLiteral("Uso no válido de Null"));
    return rt::toInt16(valor);
}

} // namespace

void LogicasAvanzadas::LoadAdvancedLogic(const RecordsetPtr& oRs, int16_t NumeroCanal)
{
    try {
        if (!oRs)
            raiseError(ErrorNumber::ObjectVariableNotSet);
        if (oRs->recordCount() > 0) {
            // A cursor of our own over the caller's rows: its filter and sort stay ours.
            RecordsetPtr vista = oRs->clone();
            vista->setFilter(QString());
            vista->setSort(QString());
            // The cleared filter and sort give the full row set before this output's own filter is
            // applied.
            vista->moveFirst();
            vista->setFilter(QStringLiteral("Numero=") + QString::number(NumeroCanal));
            // With the output filter on, neither eof nor bof means at least one row belongs to
            // this output.
            if (!vista->eof() && !vista->bof()) {
                vista->setSort(QStringLiteral("Orden ASC"));
                vista->moveFirst();
                while (!vista->eof()) {
                    Add(enteroDeCampo(vista, QStringLiteral("Orden")),
                        enteroDeCampo(vista, QStringLiteral("Valor")));
                    vista->moveNext();
                }
            }
        }
        // Outputs other than 1 and 2 leave DirMemoria as it was, e.g. 0 for a new list.
        if (NumeroCanal == 1)
            DirMemoria = 1256;
        else if (NumeroCanal == 2)
            DirMemoria = 1266;
    } catch (const RuntimeError& e) {
        RegistrarErrorModelo(e, QStringLiteral("LogicasAvanzadas"),
                             QStringLiteral("LoadAdvancedLogic"));
        // The error goes on to the caller after logging, so the load fails as a whole even though
        // terms already added remain.
        raiseAgain(e);
    }
}

LogicasAvanzadas::ItemPtr LogicasAvanzadas::Add(int16_t Indice, int16_t ValorNumerico,
                                                const QString& sKey)
{
    // agregar settles the key and whether the lambda runs; the lambda only fills a fresh term and
    // splits its code into parts.
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto termino = std::make_shared<LogicaAvanzada>();
        termino->ValorNumerico = ValorNumerico;
        termino->Orden = Indice;
        termino->Key = clave;
        termino->AsignarValores();
        return termino;
    });
}

LogicasAvanzadas::ItemPtr LogicasAvanzadas::ItemByOrden(int16_t numOrden) const
{
    for (const ItemPtr& termino : mCol.items())
        if (termino->Orden == numOrden)
            return termino;
    return nullptr;
}

bool LogicasAvanzadas::ReordenarColeccion(int16_t numOrdenEliminar)
{
    const ItemPtr eliminado = ItemByOrden(numOrdenEliminar);
    if (!eliminado)
        return false;  // moving the later terms up would leave a position without a term
    // E.g. deleting position 3 moves positions 4..19 to 3..18 and the deleted term takes 19, so a
    // list that held 0..19 once each still does.
    for (const ItemPtr& termino : mCol.items())
        if (termino->Orden > numOrdenEliminar)
            --termino->Orden;
    eliminado->Orden = kUltimaPosicion;
    // Only the parts are reset; ValorNumerico keeps the old code until RecalcularValorNumerico
    // runs.
    eliminado->EsteOperador = CodigoTerminoLogica::Fin;
    eliminado->EsteOperando = 0;
    eliminado->Negado = 0;
    return true;
}

std::vector<LogicaAvanzada> LogicasAvanzadas::Copia() const
{
    std::vector<LogicaAvanzada> copia;
    for (const ItemPtr& termino : mCol.items())
        copia.push_back(*termino);
    return copia;
}

bool LogicasAvanzadas::Restaurar(const std::vector<LogicaAvanzada>& copia)
{
    const auto& terminos = mCol.items();
    if (terminos.size() != copia.size())
        return false;
    // Assigns by index, so the snapshot must come from this same list in the same order; only the
    // sizes are checked.
    for (size_t i = 0; i < copia.size(); ++i)
        *terminos[i] = copia[i];
    return true;
}
