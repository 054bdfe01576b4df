#include "ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace programpaths {

namespace {
struct Override {
    bool active = false;
    QString folder, name, install;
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
} // namespace

QString fallbackFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/AdminHv7203");
}

QString programFolder()
{
    if (override_().active)
        return override_().folder;
    const QString exe = executableFolder();
    if (::access(QFile::encodeName(exe).constData(), W_OK) == 0)
        return exe;
    const QString fallback = fallbackFolder();
    QDir().mkpath(fallback);
    QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fallback;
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

void setOverride(const QString& folder, const QString& name, const QString& install)
{
    override_() = {true, folder, name, install.isEmpty() ? folder : install};
}

void clearOverride()
{
    override_() = {};
}

} // namespace programpaths
