/*
 * Defines each thread's frame buffer and index, and converts text to bytes and back through the
 * cp1252 routines.
 */
#include "modTelvia.h"

#include "CodePage.h"

namespace modTelvia {

thread_local std::array<uint8_t, kLargoBufferTrama> BufferTrama{};
thread_local int32_t IndiceTrama = 0;

QByteArray StringToBytes(const QString& text)
{
    return cp1252::encode(text);
}

QString BytesToString(const QByteArray& bytes)
{
    return cp1252::decode(bytes);
}

} // namespace modTelvia
