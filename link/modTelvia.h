#pragma once
// The library's shared module: the buffer of the frame being assembled and the two
// text/byte conversions. The buffer belongs to the thread that receives.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace modTelvia {

constexpr int kLargoBufferTrama = 1001;

// The frame being assembled (index 0 holds the start marker) and its next free index.
extern thread_local std::array<uint8_t, kLargoBufferTrama> BufferTrama;
extern thread_local int32_t IndiceTrama;

// One byte per character (its code in the system's 8-bit code page).
QByteArray StringToBytes(const QString& text);
// One character per byte, in order.
QString BytesToString(const QByteArray& bytes);

} // namespace modTelvia
