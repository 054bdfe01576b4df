/*
 * Keeps named values in a map and turns them into bytes and back. contents() walks the map in key
 * order and writes each entry as a name, a type tag and a value, then sealed() adds the header and
 * the CRC. decode checks the length, the magic and the CRC before it parses anything. It hands
 * values over only when every entry parses and the bytes end exactly where the CRC begins. Because
 * the map is ordered by key, equal contents always give equal bytes.
 */
#include "PropertyBag.h"

#include <array>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'H', 'V', 'P', 'B'};
constexpr quint16 kVersion = 1;

enum class Kind : quint8 { Empty = 0, Integer = 1, Number = 2, Text = 3, Flag = 4 };

quint32 crc32(const char* data, qsizetype size)
{
    // The lookup table is built on first use and reused for every later call.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // The running value is complemented before the loop and again at the end, as the usual CRC-32
    // does.
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putLE(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype end) : data_(bytes), end_(end) {}
    // The bound is checked as end_ - pos_ < n rather than pos_ + n > end_, so a huge length read
    // from the data cannot overflow. A length over the signed range turns negative when cast and
    // is refused by n < 0.
    bool take(qsizetype n, const char*& p)
    {
        if (n < 0 || end_ - pos_ < n)
            return false;
        p = data_.constData() + pos_;
        pos_ += n;
        return true;
    }
    // Reads little-endian by folding the bytes from last to first: bytes 01 02 give 0x0201.
    bool le(int bytes, quint64& value)
    {
        const char* p = nullptr;
        if (!take(bytes, p))
            return false;
        value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | quint8(p[i]);
        return true;
    }
    // end_ is where the CRC begins, so any bytes left over after the last entry make decode fail.
    bool atEnd() const { return pos_ == end_; }

private:
    const QByteArray& data_;
    qsizetype end_;
    qsizetype pos_ = 0;
};

// The kind decides both the type tag written and how many value bytes follow it.
Kind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Empty;
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return Kind::Flag;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long:
    case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return Kind::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return Kind::Number;
    // Every other type, dates and byte arrays among them, is stored as its toString text and so
    // reads back as a QString.
    default:
        return Kind::Text;
    }
}

} // namespace

QVariant PropertyBag::readValue(const QString& name, const QVariant& defaultValue) const
{
    auto it = values_.constFind(name);
    if (it == values_.constEnd())
        return defaultValue;
    return it.value();
}

// The default is ignored: every value is stored, whatever it is.
void PropertyBag::writeValue(const QString& name, const QVariant& value, const QVariant&)
{
    values_.insert(name, value);
}

// The CRC covers the magic and the version as well as the entries, so damage to the header is
// caught too.
QByteArray PropertyBag::sealed(const QByteArray& entries)
{
    QByteArray out;
    // 6 bytes of magic and version before the entries, 4 bytes of CRC after them.
    out.reserve(6 + entries.size() + 4);
    out.append(kMagic, 4);
    putLE(out, kVersion, 2);
    out.append(entries);
    putLE(out, crc32(out.constData(), out.size()), 4);
    return out;
}

QByteArray PropertyBag::contents() const
{
    QByteArray out;
    putLE(out, quint64(values_.size()), 4);
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it) {
        // A name is cut to 65535 bytes so that its length fits the 2-byte field.
        QByteArray name = it.key().toUtf8().left(0xFFFF);
        putLE(out, quint64(name.size()), 2);
        out.append(name);
        const QVariant& v = it.value();
        Kind kind = kindOf(v);
        out.append(char(kind));
        switch (kind) {
        case Kind::Empty:
            break;
        case Kind::Flag:
            out.append(char(v.toBool() ? 1 : 0));
            break;
        case Kind::Integer:
            // Integers are stored as 8 bytes of two's complement, whatever their width in the
            // variant.
            putLE(out, quint64(v.toLongLong()), 8);
            break;
        case Kind::Number: {
            double d = v.toDouble();
            quint64 bits = 0;
            // The double's bit pattern is copied unchanged, so NaN and infinities survive the
            // round trip.
            std::memcpy(&bits, &d, sizeof bits);
            putLE(out, bits, 8);
            break;
        }
        case Kind::Text: {
            QByteArray text = v.toString().toUtf8();
            putLE(out, quint64(text.size()), 4);
            out.append(text);
            break;
        }
        }
    }
    return sealed(out);
}

bool PropertyBag::decode(const QByteArray& bytes, QMap<QString, QVariant>& out)
{
    // Cleared first, so on every failure path the caller is left with an empty map.
    out.clear();
    // 14 bytes is the smallest valid array: 4 magic, 2 version, 4 count, no entries, 4 CRC.
    if (bytes.size() < 14 || std::memcmp(bytes.constData(), kMagic, 4) != 0)
        return false;
    const qsizetype body = bytes.size() - 4;
    quint32 stored = 0;
    for (int i = 3; i >= 0; --i)
        stored = (stored << 8) | quint8(bytes[body + i]);
    if (stored != crc32(bytes.constData(), body))
        return false;

    Reader r(bytes, body);
    const char* p = nullptr;
    quint64 version = 0, count = 0;
    // Cannot fail here, because the size check above guarantees the 4 magic bytes.
    r.take(4, p);
    if (!r.le(2, version) || version != kVersion || !r.le(4, count))
        return false;
    QMap<QString, QVariant> values;
    for (quint64 i = 0; i < count; ++i) {
        quint64 nameLen = 0, kind = 0;
        if (!r.le(2, nameLen) || !r.take(qsizetype(nameLen), p))
            return false;
        QString name = QString::fromUtf8(p, qsizetype(nameLen));
        if (!r.le(1, kind))
            return false;
        QVariant value;
        // A tag outside the five kinds reaches the default branch and rejects the whole array.
        switch (Kind(kind)) {
        case Kind::Empty:
            break;
        case Kind::Flag: {
            quint64 b = 0;
            // Only 0 and 1 are accepted as flags; any other byte means the data is damaged.
            if (!r.le(1, b) || b > 1)
                return false;
            value = bool(b);
            break;
        }
        case Kind::Integer: {
            quint64 n = 0;
            if (!r.le(8, n))
                return false;
            qint64 s = qint64(n);
            // Values that fit 32 bits come back as int, others as qint64: 5 reads as Int and
            // 5000000000 as LongLong.
            if (s >= INT32_MIN && s <= INT32_MAX)
                value = int(s);
            else
                value = s;
            break;
        }
        case Kind::Number: {
            quint64 bits = 0;
            if (!r.le(8, bits))
                return false;
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            value = d;
            break;
        }
        case Kind::Text: {
            quint64 len = 0;
            if (!r.le(4, len) || !r.take(qsizetype(len), p))
                return false;
            value = QString::fromUtf8(p, qsizetype(len));
            break;
        }
        default:
            return false;
        }
        values.insert(name, value);
    }
    if (!r.atEnd())
        return false;
    // Values are handed over only after all entries parsed and the reader stopped exactly at the
    // CRC.
    out = std::move(values);
    return true;
}

bool PropertyBag::setContents(const QByteArray& bytes)
{
    QMap<QString, QVariant> values;
    bool ok = decode(bytes, values);
    // On failure decode has cleared values, so assigning it here empties the bag.
    values_ = std::move(values);
    return ok;
}
