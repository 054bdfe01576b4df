#pragma once
// Where the library writes its error log and event log.

#include <QString>

namespace telvia {

// The folder of the library's own file (empty when it cannot be told).
QString carpetaLibreria();

// `carpetaLib` when it is a writable folder; otherwise the user's folder, the program's own
// (userfolder::path(): $XDG_CONFIG_HOME/AdminHv7203 when that is an absolute path, else
// ~/.config/AdminHv7203), created for the user alone when missing.
QString carpetaDeLogs(const QString& carpetaLib);

} // namespace telvia
