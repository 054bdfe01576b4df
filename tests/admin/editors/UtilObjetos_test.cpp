// The utility objects and the list text: selection by item data, writing a text file,
// fields cleaned of TAB, CR and LF, and the printed pages.
#include "CajasTexto.h"
#include "ListaExportada.h"
#include "UtilObjetos.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// Selecting the item whose data is 32 moves the combo to index 2. A second identical call leaves
// the index as it is, so the counter stays at one change. A value that no item carries, such as 5,
// clears the selection to -1 instead of keeping the old index.
TEST(UtilControles, SelectsByItemDataOrNothing)
{
    QComboBox combo;
    for (int v : {0, 16, 32})
        combo.addItem(QString::number(v), v);
    int cambios = 0;
    // Only changes of index are counted, so the check after the repeated call shows that selecting
    // the current item again emits nothing.
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++cambios; });
    UtilControles::SeleccionarItemData(combo, 32);
    EXPECT_EQ(combo.currentIndex(), 2);
    UtilControles::SeleccionarItemData(combo, 32);
    EXPECT_EQ(cambios, 1);
    UtilControles::SeleccionarItemData(combo, 5);
    EXPECT_EQ(combo.currentIndex(), -1);
}

// The file is first filled with 100 bytes of 'x'. The read-back holds only the new text's UTF-8
// bytes, so GuardarTexto replaces the whole file rather than writing over its start. The CR LF
// stays exactly as given.
TEST(UtilArchivos, WritesTheTextAsUtf8ReplacingTheFile)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath("lista.txt");
    {
        QFile previo(ruta);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write(QByteArray(100, 'x'));
    }
    ASSERT_TRUE(UtilArchivos::GuardarTexto(QStringLiteral("Presión\r\nÁ"), ruta));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Presi\xC3\xB3n\r\n\xC3\x81"));
    // A path whose folders do not exist and an empty path both make GuardarTexto return false
    // instead of creating anything.
    EXPECT_FALSE(UtilArchivos::GuardarTexto(QStringLiteral("x"), dir.filePath("no/existe/lista.txt")));
    EXPECT_FALSE(UtilArchivos::GuardarTexto(QStringLiteral("x"), QString()));
}

TEST(ListaExportada, LinesColumnsAndCleanFields)
{
    // The title line comes first, then the TAB-joined header, then one TAB-joined line per row,
    // all joined by CR LF with none after the last line. Within a field, each TAB, CR and LF
    // becomes one space, so "x\ty\r\nz" gives "x y  z", with two spaces for the CR LF. An empty
    // last cell leaves a trailing TAB ("1\t").
    EXPECT_EQ(listas::ArmarListaExportada({"Canales de la UTR"}, {"A", "B"}, {{"1", ""}, {"2", "x\ty\r\nz"}}),
              QStringLiteral("Canales de la UTR\r\nA\tB\r\n1\t\r\n2\tx y  z"));
    // With no rows, the text ends right after the header line.
    EXPECT_EQ(listas::ArmarListaExportada({"T"}, {"A"}, {}), QStringLiteral("T\r\nA"));
}

TEST(ListaExportada, PagesOfPrintedLines)
{
    // The text is split at CR LF into pages of at most 2 lines, so its 5 lines give pages of 2, 2
    // and 1. In these lines the TAB becomes spaces that put the second field at column 8: "A\tB"
    // turns into A, seven spaces, then B.
    const auto paginas = listas::PaginarTexto(QStringLiteral("T\r\nA\tB\r\n1\t2\r\n3\t4\r\n5\t6"), 2);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0], (QStringList{"T", "A       B"}));
    EXPECT_EQ(paginas[2], QStringList{"5       6"});
}

TEST(NumerosDeTexto, OneRuleForEveryNumberBox)
{
    using cajas::Lectura;
    // Both readers classify the text the same way. LeerNumero returns the value as read, and
    // LeerEntero rounds a half to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and .5 gives 0.
    // For every reading other than Numero, both values must be 0. Blank text is Vacia, not an
    // error. Outer spaces are ignored, inner ones are not. Under C only '.' is a decimal sign.
    // Under es_AR both ',' and '.' are accepted, but a group separator is refused ("1.234,5").
    // Exponents, hex, doubled or trailing signs and digits of another script are not numbers.
    const struct {
        const char* locale;
        const char* texto;
        Lectura lectura;
        double numero;      // LeerNumero
        double entero;      // LeerEntero: rounded, a half to the even neighbour
    } casos[] = {
        {"C", "", Lectura::Vacia, 0, 0},
        {"C", "   ", Lectura::Vacia, 0, 0},
        {"C", "15", Lectura::Numero, 15, 15},
        {"C", " 15 ", Lectura::Numero, 15, 15},
        {"C", "-7", Lectura::Numero, -7, -7},
        {"C", "2.5", Lectura::Numero, 2.5, 2},
        {"C", "3.5", Lectura::Numero, 3.5, 4},
        {"C", ".5", Lectura::Numero, 0.5, 0},
        {"C", "5.", Lectura::Numero, 5, 5},
        {"C", "99999999", Lectura::Numero, 99999999, 99999999},
        {"C", "4..5", Lectura::NoEsNumero, 0, 0},
        {"C", "1.2.3", Lectura::NoEsNumero, 0, 0},
        {"C", "19200abc", Lectura::NoEsNumero, 0, 0},
        {"C", "abc", Lectura::NoEsNumero, 0, 0},
        {"C", "1 5", Lectura::NoEsNumero, 0, 0},
        {"C", "12,5", Lectura::NoEsNumero, 0, 0},
        {"C", "1e3", Lectura::NoEsNumero, 0, 0},
        {"C", "--5", Lectura::NoEsNumero, 0, 0},
        {"C", "5-", Lectura::NoEsNumero, 0, 0},
        {"C", "-", Lectura::NoEsNumero, 0, 0},
        {"C", ".", Lectura::NoEsNumero, 0, 0},
        {"C", "0x1F", Lectura::NoEsNumero, 0, 0},
        {"C", "\xD9\xA1\xD9\xA2", Lectura::NoEsNumero, 0, 0},   // digits of another script
        {"C", "99999999999999999999", Lectura::FueraDeRango, 0, 0},
        {"C", "-99999999999999999999", Lectura::FueraDeRango, 0, 0},
        {"es_AR", "12,5", Lectura::Numero, 12.5, 12},
        {"es_AR", "12.5", Lectura::Numero, 12.5, 12},
        {"es_AR", "-3,25", Lectura::Numero, -3.25, -3},
        {"es_AR", "1.234,5", Lectura::NoEsNumero, 0, 0},
        {"es_AR", "4,,5", Lectura::NoEsNumero, 0, 0},
    };
    // A number of 400 digits has the form of a number and is out of range.
    EXPECT_EQ(cajas::LeerNumero(QString(400, u'9')).lectura, Lectura::FueraDeRango);
    // QLocale::setDefault changes the process-wide default, so each case sets its own locale, and
    // the test puts C back at the end so that later tests do not run under the last case's locale.
    for (const auto& c : casos) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        const QString texto = QString::fromUtf8(c.texto);
        const cajas::NumeroLeido numero = cajas::LeerNumero(texto);
        EXPECT_EQ(numero.lectura, c.lectura) << c.locale << " " << c.texto;
        EXPECT_EQ(numero.valor, c.numero) << c.locale << " " << c.texto;
        const cajas::NumeroLeido entero = cajas::LeerEntero(texto);
        EXPECT_EQ(entero.lectura, c.lectura) << c.locale << " " << c.texto;
        EXPECT_EQ(entero.valor, c.entero) << c.locale << " " << c.texto;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(NumerosDeTexto, EveryBoxThatHoldsNoNumberIsToldByItsField)
{
    // LecturaCajas returns 0 for a box it cannot read and adds one line to lineas naming the
    // field, in call order. An empty box gives 0 with no line, as "Cuenta 2" shows. "1e99" is
    // reported as not a number, not as out of range, because exponents are refused before any
    // range check. A 19-digit count gets the out-of-range line.
    cajas::LecturaCajas lectura;
    EXPECT_EQ(lectura.Entero(QStringLiteral("250"), QStringLiteral("Cuenta 1")), 250);
    EXPECT_EQ(lectura.Entero(QString(), QStringLiteral("Cuenta 2")), 0);
    EXPECT_EQ(lectura.Decimal(QStringLiteral("-1.5"), QStringLiteral("Mínima")), -1.5);
    EXPECT_TRUE(lectura.lineas.isEmpty());
    EXPECT_EQ(lectura.Entero(QStringLiteral("19200abc"), QStringLiteral("Baud Rate")), 0);
    EXPECT_EQ(lectura.Decimal(QStringLiteral("1e99"), QStringLiteral("Máxima")), 0);
    EXPECT_EQ(lectura.Entero(QStringLiteral("1234567890123456789"), QStringLiteral("Cuenta 3")), 0);
    EXPECT_EQ(lectura.lineas,
              (QStringList{QStringLiteral("El valor de Baud Rate no es un número válido"),
                           QStringLiteral("El valor de Máxima no es un número válido"),
                           QStringLiteral("El valor de Cuenta 3 está fuera del rango que admite la UTR")}));
}

TEST(NumerosDeTexto, RegionalFormatOfShownNumbers)
{
    // DecimalEsPunto follows the default locale: Spain's decimal sign is a comma. TextoRegional
    // writes 1234.5 with no group separator, so the shown text reads back by the same rule.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_FALSE(cajas::DecimalEsPunto());
    EXPECT_EQ(cajas::TextoRegional(1234.5), QStringLiteral("1234,5"));
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(cajas::DecimalEsPunto());
    EXPECT_EQ(cajas::TextoRegional(-0.25), QStringLiteral("-0.25"));
}

// What a window shows is read back by the one rule of the number boxes: plain digits, never
// an exponent, with the number's 15 significant digits.
TEST(NumerosDeTexto, ShownNumbersReadBackByTheOneRule)
{
    // The expected C text has '.' swapped for ',' when the locale's decimal sign is not a point.
    // The shown text must then read back as Numero within a relative error of 1e-14. For 0 that
    // tolerance is 0, so the read-back must be exact. 4.88758553274682e-06 is shown as plain
    // digits, and 1/3 is cut at 15 significant digits.
    for (const char* locale : {"C", "es_ES"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        const struct {
            double valor;
            const char* textoC;
        } casos[] = {
            {0.00001, "0.00001"},
            {-0.0000025, "-0.0000025"},
            {4.88758553274682e-06, "0.00000488758553274682"},
            {1.0 / 3, "0.333333333333333"},
            {123456789012345.0, "123456789012345"},
            {0, "0"},
        };
        for (const auto& c : casos) {
            QString esperado = QString::fromLatin1(c.textoC);
            if (!cajas::DecimalEsPunto())
                esperado.replace(u'.', u',');
            const QString texto = cajas::TextoRegional(c.valor);
            EXPECT_EQ(texto, esperado) << locale << " " << c.textoC;
            const cajas::NumeroLeido leido = cajas::LeerNumero(texto);
            EXPECT_EQ(leido.lectura, cajas::Lectura::Numero) << locale << " " << c.textoC;
            EXPECT_NEAR(leido.valor, c.valor, std::abs(c.valor) * 1e-14) << locale << " " << c.textoC;
        }
    }
    QLocale::setDefault(QLocale::c());
}
