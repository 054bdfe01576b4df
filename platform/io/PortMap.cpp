/*
 * Resolves a COM number to a device path: a folder given to setFolder() first, then
 * HV_PORT_MAP_DIR, else the default /dev/ttyS name; exists() and existingPorts() test those paths
 * on disk.
 */
#include "PortMap.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool g_folderSet = false;
QString g_folder;

} // namespace

namespace PortMap {

QString folder()
{
    if (g_folderSet)
        return g_folder;
    return qEnvironmentVariable("HV_PORT_MAP_DIR");
}

void setFolder(const QString& f)
{
    // An empty text clears the override, so folder() reads the environment again.
    g_folderSet = !f.isEmpty();
    g_folder = f;
}

QString devicePath(int comNumber)
{
    if (comNumber < 1)
        return QString();
    const QString dir = folder();
    if (!dir.isEmpty())
        return QDir(dir).filePath(QStringLiteral("com%1").arg(comNumber));
    // The default numbering is one lower: COM1 is /dev/ttyS0, COM3 is /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(comNumber - 1);
}

bool exists(int comNumber)
{
    const QString path = devicePath(comNumber);
    return !path.isEmpty() && QFileInfo::exists(path); // follows links
}

QList<int> existingPorts(int first, int last)
{
    QList<int> out;
    for (int n = std::max(first, 1); n <= last; ++n)
        if (exists(n))
            out.append(n);
    return out;
}

} // namespace PortMap
