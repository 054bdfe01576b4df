// The IP-address entry of the connection dialogs.
#include "IpAddressEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

struct DireccionCase {
    const char* texto;
    bool valida;
};

class Direcciones : public ::testing::TestWithParam<DireccionCase> {};

// Each text goes in through setAddress and comes back unchanged from address(), even when it is no
// address. isValid and the static isValidAddress must agree. They are true only for exactly four
// dot-separated numbers from 0 to 255, and leading zeros are allowed.
TEST_P(Direcciones, ReadBackUnchangedAndValidOnlyForFourOctets)
{
    IpAddressEdit e;
    e.setAddress(QString::fromLatin1(GetParam().texto));
    EXPECT_EQ(e.address(), QString::fromLatin1(GetParam().texto));
    EXPECT_EQ(e.isValid(), GetParam().valida);
    EXPECT_EQ(IpAddressEdit::isValidAddress(QString::fromLatin1(GetParam().texto)), GetParam().valida);
}

INSTANTIATE_TEST_SUITE_P(Casos, Direcciones,
                         ::testing::Values(DireccionCase{"192.168.0.1", true}, DireccionCase{"127.0.0.1", true},
                                           DireccionCase{"0.0.0.0", true}, DireccionCase{"255.255.255.255", true},
                                           DireccionCase{"010.001.000.009", true},
                                           DireccionCase{"256.1.1.1", false}, DireccionCase{"1.2.3", false},
                                           DireccionCase{"1.2.3.4.5", false}, DireccionCase{"1..3.4", false},
                                           DireccionCase{"a.b.c.d", false}, DireccionCase{"localhost", false},
                                           DireccionCase{"1.2.3.1000", false}, DireccionCase{"", false}));

TEST(IpAddressEditTest, TypingMovesAcrossTheOctetsAndTakesOnlyDigits)
{
    IpAddressEdit e;
    e.setObjectName(QStringLiteral("DirIP"));
    e.show();
    QApplication::setActiveWindow(&e);
    QApplication::processEvents();
    QLineEdit* primero = e.findChild<QLineEdit*>(QStringLiteral("DirIP_0"));
    ASSERT_NE(primero, nullptr);
    primero->setFocus();
    QWidget* foco = primero;
    for (QChar c : QStringLiteral("10.x0.0.250")) {
        // Digits are sent as Qt::Key_0 plus their value and other characters as their upper-case
        // code. The focus widget is re-read after each key because typing can move focus to
        // another octet field. The stray "x" is dropped, so "10.x0.0.250" reads back as
        // 10.0.0.250.
        QKeyEvent k(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : int(c.toUpper().unicode()),
                    Qt::NoModifier, QString(c));
        QApplication::sendEvent(foco, &k);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        foco = QApplication::focusWidget();
    }
    EXPECT_EQ(e.address(), QStringLiteral("10.0.0.250"));
    EXPECT_TRUE(e.isValid());
}

TEST(IpAddressEditTest, InactiveTakesNoInput)
{
    IpAddressEdit e;
    e.setAddress(QStringLiteral("1.2.3.4"));
    // setActive(false) disables all four octet fields but keeps the stored address;
    // setActive(true) enables them again.
    e.setActive(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(e.octet(i)->isEnabled());
    EXPECT_EQ(e.address(), QStringLiteral("1.2.3.4"));
    e.setActive(true);
    EXPECT_TRUE(e.octet(3)->isEnabled());
}

TEST(IpAddressEditTest, EditingAnOctetReplacesATextThatWasNoAddress)
{
    IpAddressEdit e;
    e.setAddress(QStringLiteral("equipo"));
    EXPECT_EQ(e.address(), QStringLiteral("equipo"));
    e.octet(0)->setText(QStringLiteral("10"));
    // setText does not emit textEdited, so the signal is emitted by hand. The edit replaces the
    // non-address text with the four fields joined by dots, empty ones included, which gives
    // "10..." and is not valid.
    emit e.octet(0)->textEdited(QStringLiteral("10"));
    EXPECT_EQ(e.address(), QStringLiteral("10..."));
    EXPECT_FALSE(e.isValid());
}

} // namespace
