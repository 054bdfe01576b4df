/*
 * Turns a failed write into a Spanish message. reason() checks the path against the file system in
 * a fixed order and returns the first cause it finds; message() uses the system's errno text only
 * when none of those checks names a cause.
 */
#include "WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace writefailure {

QString reason(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("es una carpeta");
    if (!file.absoluteDir().exists())
        return QStringLiteral("la carpeta no existe");
    // The length is counted in UTF-8 bytes, not characters, to match the usual 255-byte limit on
    // one name. A name of 128 accented letters at two bytes each is 256 bytes and is refused here.
    if (file.fileName().toUtf8().size() > 255)
        return QStringLiteral("el nombre es demasiado largo");
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    // AT_EACCESS checks with the effective IDs. Creating the temporary file and renaming it needs
    // both write and search permission on the folder.
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("no se permite escribir en la carpeta");
    // A file that does not exist yet depends only on the folder, so only an existing file is
    // checked.
    if (file.exists()
        && ::faccessat(AT_FDCWD, QFile::encodeName(file.absoluteFilePath()).constData(), W_OK, AT_EACCESS) != 0)
        return QStringLiteral("no se permite escribir el archivo");
    return {};
}

QString message(const QString& path, int errorNumber)
{
    QString why = reason(path);
    if (why.isEmpty() && errorNumber != 0)
        why = QString::fromLocal8Bit(std::strerror(errorNumber));
    const QString text = QStringLiteral("No se pudo guardar el archivo %1").arg(path);
    return why.isEmpty() ? text : text + QStringLiteral(": ") + why;
}

} // namespace writefailure
