// The utility objects and the list text: selection by item data, writing a text file,
// fields cleaned of TAB, CR and LF, and the printed pages.
#include "CajasTexto.h"
#include "ListaExportada.h"
#include "UtilObjetos.h"

#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(UtilControles, SelectsByItemDataOrNothing)
{
    QComboBox combo;
    for (int v : {0, 16, 32})
        combo.addItem(QString::number(v), v);
    int cambios = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++cambios; });
    UtilControles::SeleccionarItemData(combo, 32);
    EXPECT_EQ(combo.currentIndex(), 2);
    UtilControles::SeleccionarItemData(combo, 32);
    EXPECT_EQ(cambios, 1);
    UtilControles::SeleccionarItemData(combo, 5);
    EXPECT_EQ(combo.currentIndex(), -1);
}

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
    EXPECT_FALSE(UtilArchivos::GuardarTexto(QStringLiteral("x"), dir.filePath("no/existe/lista.txt")));
    EXPECT_FALSE(UtilArchivos::GuardarTexto(QStringLiteral("x"), QString()));
}

TEST(ListaExportada, LinesColumnsAndCleanFields)
{
    EXPECT_EQ(listas::ArmarListaExportada({"Canales de la UTR"}, {"A", "B"}, {{"1", ""}, {"2", "x\ty\r\nz"}}),
              QStringLiteral("Canales de la UTR\r\nA\tB\r\n1\t\r\n2\tx y  z"));
    EXPECT_EQ(listas::ArmarListaExportada({"T"}, {"A"}, {}), QStringLiteral("T\r\nA"));
}

TEST(ListaExportada, PagesOfPrintedLines)
{
    const auto paginas = listas::PaginarTexto(QStringLiteral("T\r\nA\tB\r\n1\t2\r\n3\t4\r\n5\t6"), 2);
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(paginas[0], (QStringList{"T", "A       B"}));
    EXPECT_EQ(paginas[2], QStringList{"5       6"});
}

TEST(NumerosDeTexto, LeadingNumbersTable)
{
    const struct {
        const char* texto;
        int64_t valor;
    } casos[] = {{"", 0}, {"abc", 0}, {"12abc", 12}, {" 15 ", 15}, {"2.5", 2}, {"3.5", 4},
                 {"-7", -7}, {"99999999999999999999", 1000000000000000LL}};
    for (const auto& c : casos)
        EXPECT_EQ(cajas::NumeroDeTexto(QString::fromLatin1(c.texto)), c.valor) << c.texto;

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_FALSE(cajas::DecimalEsPunto());
    EXPECT_EQ(cajas::TextoRegional(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(cajas::NumeroRegional(QStringLiteral("-12,25 m")), -12.25);
    EXPECT_EQ(cajas::NumeroRegional(QStringLiteral("x1")), 0);
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(cajas::DecimalEsPunto());
    EXPECT_EQ(cajas::NumeroRegional(QStringLiteral("7.5,3")), 7.5);
}
