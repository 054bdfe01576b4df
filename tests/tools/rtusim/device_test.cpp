// The RTU's answers, frame in and frame out, and its data image, clock and record memory.

#include "AsciiFrame.h"
#include "RtuDevice.h"

#include <gtest/gtest.h>

using namespace rtusim;

namespace {

// Sixteen bytes, the first of the 300 records setKnownImage stores. Its first five bytes equal the
// clock read reply for 13/12/2026 10:05. Its two-byte fields lie low byte first, as the
// appendRecord test shows: FF7F is 32767 and 0080 is -32768.
const QByteArray firstRecord = QByteArray::fromHex("1A0C0D0A0500FF7F0080010002000000");

// A known image: relay 1 on, alarm flags 0x0A05, two input registers, a general
// configuration, the clock stopped at 13/12/2026 10:05, firmware 2.1.3, 300 records.
void setKnownImage(RtuDevice& dev)
{
    // Clearing first keeps the constructor's default image (see DeviceDefaultImage) out of the
    // hand-computed replies.
    dev.clearImage();
    dev.setCoil(0, true);
    // Bit k is discrete input k, so 0x0A05 sets inputs 0, 2, 9 and 11. A read of twelve inputs
    // returns them low byte first, as 05 0A.
    dev.setDiscreteInputWord(0x0A05);
    dev.setInputRegister(0, 0x1234);
    dev.setInputRegister(1, 0xFFFF);
    // The sixteen bytes fill registers 1000 to 1007, two bytes each in order, so register 1000
    // reads 0x3412. The general configuration read returns them unchanged, with byte count 0x10.
    dev.setHoldingBytes(1000, QByteArray::fromHex("3412058025") + QByteArray(11, '\x01'));
    dev.setClock(QDateTime(QDate(2026, 12, 13), QTime(10, 5)));
    // The clock is stopped so that the clock read and the clock-derived bytes stay at 10:05
    // whenever the suite runs.
    dev.setClockRunning(false);
    dev.setFirmwareVersion(2, 1, 3);
    QList<QByteArray> records{firstRecord};
    // Record i is sixteen copies of char(i), which wraps past 255; record 299 therefore holds byte
    // 0x2B. The erase tests identify records by this pattern.
    for (int i = 1; i < 300; ++i)
        records.append(QByteArray(16, char(i)));
    dev.setRecordBytes(records);
}

// One hand-computed exchange: request and reply are ASCII frames without CR LF, which the test
// appends.
struct Exchange {
    const char* name;
    const char* request;
    const char* reply;  // "" when the RTU stays silent
};

// Every reply worked out by hand: the bytes from the image, the LRC as 256 minus the sum.
const Exchange exchanges[] = {
    {"coils", ":010100000002FC", ":01010101FC"},
    {"discrete inputs", ":01020000000CF1", ":010202050AEC"},
    {"discrete inputs past the image", ":01020000000DF0", ":0182027B"},
    {"input registers", ":010400000002F9", ":0104041234FFFFB3"},
    {"general configuration", ":010303E8000809",
     ":01031034120580250101010101010101010101F1"},
    {"holding registers past the blocks", ":010304FA0003FB", ":0183027A"},
    {"forced output register", ":010300000001FB", ":0103020000FA"},
    {"coil 1 on", ":01050001FF00FA", ":01050001FF00FA"},
    {"coil value neither on nor off", ":010500001234B4", ":01850377"},
    {"coil past the image", ":01050002FF00F9", ":01850278"},
    {"4-20 mA forced to 12 mA", ":01060000008079", ":01060000008079"},
    {"4-20 mA count above 255", ":010600000100F8", ":01860376"},
    {"register outside the image", ":010603E700010E", ":01860277"},
    {"write 4-20 mA block", ":011004900002040001FF0055", ":01100490000259"},
    {"write with a wrong byte count", ":011004900002030001FF56", ":0190036C"},
    {"unknown standard function", ":0107F8", ":01870177"},
    {"another address", ":020303E8000808", ""},
    {"bad LRC", ":010303E8000808", ""},
    {"restart", ":01807F", ""},
    {"read clock", ":01817E", ":01811A0C0D0A053C"},
    {"write clock", ":01821A0C0D0E0537", ":01827D"},
    {"write clock with month 13", ":01821A0D0D0E0536", ""},
    {"record count", ":01837C", ":0183012C4F"},
    {"erase memory", ":018400007B", ":01847B"},
    {"firmware version", ":018679", ":018602010373"},
    {"firmware request with data", ":0186000079", ""},
    {"one historical record", ":01850000000179",
     ":0185101A0C0D0A0500FF7F008001000200000043E4"},
    {"a record beyond the count", ":0185012C00014C",
     ":018510FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF08A"},
};

// Each parameter gets a fresh RtuDevice at address 1, reset to the known image. A write in one
// case therefore never changes the reply of another.
class FrameExchange : public ::testing::TestWithParam<Exchange> {
protected:
    RtuDevice dev{1};
    void SetUp() override { setKnownImage(dev); }
};

TEST_P(FrameExchange, AnswersAsTheRtu)
{
    const Exchange& e = GetParam();
    // An empty reply in the table means the device must return an empty array, not a bare CR LF.
    const QByteArray expected = *e.reply ? QByteArray(e.reply) + "\r\n" : QByteArray();
    // Exception replies add 0x80 to the function and carry code 01 for function 07, 02 for an
    // address outside the image and 03 for a bad value. For example, ':0182027B' has LRC 256 −
    // (01+82+02) = 7B. Function 0x85 is also the historical record read, so ':01850377' and a
    // record page differ only in length and content.
    EXPECT_EQ(dev.answerFrame(QByteArray(e.request) + "\r\n"), expected) << e.name;
}

INSTANTIATE_TEST_SUITE_P(HandComputed, FrameExchange, ::testing::ValuesIn(exchanges),
                         [](const auto& info) {
                             // Any character that is not a letter or digit becomes '_', because
                             // parameterised test names may hold only those.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// Uses the same known image as FrameExchange, for checks on the image after a series of frames.
class Device : public ::testing::Test {
protected:
    RtuDevice dev{1};
    void SetUp() override { setKnownImage(dev); }
};

TEST_F(Device, WritesChangeTheImage)
{
    // These write frames also appear in the exchange table, so their replies are already checked;
    // here only the image they leave matters.
    dev.answerFrame(":01050001FF00FA");
    EXPECT_TRUE(dev.coil(1));
    // Coil 0 off: 01+05+00+00+00+00 = 06, so the LRC is FA.
    dev.answerFrame(":010500000000FA");
    EXPECT_FALSE(dev.coil(0));
    dev.answerFrame(":01060000008079");
    EXPECT_EQ(dev.forced4a20Count(), 128);
    // Registers 1168 and 1169 receive 00 01 FF 00, and output4a20() reads aiSetup and cta4mA from
    // those same bytes.
    dev.answerFrame(":011004900002040001FF0055");
    EXPECT_EQ(dev.holdingBytes(1168, 2), QByteArray::fromHex("0001FF00"));
    EXPECT_EQ(dev.output4a20().aiSetup, 1);
    EXPECT_EQ(dev.output4a20().cta4mA, 0xFF);
    // A refused write changes nothing.
    dev.answerFrame(":010600000100F8");
    // 256 is over the 0–255 count range and is answered with exception 03, so the count stays at
    // the 128 written above.
    EXPECT_EQ(dev.forced4a20Count(), 128);
}

TEST_F(Device, WriteClockSetsTheClockAndRestartIsCounted)
{
    // The data is year minus 2000, month, day, hour and minute, matching the clock read of
    // 13/12/2026 10:05. Only the hour changes here, to 0x0E.
    dev.answerFrame(":01821A0C0D0E0537");
    EXPECT_EQ(dev.clock(), QDateTime(QDate(2026, 12, 13), QTime(14, 5)));
    // Setting the clock is no restart; only function 0x80, which gets no reply, increments
    // restartCount.
    EXPECT_EQ(dev.restartCount(), 0);
    dev.answerFrame(":01807F");
    EXPECT_EQ(dev.restartCount(), 1);
}

TEST_F(Device, EveryBlockTheProgramReadsIsAnswered)
{
    struct Block { int address; int quantity; int dataBytes; };
    const Block blocks[] = {
        {1000, 8, 16}, {1008, 32, 64}, {1040, 32, 64}, {1072, 32, 64}, {1104, 32, 64},
        {1136, 16, 32}, {1152, 16, 32}, {1168, 2, 4}, {1256, 10, 20}, {1266, 10, 20},
    };
    for (const Block& b : blocks) {
        QByteArray request("\x01\x03", 2);
        request.append(char(b.address >> 8)).append(char(b.address & 0xFF));
        request.append(char(0)).append(char(b.quantity));
        // answer() takes and returns raw bytes with no colon or LRC. A reply is therefore address,
        // function, byte count and data: 3 + 2 × quantity bytes. The blocks cover registers
        // 1000–1169 and 1256–1275.
        const auto reply = dev.answer(request);
        ASSERT_TRUE(reply.has_value()) << b.address;
        EXPECT_EQ(reply->at(1), 3) << b.address;
        EXPECT_EQ(static_cast<quint8>(reply->at(2)), b.dataBytes) << b.address;
        EXPECT_EQ(reply->size(), 3 + b.dataBytes) << b.address;
    }
}

TEST_F(Device, HistoricalPageHasTheLengthTheReaderExpects)
{
    // 13 + 32 × 8 characters for a page of eight records.
    const QByteArray reply = dev.answerFrame(":01850000000872");
    // The page reply has one byte between the records and the LRC. Its fixed part is colon, then
    // address, function, byte count, that byte and LRC at two characters each, then CR LF: 1 + 10
    // + 2 = 13. In the one-record exchange the LRC E4 covers that byte (0x43) too.
    EXPECT_EQ(reply.size(), 13 + 32 * 8);
    // parseFrame checks and drops the LRC, leaving address, function and byte count before the
    // first record at offset 3.
    const auto bytes = parseFrame(reply);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->mid(3, 16), firstRecord);
    EXPECT_EQ(bytes->mid(3 + 16, 16), QByteArray(16, char(1)));
}

TEST_F(Device, OwnRepliesHaveTheirFixedLengths)
{
    struct Own { const char* request; int length; };
    const Own own[] = {
        {":01817E", 19}, {":01821A0C0D0E0537", 9}, {":01837C", 13}, {":018400007B", 9},
        {":018679", 15},
    };
    // Each length is 1 + 2 per byte + 2. The clock read carries five data bytes (19), the record
    // count two (13), the firmware three (15), and write clock and erase none (9).
    for (const Own& o : own)
        EXPECT_EQ(dev.answerFrame(o.request).size(), o.length) << o.request;
}

TEST_F(Device, EraseHidesTheRecordsAndSearchBackBringsThemAgain)
{
    // Data 0000 is the erase. Nonzero data on the same function is a search back, which does not
    // add to eraseCount.
    dev.answerFrame(":018400007B");
    EXPECT_EQ(dev.recordCount(), 0);
    // Erase hides records without dropping them: all 300 are still held, and a hidden index reads
    // as sixteen FF bytes.
    EXPECT_EQ(dev.heldRecordCount(), 300);
    EXPECT_EQ(dev.eraseCount(), 1);
    EXPECT_EQ(dev.recordBytes(0), QByteArray(16, '\xFF'));
    // Search back 10: the ten newest records are available again, newest last.
    dev.answerFrame(buildFrame(QByteArray::fromHex("0184000A")));
    EXPECT_EQ(dev.lastSearchQuantity(), 10);
    // Search back 10 exposes held records 290 to 299 as indices 0 to 9.
    EXPECT_EQ(dev.recordCount(), 10);
    EXPECT_EQ(dev.recordBytes(9), QByteArray(16, char(299)));
    EXPECT_EQ(dev.recordBytes(0), QByteArray(16, char(290)));
    // A search back beyond what is held stops at what is held; 300 = 01 2C.
    dev.answerFrame(buildFrame(QByteArray::fromHex("0184012C")));
    // 0x012C = 300 exposes every held record again, so index 0 is firstRecord, and eraseCount is
    // unchanged.
    EXPECT_EQ(dev.recordCount(), 300);
    EXPECT_EQ(dev.recordBytes(0), firstRecord);
    EXPECT_EQ(dev.eraseCount(), 1);
}

TEST_F(Device, AppendedRecordsCountAndTheMemoryKeepsAtMost65535)
{
    dev.setRecordBytes({});
    // With no records the count is 0000, with LRC 256 − (01+83) = 7C.
    EXPECT_EQ(dev.answerFrame(":01837C"), QByteArray(":018300007C\r\n"));
    RtuRecord r;
    r.anio = 26;
    r.ea = {-1, 32767, -32768, 5};
    dev.appendRecord(r);
    EXPECT_EQ(dev.recordCount(), 1);
    // anio is the first byte, and each ea value takes two bytes, low byte first: -1 → FFFF, 32767
    // → FF7F, -32768 → 0080, 5 → 0500.
    EXPECT_EQ(dev.recordBytes(0), QByteArray::fromHex("1A0101000000FFFFFF7F008005000000"));
    QList<QByteArray> many(70000, QByteArray(16, '\x05'));
    many.last() = QByteArray(16, '\x07');
    dev.setRecordBytes(many);
    // 70000 records exceed what the two-byte count can say. The memory keeps the newest 65535, so
    // the 0x07 record set last lands at index 65534. The count reply is FFFF, with LRC 256 − low
    // byte of (01+83+FF+FF) = 7E.
    EXPECT_EQ(dev.recordCount(), 65535);
    EXPECT_EQ(dev.answerFrame(":01837C"), QByteArray(":0183FFFF7E\r\n"));
    EXPECT_EQ(dev.recordBytes(65534), QByteArray(16, '\x07'));
}

TEST_F(Device, ReplyOverrideGivesAnswersTheImageCannotGive)
{
    dev.setReplyOverride(0x81, QByteArray::fromHex("1A0D0D0A05"));
    // An override replaces only a function's reply data; answerFrame still adds address, function
    // and LRC. clearReplyOverrides restores the reply built from the image.
    EXPECT_EQ(dev.answerFrame(":01817E"), buildFrame(QByteArray::fromHex("01811A0D0D0A05")));
    dev.clearReplyOverrides();
    EXPECT_EQ(dev.answerFrame(":01817E"), QByteArray(":01811A0C0D0A053C\r\n"));
}

TEST_F(Device, AnswersOnlyItsOwnIdentifier)
{
    // After the change, the request to address 1 is silent and the same request to address 2 (LRC
    // 08) is answered.
    dev.setModbusId(2);
    EXPECT_TRUE(dev.answerFrame(":010303E8000809").isEmpty());
    EXPECT_FALSE(dev.answerFrame(":020303E8000808").isEmpty());
}

TEST(DeviceClock, RunsFromTheTimeSetUnlessStopped)
{
    RtuDevice dev;
    const QDateTime set(QDate(2030, 1, 2), QTime(3, 4, 5));
    dev.setClock(set);
    // The clock runs from the value set, so a later read is at least that time and, on a normal
    // run, under five seconds more.
    EXPECT_GE(dev.clock(), set);
    EXPECT_LT(dev.clock(), set.addSecs(5));
    dev.setClockRunning(false);
    const QDateTime stopped = dev.clock();
    EXPECT_EQ(dev.clock(), stopped);
    // While stopped, setting the clock holds exactly the value set, with no run-on.
    dev.setClock(set);
    EXPECT_EQ(dev.clock(), set);
}

TEST(DeviceFirmware, ReadsTheVersionTextAndRefusesMalformedOnes)
{
    RtuDevice dev;
    EXPECT_EQ(dev.firmwareVersion(), QString("2.0.0"));
    EXPECT_TRUE(dev.setFirmwareVersion("1.12.255"));
    // The version is three dot-separated numbers of 0–255 each, sent as three bytes: 1.12.255 → 01
    // 0C FF. A refused text leaves the previous version in place.
    EXPECT_EQ(dev.answerFrame(":018679"), buildFrame(QByteArray::fromHex("0186010CFF")));
    for (const char* bad : {"1.2", "a.b.c", "1.2.256", "1.2.3.4", ""})
        EXPECT_FALSE(dev.setFirmwareVersion(bad)) << bad;
    EXPECT_EQ(dev.firmwareVersion(), QString("1.12.255"));
}

TEST(DeviceImage, HoldingBytesLieOnTheRegistersInOrder)
{
    RtuDevice dev;
    dev.clearImage();
    EXPECT_TRUE(dev.setHoldingBytes(1000, QByteArray::fromHex("AABBCC")));
    EXPECT_EQ(dev.holdingRegister(1000), 0xAABB);
    EXPECT_EQ(dev.holdingRegister(1001), 0xCC00);   // odd last byte: low half kept
    dev.setHoldingRegister(1001, 0x1122);
    // A single byte written to 1001 replaces its high half and keeps the low half, so 0x1122
    // becomes 0x3322.
    EXPECT_TRUE(dev.setHoldingBytes(1001, QByteArray::fromHex("33")));
    EXPECT_EQ(dev.holdingRegister(1001), 0x3322);
    // Four bytes from 1275 would reach 1276, so the whole write is refused and 1275 stays 0.
    EXPECT_FALSE(dev.setHoldingBytes(1275, QByteArray::fromHex("01020304")));  // reaches 1276
    EXPECT_EQ(dev.holdingRegister(1275), 0);
    EXPECT_FALSE(dev.setHoldingRegister(500, 1));
    EXPECT_EQ(dev.holdingBytes(1000, 2), QByteArray::fromHex("AABB3322"));
}

TEST(DeviceImage, DiscreteInputWordIsInputKAtBitK)
{
    RtuDevice dev;
    dev.setDiscreteInputWord(0x0800);
    EXPECT_TRUE(dev.discreteInput(11));
    EXPECT_FALSE(dev.discreteInput(0));
    dev.setDiscreteInput(0, true);
    EXPECT_EQ(dev.discreteInputWord(), 0x0801);
    // Bits above 11 are masked off when the word is set.
    dev.setDiscreteInputWord(0xFFFF);   // only twelve inputs exist
    EXPECT_EQ(dev.discreteInputWord(), 0x0FFF);
}

TEST(DeviceDefaultImage, IsAComplete20FirmwareConfiguration)
{
    RtuDevice dev(7);
    // The address given to the constructor becomes comIdent in the default general configuration.
    EXPECT_EQ(dev.generalConfig().comIdent, 7);
    EXPECT_EQ(dev.generalConfig().comBaud, 9600);
    // Text fields are fixed width and space-padded: ident ten bytes, units eight.
    EXPECT_EQ(dev.analogInput(1).ident, QByteArray("Nivel     "));
    EXPECT_EQ(dev.analogInput(3).ident, QByteArray("Presi\xF3n   "));
    EXPECT_EQ(dev.analogInput(4).units, QByteArray("\xB0" "C      "));
    EXPECT_EQ(dev.digitalOutput(1).logInt, 1);
    EXPECT_EQ(dev.digitalOutput(2).logInt, 2);
    EXPECT_EQ(dev.advancedLogic(2), QByteArray("\x21\x07", 2) + QByteArray(18, '\0'));
    EXPECT_EQ(dev.output4a20().logInt, 0);
    EXPECT_EQ(dev.firmwareVersion(), QString("2.0.0"));
    // This count of 20 is what the pseudo-terminal test reads back as 00 14.
    EXPECT_EQ(dev.recordCount(), 20);
    // The high alarm of EA3 matches its reading above the threshold.
    EXPECT_TRUE(dev.discreteInput(7));
    EXPECT_GT(dev.inputRegister(2), dev.analogInput(3).high);
}

} // namespace
