#pragma once
// A channel-list window of either kind filled from a device record set, as the main window
// fills it: one row per item.

#include "ListaCanales.h"
#include "Recordset.h"

#include <QString>
#include <memory>

namespace prueba {

template <class Ventana>
std::unique_ptr<Ventana> ListaLlena(const RecordsetPtr& rs, const QString& titulo)
{
    auto f = std::make_unique<Ventana>();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        f->ColeccionCFG()->Add(int16_t(f->ColeccionCFG()->counT() + 1), rs);
    f->RecargarListaParam(f->ColeccionCFG());
    f->setWindowTitle(titulo);
    return f;
}

} // namespace prueba
