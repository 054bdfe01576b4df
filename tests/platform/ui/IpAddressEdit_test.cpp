// Typing into the IP-address entry: the entry holds exactly what was typed, whether a part
// was ended by its third digit (the entry moves on by itself) or by a point.
#include "IpAddressEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TecleoCase {
    const char* nombre;
    const char* antes;    // the address in the entry before typing
    const char* teclas;   // typed with the first part selected
    const char* despues;
};

void PrintTo(const TecleoCase& c, std::ostream* os)
{
    *os << '"' << c.teclas << "\" over \"" << c.antes << '"';
}

class Tecleo : public ::testing::TestWithParam<TecleoCase> {};

TEST_P(Tecleo, TheEntryHoldsWhatWasTyped)
{
    const TecleoCase& c = GetParam();
    IpAddressEdit e;
    e.setAddress(QString::fromLatin1(c.antes));
    e.show();
    QApplication::setActiveWindow(&e);
    QApplication::processEvents();
    e.octet(0)->setFocus();
    e.octet(0)->selectAll();
    for (const char* t = c.teclas; *t; ++t) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, *t);
    }
    EXPECT_EQ(e.address().toStdString(), c.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Tecleo,
    ::testing::Values(
        // A point right after the entry moved on by itself stays in the part it moved to.
        TecleoCase{"OverLoopback", "127.0.0.1", "127.1.2.3", "127.1.2.3"},
        TecleoCase{"OverAnother", "10.0.0.250", "192.168.1.100", "192.168.1.100"},
        TecleoCase{"ThreeDigitThirdPart", "", "192.168.100.1", "192.168.100.1"},
        TecleoCase{"AllThreeDigits", "", "255.255.255.0", "255.255.255.0"},
        TecleoCase{"LeadingZerosKept", "127.0.0.1", "127.000.000.010", "127.000.000.010"},
        // Without the point the next digits go to the next part all the same.
        TecleoCase{"NoPointAfterThreeDigits", "", "1921681100", "192.168.110.0"},
        // Short parts: each point moves on; a point in an empty part moves nowhere.
        TecleoCase{"ShortParts", "", "10.0.0.250", "10.0.0.250"},
        TecleoCase{"PointInAnEmptyPart", "", "1..2.3.4", "1.2.3.4"},
        TecleoCase{"PointAfterThreeDigitsIntoAnEmptyPart", "", "123..4.5.6", "123.4.5.6"},
        // A point in a part that holds digits moves on, also after a skipped point.
        TecleoCase{"SecondPointMovesOn", "127.0.0.1", "127..9", "127.0.9.1"}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
