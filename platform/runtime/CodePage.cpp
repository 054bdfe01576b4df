/*
 * Converts between single bytes of the code page and UTF-16 characters. Bytes below 0x80 and from
 * 0xA0 to 0xFF map to the character of the same value, while 0x80..0x9F go through the 32-entry
 * table. Encoding looks that table up backwards through a map built on first use, and falls back
 * to '?' for characters the table lacks.
 */
#include "CodePage.h"

#include <array>
#include <unordered_map>

namespace cp1252 {

namespace {

// 0x80..0x9F; the undefined codes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const std::unordered_map<char16_t, uint8_t>& reverseHigh()
{
    // Built by the first call only; a function-local static is initialised once even when several
    // threads call at the same time.
    static const std::unordered_map<char16_t, uint8_t> map = [] {
        std::unordered_map<char16_t, uint8_t> m;
        for (int i = 0; i < 32; ++i)
            m.emplace(kHigh[size_t(i)], uint8_t(0x80 + i));
        return m;
    }();
    return map;
}

} // namespace

QChar toUnicode(uint8_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHigh[size_t(code - 0x80)]);
    return QChar(char16_t(code));
}

bool canEncode(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    return reverseHigh().count(u) != 0;
}

uint8_t fromUnicode(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return uint8_t(u);
    const auto& m = reverseHigh();
    auto it = m.find(u);
    return it != m.end() ? it->second : uint8_t('?');
}

QString decode(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Each byte becomes exactly one UTF-16 unit, so the text has as many characters as the input
    // has bytes.
    for (char c : bytes)
        out.append(toUnicode(uint8_t(c)));
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(char(fromUnicode(c)));
    return out;
}

} // namespace cp1252
