/*
 * Turns a runtime error into one comma-separated log line and appends it to a file. formatRecord
 * builds the line, passing every quoted field through sanitize. appendRecord stamps the line with
 * rt::now() and hands it to appendLine, which does the only disk work.
 */
#include "ErrorLog.h"

#include "Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace errorlog {

QString sanitize(const QString& text)
{
    QString t = text;
    // "\r\n" is replaced before the lone characters, so a Windows line break becomes one blank,
    // not two: "a\r\nb" gives "a b".
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    return t;
}

QString formatRecord(const RuntimeError& error, const QDateTime& when,
                     const QString& objectName, const QString& procedureName)
{
    // Only text fields are quoted; the two numbers and the #-framed date go in bare.
    auto q = [](const QString& s) { return QLatin1Char('"') + sanitize(s) + QLatin1Char('"'); };
    return QString::number(error.number()) + QLatin1Char(',') + q(error.source()) +
           QLatin1Char(',') + q(error.description()) + QLatin1Char(',') +
           QString::number(error.lastSystemError()) + QLatin1Char(',') + QLatin1Char('#') +
           rt::formatLogDateTime(when) + QLatin1Char('#') + QLatin1Char(',') + q(objectName) +
           QLatin1Char(',') + q(procedureName);
}

bool appendLine(const QString& path, const QString& line)
{
    try {
        const QFileInfo info(path);
        // The folder is never created; a log in a missing folder is simply not written.
        if (!info.absoluteDir().exists())
            return false;
        QFile f(path);
        // Append together with WriteOnly creates a missing file and never truncates one that
        // exists.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        QByteArray bytes = line.toUtf8();
        bytes.append("\r\n");
        // A short write counts as a failure even though part of the line may already be in the
        // file.
        const bool ok = f.write(bytes) == bytes.size();
        f.close();
        return ok;
    } catch (...) {
        return false;
    }
}

bool appendRecord(const QString& path, const RuntimeError& error,
                  const QString& objectName, const QString& procedureName)
{
    // The time comes from rt::now(), so a test that fixes the clock gets a fixed date in the
    // record.
    return appendLine(path, formatRecord(error, rt::now(), objectName, procedureName));
}

} // namespace errorlog
