#pragma once
// The settings file: one record at the very start of the file that carries a byte array
// in a self-describing form (type tag, bounds, bytes); nothing follows the record.
//   "HVAJ", uint8 tag 0x11 (byte array), uint32 lower bound (0), uint32 element count,
//   the bytes.
// The file is written atomically: a temporary file beside it (mode 0600), flushed to disk,
// then renamed over the old one, so that an interrupted save leaves the previous file whole.

#include <QByteArray>
#include <QString>
#include <optional>

namespace settingsfile {

QByteArray encodeRecord(const QByteArray& bytes);
// The array of a record; nothing when the bytes are not exactly one whole record.
std::optional<QByteArray> decodeRecord(const QByteArray& file);

// Reads the record of the file; nothing when the file is missing, unreadable or damaged.
// Only a regular file (also through a link) of at most 16 MiB is read: a FIFO, a device or
// a folder in its place counts as damaged, and nothing waits for a writer.
// `error` receives a short Spanish reason when given.
std::optional<QByteArray> readRecord(const QString& path, QString* error = nullptr);

// Writes the record atomically with mode 0600. Returns false (and leaves the previous file
// as it was) when anything fails; `error` then receives "No se pudo guardar el archivo
// <path>: <reason>" (see WriteFailure.h).
bool writeRecord(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace settingsfile
