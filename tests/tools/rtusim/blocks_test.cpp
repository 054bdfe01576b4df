// The byte layout of the configuration blocks and the historical record.

#include "RtuBlocks.h"
#include "RtuDevice.h"

#include <gtest/gtest.h>

using namespace rtusim;

namespace {

TEST(GeneralConfigBlock, NumbersAreLowByteFirst)
{
    RtuGeneralConfig c;
    c.nroSerie = 0x1234;
    c.comIdent = 5;
    c.comBaud = 9600;   // 0x2580
    c.comDelRtsTx = 6;
    c.dispBack = 7;
    c.dispTipo = 8;
    c.dispVar1 = 9;
    c.dispVar2 = 10;
    c.entVoltaje = 11;
    c.memPresente = 12;
    c.memPeriodo = 13;
    c.Pluviometro = 14;
    c.ResetExterno = 15;
    c.Veleta = 16;
    // The serial number and baud rate take two bytes each, low byte first: 0x1234 gives 34 12 and
    // 9600 gives 80 25. comIdent and the eleven other fields take one byte each, 16 bytes in all,
    // and fromHex skips the space.
    EXPECT_EQ(c.toBytes(), QByteArray::fromHex("34120580250607 08090A0B0C0D0E0F10"));
    EXPECT_EQ(RtuGeneralConfig::fromBytes(c.toBytes()), c);
}

TEST(AnalogInputBlock, FieldsStandAtTheirBytes)
{
    RtuAnalogInput a;
    a.ident = "ABC";
    a.units = "m3/h";
    a.hab = 1;
    a.prom = 2;
    a.low = 0x0320;
    a.histLow = 3;
    a.histHigh = 4;
    a.high = 0x0C80;
    a.temp = 5;
    a.decimales = 6;
    // Each pair cta[j], ui[j] takes four bytes starting at byte 28, so j = 8 lands at bytes 60 and
    // 62.
    for (int j = 0; j < 9; ++j) {
        a.cta[j] = static_cast<qint16>(j == 0 ? -1 : 100 * j);
        a.ui[j] = static_cast<qint16>(j == 8 ? -32768 : 10 * j);
    }
    const QByteArray b = a.toBytes();
    ASSERT_EQ(b.size(), 64);
    EXPECT_EQ(b.mid(0, 10), QByteArray("ABC       "));
    EXPECT_EQ(b.mid(10, 8), QByteArray("m3/h    "));
    // Bytes 18 to 27 hold hab, prom, low 0x0320 as 20 03, histLow, histHigh, high 0x0C80 as 80 0C,
    // temp and decimales.
    EXPECT_EQ(b.mid(18, 10), QByteArray::fromHex("01022003030480 0C0506"));
    EXPECT_EQ(b.mid(28, 2), QByteArray::fromHex("FFFF"));   // cta1
    EXPECT_EQ(b.mid(30, 2), QByteArray::fromHex("0000"));   // ui1
    EXPECT_EQ(b.mid(32, 2), QByteArray::fromHex("6400"));   // cta2 = 100
    EXPECT_EQ(b.mid(34, 2), QByteArray::fromHex("0A00"));   // ui2 = 10
    EXPECT_EQ(b.mid(60, 2), QByteArray::fromHex("2003"));   // cta9 = 800
    EXPECT_EQ(b.mid(62, 2), QByteArray::fromHex("0080"));   // ui9 = -32768
    // Decoding keeps the blank padding, so the expected block holds the padded texts.
    EXPECT_EQ(RtuAnalogInput::fromBytes(b), [&] {
        RtuAnalogInput padded = a;
        padded.ident = "ABC       ";
        padded.units = "m3/h    ";
        return padded;
    }());
}

TEST(TextFields, AreCutOrPaddedWithBlanks)
{
    EXPECT_EQ(paddedText("", 4), QByteArray("    "));
    EXPECT_EQ(paddedText("Temperatura", 10), QByteArray("Temperatur"));
    // The accented byte counts as one, so the six bytes get four blanks.
    EXPECT_EQ(paddedText("Presi\xF3n", 10), QByteArray("Presi\xF3n   "));
}

TEST(DigitalOutputBlock, FieldsStandAtTheirBytes)
{
    RtuDigitalOutput d;
    d.ident = "Bomba";
    d.textON = "Marcha";
    d.textOFF = "Parada";
    d.logInt = 2;
    d.ret = 1;
    d.aiSwitchStat = {1, 2, 3, 4};
    const QByteArray b = d.toBytes();
    ASSERT_EQ(b.size(), 32);
    // The texts take 10, 8 and 8 bytes, followed by logInt, ret and the four aiSwitchStat bytes,
    // 32 bytes in all.
    EXPECT_EQ(b, QByteArray("Bomba     Marcha  Parada  ") + QByteArray::fromHex("020101020304"));
}

TEST(Output4a20Block, IsFourBytesInOrder)
{
    RtuOutput4a20 o{1, 2, 3, 255};
    EXPECT_EQ(o.toBytes(), QByteArray::fromHex("010203FF"));
    EXPECT_EQ(RtuOutput4a20::fromBytes(o.toBytes()), o);
}

TEST(HistoricalRecord, ValuesAreSignedLowByteFirst)
{
    RtuRecord r;
    r.anio = 26;
    r.mes = 12;
    r.dia = 13;
    r.hora = 10;
    r.minutos = 5;
    r.byte5 = 0xAA;
    r.ea = {32767, -32768, -1, 258};
    r.byte14 = 0xBB;
    r.byte15 = 0xCC;
    // Five date bytes come first, then byte5, then four values of two bytes each, low byte first
    // (258 gives 02 01 and -1 gives FF FF), then byte14 and byte15: 16 bytes.
    EXPECT_EQ(r.toBytes(), QByteArray::fromHex("1A0C0D0A05AAFF7F0080FFFF0201BBCC"));
    EXPECT_EQ(RtuRecord::fromBytes(r.toBytes()), r);
}

TEST(BlocksInTheImage, LieAtTheirRegisters)
{
    RtuDevice dev;
    dev.clearImage();
    RtuDigitalOutput d;
    d.ident = "SD2";
    dev.setDigitalOutput(2, d);
    // A register holds two bytes, so five registers from 1152 cover the ten-byte ident of output
    // 2.
    EXPECT_EQ(dev.holdingBytes(1152, 5), QByteArray("SD2       "));
    // Register 1136, 16 registers before output 2, is still zero after clearImage().
    EXPECT_EQ(dev.holdingBytes(1136, 1), QByteArray(2, '\0'));
    RtuAnalogInput a;
    a.ident = "EA4";
    dev.setAnalogInput(4, a);
    EXPECT_EQ(dev.holdingBytes(1104, 2), QByteArray("EA4 "));
    dev.setAdvancedLogic(1, QByteArray::fromHex("9101"));
    EXPECT_EQ(dev.holdingBytes(1256, 10), QByteArray::fromHex("9101") + QByteArray(18, '\0'));
    // The logic block fills ten registers, padded with zeros, and the next ten stay clear.
    EXPECT_EQ(dev.holdingBytes(1266, 10), QByteArray(20, '\0'));
    dev.setOutput4a20(RtuOutput4a20{1, 2, 3, 4});
    // Within a register the first byte is the high one, so bytes 1 and 2 give 0x0102.
    EXPECT_EQ(dev.holdingRegister(1168), 0x0102);
    EXPECT_EQ(dev.holdingRegister(1169), 0x0304);
}

} // namespace

namespace {

TEST(DeviceTexts, AreWindows1252Bytes)
{
    // Windows-1252 encodes ó, ° and € as F3, B0 and 80.
    EXPECT_EQ(deviceText(QString::fromUtf8("Presión °C €")), QByteArray("Presi\xF3n \xB0" "C \x80"));
    EXPECT_EQ(unicodeText(QByteArray("Presi\xF3n  ")), QString::fromUtf8("Presión  "));
}

} // namespace
