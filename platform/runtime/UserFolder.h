#pragma once
// The user's own folder for the program and its library: where both keep their files when
// their own folder cannot be written. It is $XDG_CONFIG_HOME/AdminHv7203 when XDG_CONFIG_HOME
// holds an absolute path, else ~/.config/AdminHv7203: an empty or relative value names no
// folder and is ignored, so nothing lands under whatever folder the program was started from.

#include <QString>

namespace userfolder {

// The folder's path; nothing is made.
QString path();

// Makes `folder` when missing and leaves it readable, writable and searchable by its owner
// alone. True when it is a folder afterwards.
bool make(const QString& folder);

} // namespace userfolder
