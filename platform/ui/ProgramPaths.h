#pragma once
// Where the program keeps its files. The program folder (settings file, error log, files
// the program reads by name) is the executable's folder when it is writable, else the user's
// folder $XDG_CONFIG_HOME/AdminHv7203. The installation folder (help, installation defaults)
// is always the executable's folder. The program name is the executable's file name without
// its extension.

#include <QString>
#include <QStringList>

namespace programpaths {

QString programFolder();
QString installFolder();
QString programName();

// The user's folder, used when the executable's folder is not writable.
QString fallbackFolder();

// Every folder the program's files may stand in, the executable's first, then the user's
// (a file saved while the executable's folder could not be written is in the second).
QStringList programFolders();

// For tests: fixed folders and name in place of the executable's. With a user folder given,
// it stands in for the user's folder when `programFolder` cannot be written; without one,
// `programFolder` is used whatever its state.
void setOverride(const QString& programFolder, const QString& programName,
                 const QString& installFolder = {}, const QString& userFolder = {});
void clearOverride();

} // namespace programpaths
