// The one reading of the number boxes against what the windows show in them, in every
// regional format the program may run under, and the keys a user types into them.
#include "CajasTexto.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Restores the regional format the test found.
struct LocaleDeLaPrueba {
    const QLocale anterior;
    LocaleDeLaPrueba() = default;
    ~LocaleDeLaPrueba() { QLocale::setDefault(anterior); }
};

std::string Nombre(const QLocale& l)
{
    return l.name().toStdString() + " (" + QLocale::languageToCode(l.language()).toStdString() + "-"
           + QLocale::scriptToCode(l.script()).toStdString() + "-"
           + QLocale::territoryToCode(l.territory()).toStdString() + ")";
}

void Teclear(QLineEdit* caja, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent baja(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(caja, &baja);
        QKeyEvent alta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(caja, &alta);
    }
}

// The Backspace key, pressed and released.
void Borrar(QLineEdit* caja)
{
    QKeyEvent baja(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QCoreApplication::sendEvent(caja, &baja);
    QKeyEvent alta(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    QCoreApplication::sendEvent(caja, &alta);
}

// A text read in a regional format, and what the one reading makes of it.
struct CasoLectura {
    const char* locale;
    const char* texto;   // UTF-8
    cajas::Lectura lectura;
    double valor;
};

template <size_t N>
void Leer(const CasoLectura (&casos)[N])
{
    const LocaleDeLaPrueba restaurar;
    for (const CasoLectura& c : casos) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const cajas::NumeroLeido leido = cajas::LeerNumero(QString::fromUtf8(c.texto));
        EXPECT_EQ(leido.lectura, c.lectura) << c.locale << " " << c.texto;
        EXPECT_EQ(leido.valor, c.valor) << c.locale << " " << c.texto;
    }
}

} // namespace

// Whatever a window shows in a box, in whatever regional format, reads back as the same
// number when the user leaves the box as it is.
TEST(CajasTexto, EveryShownNumberReadsBackInEveryRegionalFormat)
{
    const LocaleDeLaPrueba restaurar;
    const double valores[] = {-5, -0.5, 1234567.25, 4.88758553274682e-06, 0, 65535, -32768, 0.1,
                              -0.0000025, 1.0 / 3, 123456789012345.0, -98765.4321, 3200, 1e-15};
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    int fallos = 0;
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (double valor : valores) {
            const QString texto = cajas::TextoRegional(valor);
            const cajas::NumeroLeido leido = cajas::LeerNumero(texto);
            const bool bien = leido.lectura == cajas::Lectura::Numero
                              && std::fabs(leido.valor - valor) <= std::fabs(valor) * 1e-14;
            // One line for each regional format and value that fails, and a few of them only.
            if (!bien && ++fallos <= 20)
                ADD_FAILURE() << Nombre(locale) << ": " << valor << " shown as \"" << texto.toStdString()
                              << "\" reads " << int(leido.lectura) << " " << leido.valor;
        }
    }
    EXPECT_EQ(fallos, 0);
}

// What the user types into a decimal box reads as typed, in a regional format with its own
// minus sign, with its own digits and decimal separator, with a comma, and in the plain one.
TEST(CajasTexto, TypedNumbersReadAsTypedWhateverTheRegionalFormat)
{
    const LocaleDeLaPrueba restaurar;
    const struct {
        const char* locale;
        const char* tecleado;
        const char* enLaCaja;   // the separator typed becomes the locale's own
        double valor;
    } casos[] = {
        {"C", "-1.5", "-1.5", -1.5},
        {"C", "-1,5", "-1.5", -1.5},
        {"es_AR", "-1.5", "-1,5", -1.5},
        {"es_AR", "-1,5", "-1,5", -1.5},
        {"sv_SE", "-5", "-5", -5},
        {"sv_SE", "-0.25", "-0,25", -0.25},
        {"fa_IR", "-12.5", "-12,5", -12.5},
        {"ar_EG", "-7,75", "-7,75", -7.75},
    };
    for (const auto& c : casos) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        QLineEdit caja;
        cajas::FiltrarTeclas(&caja, cajas::Teclas::Decimal);
        Teclear(&caja, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(caja.text(), QString::fromLatin1(c.enLaCaja)) << c.locale << " " << c.tecleado;
        const cajas::NumeroLeido leido = cajas::LeerNumero(caja.text());
        EXPECT_EQ(leido.lectura, cajas::Lectura::Numero) << c.locale << " " << c.tecleado;
        EXPECT_EQ(leido.valor, c.valor) << c.locale << " " << c.tecleado;
    }
}

// The locale's own signs are read in that locale only, and still one of each: a text that is
// no number stays no number.
TEST(CajasTexto, TheLocalesOwnSignsKeepTheFormOfANumber)
{
    using L = cajas::Lectura;
    const CasoLectura casos[] = {
        {"sv_SE", "\xE2\x88\x92" "5", L::Numero, -5},                 // U+2212 minus
        {"sv_SE", " \xE2\x88\x92" "0,5 ", L::Numero, -0.5},
        {"sv_SE", "5\xE2\x88\x92", L::NoEsNumero, 0},
        {"sv_SE", "-\xE2\x88\x92" "5", L::NoEsNumero, 0},
        {"sv_SE", "\xE2\x88\x92", L::NoEsNumero, 0},
        {"C", "\xE2\x88\x92" "5", L::NoEsNumero, 0},                  // not the C minus
        {"fa_IR", "\xDB\xB1\xDB\xB2\xD9\xAB\xDB\xB5", L::Numero, 12.5},  // ۱۲٫۵
        {"fa_IR", "\xDB\xB1\xD9\xAB\xDB\xB2\xD9\xAB\xDB\xB3", L::NoEsNumero, 0},  // ۱٫۲٫۳
        {"fa_IR", "1,5", L::Numero, 1.5},
        {"ar_EG", "\xD9\xA1\xD9\xA2", L::Numero, 12},                  // ١٢
        {"ar_EG", "\xD9\xA1" "e" "\xD9\xA3", L::NoEsNumero, 0},
        {"es_AR", "\xD9\xA1\xD9\xA2", L::NoEsNumero, 0},              // not its digits
    };
    Leer(casos);
}

// A negative number the program shows, whose minus the user then deletes in the box, reads as
// the positive number the box now shows, also in the regional formats whose minus carries an
// invisible direction mark that stays behind.
TEST(CajasTexto, AShownNegativeWithItsMinusDeletedReadsAsThePositive)
{
    const LocaleDeLaPrueba restaurar;
    const char* const locales[] = {
        "ar_EG",    // U+061C and the minus
        "he_IL",    // U+200E and the minus
        "fa_IR",    // U+200E and U+2212
        "ps_AF",    // U+200E on both sides of the minus
        "ckb_IQ",   // U+200F and the minus
        "sv_SE",    // U+2212, no mark
        "C",
    };
    for (const char* nombre : locales) {
        QLocale::setDefault(QLocale(QString::fromLatin1(nombre)));
        for (double valor : {-5.0, -20.75}) {
            QLineEdit caja;
            cajas::FiltrarTeclas(&caja, cajas::Teclas::Decimal);
            caja.setText(cajas::TextoRegional(valor));
            // The user puts the cursor just after the minus and deletes it.
            qsizetype menos = -1;
            for (qsizetype i = 0; i < caja.text().size() && menos < 0; ++i)
                if (caja.text()[i] == u'-' || caja.text()[i] == QChar(0x2212))
                    menos = i;
            ASSERT_GE(menos, 0) << nombre << " " << valor;
            caja.setCursorPosition(int(menos + 1));
            Borrar(&caja);
            ASSERT_EQ(caja.text().size(), cajas::TextoRegional(valor).size() - 1) << nombre;

            const cajas::NumeroLeido leido = cajas::LeerNumero(caja.text());
            EXPECT_EQ(leido.lectura, cajas::Lectura::Numero) << nombre << " " << valor;
            EXPECT_EQ(leido.valor, -valor) << nombre << " " << valor;
        }
    }
}

// Direction marks are invisible: wherever they stand they are not read, and a box that holds
// nothing else is empty.
TEST(CajasTexto, DirectionMarksAreNotRead)
{
    using L = cajas::Lectura;
    const CasoLectura casos[] = {
        {"C", "\xE2\x80\x8E" "5", L::Numero, 5},                             // U+200E
        {"C", "5\xE2\x80\x8F", L::Numero, 5},                                // U+200F
        {"C", "-\xD8\x9C" "5", L::Numero, -5},                                // U+061C
        {"C", "1\xE2\x80\x8E" "2.\xE2\x80\x8F" "5", L::Numero, 12.5},
        {"he_IL", " \xE2\x80\x8E" "20.75 ", L::Numero, 20.75},
        {"ar_EG", "\xD8\x9C\xD9\xA2\xD9\xA0\xD9\xAB\xD9\xA7\xD9\xA5", L::Numero, 20.75},
        {"C", "\xE2\x80\x8E", L::Vacia, 0},
        {"ar_EG", "\xD8\x9C", L::Vacia, 0},
        {"C", " \xE2\x80\x8E \xE2\x80\x8F ", L::Vacia, 0},
        {"C", "\xE2\x80\x8E-", L::NoEsNumero, 0},
        {"C", "1\xE2\x80\x8E 2", L::NoEsNumero, 0},
    };
    Leer(casos);
}
