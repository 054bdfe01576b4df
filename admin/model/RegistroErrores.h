#pragma once
// The model's errors go to the program's error log. The model knows nothing of the program's
// shell, so the shell installs its error logger (RegistrarError) here at start-up; the
// collections and classes of the model append their records through RegistrarErrorModelo.

#include "RuntimeError.h"

#include <QString>
#include <functional>

using RegistradorErrores = std::function<void(const RuntimeError& error, const QString& objeto,
                                              const QString& procedimiento)>;

// Installs the routine that appends one record to the program's error log; an empty
// routine takes the installed one away again.
void InstalarRegistradorErrores(RegistradorErrores registrador);

// Appends one record (error, object text, procedure text) through the installed routine.
// Never raises: a log that cannot be written never replaces the error being logged. Without
// an installed routine the record goes to the program's diagnostic output.
void RegistrarErrorModelo(const RuntimeError& error, const QString& objeto,
                          const QString& procedimiento);
