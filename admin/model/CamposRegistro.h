#pragma once
// Reading the current row of a device record set into a model object, field by field, with
// errors ignored the way the collections' Add does it: a field that is missing, holds Null
// or cannot be converted to the member's type leaves the member as it was, and the copy
// goes on with the next field. Each field is one guarded statement; nothing else is caught.

#include "Conversions.h"
#include "Recordset.h"
#include "RuntimeError.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace campos {

// Runs one statement with errors ignored: an error of the system's error type skips the
// statement and is cleared. Returns whether the statement ran to its end.
template <class Sentencia>
bool ignorandoErrores(Sentencia&& sentencia)
{
    try {
        sentencia();
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// Whether the record set stands on a row that can be read (no record set, a closed one, or
// one before its first or after its last row has none). Never raises.
bool hayFilaActual(const RecordsetPtr& rs);

// The value of a field of the current row, the name matched without regard to case;
// nothing when there is no current row, no such field, or the field holds Null.
std::optional<QVariant> leer(const RecordsetPtr& rs, const QString& nombre);

// The 1-based position of the current row, or 0 when there is none.
int posicionActual(const RecordsetPtr& rs);

// Copies one field: `asignar(valor)` converts the value and stores it in its member; an
// error of the conversion leaves the member as it was.
template <class Asignar>
void copiar(const RecordsetPtr& rs, const QString& nombre, Asignar&& asignar)
{
    if (const std::optional<QVariant> valor = leer(rs, nombre))
        ignorandoErrores([&] { asignar(*valor); });
}

// The common conversions of the copied fields.
inline void copiarTexto(const RecordsetPtr& rs, const QString& nombre, QString& miembro)
{
    copiar(rs, nombre, [&](const QVariant& v) { miembro = rt::toText(v); });
}
inline void copiarEntero(const RecordsetPtr& rs, const QString& nombre, int16_t& miembro)
{
    copiar(rs, nombre, [&](const QVariant& v) { miembro = rt::toInt16(v); });
}
inline void copiarDoble(const RecordsetPtr& rs, const QString& nombre, double& miembro)
{
    copiar(rs, nombre, [&](const QVariant& v) { miembro = rt::toDouble(v); });
}
// A flag is false when the value equals 0 and true otherwise.
inline void copiarIndicador(const RecordsetPtr& rs, const QString& nombre, bool& miembro)
{
    copiar(rs, nombre, [&](const QVariant& v) { miembro = rt::toBool(v); });
}

} // namespace campos
