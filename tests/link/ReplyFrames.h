#pragma once
// Reply frames as the RTU sends them, built byte by byte for the decoder tests: ":" + address
// + function + (byte count) + data + LRC + CR LF, upper-case hexadecimal.

#include "CodePage.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tramas {

using Bytes = std::vector<uint8_t>;

inline QString hexByte(int b)
{
    return QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// A frame of the given bytes (everything between ":" and the LRC), LRC and CR LF added.
inline QString frame(const Bytes& bytes)
{
    QString s = QStringLiteral(":");
    int sum = 0;
    for (uint8_t b : bytes) {
        s += hexByte(b);
        sum += b;
    }
    s += hexByte((256 - (sum & 0xFF)) & 0xFF);
    s += QStringLiteral("\r\n");
    return s;
}

// The reply of a standard read (functions 1 to 4): address, function, byte count, data.
inline QString lectura(int func, const Bytes& data, int address = 1)
{
    Bytes b{uint8_t(address), uint8_t(func), uint8_t(data.size())};
    b.insert(b.end(), data.begin(), data.end());
    return frame(b);
}

// A historical page reply (0x85): byte count, the records, one further byte.
inline QString paginaHistorica(const Bytes& records, int address = 1, uint8_t extra = 0x5A)
{
    Bytes b{uint8_t(address), 0x85, uint8_t(records.size())};
    b.insert(b.end(), records.begin(), records.end());
    b.push_back(extra);
    return frame(b);
}

// A text as blank-padded Windows-1252 bytes of the given width.
inline Bytes texto(const QString& t, int width)
{
    Bytes out;
    const QByteArray enc = cp1252::encode(t);
    for (int i = 0; i < width; ++i)
        out.push_back(i < enc.size() ? uint8_t(enc.at(i)) : uint8_t(' '));
    return out;
}

inline void append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }
inline void le16(Bytes& to, int v)
{
    to.push_back(uint8_t(v & 0xFF));
    to.push_back(uint8_t((v >> 8) & 0xFF));
}
inline void be16(Bytes& to, int v)
{
    to.push_back(uint8_t((v >> 8) & 0xFF));
    to.push_back(uint8_t(v & 0xFF));
}

} // namespace tramas
