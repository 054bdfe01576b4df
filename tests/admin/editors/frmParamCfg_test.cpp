// The analog-input editor on the offscreen platform: it edits the collection's object.
#include "ConRtu.h"

#include "CFGEAnalogicasColl.h"
#include "frmParamCfg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

using namespace prueba;

namespace {

class ParamCfg : public ConRtu {
protected:
    // Builds a record set holding one input (the defaults of Entrada unless the test passes its
    // own) and adds it to the collection under key 1. The returned pointer is the object the
    // editor later edits, so tests read it after accept or cancel to see what was copied back.
    std::shared_ptr<CFGEAnalogicas> Entrada1(const Entrada& e = {})
    {
        RecordsetPtr rs = RecCFGEAnalogicas({e});
        return coleccion.Add(1, rs);
    }
    // The flags and CanalM are set before setConfiguracion and show. CanalM " 1" is what the Canal
    // box is expected to show in FillingShowsTheChannel.
    std::unique_ptr<frmParamCfg> Abrir(std::shared_ptr<CFGEAnalogicas> objeto)
    {
        auto f = std::make_unique<frmParamCfg>();
        f->SoloMostrarLaCFG = false;
        f->Parametrizar = true;
        f->CanalM = QStringLiteral(" 1");
        f->setConfiguracion(std::move(objeto));
        f->show();
        return f;
    }
    // The collection is a fixture member, so it and its objects outlive every editor a test body
    // opens and destroys.
    CFGEAnalogicasColl coleccion;
};

// Every member the editor writes, for before/after comparisons.
std::vector<double> miembros(const CFGEAnalogicas& c)
{
    // The order is fixed: the eight scalar members, then count and unit of each point interleaved.
    // So member 8 + 2(k-1) is cta(k) and the next is ui(k); for example, member 12 in a failure
    // message is cta(3). The name and unit are strings and are not here, so tests compare them on
    // their own.
    std::vector<double> v = {double(c.hab), double(c.prom), double(c.temp), double(c.Decimales),
                             c.AlarmaAlta, c.AlarmaBaja, c.HisterAlta, c.HisterBaja};
    for (int k = 1; k <= 9; ++k) {
        v.push_back(c.cta(k));
        v.push_back(c.ui(k));
    }
    return v;
}

} // namespace

TEST_F(ParamCfg, FillingShowsTheChannel)
{
    // Besides the alarm, every expected text below is the default of Entrada as the editor shows
    // it: enabled, unit m, 4 averages, timer 3, 1 decimal, count 9 at 4000 and unit 2 at 50.
    auto objeto = Entrada1();
    objeto->AlarmaAlta = 12.5;
    auto f = Abrir(objeto);
    // The blanks that pad the RTU's texts are not shown.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Nivel"));
    EXPECT_EQ(f->findChild<QLineEdit*>("Canal")->text(), QStringLiteral(" 1"));
    EXPECT_TRUE(f->findChild<QCheckBox*>("Habilitado")->isChecked());
    EXPECT_EQ(f->findChild<QLineEdit*>("Unidades")->text(), QStringLiteral("m"));
    // Each of the four labels lblUnidad_0 to lblUnidad_3 repeats the unit text.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lblUnidad_%1").arg(i))->text(), QStringLiteral("m"));
    EXPECT_EQ(f->findChild<QComboBox*>("cboPromedios")->currentText(), "4");
    EXPECT_EQ(f->findChild<QComboBox*>("cboTemporizador")->currentText(), "3");
    EXPECT_EQ(f->findChild<QComboBox*>("cboDecimales")->currentText(), "1");
    EXPECT_EQ(f->findChild<QLineEdit*>("Alarmas_0")->text(), "12.5");
    EXPECT_EQ(f->findChild<QLineEdit*>("Cuenta9")->text(), "4000");
    EXPECT_EQ(f->findChild<QLineEdit*>("Unidad2")->text(), "50");
}

TEST_F(ParamCfg, ADisabledChannelDisablesAllButTheTopStripAndButtons)
{
    Entrada e;
    e.hab = 0;
    auto f = Abrir(Entrada1(e));
    // Labels and frames are checked as well as the edit boxes, so the whole body of the form is
    // expected to be disabled, not just its inputs.
    for (const char* nombre : {"Identificacion", "Unidades", "cboPromedios", "Frame9", "Frame1", "Alarmas_3",
                               "FrameCFG", "Cuenta5", "Unidad9", "Promedio", "lblAlarmas_0"})
        EXPECT_FALSE(f->findChild<QWidget*>(nombre)->isEnabled()) << nombre;
    // The accept button and the enable box stay usable, which is what lets the user switch the
    // channel back on.
    EXPECT_TRUE(f->findChild<QWidget*>("cmd_0")->isEnabled());
    EXPECT_TRUE(f->findChild<QWidget*>("Habilitado")->isEnabled());
    // Clicking the box switches the editing fields back on, but the channel number box stays
    // disabled in either state.
    f->Habilitado->click();
    for (const char* nombre : {"Identificacion", "cboPromedios", "Alarmas_3", "Cuenta5", "Unidad9"})
        EXPECT_TRUE(f->findChild<QWidget*>(nombre)->isEnabled()) << nombre;
    EXPECT_FALSE(f->Canal->isEnabled());
}

TEST_F(ParamCfg, AcceptCopiesBackAndKeepsValuesOutsideTheLists)
{
    Entrada e;
    // Neither temp 0 nor prom 25 is an entry of its combo list. Since those combos are never
    // touched, the values are expected back unchanged rather than moved to the nearest entry.
    e.temp = 0;     // no entry of its list
    e.prom = 25;
    auto objeto = Entrada1(e);
    auto f = Abrir(objeto);
    f->Identificacion->setText("Caudal");
    f->Unidades->setText("m3/h");
    f->cboDecimales->setCurrentIndex(2);
    f->Alarmas[1]->setText("-3.25");
    // The box arrays are zero-based and the accessors one-based: Cuenta[2] is stored as cta(3), as
    // checked below.
    f->Cuenta[2]->setText("1100");
    f->findChild<QPushButton*>("cmd_0")->click();
    EXPECT_TRUE(f->Acepto());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(objeto->ident, "Caudal");
    EXPECT_EQ(objeto->units, "m3/h");
    EXPECT_EQ(objeto->temp, 0);
    EXPECT_EQ(objeto->prom, 25);
    EXPECT_EQ(objeto->Decimales, 2);
    EXPECT_EQ(objeto->AlarmaBaja, -3.25);
    EXPECT_EQ(objeto->cta(3), 1100);
    // Accepting marks the object as modified and raises no message.
    EXPECT_TRUE(objeto->Modificado);
    EXPECT_TRUE(mensajes.shown().empty());
}

// An RTU may hold more decimals than the list offers: levels of a few millionths are shown
// in plain digits and go back unchanged when the user accepts without touching them.
TEST_F(ParamCfg, TinyLevelsOfAnRtuWithManyDecimalsGoBackUnchanged)
{
    // The default QLocale drives the number format of the boxes, so the same round trip is run
    // with a point and with a comma as the decimal separator. Messages are cleared at the start of
    // each round so the check below sees only that round.
    for (const char* locale : {"C", "es_AR"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        mensajes.clear();
        Entrada e;
        e.decimales = 6;
        auto objeto = Entrada1(e);
        // The levels of counts 1 and 2 on a curve of 5000 units at 1023 counts, and others
        // as small.
        objeto->AlarmaBaja = 4.88758553274682e-06;
        objeto->HisterBaja = 9.77517106549365e-06;
        objeto->AlarmaAlta = -0.0000025;
        objeto->HisterAlta = 0.00001;
        const auto antes = miembros(*objeto);
        auto f = Abrir(objeto);
        // No alarm box may show exponent notation, even for values of a few millionths.
        for (QLineEdit* caja : f->Alarmas)
            EXPECT_FALSE(caja->text().contains(u'e', Qt::CaseInsensitive)) << locale << " " << caja->text().toStdString();
        f->findChild<QPushButton*>("cmd_0")->click();
        EXPECT_TRUE(mensajes.shown().empty()) << locale;
        EXPECT_TRUE(f->Acepto()) << locale;
        const auto despues = miembros(*objeto);
        ASSERT_EQ(despues.size(), antes.size());
        for (size_t i = 0; i < antes.size(); ++i)
            EXPECT_NEAR(despues[i], antes[i], std::abs(antes[i]) * 1e-14) << locale << " member " << i;
    }
    // The C locale is restored so later tests do not inherit the last locale of the loop.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ParamCfg, RegionalDecimalCommaRoundTrips)
{
    // In es_AR the decimal separator is the comma, so 12.5 is shown as "12,5" and parsed back to
    // 12.5 on accept.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto objeto = Entrada1();
    objeto->AlarmaAlta = 12.5;
    auto f = Abrir(objeto);
    EXPECT_EQ(f->Alarmas[0]->text(), "12,5");
    f->cmd[0]->click();
    EXPECT_EQ(objeto->AlarmaAlta, 12.5);
    // A point typed into an alarm box becomes the comma.
    f->Alarmas[2]->clear();
    // Teclear sends the text as key presses, so the box's key filter rewrites the typed point.
    Teclear(f->Alarmas[2], "-1.5");
    EXPECT_EQ(f->Alarmas[2]->text(), "-1,5");
}

TEST_F(ParamCfg, APaddedNameAndUnitCanBeExtendedAtTheirEnd)
{
    // As read from the RTU: the name and the unit are padded with blanks to 10 and 8.
    auto objeto = Entrada1();
    // The name is read padded to 10 characters: "Nivel" followed by five blanks.
    ASSERT_EQ(objeto->ident, QStringLiteral("Nivel     "));
    auto f = Abrir(objeto);
    // end(false) puts the cursor at the end without selecting. Because the padding blanks are not
    // shown, the typed text lands right after "Nivel", giving 9 characters within the 10 of the
    // field.
    f->Identificacion->end(false);
    Teclear(f->Identificacion, "Pozo");
    f->Unidades->end(false);
    Teclear(f->Unidades, "3/h");
    EXPECT_EQ(f->Identificacion->text(), QStringLiteral("NivelPozo"));
    EXPECT_EQ(f->Unidades->text(), QStringLiteral("m3/h"));
    f->cmd[0]->click();
    // The stored texts are the unpadded ones typed, not padded back to the field width.
    EXPECT_EQ(objeto->ident, QStringLiteral("NivelPozo"));
    EXPECT_EQ(objeto->units, QStringLiteral("m3/h"));
}

TEST_F(ParamCfg, KeyFiltersOfTheBoxes)
{
    auto f = Abrir(Entrada1());
    f->Cuenta[2]->clear();
    // In a count box only digits are taken. The 'a', the '-' in the middle and the ',' are
    // refused, one beep each, giving 3.
    Teclear(f->Cuenta[2], "1a-,2");
    EXPECT_EQ(f->Cuenta[2]->text(), "12");
    EXPECT_EQ(pitidos.size(), 3u);
    f->Alarmas[0]->clear();
    // The comma is kept as the point shown, so only the 'x' is refused, which takes the beep count
    // from 3 to 4.
    Teclear(f->Alarmas[0], "-3,5x");
    EXPECT_EQ(f->Alarmas[0]->text(), "-3.5");
    EXPECT_EQ(pitidos.size(), 4u);
}

TEST_F(ParamCfg, ANonMonotonicCurveIsStoredAfterTheWarning)
{
    auto objeto = Entrada1();
    auto f = Abrir(objeto);
    const int cuentas[9] = {0, 100, 200, 300, 0, 0, 0, 0, 0};
    // The units rise 0, 100, then fall to 50 at the third point, so the curve is not monotonic.
    const int unidades[9] = {0, 100, 50, 200, 0, 0, 0, 0, 0};
    for (int k = 0; k < 9; ++k) {
        f->Cuenta[size_t(k)]->setText(QString::number(cuentas[k]));
        f->Unidad[size_t(k)]->setText(QString::number(unidades[k]));
    }
    f->cmd[0]->click();
    // The warning is the only message and only informs. The editor still accepts and stores the
    // falling point: Unidad[2] becomes ui(3) = 50.
    ASSERT_EQ(mensajes.shown().size(), 1u);
    EXPECT_EQ(mensajes.shown()[0].text, QStringLiteral("Controle los valores de la curva de escalado\r\n"
                                                       "de manera que la misma sea una curva monótona"));
    EXPECT_EQ(mensajes.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(f->Acepto());
    EXPECT_EQ(objeto->ui(3), 50);
}

TEST_F(ParamCfg, CancelLeavesTheObjectAsItWas)
{
    auto objeto = Entrada1();
    const auto antes = miembros(*objeto);
    auto f = Abrir(objeto);
    // Every kind of control is changed, including the enable box and a combo, to show that cancel
    // copies none of them back.
    f->Habilitado->click();
    f->Identificacion->setText("Otro");
    f->cboPromedios->setCurrentIndex(10);
    f->Alarmas[0]->setText("99");
    f->Cuenta[0]->setText("7");
    f->cmd[1]->click();
    EXPECT_FALSE(f->Acepto());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(miembros(*objeto), antes);
    EXPECT_EQ(objeto->ident, QStringLiteral("Nivel     "));
}

TEST_F(ParamCfg, AValueAbove16BitsIsRefusedAndNothingCopied)
{
    auto objeto = Entrada1();
    const auto antes = miembros(*objeto);
    auto f = Abrir(objeto);
    // 40000 is above the 16-bit maximum 32767. The message numbers boxes from 1, so Unidad[1] is
    // reported as "Unidad 2".
    f->Unidad[1]->setText("40000");
    f->Identificacion->setText("Nuevo");
    f->cmd[0]->click();
    EXPECT_EQ(mensajes.texts(), QStringList{QStringLiteral("El valor de Unidad 2 debe estar entre -32768 y 32767")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Acepto());
    // The editor stays open and nothing is copied, not even the valid name typed before accept.
    // Checking runs before any member is written.
    EXPECT_EQ(miembros(*objeto), antes);
    EXPECT_EQ(objeto->ident, QStringLiteral("Nivel     "));
}

TEST_F(ParamCfg, HelpShowsItsTopic)
{
    auto f = Abrir(Entrada1());
    f->cmdAyuda->click();
    ASSERT_EQ(ayuda.calls().size(), 1u);
    EXPECT_EQ(ayuda.calls()[0].context, 10);
}

TEST_F(ParamCfg, CurvePointsTakeALeadingMinus)
{
    // Each case gives the typed text, what the box keeps, the value stored for point 1 and the
    // beeps expected.
    const struct {
        const char* tecleado;
        const char* queda;
        int valor;
        size_t pitidos;
    } casos[] = {{"-500", "-500", -500, 0}, {"-32768", "-32768", -32768, 0}, {"5-0", "50", 50, 1},
                 {"--5", "-5", -5, 1},       {"-1a", "-1", -1, 1},          {"7", "7", 7, 0}};
    for (const auto& c : casos) {
        auto objeto = Entrada1();
        auto f = Abrir(objeto);
        // The counts and units of point 1 get the same text, and beeps are cleared for each box,
        // so each count belongs to one box. Both cta(1) and ui(1) must then hold the case's value.
        for (QLineEdit* caja : {f->Cuenta[0], f->Unidad[0]}) {
            caja->clear();
            pitidos.clear();
            Teclear(caja, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(caja->text(), QString::fromLatin1(c.queda)) << c.tecleado;
            EXPECT_EQ(pitidos.size(), c.pitidos) << c.tecleado;
        }
        f->findChild<QPushButton*>("cmd_0")->click();
        EXPECT_EQ(objeto->cta(1), c.valor) << c.tecleado;
        EXPECT_EQ(objeto->ui(1), c.valor) << c.tecleado;
    }
}

TEST_F(ParamCfg, TheMinusGoesOnlyInFrontOfTheNumber)
{
    auto f = Abrir(Entrada1());
    QLineEdit* caja = f->Cuenta[4];
    caja->setText("12");
    caja->setCursorPosition(0);
    // With the cursor at 0 the minus goes in front of "12".
    Teclear(caja, "-");
    EXPECT_EQ(caja->text(), "-12");
    // A second one, in front or behind, beeps.
    caja->setCursorPosition(0);
    Teclear(caja, "-");
    caja->setCursorPosition(3);
    // Position 3 is after the last digit of "-12". Both this minus and the one typed at the front
    // are refused, giving the 2 beeps checked below.
    Teclear(caja, "-");
    EXPECT_EQ(caja->text(), "-12");
    EXPECT_EQ(pitidos.size(), 2u);
    // Typed over a selection that starts at the front, it replaces it.
    caja->selectAll();
    // With all selected, the selection starts at the front, so the minus replaces it with no
    // further beep.
    Teclear(caja, "-4");
    EXPECT_EQ(caja->text(), "-4");
    EXPECT_EQ(pitidos.size(), 2u);
}

TEST_F(ParamCfg, TheEditorFitsA1024By768ScreenWhateverItsTexts)
{
    // The longest texts each field holds, in wide letters, with alarm levels and curve points
    // of their longest shown form.
    Entrada e;
    // These are the longest texts each field holds, in wide letters.
    e.ident = QStringLiteral("WWWWWWWWWW");
    e.units = QStringLiteral("WWWWWWWW");
    for (size_t k = 0; k < 9; ++k) {
        // -32768 + 1000k gives five- and six-character negatives at every point, for example
        // -32768 at k = 0 and -24768 at k = 8.
        e.cta[k] = -32768 + 1000 * int(k);
        e.ui[k] = -32768 + 1000 * int(k);
    }
    auto objeto = Entrada1(e);
    objeto->AlarmaAlta = -1234567.891;
    auto f = Abrir(objeto);
    // frameGeometry includes the window frame, so the sizes compared are those of the whole
    // window.
    const QSize normal = f->frameGeometry().size();
    f->Unidades->setText(QStringLiteral("MMMMMMMM"));
    f->Identificacion->setText(QStringLiteral("MMMMMMMMMM"));
    // Events are processed so the layout can react to the new texts before the second measure.
    QCoreApplication::processEvents();
    const QSize ancho = f->frameGeometry().size();
    for (const QSize& tamano : {normal, ancho}) {
        // Room left for the title bar and the frame that the window manager adds.
        EXPECT_LE(tamano.width(), 1024 - 16);
        EXPECT_LE(tamano.height(), 768 - 48);
    }
    // The texts change nothing of the window's size.
    EXPECT_EQ(normal.width(), ancho.width());
    EXPECT_EQ(normal.height(), ancho.height());
}
