// The logger packet: byte sum, additive check, cutting a packet out of received bytes,
// header readers, 16-bit word sum and the Fletcher check characters.
#include "CodePage.h"
#include "LoggerPacket.h"
#include "logger_support.h"

#include <gtest/gtest.h>

using namespace loggertest;

// sumaLowHigh reads bytes ini to fin low first: 15..17 give 5 + 2 * 256 + 100 * 65536. ini past
// fin gives 0, and a field ending at 77 or later gives -1. When the variant is an empty text,
// empty, or the short packet, ini and fin are taken as low and high: 3 + 4 * 256 = 1027.
TEST(LoggerByteSum, ReadsLittleEndianFieldsOrTakesTheTwoNumberForm)
{
    const QVariant p(samplePacket());
    struct Case {
        const char* what;
        QVariant paquete;
        int32_t ini, fin;
        double expected;
    };
    const Case cases[] = {
        {"one byte", p, 5, 5, 3},
        {"two bytes low first", p, 6, 7, 4 + 256 * 1},
        {"bytes 3-4", p, 3, 4, 0 + 256 * 1},
        {"three bytes", p, 15, 17, 5 + 256 * 2 + 65536 * 100},
        {"ini past fin", p, 5, 4, 0},
        {"a field ending at 77 or later", p, 70, 77, -1},
        {"empty text: two numbers", QVariant(QString()), 5, 2, 517},
        {"no value at all: two numbers", QVariant(), 44, 1, 300},
        {"under four bytes: two numbers", packet({1, 2, 3}), 3, 4, 1027},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logger::sumaLowHigh(c.paquete, c.ini, c.fin), c.expected);
    }
}

// Positions past the sample packet's end, or negative, raise SubscriptOutOfRange instead of giving
// 0 or -1.
TEST(LoggerByteSum, PositionOutsideThePacketIsSubscriptError)
{
    const QVariant p(samplePacket());
    EXPECT_EQ(errorOf([&] { logger::sumaLowHigh(p, 20, 22); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { logger::sumaLowHigh(p, -1, 0); }), ErrorNumber::SubscriptOutOfRange);
}

// The check byte is the sum of every byte from 13 up to the one before it. Flipping a bit in any
// byte from 13 on, the check byte included, fails the check, while altering any of the first 13
// header bytes leaves it passing.
TEST(LoggerCheckSum, CoversTheRecordsAndNotTheHeader)
{
    const QByteArray p = samplePacket();
    int16_t inicio = 0;
    EXPECT_TRUE(logger::verificarCheckSum(p, 0, inicio));
    EXPECT_EQ(inicio, 13);

    for (int pos = 13; pos < p.size(); ++pos) {
        QByteArray damaged = p;
        damaged[pos] = char(uint8_t(damaged[pos]) ^ 0x01);
        int16_t i = 0;
        EXPECT_FALSE(logger::verificarCheckSum(damaged, 0, i)) << "record byte " << pos;
    }
    for (int pos = 0; pos < 13; ++pos) {
        QByteArray header = p;
        header[pos] = char(uint8_t(header[pos]) ^ 0x55);
        int16_t i = 0;
        EXPECT_TRUE(logger::verificarCheckSum(header, 0, i)) << "header byte " << pos;
    }
}

// The check byte is 557 % 256 = 45, so the sum wraps instead of overflowing a byte.
TEST(LoggerCheckSum, SumIsModulo256)
{
    const QByteArray p = packetWithRecords(bytes({200, 100, 250, 7}));
    EXPECT_EQ(uint8_t(p.back()), (200 + 100 + 250 + 7) % 256);
    int16_t inicio = 0;
    EXPECT_TRUE(logger::verificarCheckSum(p, 0, inicio));
}

// A length above 13 writes 13 into the caller's start even when the check then fails.
TEST(LoggerCheckSum, GivenLengthAbove13SetsTheCallersStartTo13)
{
    const QByteArray p = samplePacket();
    int16_t inicio = 0;
    // Bytes 13..19 add up to 183 - 0 (byte 20 is the last record byte, 0): byte 20 is 0.
    EXPECT_FALSE(logger::verificarCheckSum(p, 20, inicio));
    EXPECT_EQ(inicio, 13);
}

// For a packet too short for the header, the sum starts at the caller's inicio, which is left
// unchanged. From 0, 1 + 2 + 3 = 6 matches the last byte, but from 1 the sum 5 does not. An empty
// packet, or a length past the end, raises.
TEST(LoggerCheckSum, ShortPacketIsCheckedFromTheGivenStart)
{
    const QByteArray p = bytes({1, 2, 3, 6});
    int16_t inicio = 0;
    EXPECT_TRUE(logger::verificarCheckSum(p, 0, inicio));
    EXPECT_EQ(inicio, 0);
    inicio = 1;
    EXPECT_FALSE(logger::verificarCheckSum(p, 0, inicio));
    inicio = 0;
    EXPECT_EQ(errorOf([&] { logger::verificarCheckSum(QByteArray(), 0, inicio); }),
              ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { logger::verificarCheckSum(p, 9, inicio); }),
              ErrorNumber::SubscriptOutOfRange);
}

// verificarRespuesta finds the first 42,170 start pair, compares the byte after it with que, and
// checks the sum. Noise before the pair is skipped, the same pair inside a later record does not
// restart the search, and a lone 42 is no start.
TEST(LoggerResponse, ChecksTypeAndSumFromTheFirstStartPair)
{
    const QByteArray p = samplePacket();
    // A record whose bytes are "*" and 170 (minute 42 with event, queue and invalid flags).
    const QByteArray withMarksInData = packetWithRecords(bytes({0, 64, 5, 2, 42, 170, 9, 0}));
    QByteArray damaged = p;
    // Byte 15 lies in the records, so changing it breaks the sum.
    damaged[15] = 6;
    struct Case {
        const char* what;
        QByteArray bytes;
        int16_t que;
        bool expected;
    };
    const Case cases[] = {
        {"the packet, its type", p, 1, true},
        {"the packet, another type", p, 2, false},
        {"noise before the packet", bytes({7, 42, 9}) + p, 1, true},
        {"start marks inside a record", withMarksInData, 1, true},
        {"a damaged record", damaged, 1, false},
        {"no start pair", bytes({1, 2, 3, 4, 5, 6}), 1, false},
        {"a lone star", bytes({42, 1, 2, 3, 1, 6}), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(logger::verificarRespuesta(c.bytes, c.que), c.expected);
    }
}

// A start pair at the very end, with no type byte after it, raises rather than answering false.
TEST(LoggerResponse, StartPairWithoutTypeByteIsSubscriptError)
{
    EXPECT_EQ(errorOf([] { logger::verificarRespuesta(bytes({0, 0, 42, 170, 1}), 1); }),
              ErrorNumber::SubscriptOutOfRange);
}

// verificarPaquete cuts cant + 1 bytes from the star, so cant = size - 1 returns the whole packet,
// as a byte array.
TEST(LoggerCutOut, ReturnsThePacketFromTheStarWithCantPlusOneBytes)
{
    const QByteArray p = samplePacket();
    const QVariant cut = logger::verificarPaquete(bytes({9, 9, 9}) + p, int16_t(p.size() - 1));
    ASSERT_EQ(cut.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(cut.toByteArray(), p);
}

// A failed cut returns an empty QString variant, not an empty byte array, and the type check pins
// that.
TEST(LoggerCutOut, FailingPacketGivesAnEmptyText)
{
    const QByteArray p = samplePacket();
    QByteArray damaged = p;
    damaged[14] = 65;
    struct Case {
        const char* what;
        QByteArray bytes;
        int16_t cant;
    };
    const Case cases[] = {
        {"no star at all", bytes({1, 2, 3, 4}), 20},
        {"a damaged record", damaged, int16_t(p.size() - 1)},
        {"zero padding moves the check byte", p, int16_t(p.size() + 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QVariant r = logger::verificarPaquete(c.bytes, c.cant);
        EXPECT_EQ(r.typeId(), QMetaType::QString);
        EXPECT_TRUE(r.toString().isEmpty());
    }
}

// Bytes reaching past cant + 1 from the star, or a negative cant, raise SubscriptOutOfRange.
TEST(LoggerCutOut, MoreBytesThanCantPlusOneIsSubscriptError)
{
    const QByteArray p = samplePacket();
    EXPECT_EQ(errorOf([&] { logger::verificarPaquete(p, int16_t(p.size() - 2)); }),
              ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { logger::verificarPaquete(p, -1); }), ErrorNumber::SubscriptOutOfRange);
}

// leerConfigDatos joins header fields with '#'. Byte 10 is the length of a variable part and moves
// the date word, and byte 10's value appears as the fourth field. verificarFechaPedida holds when
// byte 5 is below 128.
TEST(LoggerHeader, ReadsConfigurationDateWordAndRequestedDateFlag)
{
    const QByteArray p = samplePacket();
    EXPECT_EQ(logger::leerConfigDatos(p), QStringLiteral("3#260#15#0#7#"));
    EXPECT_EQ(logger::traerFechaPaq(p), 517);
    EXPECT_TRUE(logger::verificarFechaPedida(p));

    // A variable part of 2 bytes moves the date word to bytes 17-18.
    QByteArray shifted = p;
    shifted[10] = 2;
    EXPECT_EQ(logger::traerFechaPaq(shifted), 100 + 256 * 2);
    EXPECT_EQ(logger::leerConfigDatos(shifted), QStringLiteral("3#260#15#2#7#"));

    struct Flag {
        int byte5;
        bool expected;
    };
    for (const Flag f : {Flag{0, true}, Flag{127, true}, Flag{128, false}, Flag{255, false}}) {
        QByteArray b = p;
        b[5] = char(uint8_t(f.byte5));
        EXPECT_EQ(logger::verificarFechaPedida(b), f.expected) << f.byte5;
    }
}

// Seven bytes are too few to reach the configuration or the date word, and one byte cannot reach
// byte 5.
TEST(LoggerHeader, ShortPacketIsSubscriptError)
{
    const QByteArray tiny = bytes({42, 170, 0, 0, 1, 3, 4});
    EXPECT_EQ(errorOf([&] { logger::leerConfigDatos(tiny); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { logger::traerFechaPaq(tiny); }), ErrorNumber::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { logger::verificarFechaPedida(bytes({42})); }),
              ErrorNumber::SubscriptOutOfRange);
}

// chek16Bits reads the numbers in pairs as low + 256 * high, sums them modulo 65536, and writes
// the sum as a byte pair. Numbers are rounded half to even, and a negative number uses the +128
// sign form. A value that cannot be rounded into range, such as 1e300, raises Overflow.
TEST(LoggerWordSum, SumsPairsAsLowAndHighBytes)
{
    struct Case {
        const char* dat;
        const char* expected;
    };
    const Case cases[] = {
        {"1/2/3/4", "4/6"},           // 1 + 512 + 3 + 1024 = 1540
        {"1/2/3", "1/2"},             // an odd last number is not used
        {"", "0/0"},
        {"255/255/1/0", "0/0"},       // 65536 wraps to 0
        {"255/255/2/0", "1/0"},
        {"x/2", "0/2"},               // no number reads as 0
        {"1.5/0", "2/0"},             // halves round to even
        {"2.5/0", "2/0"},
        {"-5/0", "5/128"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logger::chek16Bits(QString::fromLatin1(c.dat)), QString::fromLatin1(c.expected))
            << c.dat;
    EXPECT_EQ(errorOf([] { logger::chek16Bits(QStringLiteral("1e300/0")); }), ErrorNumber::Overflow);
}

// fletcherCodificar always yields two check characters. The text followed by them, in code page
// 1252, passes fletcherDecode at lengths from 0 to 500, and for characters above 127 too.
TEST(LoggerFletcher, EncodedTextPassesTheCheckAtAnyLength)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("A"),
        QStringLiteral("HV7203 registro"),
        QString(16, cp1252::toUnicode(255)),
        QString(32, QLatin1Char('A')),
        QString(500, QChar(0x00E9)),
        QStringLiteral("€‚ƒ„…"),
    };
    for (const QString& t : texts) {
        const QString check = logger::fletcherCodificar(t);
        ASSERT_EQ(check.size(), 2);
        EXPECT_TRUE(logger::fletcherDecode(cp1252::encode(t + check))) << t.size();
        // Changing one character of the text breaks the check.
        if (!t.isEmpty()) {
            QString changed = t + check;
            // Picking 'C' when the first character is already 'B' makes sure the text really
            // changes.
            changed[0] = QChar(changed[0].unicode() == 'B' ? 'C' : 'B');
            EXPECT_FALSE(logger::fletcherDecode(cp1252::encode(changed))) << t.size();
        }
    }
}

// With s1 the running byte sum and s2 the running sum of s1, the comments give s1 + s2. The empty
// input, total 0, passes, and of the other inputs only the one totalling 768 passes.
TEST(LoggerFletcher, DecodeSumsBothRunningSums)
{
    EXPECT_TRUE(logger::fletcherDecode(QByteArray()));
    EXPECT_FALSE(logger::fletcherDecode(bytes({65, 66})));   // 131 + 196 = 327
    EXPECT_FALSE(logger::fletcherDecode(bytes({128, 0})));   // 128 + 256 = 384
    EXPECT_TRUE(logger::fletcherDecode(bytes({128, 0, 128}))); // 256 + 512 = 768
}

TEST(LoggerFletcher, FirstCheckCharacterIsZeroWhenTheSumsAlreadyFit)
{
    // One character of code 128: s1 = 128, s2 = 128, t = 0 -> c1 = 0, c2 = 128.
    const QString check = logger::fletcherCodificar(QString(cp1252::toUnicode(128)));
    // fromUnicode maps each check character back to its code page byte, so the test compares byte
    // values and not Unicode values.
    EXPECT_EQ(cp1252::fromUnicode(check[0]), 0);
    EXPECT_EQ(cp1252::fromUnicode(check[1]), 128);
}

// codigosDeTexto turns a text into code page bytes: é becomes 233 and € becomes 128. A byte array
// passes unchanged, and an empty variant gives no bytes.
TEST(LoggerFletcher, VariantTextIsReadInTheSystemCodePage)
{
    EXPECT_EQ(logger::codigosDeTexto(QVariant(QStringLiteral("Aé€"))), bytes({65, 233, 128}));
    EXPECT_EQ(logger::codigosDeTexto(QVariant(bytes({1, 200}))), bytes({1, 200}));
    EXPECT_EQ(logger::codigosDeTexto(QVariant()), QByteArray());
}
