/*
 * Tests PropertyBag, a name-to-value store whose contents are a sealed byte form read back by
 * setContents. Values must come back with their original type, names match exactly, and a missing
 * name reads as the default given. setContents replaces every value, and any cut, changed byte or
 * trailing byte makes it fail and leaves the bag empty.
 */
#include "PropertyBag.h"

#include <gtest/gtest.h>

namespace {

struct ValueCase {
    const char* name;
    QVariant value;
};

class PropertyBagValues : public ::testing::TestWithParam<ValueCase> {};

// The type is checked apart from the value, so an int must not come back as a 64-bit integer or as
// text, and an empty string must stay a string.
TEST_P(PropertyBagValues, ValueReadsBackAfterContentsRoundTrip)
{
    const ValueCase& c = GetParam();
    PropertyBag bag;
    bag.writeValue(QString::fromUtf8(c.name), c.value);
    PropertyBag copy;
    ASSERT_TRUE(copy.setContents(bag.contents()));
    QVariant back = copy.readValue(QString::fromUtf8(c.name), QStringLiteral("default"));
    EXPECT_EQ(back.metaType(), c.value.metaType()) << c.name;
    EXPECT_EQ(back, c.value) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyBagValues,
    ::testing::Values(ValueCase{"PUERTO", QVariant(1)}, ValueCase{"PUERTO", QVariant(65535)},
                      ValueCase{"Velocidad", QVariant(9600)},
                      ValueCase{"Velocidad", QVariant(QStringLiteral("192.168.0.1"))},
                      ValueCase{"COMIDENT", QVariant(QStringLiteral("0"))},
                      ValueCase{"Clave", QVariant(QString())},
                      ValueCase{"Clave", QVariant(QStringLiteral("ñandú Ä €"))},
                      ValueCase{"Grande", QVariant(qint64(1) << 40)},
                      ValueCase{"Negativo", QVariant(-32768)},
                      ValueCase{"Numero", QVariant(2.5)},
                      ValueCase{"Bandera", QVariant(true)}));

// Entries made by hand get the header and the checksum that the reader checks, so that the
// reader judges the entries themselves: whole ones read, cut or unknown ones are refused.
TEST(PropertyBag, SealedEntriesAreJudgedByTheirOwnForm)
{
    PropertyBag bag;
    bag.writeValue(QStringLiteral("PUERTO"), 7);
    const QByteArray contents = bag.contents();
    // The body starts 6 bytes in and ends 4 bytes before the end; sealing it again must give back
    // the contents byte for byte.
    EXPECT_EQ(PropertyBag::sealed(contents.mid(6, contents.size() - 10)), contents);

    // One entry: name "A", kind text, two bytes "hi".
    const QByteArray entry("\x01\x00\x00\x00" "\x01\x00" "A" "\x03" "\x02\x00\x00\x00" "hi", 14);
    QMap<QString, QVariant> values;
    ASSERT_TRUE(PropertyBag::decode(PropertyBag::sealed(entry), values));
    EXPECT_EQ(values.value(QStringLiteral("A")), QVariant(QStringLiteral("hi")));
    // Offset 7 is the kind byte, after the four-byte field, the two-byte name length and the name.
    // The 13-byte cut leaves the text length at 2 with only one byte of text.
    const QByteArray refused[] = {
        entry.left(13),                           // text cut short
        entry + "x",                              // bytes after the last entry
        QByteArray(entry).replace(7, 1, "\x09"),  // unknown kind
    };
    for (const QByteArray& body : refused)
        EXPECT_FALSE(PropertyBag::decode(PropertyBag::sealed(body), values)) << body.toHex().constData();
}

TEST(PropertyBag, NameNeverWrittenReadsAsTheDefaultPassed)
{
    PropertyBag bag;
    bag.writeValue(QStringLiteral("PUERTO"), 3);
    EXPECT_EQ(bag.readValue(QStringLiteral("Velocidad"), 9600), QVariant(9600));
    EXPECT_EQ(bag.readValue(QStringLiteral("puerto"), 1), QVariant(1)) << "names are exact";
    EXPECT_EQ(bag.readValue(QStringLiteral("PUERTO"), 1), QVariant(3));
}

// A third argument equal to the value still stores the name, so contains finds it after a round
// trip.
TEST(PropertyBag, ValueEqualToItsDefaultIsStoredToo)
{
    PropertyBag bag;
    bag.writeValue(QStringLiteral("Velocidad"), 9600, 9600);
    PropertyBag copy;
    ASSERT_TRUE(copy.setContents(bag.contents()));
    EXPECT_TRUE(copy.contains(QStringLiteral("Velocidad")));
    EXPECT_EQ(copy.readValue(QStringLiteral("Velocidad"), 1), QVariant(9600));
}

// Clave, written only before setContents, is gone afterwards.
TEST(PropertyBag, SettingContentsReplacesEveryValue)
{
    PropertyBag first;
    first.writeValue(QStringLiteral("PUERTO"), 1001);
    PropertyBag bag;
    bag.writeValue(QStringLiteral("Clave"), QStringLiteral("x"));
    bag.writeValue(QStringLiteral("PUERTO"), 4);
    ASSERT_TRUE(bag.setContents(first.contents()));
    EXPECT_FALSE(bag.contains(QStringLiteral("Clave")));
    EXPECT_EQ(bag.readValue(QStringLiteral("PUERTO")), QVariant(1001));
}

// An empty bag's contents are valid and clear the bag that reads them.
TEST(PropertyBag, EmptyBagRoundTrips)
{
    PropertyBag bag;
    PropertyBag copy;
    copy.writeValue(QStringLiteral("x"), 1);
    EXPECT_TRUE(copy.setContents(bag.contents()));
    EXPECT_TRUE(copy.names().isEmpty());
}

QByteArray sample()
{
    PropertyBag bag;
    bag.writeValue(QStringLiteral("Clave"), QStringLiteral("secreta"));
    bag.writeValue(QStringLiteral("PUERTO"), 1000);
    bag.writeValue(QStringLiteral("Velocidad"), QStringLiteral("127.0.0.1"));
    bag.writeValue(QStringLiteral("COMIDENT"), QStringLiteral("7"));
    return bag.contents();
}

// The cuts include the empty prefix. After each failure the value written before is gone, not
// kept.
TEST(PropertyBag, EveryCutOfTheContentsIsRefusedAndLeavesTheBagEmpty)
{
    const QByteArray whole = sample();
    for (qsizetype n = 0; n < whole.size(); ++n) {
        PropertyBag bag;
        bag.writeValue(QStringLiteral("PUERTO"), 5);
        EXPECT_FALSE(bag.setContents(whole.left(n))) << n;
        EXPECT_TRUE(bag.names().isEmpty()) << n;
        EXPECT_EQ(bag.readValue(QStringLiteral("PUERTO"), 1), QVariant(1)) << n;
    }
}

// XOR with 0x5A changes every byte, so each position is tested, the header and checksum included.
TEST(PropertyBag, EveryChangedByteIsRefused)
{
    const QByteArray whole = sample();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        QByteArray damaged = whole;
        damaged[i] = char(damaged[i] ^ 0x5A);
        PropertyBag bag;
        EXPECT_FALSE(bag.setContents(damaged)) << i;
        EXPECT_TRUE(bag.names().isEmpty()) << i;
    }
}

// One zero byte after valid contents is enough for them to be refused.
TEST(PropertyBag, TrailingBytesAreRefused)
{
    PropertyBag bag;
    EXPECT_FALSE(bag.setContents(sample() + QByteArray("\0", 1)));
}

} // namespace
