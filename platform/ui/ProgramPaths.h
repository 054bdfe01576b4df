#pragma once
// Where the program keeps its files. The program folder (settings file, error log, files
// the program reads by name) is the executable's folder when it is writable, else
// $XDG_CONFIG_HOME/AdminHv7203. The installation folder (help, installation defaults) is
// always the executable's folder. The program name is the executable's file name without
// its extension.

#include <QString>

namespace programpaths {

QString programFolder();
QString installFolder();
QString programName();

// The folder used when the executable's folder is not writable.
QString fallbackFolder();

// For tests: fixed folders and name in place of the executable's.
void setOverride(const QString& programFolder, const QString& programName,
                 const QString& installFolder = {});
void clearOverride();

} // namespace programpaths
