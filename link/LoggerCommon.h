#pragma once
// Shared pieces of the data-logger routines: how a packet travels in a variant and how its
// bytes are read.
//
// A logger packet is a byte array held in a QVariant (QVariant(QByteArray)). Every routine
// that takes a packet copies it into a QByteArray first; a variant that holds anything else
// (a text, a number, nothing) is no packet and raises a type-mismatch error (13). The one
// exception is the byte-summing routine, which takes any value that is not a byte array of
// four or more bytes as its two-number form.
//
// Reading a position outside the packet raises a subscript-out-of-range error (9); nothing
// here ever reads outside a buffer.

#include "RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace logger {

// The source text of the errors that the logger routines raise themselves.
inline const QString& errorSource()
{
    static const QString source = QStringLiteral("Telvia20");
    return source;
}

[[noreturn]] inline void raiseRuntime(int32_t number)
{
    raiseError(number, errorSource());
}

// Whether the variant holds a packet (a byte array).
inline bool isPacket(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray;
}

// The bytes of a packet; type mismatch (13) when the variant holds no byte array.
inline QByteArray packetBytes(const QVariant& value)
{
    if (!isPacket(value))
        raiseRuntime(ErrorNumber::TypeMismatch);
    return value.toByteArray();
}

// Byte `pos` of a packet; subscript out of range (9) outside it.
inline uint8_t byteAt(const QByteArray& bytes, int64_t pos)
{
    if (pos < 0 || pos >= bytes.size())
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    return uint8_t(bytes[qsizetype(pos)]);
}

// The little-endian number of bytes `lo` and `lo + 1`.
inline int32_t wordAt(const QByteArray& bytes, int64_t lo)
{
    return int32_t(byteAt(bytes, lo)) + 256 * int32_t(byteAt(bytes, lo + 1));
}

} // namespace logger
