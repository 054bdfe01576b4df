/*
 * Tests the runtime's numeric and text conversions and its error type. Rounding to integers ties
 * to even and raises Overflow past the target range, and text that is not a number raises
 * TypeMismatch. Failures are observed through errorOf, which turns a thrown RuntimeError into its
 * number.
 */
#include "Conversions.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Returns the number of the RuntimeError that f throws, or 0 when f returns normally; any other
// exception passes through.
int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

struct Int16Case {
    double in;
    std::optional<int16_t> out; // nullopt: overflow
};

class ToInt16 : public ::testing::TestWithParam<Int16Case> {};

TEST_P(ToInt16, RoundsHalfToEvenAndOverflowsOutsideTheRange)
{
    const auto& c = GetParam();
    if (c.out) {
        EXPECT_EQ(rt::toInt16(c.in), *c.out) << c.in;
    } else {
        EXPECT_EQ(errorOf([&] { rt::toInt16(c.in); }), ErrorNumber::Overflow) << c.in;
    }
}

// At the edges, 32767.5 rounds to 32768 and overflows, while -32768.5 ties to the even -32768 and
// is accepted; -32768.51 rounds to -32769 and overflows.
INSTANTIATE_TEST_SUITE_P(
    Table, ToInt16,
    ::testing::Values(Int16Case{0.5, 0}, Int16Case{1.5, 2}, Int16Case{2.5, 2},
                      Int16Case{-0.5, 0}, Int16Case{-1.5, -2}, Int16Case{-2.5, -2},
                      Int16Case{0.4999, 0}, Int16Case{0.5001, 1}, Int16Case{32767.0, 32767},
                      Int16Case{32767.4, 32767}, Int16Case{32767.5, std::nullopt},
                      Int16Case{-32768.0, -32768}, Int16Case{-32768.5, -32768},
                      Int16Case{-32768.51, std::nullopt}, Int16Case{40000, std::nullopt}));

TEST(Conversions, Int32EdgesAndNonNumbers)
{
    EXPECT_EQ(rt::toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(errorOf([] { rt::toInt32(2147483647.5); }), ErrorNumber::Overflow);
    // -2147483648.5 ties to even and fits; the expected value is written as -2147483647 - 1 so the
    // literal stays an int.
    EXPECT_EQ(rt::toInt32(-2147483648.5), -2147483647 - 1);
    // Text is trimmed and read as a number before rounding, so " 12.5 " gives 12.
    EXPECT_EQ(rt::toInt32(QStringLiteral(" 12.5 ")), 12);
    EXPECT_EQ(errorOf([] { rt::toInt16(QStringLiteral("abc")); }), ErrorNumber::TypeMismatch);
    EXPECT_EQ(errorOf([] { rt::toInt16(QStringLiteral("")); }), ErrorNumber::TypeMismatch);
    EXPECT_EQ(errorOf([] { rt::toDouble(QStringLiteral("1.2.3")); }), ErrorNumber::TypeMismatch);
    // An empty variant converts to 0, true converts to -1, and hex text with the &H prefix
    // converts to its value.
    EXPECT_EQ(rt::toInt16(QVariant()), 0);
    EXPECT_EQ(rt::toInt16(QVariant(true)), -1);
    EXPECT_EQ(rt::toInt16(QVariant(QStringLiteral("&HFF"))), 255);
    EXPECT_EQ(errorOf([] { rt::toByte(256.0); }), ErrorNumber::Overflow);
    EXPECT_EQ(rt::toByte(255.4), 255);
}

// val stops at the first character that cannot continue a number. Blanks inside are skipped ("1 2
// 3" gives 123) and a comma ends it ("1,5" gives 1). Four hex digits read as a signed 16-bit value
// (&HFFFF gives -1), while a longer hex number keeps its value.
TEST(Conversions, ValReadsTheLeadingNumber)
{
    struct {
        const char* in;
        double out;
    } cases[] = {
        {"", 0},         {"abc", 0},        {"12abc", 12},     {"  -3.5x", -3.5},
        {"1 2 3", 123},  {"&HFF", 255},     {"&HFFFF", -1},    {"&H10000", 65536},
        {"1e3", 1000},   {".5", 0.5},       {"9600,n,8,1", 9600}, {"+7", 7},
        {"1,5", 1},      {"-", 0},          {"2.", 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(rt::val(QString::fromUtf8(c.in)), c.out) << c.in;
}

// str puts a space where the minus sign of a non-negative number would go; numberText has no sign
// place and prints 0.1 + 0.2 as 0.3.
TEST(Conversions, NumberTextsReserveTheSignPlace)
{
    EXPECT_EQ(rt::str(12), QStringLiteral(" 12"));
    EXPECT_EQ(rt::str(-3), QStringLiteral("-3"));
    EXPECT_EQ(rt::str(1.5), QStringLiteral(" 1.5"));
    EXPECT_EQ(rt::str(0), QStringLiteral(" 0"));
    EXPECT_EQ(rt::numberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(rt::numberText(-0.29), QStringLiteral("-0.29"));
}

TEST(Conversions, FloorGoesTowardsMinusInfinity)
{
    EXPECT_EQ(rt::floorToInt32(2.7), 2);
    EXPECT_EQ(rt::floorToInt32(-2.1), -3);
    EXPECT_EQ(rt::floorToInt32(-2.0), -2);
}

TEST(Conversions, TextHelpers)
{
    // Only spaces are trimmed, so the tab stays. A null string splits into no parts, while two
    // adjacent separators give an empty part.
    EXPECT_EQ(rt::trim(QStringLiteral("  a b \t ")), QStringLiteral("a b \t"));
    EXPECT_TRUE(rt::split(QString(), QStringLiteral(",")).isEmpty());
    EXPECT_EQ(rt::split(QStringLiteral("a,,b"), QStringLiteral(",")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // mid counts from 1: a start past the end gives an empty text, a length past the end is cut,
    // and a start of 0 raises InvalidProcedureCall.
    EXPECT_EQ(rt::mid(QStringLiteral("abc"), 5, 2), QString());
    EXPECT_EQ(rt::mid(QStringLiteral("abc"), 2, 10), QStringLiteral("bc"));
    EXPECT_EQ(rt::mid(QStringLiteral("abc"), 3), QStringLiteral("c"));
    EXPECT_EQ(errorOf([] { rt::mid(QStringLiteral("abc"), 0, 1); }),
              ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(rt::right(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(rt::left(QStringLiteral("abc"), 2), QStringLiteral("ab"));
    EXPECT_EQ(rt::hex(255), QStringLiteral("FF"));
    // Negative numbers show as their 32-bit two's complement.
    EXPECT_EQ(rt::hex(-1), QStringLiteral("FFFFFFFF"));
}

// Known numbers get their fixed Spanish description, and a description passed in is kept for a
// number that has none.
TEST(RuntimeErrors, CarryNumberSourceAndTheStandardDescription)
{
    try {
        raiseError(ErrorNumber::NoData, QStringLiteral("Comunicador"));
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 1001);
        EXPECT_EQ(e.source(), QStringLiteral("Comunicador"));
        EXPECT_EQ(e.description(), QStringLiteral("Sin datos en el puerto de comunicación"));
    }
    EXPECT_EQ(ErrorNumber::ObjectErrorBase, -2147221504);
    EXPECT_EQ(RuntimeError(6).description(), QStringLiteral("Desbordamiento"));
    EXPECT_EQ(RuntimeError(13).description(), QStringLiteral("No coinciden los tipos"));
    EXPECT_EQ(RuntimeError(12345, {}, QStringLiteral("propio")).description(),
              QStringLiteral("propio"));
}

} // namespace
