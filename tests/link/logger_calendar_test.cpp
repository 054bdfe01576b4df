// The logger's calendar and number texts: day numbers from 01/01/2001, minutes of the day,
// byte-pair texts and field lists.
#include "Dates.h"
#include "LoggerCalendar.h"
#include "logger_support.h"

#include <gtest/gtest.h>

using namespace loggertest;

TEST(LoggerCalendar, DayNumberCountsFrom1January2001)
{
    struct Case {
        const char* fecha;
        int32_t expected;
    };
    const Case cases[] = {
        {"01/01/2001", 1},
        {"31/12/2000", 0},
        {"01/06/2002", 517},
        {"01/01/2001 11:59", 1},
        {"01/01/2001 12:00", 2},    // 1.5 rounds to the even 2
        {"02/01/2001 12:00", 2},    // 2.5 rounds to the even 2
        {"01/01/2001 18:00", 2},
        {"no es una fecha", -1},
        {"31/02/2001", -1},
        {"", -1},
    };
    // Streaming the input text into each failure message shows which row of the table failed,
    // since the loop carries no other per-row trace.
    for (const Case& c : cases)
        EXPECT_EQ(logger::diasDesdeInicio(QString::fromLatin1(c.fecha)), c.expected) << c.fecha;
}

// dias counts both end days, so 01/01/2001 to 02/02/2001 is 32 days apart plus one, giving 33, and
// two consecutive days give 2. Equal dates, a reversed pair, or either side not being a date all
// give -1 rather than zero or a negative span.
TEST(LoggerCalendar, DaysBetweenCountsBothDaysOnlyWhenTheFirstIsEarlier)
{
    struct Case {
        const char* i;
        const char* f;
        int32_t expected;
    };
    const Case cases[] = {
        {"01/01/2001", "02/02/2001", 33},
        {"02/02/2001", "01/01/2001", -1},
        {"01/01/2001", "01/01/2001", -1},
        {"01/01/2001", "02/01/2001", 2},
        {"xx", "02/02/2001", -1},
        {"01/01/2001", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::dias(QString::fromLatin1(c.i), QString::fromLatin1(c.f)), c.expected)
            << c.i << " " << c.f;
}

// fecha turns a day number back into a date: day 1 is 01/01/2001 and day 0 is 31/12/2000, as
// diasDesdeInicio counts them. A variant holding a numeric text such as "33" is read as that
// number, and 65535 still maps to a date.
TEST(LoggerCalendar, DateOfADayNumber)
{
    struct Case {
        QVariant dias;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(1), "01/01/2001"},
        {QVariant(0), "31/12/2000"},
        {QVariant(517), "01/06/2002"},
        {QVariant(QStringLiteral("33")), "02/02/2001"},
        {QVariant(65535), "05/06/2180"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::fecha(c.dias), QString::fromLatin1(c.expected)) << c.expected;
    // errorOf yields the error number that the call raised. A day count far outside the calendar
    // raises Overflow, while a text that is no number raises TypeMismatch.
    EXPECT_EQ(errorOf([] { logger::fecha(QVariant(1e9)); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([] { logger::fecha(QVariant(QStringLiteral("mañana"))); }),
              ErrorNumber::TypeMismatch);
}

// diasAMandar writes the day number of a date as low byte and high byte: day 517 = 5 + 2 * 256
// gives "5/2", and day 1 gives "1/0".
TEST(LoggerCalendar, DayNumberToSendIsTheBytePairOfTheWholeDay)
{
    EXPECT_EQ(logger::diasAMandar(QStringLiteral("01/06/2002")).toString(), QStringLiteral("5/2"));
    EXPECT_EQ(logger::diasAMandar(QStringLiteral("01/01/2001")).toString(), QStringLiteral("1/0"));
    // An afternoon time is still the same day.
    EXPECT_EQ(logger::diasAMandar(QStringLiteral("01/06/2002 18:30")).toString(),
              QStringLiteral("5/2"));
    // Unlike diasDesdeInicio, which answers -1 for text that is no date, diasAMandar raises
    // TypeMismatch.
    EXPECT_EQ(errorOf([] { logger::diasAMandar(QStringLiteral("ayer")); }),
              ErrorNumber::TypeMismatch);
}

// horaAMandar joins the seconds, the minute of the day as a byte pair, and the day number as a
// byte pair.
TEST(LoggerCalendar, TimeToSendIsSecondsMinuteOfDayAndDayNumber)
{
    const QDateTime at(QDate(2002, 6, 1), QTime(10, 12, 7));
    // 612 minutes = 100 + 2 * 256; day 517 = 5 + 2 * 256.
    EXPECT_EQ(logger::horaAMandar(at).toString(), QStringLiteral("7/100/2/5/2"));
    // 23:59:59 is minute 1439 = 159 + 5 * 256, so the text reads 59, then 159/5, then day 1 as
    // 1/0.
    const QDateTime late(QDate(2001, 1, 1), QTime(23, 59, 59));
    EXPECT_EQ(logger::horaAMandar(late).toString(), QStringLiteral("59/159/5/1/0"));
}

// hora builds hh:mm:ss from a count of minutes and a count of seconds. Hours are not capped at 24,
// so 2047 minutes give 34:07. Fractional minutes are dropped rather than rounded: 5.5 gives 05 and
// 12.75 gives 12. Numeric texts are read as numbers.
TEST(LoggerCalendar, TimeTextOfMinutesAndSeconds)
{
    struct Case {
        QVariant valor;
        QVariant seg;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(5), QVariant(7), "00:05:07"},
        {QVariant(125), QVariant(30), "02:05:30"},
        {QVariant(120), QVariant(30), "02:00:30"},   // whole hours keep their seconds
        {QVariant(0), QVariant(0), "00:00:00"},
        {QVariant(612), QVariant(0), "10:12:00"},
        {QVariant(59), QVariant(59), "00:59:59"},
        {QVariant(61), QVariant(5), "01:01:05"},
        {QVariant(119), QVariant(0), "01:59:00"},    // 0.98333 h is 59 minutes, not 58
        {QVariant(1439), QVariant(0), "23:59:00"},
        {QVariant(2047), QVariant(0), "34:07:00"},
        {QVariant(3000), QVariant(0), "50:00:00"},
        {QVariant(5.5), QVariant(0), "00:05:00"},
        {QVariant(12.75), QVariant(15), "00:12:15"},
        {QVariant(QStringLiteral("125")), QVariant(QStringLiteral("8")), "02:05:08"},
    };
    // Each expected text is also the trace message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(logger::hora(c.valor, c.seg), QString::fromLatin1(c.expected)) << c.expected;
}

// minutosDatos keeps only the low three bits of the high byte. For 100,250: 250 & 7 = 2, so 100 +
// 2 * 256 = 612. For 0,64 and 10,8 the high part masks to 0, and 255,7 gives the largest result,
// 2047. The upper bits of that byte hold the record flags tested in the records file.
TEST(LoggerCalendar, MinuteOfDayUsesThreeBitsOfTheHighByte)
{
    struct Case {
        uint8_t l, h;
        int16_t expected;
    };
    const Case cases[] = {{100, 250, 612}, {255, 7, 2047}, {0, 64, 0}, {10, 8, 10}, {44, 1, 300}};
    for (const Case& c : cases)
        EXPECT_EQ(logger::minutosDatos(c.l, c.h), c.expected) << int(c.l) << "," << int(c.h);
}

// lowHigh rounds half to even, then splits the magnitude into a low byte and a high part. A
// negative value adds 128 to the high part: -5 gives 5/128, and -300 gives 44/(1 + 128). The high
// part may exceed a byte: 8388607 = 255 + 32767 * 256 is the largest value accepted.
TEST(LoggerNumbers, BytePairOfAValue)
{
    struct Case {
        QVariant valor;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(300), "44/1"},
        {QVariant(512), "0/2"},
        {QVariant(-5), "5/128"},
        {QVariant(-300), "44/129"},
        {QVariant(0), "0/0"},
        {QVariant(255.6), "0/1"},     // rounded before it is split: never a low byte of 256
        {QVariant(300.5), "44/1"},    // halves to even
        {QVariant(301.5), "46/1"},
        {QVariant(8388607), "255/32767"},
        {QVariant(QStringLiteral("517")), "5/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::lowHigh(c.valor), QString::fromLatin1(c.expected)) << c.expected;
    // One step past the accepted range in either direction, 8388608 or -8388608, raises Overflow.
    EXPECT_EQ(errorOf([] { logger::lowHigh(QVariant(8388608)); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([] { logger::lowHigh(QVariant(-8388608)); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([] { logger::lowHigh(QVariant(QStringLiteral("abc"))); }),
              ErrorNumber::TypeMismatch);
}

// valor computes low + 256 * high and returns it as text, keeping fractions, so 0.5 stays "0.5".
// calcularLong does the same with integers and accepts a negative low. A high of 8388608 would
// make 256 * high reach 2^31, so it raises Overflow.
TEST(LoggerNumbers, ValueAndLongOfTwoBytes)
{
    EXPECT_EQ(logger::valor(QVariant(5), QVariant(1)), QStringLiteral("261"));
    EXPECT_EQ(logger::valor(QVariant(QStringLiteral("5")), QVariant(2)), QStringLiteral("517"));
    EXPECT_EQ(logger::valor(QVariant(0.5), QVariant(0)), QStringLiteral("0.5"));
    EXPECT_EQ(logger::calcularLong(5, 2), 517);
    EXPECT_EQ(logger::calcularLong(-1, 0), -1);
    EXPECT_EQ(errorOf([] { logger::calcularLong(0, 8388608); }), ErrorNumber::Overflow);
}

// calcularRM reads 128 in the high byte as a minus sign on the rest. For 255,255 this gives -(255
// + 127 * 256) = -32767, so the magnitude stays within 15 bits plus a sign.
TEST(LoggerNumbers, SignedValueOfABytePair)
{
    struct Case {
        int32_t low, high;
        double expected;
    };
    const Case cases[] = {
        {5, 128, -5},
        {255, 127, 32767},
        {255, 255, -32767},
        {44, 1, 300},
        {0, 128, 0},       // minus zero is 0
        {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::calcularRM(c.low, c.high), c.expected) << c.low << "," << c.high;
    // A high part far beyond a byte raises Overflow instead of being masked.
    EXPECT_EQ(errorOf([] { logger::calcularRM(0, 8388608); }), ErrorNumber::Overflow);
}

// Stepping by 7 from -32767 lands exactly on 32767, since 65534 = 7 * 9362. Both ends of the
// signed range are therefore round-tripped through lowHigh and calcularRM.
TEST(LoggerNumbers, BytePairRoundTripsForEverySixteenBitMagnitude)
{
    for (int v = -32767; v <= 32767; v += 7) {
        const QStringList parts = logger::lowHigh(QVariant(v)).split(QLatin1Char('/'));
        // ASSERT ends the test on a text without exactly one '/', so parts[1] is never read out of
        // range.
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(logger::calcularRM(parts[0].toInt(), parts[1].toInt()), double(v)) << v;
    }
}

// leerPaquete returns the pos-th part, counting from 1, with blanks trimmed, so " b " gives "b".
// The trailing separator leaves an empty sixth part: pos 6 gives "" and pos 7 is out of range.
// With an empty separator, the whole text is part 1.
TEST(LoggerFieldLists, PartOfAList)
{
    struct Case {
        const char* datos;
        int16_t pos;
        const char* sep;
        const char* expected;
    };
    const Case cases[] = {
        {"3#260#15#0#7#", 2, "#", "260"},
        {"3#260#15#0#7#", 6, "#", ""},
        {" a / b ", 2, "/", "b"},
        {"uno", 1, "", "uno"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::leerPaquete(QString::fromLatin1(c.datos), c.pos,
                                      QString::fromLatin1(c.sep)),
                  QString::fromLatin1(c.expected));
    // Positions count from 1, so 0 and -1 fall below the range, just as 7 falls past it.
    for (int16_t pos : {int16_t(0), int16_t(7), int16_t(-1)})
        EXPECT_EQ(errorOf([&] { logger::leerPaquete(QStringLiteral("3#260#15#0#7#"), pos, "#"); }),
                  ErrorNumber::SubscriptOutOfRange)
            << pos;
    // An empty text has no part 1 at all.
    EXPECT_EQ(errorOf([] { logger::leerPaquete(QString(), 1, QStringLiteral("#")); }),
              ErrorNumber::SubscriptOutOfRange);
}

// pedirDatosXDia keeps the first four '/'-separated parts and drops the rest. Fewer than four
// parts, or an empty variant, raises SubscriptOutOfRange.
TEST(LoggerFieldLists, RequestByDayKeepsTheFirstFourParts)
{
    EXPECT_EQ(logger::pedirDatosXDia(QVariant(QStringLiteral("1/2/3/4/5/6"))).toString(),
              QStringLiteral("1/2/3/4"));
    EXPECT_EQ(logger::pedirDatosXDia(QVariant(QStringLiteral("7/0/5/2"))).toString(),
              QStringLiteral("7/0/5/2"));
    EXPECT_EQ(errorOf([] { logger::pedirDatosXDia(QVariant(QStringLiteral("1/2/3"))); }),
              ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([] { logger::pedirDatosXDia(QVariant()); }), ErrorNumber::SubscriptOutOfRange);
}

// armarPaqueteBase reads fields of the listed byte widths, each one low byte first, and joins them
// with '/'. After each full round of widths it skips one byte. Bytes 1,2,3 are read, 9 is skipped,
// then 4,5,6, giving 1, 770 and 4, 1541. Reading runs from ini up to position longi, so a round
// may stop partway and longi 0 reads nothing.
TEST(LoggerFieldLists, PacketBaseReadsWidthsRoundAfterRound)
{
    struct Case {
        const char* what;
        QByteArray paquete;
        const char* forma;
        int16_t longi, ini;
        const char* expected;
    };
    const Case cases[] = {
        {"one round", bytes({7, 4, 1}), "1/2", 3, 0, "7/260"},
        {"a skipped byte between rounds", bytes({1, 2, 3, 9, 4, 5, 6}), "1/2", 7, 0, "1/770/4/1541"},
        {"from ini", bytes({9, 9, 1, 0}), "2", 4, 2, "1"},
        {"a round stops at the end", bytes({1, 2, 3}), "1/1/1", 2, 0, "1/2"},
        {"nothing to read", bytes({1, 2, 3}), "1", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logger::armarPaqueteBase(c.paquete, QString::fromLatin1(c.forma), c.longi, c.ini)
                      .toString(),
                  QString::fromLatin1(c.expected));
    }
}

// Each bad input maps to its own error: no widths or a longi past the 4-byte packet raise
// SubscriptOutOfRange, a zero or negative width raises InvalidProcedureCall, and a width that is
// no number raises TypeMismatch.
TEST(LoggerFieldLists, PacketBaseRefusesBadWidthsAndShortPackets)
{
    const QByteArray p = bytes({1, 2, 3, 4});
    struct Case {
        const char* forma;
        int16_t longi;
        int32_t error;
    };
    const Case cases[] = {
        {"", 4, ErrorNumber::SubscriptOutOfRange},
        {"0", 4, ErrorNumber::InvalidProcedureCall},
        {"-1", 4, ErrorNumber::InvalidProcedureCall},
        {"1/x", 4, ErrorNumber::TypeMismatch},
        {"8", 8, ErrorNumber::SubscriptOutOfRange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf([&] { logger::armarPaqueteBase(p, QString::fromLatin1(c.forma), c.longi, 0); }),
                  c.error)
            << c.forma;
}
