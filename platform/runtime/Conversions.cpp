/*
 * Runtime value conversions: doubles, texts and QVariants into 16-bit, 32-bit and byte integers,
 * doubles, booleans and texts, plus the string helpers that scripts call. Integer conversions
 * round half to even and raise Overflow outside the target range. Texts go through parseNumber,
 * which raises TypeMismatch unless the whole text is a number, while val reads only a leading
 * number and yields 0 otherwise. Null or invalid QVariants count as 0, false or an empty text.
 */
#include "Conversions.h"

#include "RuntimeError.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace rt {

double roundHalfEven(double value)
{
    // NaN and infinities pass through unchanged; toWhole rejects them itself.
    if (!std::isfinite(value))
        return value;
    // nearbyint follows the current rounding mode, which is to-nearest-even by default.
    return std::nearbyint(value);
}

namespace {

[[noreturn]] void overflow() { raiseError(ErrorNumber::Overflow); }
[[noreturn]] void typeMismatch() { raiseError(ErrorNumber::TypeMismatch); }

// Rounds first, then range-checks the rounded value: for int16_t, 32767.5 rounds to 32768 and
// overflows, while -32768.5 rounds to the even -32768 and passes. NaN raises Overflow, not
// TypeMismatch.
template <typename T>
T toWhole(double value)
{
    if (std::isnan(value))
        overflow();
    const double r = roundHalfEven(value);
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        overflow();
    return T(r);
}

// Parses a whole text as a number: blanks around it, an optional sign, digits with an
// optional decimal point (either '.' or ','), an optional exponent, or &H / &O forms.
bool parseNumber(const QString& text, double& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        bool ok = false;
        // Indexing t[1] is within bounds because the text starts with a two-character prefix. The
        // rest must be entirely digits of the base, so "&H1G" and a bare "&H" are not numbers.
        const int base = (t[1].toUpper() == QLatin1Char('H')) ? 16 : 8;
        const qlonglong v = t.mid(2).toLongLong(&ok, base);
        if (!ok)
            return false;
        out = double(v);
        return true;
    }
    bool ok = false;
    double v = t.toDouble(&ok);
    // The first attempt rejects a comma, so a second one reads ',' as the decimal point: "1,5"
    // gives 1.5, while "1,5.2" then has two points and fails.
    if (!ok) {
        QString c = t;
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        if (c.count(QLatin1Char('.')) > 1)
            return false;
        v = c.toDouble(&ok);
    }
    // A non-finite result is refused, so such a text is not a number.
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// True becomes -1 and False becomes 0. Texts and byte arrays (read as Latin-1) must be whole
// numbers or raise TypeMismatch, and date-times yield 0. Any other type that QVariant cannot turn
// into a double raises TypeMismatch.
double variantNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
        return toDouble(value.toString());
    case QMetaType::QByteArray:
        return toDouble(QString::fromLatin1(value.toByteArray()));
    case QMetaType::QDateTime:
        return 0.0;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            typeMismatch();
        return d;
    }
    }
}

} // namespace

// Every integer overload funnels into toWhole after reaching a double, e.g. toInt16 of the text
// "2.5" is 2, and toByte(-1.0) raises Overflow.
int16_t toInt16(double value) { return toWhole<int16_t>(value); }
int32_t toInt32(double value) { return toWhole<int32_t>(value); }
int16_t toInt16(const QString& text) { return toInt16(toDouble(text)); }
int32_t toInt32(const QString& text) { return toInt32(toDouble(text)); }
int16_t toInt16(const QVariant& value) { return toInt16(variantNumber(value)); }
int32_t toInt32(const QVariant& value) { return toInt32(variantNumber(value)); }
uint8_t toByte(double value) { return toWhole<uint8_t>(value); }
uint8_t toByte(const QVariant& value) { return toByte(variantNumber(value)); }

double toDouble(const QString& text)
{
    double v = 0;
    if (!parseNumber(text, v))
        typeMismatch();
    return v;
}

double toDouble(const QVariant& value) { return variantNumber(value); }

// Besides True/False, the texts Verdadero and Falso are accepted in any case. Any other text must
// be numeric, or it raises TypeMismatch, and any nonzero number is true.
bool toBool(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
            return false;
        return toDouble(t) != 0.0;
    }
    return variantNumber(value) != 0.0;
}

// Doubles go through numberText, so 2.0 prints as "2"; other types use QVariant's own text.
QString toText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

bool isNumeric(const QString& text)
{
    double v = 0;
    return parseNumber(text, v);
}

double val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere in the number, as the conversion of
    // typed values has always done ("1 2" is 12).
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            s.append(c);
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = (s[1].toUpper() == QLatin1Char('H')) ? 16 : 8;
        int i = 2;
        qlonglong v = 0;
        // Digits are read until the first one outside the base, or until the value passes 32 bits;
        // whatever follows is ignored.
        while (i < s.size()) {
            const int d = s[i].isDigit() ? s[i].digitValue()
                          : (base == 16 && s[i].toUpper() >= QLatin1Char('A') &&
                             s[i].toUpper() <= QLatin1Char('F'))
                              ? s[i].toUpper().unicode() - 'A' + 10
                              : -1;
            if (d < 0 || d >= base)
                break;
            v = v * base + d;
            if (v > 0xFFFFFFFFLL)
                break;
            ++i;
        }
        // Hexadecimal texts of up to four digits are 16-bit values, as the runtime reads them.
        if (base == 16 && i - 2 <= 4 && v > 0x7FFF)
            v -= 0x10000;
        // For example, "&HFFFF" gives -1 and "&H8000" gives -32768, while the five-digit "&H10000"
        // stays 65536.
        return double(v);
    }
    // Only ASCII digits count. A sign, digits and one '.' are copied, and reading stops at any
    // other character, so "12abc" gives 12, ".5" gives 0.5 and "-" gives 0.
    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num.append(s[i++]);
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            num.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // D marks an exponent just like E. An exponent without digits is dropped, so "3e" gives 3 and
    // "2D3" gives 2000.
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') ||
                         s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// Whole values below 1e15 in magnitude print as integers. When the 15-digit %g form would use an
// exponent, a fixed form with 15 decimals is trimmed of trailing zeros instead, e.g. 1e-7 gives
// "0.0000001".
QString numberText(double value)
{
    // Also catches -0.0, which therefore prints as "0".
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(qlonglong(value));
    // Up to 15 significant digits, without trailing zeros, never in exponent form for the
    // magnitudes the system shows.
    QString t = QString::number(value, 'g', 15);
    if (t.contains(QLatin1Char('e'))) {
        t = QString::number(value, 'f', 15);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

// Non-negative values get a leading blank where negatives carry the minus sign: str(5) is " 5" and
// str(-5) is "-5".
QString str(double value)
{
    const QString t = numberText(value);
    return value < 0 ? t : QStringLiteral(" ") + t;
}

double floorValue(double value) { return std::floor(value); }

// Rounds toward minus infinity, unlike toWhole, so -1.5 gives -2; NaN or a result outside 32 bits
// raises Overflow.
int32_t floorToInt32(double value)
{
    const double f = std::floor(value);
    if (std::isnan(f) || f < double(std::numeric_limits<int32_t>::min()) ||
        f > double(std::numeric_limits<int32_t>::max()))
        overflow();
    return int32_t(f);
}

// Only spaces are removed, not tabs or line feeds as QString::trimmed would.
QString trimLeft(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString trimRight(const QString& text)
{
    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString trim(const QString& text) { return trimRight(trimLeft(text)); }

// An empty text gives an empty list rather than one empty element, and an empty separator gives
// the whole text as the only element.
QStringList split(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts);
}

// start1 is 1-based: below 1 raises InvalidProcedureCall, past the end gives an empty text, and a
// negative length takes the rest, e.g. mid("abc", 2, 1) is "b".
QString mid(const QString& text, int start1, int length)
{
    if (start1 < 1)
        raiseError(ErrorNumber::InvalidProcedureCall);
    if (start1 > text.size())
        return QString();
    if (length < 0)
        return text.mid(start1 - 1);
    return text.mid(start1 - 1, length);
}

QString left(const QString& text, int length)
{
    if (length < 0)
        raiseError(ErrorNumber::InvalidProcedureCall);
    return text.left(length);
}

QString right(const QString& text, int length)
{
    if (length < 0)
        raiseError(ErrorNumber::InvalidProcedureCall);
    return length >= text.size() ? text : text.right(length);
}

// Negative values within 32-bit range print as their 32-bit two's complement (-1 gives FFFFFFFF);
// smaller ones use all 64 bits.
QString hex(int64_t value)
{
    if (value < 0) {
        if (value >= std::numeric_limits<int32_t>::min())
            return QString::number(uint32_t(int32_t(value)), 16).toUpper();
        return QString::number(uint64_t(value), 16).toUpper();
    }
    return QString::number(qulonglong(value), 16).toUpper();
}

} // namespace rt
