#pragma once
// The error log record shared by the library and the program: one line of seven fields
// separated by commas, texts between double quotes, the date between "#" marks:
//   number,"source","description",lastSystemError,#yyyy-mm-dd hh:mm:ss#,"object","procedure"
// Inside a text a double quote becomes a single quote and a line break a blank, so each
// record stays one line. A log that cannot be written never replaces the error being logged.

#include "RuntimeError.h"

#include <QDateTime>
#include <QString>

namespace errorlog {

QString formatRecord(const RuntimeError& error, const QDateTime& when,
                     const QString& objectName, const QString& procedureName);

// Appends one record (CR LF ended) to the file, creating it when missing. Returns false when
// the file could not be written; never throws.
bool appendRecord(const QString& path, const RuntimeError& error,
                  const QString& objectName, const QString& procedureName);

// Appends one line of text ended by CR LF, in UTF-8; never throws.
bool appendLine(const QString& path, const QString& line);

// The text as it is written inside a quoted field.
QString sanitize(const QString& text);

} // namespace errorlog
