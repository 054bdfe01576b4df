// The simulator's own framing, checked against LRC values worked out by hand.

#include "AsciiFrame.h"

#include <gtest/gtest.h>

using namespace rtusim;

namespace {

// One worked vector: the bytes before the LRC, and the frame buildFrame must make from them.
struct LrcCase {
    const char* hexBytes;   // address, function, data
    const char* frame;      // the whole frame without CR LF
};

// Each LRC: 256 minus the 8-bit sum of the bytes, e.g. 01+03+03+E8+00+08 = F7 -> 09.
const LrcCase lrcCases[] = {
    {"010303E80008", ":010303E8000809"},
    {"01050000FF00", ":01050000FF00FB"},
    {"010600000080", ":01060000008079"},
    {"011004900002040001FF00", ":011004900002040001FF0055"},
    {"01821A0C0D0E05", ":01821A0C0D0E0537"},
    {"018500000008", ":01850000000872"},
    {"0180", ":01807F"},
    {"FF01", ":FF0100"},   // sum 0x100: LRC 00
    {"0001", ":0001FF"},
};

class LrcVector : public ::testing::TestWithParam<LrcCase> {};

TEST_P(LrcVector, BuildsTheFrameWithItsLrcAndParsesItBack)
{
    const LrcCase& c = GetParam();
    const QByteArray bytes = QByteArray::fromHex(c.hexBytes);
    // buildFrame writes upper-case hex and appends the LRC and CR LF. parseFrame must give back
    // exactly the bytes, without the LRC.
    EXPECT_EQ(buildFrame(bytes), QByteArray(c.frame) + "\r\n");
    const auto parsed = parseFrame(QByteArray(c.frame) + "\r\n");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, bytes);
    // Without its CR LF the frame reads the same.
    ASSERT_TRUE(parseFrame(c.frame).has_value());
}

INSTANTIATE_TEST_SUITE_P(HandComputed, LrcVector, ::testing::ValuesIn(lrcCases));

TEST(Lrc, IsTheTwosComplementOfTheByteSum)
{
    // The sum is taken modulo 256, so an empty array and a sum of 0x100 both give 00, and 0x80 is
    // its own complement.
    EXPECT_EQ(lrc(QByteArray()), 0x00);
    EXPECT_EQ(lrc(QByteArray::fromHex("01")), 0xFF);
    EXPECT_EQ(lrc(QByteArray::fromHex("80")), 0x80);
    EXPECT_EQ(lrc(QByteArray::fromHex("010303E80008")), 0x09);
}

TEST(ParseFrame, RefusesDamagedFrames)
{
    // A frame is accepted only if it begins exactly at the colon, has an even number of hex
    // digits, has at least three bytes and carries a matching LRC.
    const char* bad[] = {
        ":010303E8000808",    // wrong LRC
        "010303E8000809",     // no colon
        ":010303E800080",     // odd number of digits
        ":010303E80G0809",    // not hexadecimal
        ":01FF",              // fewer than three bytes (address, function, LRC)
        ":",
        "",
        " :010303E8000809",   // something before the colon
    };
    for (const char* text : bad)
        EXPECT_FALSE(parseFrame(text).has_value()) << text;
}

TEST(ParseFrame, AcceptsLowerCaseDigits)
{
    const auto parsed = parseFrame(":01050000ff00fb\r\n");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, QByteArray::fromHex("01050000FF00"));
}

TEST(FromHexText, ReadsPairsAndRefusesAnythingElse)
{
    // Either letter case is read, but only whole pairs of hex digits; toHexText writes upper case.
    EXPECT_EQ(fromHexText("00FFa0"), QByteArray::fromHex("00FFA0"));
    EXPECT_FALSE(fromHexText("0").has_value());
    EXPECT_FALSE(fromHexText("0x").has_value());
    EXPECT_EQ(toHexText(QByteArray::fromHex("0aff")), QByteArray("0AFF"));
}

TEST(FrameAssembler, DropsNoiseAndCompletesOnCrLf)
{
    FrameAssembler a;
    // Bytes before a colon are dropped; inFrame reports that a partial frame is held between
    // feeds.
    EXPECT_TRUE(a.feed("#~noise").isEmpty());
    EXPECT_TRUE(a.feed(":0103").isEmpty());
    EXPECT_TRUE(a.inFrame());
    EXPECT_TRUE(a.feed("03E8000809\r").isEmpty());
    const auto frames = a.feed("\n");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], QByteArray(":010303E8000809\r\n"));
    EXPECT_FALSE(a.inFrame());
}

TEST(FrameAssembler, AColonRestartsTheFrameAndTwoFramesInOneChunkBothComplete)
{
    FrameAssembler a;
    // The second colon discards ':0103' and starts over. Both frames completed in one chunk come
    // back in order.
    const auto frames = a.feed(":0103:01807F\r\n:018679\r\n");
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], QByteArray(":01807F\r\n"));
    EXPECT_EQ(frames[1], QByteArray(":018679\r\n"));
}

TEST(FrameAssembler, LfWithoutCrDoesNotEndTheFrame)
{
    FrameAssembler a;
    // A bare LF stays inside the frame; only CR followed by LF ends it.
    EXPECT_TRUE(a.feed(":0180\n7F").isEmpty());
    const auto frames = a.feed("\r\n");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], QByteArray(":0180\n7F\r\n"));
}

TEST(FrameAssembler, AnEndlessFrameIsDroppedAndTheNextOneStillArrives)
{
    FrameAssembler a;
    // Past maxFrameChars the partial frame is dropped and the assembler waits for a colon again,
    // so the following CR LF completes nothing.
    EXPECT_TRUE(a.feed(":" + QByteArray(FrameAssembler::maxFrameChars + 10, '0')).isEmpty());
    EXPECT_FALSE(a.inFrame());
    EXPECT_TRUE(a.feed("\r\n").isEmpty());
    const auto frames = a.feed(":01807F\r\n");
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], QByteArray(":01807F\r\n"));
}

} // namespace
