#pragma once
// modRTU: the program's start-up and what the access needs of it (the stored and the
// initial password), and the whole-file reader of the connection dialog. The shared state
// and services every window uses are under admin/common.

#include <QString>
#include <optional>

namespace modRTU {

// Runs the start-up: single-instance check, help file, settings, login, main window.
// True when the main window is shown (the caller then runs the event loop); false when the
// program ends (another copy runs, or access was refused).
bool Main();

// The built-in default of the access password: a setting of the installation
// (ClaveInicial in the installation file); nothing when the installation lacks it.
std::optional<QString> ClaveInicial();
// The stored access password (hash, or an old clear text), or the installation default.
QString ClaveGuardada();

// The whole file (a name inside the program folder) as text in the system code page;
// empty when nothing could be read.
QString LeerArchivo(const QString& nombre);

} // namespace modRTU
