/*
 * Tests the single-byte code page conversions: a table of bytes checked against their Unicode
 * characters in both directions, a decode and encode round trip over all 256 byte values, and
 * encoding of text that has a character the code page lacks.
 */
#include "CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, HighRangeMapsToTheWindowsCharacters)
{
    // Rows 0x81, 0x8D, 0x8F, 0x90 and 0x9D expect the code point of the same value, so those bytes
    // also round trip.
    struct {
        uint8_t code;
        char16_t unicode;
    } cases[] = {{0x80, 0x20AC}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x96, 0x2013},
                 {0x9F, 0x0178}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F},
                 {0x90, 0x0090}, {0x9D, 0x009D}, {0xA0, 0x00A0}, {0xD1, 0x00D1},
                 {0xE1, 0x00E1}, {0xFF, 0x00FF}, {0x41, 0x0041}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp1252::toUnicode(c.code).unicode(), c.unicode) << int(c.code);
        EXPECT_EQ(cp1252::fromUnicode(QChar(c.unicode)), c.code) << int(c.code);
    }
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(cp1252::encode(text), all);
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_FALSE(cp1252::canEncode(QChar(0x4E2D)));
    // The euro sign encodes to 0x80, while the CJK character has no byte and becomes '?'.
    EXPECT_EQ(cp1252::encode(QStringLiteral("Año €\u4E2D")), QByteArray("A\xF1o \x80?"));
    EXPECT_EQ(cp1252::decode(QByteArray("Presi\xF3n")), QStringLiteral("Presión"));
}
