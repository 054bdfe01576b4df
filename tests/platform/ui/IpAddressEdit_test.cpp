// Typing into the IP-address entry: the entry holds exactly what was typed, whether a part
// was ended by its third digit (the entry moves on by itself) or by a point, and however the
// keyboard types the point.
#include "IpAddressEdit.h"

#include <QApplication>
#include <QKeyEvent>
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

// How the keyboard sends a point.
enum class Punto {
    Simple,      // a key of its own
    ConShift,    // a Shift press of its own, the point with Shift held, both released
    ConAltGr,    // the same with AltGr
    Teclado,     // the numeric keypad
};

void Enviar(QWidget* w, QEvent::Type tipo, int tecla, Qt::KeyboardModifiers mods, const QString& texto = {})
{
    QKeyEvent e(tipo, tecla, mods, texto);
    QApplication::sendEvent(w, &e);
}

// A key with no text of its own, pressed and released alone, as keyboards send it.
void Modificador(QWidget* w, int tecla, Qt::KeyboardModifiers mientras)
{
    Enviar(w, QEvent::KeyPress, tecla, Qt::NoModifier);
    Enviar(w, QEvent::KeyRelease, tecla, mientras);
}

void TeclearPunto(QWidget* w, Punto punto)
{
    const QString texto = QStringLiteral(".");
    switch (punto) {
    case Punto::Simple:
        Enviar(w, QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, texto);
        Enviar(w, QEvent::KeyRelease, Qt::Key_Period, Qt::NoModifier, texto);
        break;
    case Punto::ConShift:
    case Punto::ConAltGr: {
        const int tecla = punto == Punto::ConShift ? Qt::Key_Shift : Qt::Key_AltGr;
        const Qt::KeyboardModifiers mods =
            punto == Punto::ConShift ? Qt::ShiftModifier : Qt::GroupSwitchModifier;
        Enviar(w, QEvent::KeyPress, tecla, Qt::NoModifier);
        Enviar(w, QEvent::KeyPress, Qt::Key_Period, mods, texto);
        Enviar(w, QEvent::KeyRelease, Qt::Key_Period, mods, texto);
        Enviar(w, QEvent::KeyRelease, tecla, mods);
        break;
    }
    case Punto::Teclado:
        Enviar(w, QEvent::KeyPress, Qt::Key_Period, Qt::KeypadModifier, texto);
        Enviar(w, QEvent::KeyRelease, Qt::Key_Period, Qt::KeypadModifier, texto);
        break;
    }
}

// A filled entry with its first part selected, as when the user comes to it to type over.
void Preparar(IpAddressEdit& e, const char* antes)
{
    e.setAddress(QString::fromLatin1(antes));
    e.show();
    QApplication::setActiveWindow(&e);
    QApplication::processEvents();
    e.octet(0)->setFocus();
    e.octet(0)->selectAll();
}

const char* Sufijo(Punto punto)
{
    switch (punto) {
    case Punto::Simple:
        return "";
    case Punto::ConShift:
        return "_ShiftPoint";
    case Punto::ConAltGr:
        return "_AltGrPoint";
    case Punto::Teclado:
        return "_KeypadPoint";
    }
    return "";
}

void PrintTo(Punto punto, std::ostream* os)
{
    *os << (punto == Punto::Simple ? "plain point" : Sufijo(punto) + 1);
}

class Tecleo : public ::testing::TestWithParam<std::tuple<TecleoCase, Punto>> {};

TEST_P(Tecleo, TheEntryHoldsWhatWasTyped)
{
    const auto& [c, punto] = GetParam();
    IpAddressEdit e;
    Preparar(e, c.antes);
    for (const char* t = c.teclas; *t; ++t) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        if (*t == '.')
            TeclearPunto(foco, punto);
        else
            QTest::keyClick(foco, *t);
    }
    EXPECT_EQ(e.address().toStdString(), c.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Tecleo,
    ::testing::Combine(::testing::Values(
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
        ::testing::Values(Punto::Simple, Punto::ConShift, Punto::ConAltGr, Punto::Teclado)),
    [](const auto& i) { return std::string(std::get<0>(i.param).nombre) + Sufijo(std::get<1>(i.param)); });

// Keys that type nothing, pressed alone right after the entry moved on by itself, change
// nothing: the box keeps its text and a point typed next still stays in the part it moved to.
TEST(TeclasSinTexto, ChangeNothingInTheEntry)
{
    const struct {
        const char* nombre;
        int tecla;
        Qt::KeyboardModifiers mientras;   // the modifiers the key's release reports
    } teclas[] = {
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier},
        {"AltGr", Qt::Key_AltGr, Qt::GroupSwitchModifier},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier},
        {"Alt", Qt::Key_Alt, Qt::AltModifier},
        {"Meta", Qt::Key_Meta, Qt::MetaModifier},
        {"Super", Qt::Key_Super_L, Qt::MetaModifier},
        {"CapsLock", Qt::Key_CapsLock, Qt::NoModifier},
        {"NumLock", Qt::Key_NumLock, Qt::NoModifier},
        {"ScrollLock", Qt::Key_ScrollLock, Qt::NoModifier},
    };
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.nombre);
        IpAddressEdit e;
        Preparar(e, "10.0.0.250");
        for (char d : {'1', '9', '2'})
            QTest::keyClick(QApplication::focusWidget(), d);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_EQ(foco, e.octet(1));
        Modificador(foco, t.tecla, t.mientras);
        EXPECT_EQ(QApplication::focusWidget(), e.octet(1));
        EXPECT_EQ(e.address().toStdString(), "192.0.0.250");
        EXPECT_EQ(e.octet(1)->selectedText().toStdString(), "0");
        for (const char* k = ".168.1.100"; *k; ++k)
            QTest::keyClick(QApplication::focusWidget(), *k);
        EXPECT_EQ(e.address().toStdString(), "192.168.1.100");
    }
}

} // namespace
