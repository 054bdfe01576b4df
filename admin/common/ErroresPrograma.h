#pragma once
// The program's error log and the shapes of its error messages.

#include "RuntimeError.h"

#include <QString>

class QWidget;

namespace modRTU {

// Appends one record to the error log. Never throws; a log that cannot be written is
// skipped and the caller goes on with its message or raises the error again.
void RegistrarError(const RuntimeError& error, const QString& objeto, const QString& procedimiento);
// The error being handled (inside a catch block) as the system's error type.
RuntimeError ErrorActual();
// Inside a catch block: the error being handled, appended to the error log first.
RuntimeError RegistrarErrorActual(const QString& objeto, const QString& procedimiento);

enum class FormaMensaje {
    Lectura,   // "... no puede ser completada", line break, "[desc]"
    Muestra,   // "... no puede completarse", line break, "[ desc ]"
    EnLinea,   // "... no puede completarse[desc]"
};
QString TextoError(FormaMensaje forma, const QString& descripcion);
// Shows the message with the critical icon and the window's caption as title.
void MostrarError(QWidget* ventana, FormaMensaje forma, const RuntimeError& error);

} // namespace modRTU
