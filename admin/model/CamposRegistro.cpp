/*
 * Guards record-set access so that reads of the current row never raise: each check or read runs
 * inside ignorandoErrores and falls back to no row, no value or position 0.
 */
#include "CamposRegistro.h"

namespace campos {

bool hayFilaActual(const RecordsetPtr& rs)
{
    if (!rs || !rs->isOpen())
        return false;
    bool hay = false;
    // An error from eof or bof counts as no current row.
    ignorandoErrores([&] { hay = !rs->eof() && !rs->bof(); });
    return hay;
}

std::optional<QVariant> leer(const RecordsetPtr& rs, const QString& nombre)
{
    if (!hayFilaActual(rs))
        return std::nullopt;
    QVariant valor;
    if (!ignorandoErrores([&] { valor = rs->value(nombre); }))
        return std::nullopt;  // no field of that name
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;  // Null: no value to convert
    return valor;
}

int posicionActual(const RecordsetPtr& rs)
{
    if (!hayFilaActual(rs))
        return 0;
    int posicion = 0;
    ignorandoErrores([&] { posicion = rs->absolutePosition(); });
    // A negative position reported by the record set also becomes 0.
    return posicion > 0 ? posicion : 0;
}

} // namespace campos
