#include "ProgramPaths.h"

#include "UserFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace programpaths {

namespace {
struct Override {
    bool active = false;
    QString folder, name, install, user;
};
Override& override_()
{
    static Override o;
    return o;
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

// The executable's folder, or the one that stands in for it.
QString ownFolder()
{
    return override_().active ? override_().folder : executableFolder();
}

// The user's folder; empty when there is none (a test's override without one).
QString userFolder()
{
    return override_().active ? override_().user : fallbackFolder();
}

// Whether new files can be made in the folder, checked with the program's effective
// permissions, as the writes themselves are.
bool writableFolder(const QString& folder)
{
    return QFileInfo(folder).isDir()
           && ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}
} // namespace

QString fallbackFolder()
{
    return userfolder::path();
}

QString programFolder()
{
    const QString own = ownFolder();
    const QString user = userFolder();
    if (user.isEmpty() || writableFolder(own))
        return own;
    userfolder::make(user);
    return user;
}

QStringList programFolders()
{
    QStringList folders{ownFolder()};
    const QString user = userFolder();
    if (!user.isEmpty() && QDir(user) != QDir(folders.front()))
        folders << user;
    return folders;
}

QString installFolder()
{
    if (override_().active)
        return override_().install;
    return executableFolder();
}

QString programName()
{
    if (override_().active)
        return override_().name;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void setOverride(const QString& folder, const QString& name, const QString& install,
                 const QString& user)
{
    override_() = {true, folder, name, install.isEmpty() ? folder : install, user};
}

void clearOverride()
{
    override_() = {};
}

} // namespace programpaths
