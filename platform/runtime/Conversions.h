#pragma once
// Number and text conversions with the system's own rules: whole numbers round half to
// the even neighbour and raise an overflow error outside their range; a text that is no
// number raises a type-mismatch error.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace rt {

// Rounds to the nearest whole number, a half to the even neighbour.
double roundHalfEven(double value);

// To a 16-bit or 32-bit integer: round half to even, overflow error (6) outside the range,
// type-mismatch error (13) for a value that is no number.
int16_t toInt16(double value);
int32_t toInt32(double value);
int16_t toInt16(const QString& text);
int32_t toInt32(const QString& text);
int16_t toInt16(const QVariant& value);
int32_t toInt32(const QVariant& value);
uint8_t toByte(double value);            // 0..255, overflow error outside
uint8_t toByte(const QVariant& value);

// To a double: a number, or a text that is a number (blanks around it allowed);
// type-mismatch error otherwise. Null converts to 0.
double toDouble(const QString& text);
double toDouble(const QVariant& value);
bool toBool(const QVariant& value);      // numbers: not 0; texts "True"/"False"/numbers
QString toText(const QVariant& value);   // Null gives an empty text; booleans "True"/"False"

// Whether a text reads as a number (the test behind toDouble).
bool isNumeric(const QString& text);

// The number at the start of a text, 0 when there is none. Blanks and tabs are skipped;
// "&H" and "&O" prefixes read hexadecimal and octal numbers.
double val(const QString& text);

// The decimal text of a number with a leading blank reserved for the sign of a
// non-negative number (" 12", "-3", " 1.5").
QString str(double value);
// The decimal text of a number without the leading blank ("12", "1.5", "-3").
QString numberText(double value);

// Rounds towards minus infinity.
double floorValue(double value);
int32_t floorToInt32(double value);

// Removes leading and trailing blanks (only the blank character).
QString trim(const QString& text);
QString trimLeft(const QString& text);
QString trimRight(const QString& text);

// Splits at every separator; an empty text gives no element at all.
QStringList split(const QString& text, const QString& separator);

// Substrings with 1-based positions that never fail past the end: an empty text when the
// start lies past the end, the rest of the text when the length reaches past it.
QString mid(const QString& text, int start1, int length = -1);
QString left(const QString& text, int length);
QString right(const QString& text, int length);

// Upper-case hexadecimal digits of a value (no padding): 255 -> "FF", -1 -> "FFFFFFFF".
QString hex(int64_t value);

} // namespace rt
