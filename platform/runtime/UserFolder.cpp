/*
 * path() only builds the folder's name from the environment; make() is the one call that touches
 * the disk.
 */
#include "UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace userfolder {

QString path()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/AdminHv7203");
}

bool make(const QString& folder)
{
    // The result of mkpath is not checked. Success is judged afterwards, so a folder that already
    // exists also counts.
    QDir().mkpath(folder);
    // The owner-only mode is set again on a folder that already existed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(folder).isDir();
}

} // namespace userfolder
