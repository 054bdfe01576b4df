#pragma once
// The system's 8-bit code page (Windows-1252) and Unicode, all 256 codes: texts that go to
// and come from the RTU are these bytes on the wire. The five codes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the Unicode control characters of the same
// value, so every byte survives a round trip.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

namespace cp1252 {

QChar toUnicode(uint8_t code);
// The code of a character; '?' (0x3F) for a character that the code page lacks.
uint8_t fromUnicode(QChar ch);
bool canEncode(QChar ch);

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

} // namespace cp1252
