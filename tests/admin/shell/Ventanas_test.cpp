// The about box, the main window's menus and the shipped help file.
#include "Dates.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "ListaAcciones.h"
#include "Porcentaje.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "frmAbout.h"
#include "frmLogin.h"
#include "frmPpal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

#include <map>
#include <set>
#include <utility>
#include <sys/stat.h>

namespace {

using Acerca = ShellTest;

// The version label must be "Versión" followed by three dot-separated numbers, and it must equal
// what frmAbout::Version() reports.
TEST_F(Acerca, ShowsTitleVersionAndDescriptionOfTheBuild)
{
    frmAbout w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Acerca de AdminHv7203"));
    EXPECT_EQ(w.findChild<QLabel*>("lblTitle")->text(), QStringLiteral("AdminHv7203"));
    const QString version = w.findChild<QLabel*>("lblVersion")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << qPrintable(version);
    EXPECT_EQ(version, QStringLiteral("Versión ") + frmAbout::Version());
    EXPECT_FALSE(w.findChild<QLabel*>("lblDescription")->text().isEmpty());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("Aceptar"));
    EXPECT_EQ(w.findChild<QPushButton*>("cmdSysInfo")->text(), QStringLiteral("&Info. del sistema..."));
}

// Pressing cmdSysInfo only shows one informative message, with no icon and the program name as
// caption; the about box is still visible afterwards.
TEST_F(Acerca, SystemInformationIsNotAvailableAndTheBoxStaysOpen)
{
    frmAbout w;
    w.show();
    pulsar(w, "cmdSysInfo");
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text,
              QStringLiteral("La información del sistema no está disponible en este momento"));
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("AdminHv7203"));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(Acerca, EnterAndEscBothClose)
{
    // A fresh window is built for each key, so a close by Return cannot hide whether Escape also
    // closes it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout w;
        w.show();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        EXPECT_FALSE(w.isVisible()) << key;
    }
}

struct PorcentajeCase {
    int32_t cantidad;
    int32_t enviados;
    const char* texto;
};

class Porcentajes : public ::testing::TestWithParam<PorcentajeCase> {};

// Setting the C locale fixes the decimal separator as a point. PorcentajeDe gives cantidad as a
// percentage of enviados with one decimal, and a whole result loses its ".0": 8 of 8 is "100 %".
TEST_P(Porcentajes, RoundedToOneDecimalWithoutTrailingZeros)
{
    const auto& c = GetParam();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(PorcentajeDe(c.cantidad, c.enviados), QString::fromLatin1(c.texto));
}

// The cases trace the rules. 2 of 3 is 66.67, shown as 66.7. A zero total, with any count, gives 0
// rather than dividing. 1 of 400 is 0.25 and 3 of 400 is 0.75; both halves round to the even
// tenth, giving 0.2 and 0.8. 1 of 2000 is 0.05, which gives 0, and 3 of 2000 is 0.15, which gives
// 0.2.
INSTANTIATE_TEST_SUITE_P(
    Casos, Porcentajes,
    ::testing::Values(PorcentajeCase{2, 3, "66.7 %"}, PorcentajeCase{0, 3, "0 %"},
                      PorcentajeCase{1, 3, "33.3 %"}, PorcentajeCase{8, 8, "100 %"},
                      PorcentajeCase{5, 0, "0 %"}, PorcentajeCase{0, 0, "0 %"},
                      PorcentajeCase{1, 8, "12.5 %"},
                      // exactly halfway: to the even tenth
                      PorcentajeCase{1, 400, "0.2 %"}, PorcentajeCase{3, 400, "0.8 %"},
                      PorcentajeCase{1, 2000, "0 %"}, PorcentajeCase{3, 2000, "0.2 %"},
                      // counts whose product by 100 leaves 32 bits
                      PorcentajeCase{2'000'000'000, 2'000'000'000, "100 %"},
                      PorcentajeCase{30'000'000, 90'000'000, "33.3 %"}));

// The separator comes from the default locale, so Spanish gives a comma. The default is put back
// to C at the end because QLocale::setDefault is process-wide and later tests would see it.
TEST(PorcentajesLocale, UsesTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(PorcentajeDe(2, 3), QStringLiteral("66,7 %"));
    EXPECT_EQ(PorcentajeDe(3, 3), QStringLiteral("100 %"));
    QLocale::setDefault(QLocale::c());
}

using Principal = ShellTest;

// Each entry is looked up by object name. The numbered mnuAcciones entries skip 5, 8 and 10, which
// are the separators checked below. The menu-bar captions are compared in order. The status bar
// and Detalles entries start checked, and Contenido is bound to F1.
TEST_F(Principal, MenusCarryTheirCaptions)
{
    frmPpal w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203"));
    const std::pair<const char*, const char*> entradas[] = {
        {"mnuAcciones_0", "&Configuración General"},
        {"mnuAcciones_1", "Configuración &Entradas"},
        {"mnuAcciones_2", "Configuración &Salidas Digitales"},
        {"mnuAcciones_3", "Configuración Salidas 4-20 &mA"},
        {"mnuAcciones_4", "&Leer Configuracion"},
        {"mnuAcciones_6", "Forzar Sali&das"},
        {"mnuAcciones_7", "Alar&mas"},
        {"mnuAcciones_9", "&Datos"},
        {"mnuAcciones_11", "Co&ntraseña"},
        {"mnuAcciones_12", "P&uerto"},
        {"mnuAccAvanzadas_0", "&Comandos"},
        {"mnuAccAvanzadas_1", "&Recuperar Datos"},
        {"mnuSalir", "&Salir"},
        {"mnuViewStatusBar", "Barra de &Estado"},
        {"mnuViewLargeIcons", "Iconos Grandes"},
        {"mnuViewSmallIcons", "Iconos Pequeños"},
        {"mnuViewList", "Lista"},
        {"mnuViewDetails", "Detalles"},
        {"mnuEstadisticas", "Estadísticas de comunicación"},
        {"mnuHelpContents", "&Contenido"},
        {"mnuHelpSearch", "&Buscar ayuda a cerca de..."},
        {"mnuHelpQue", "¿Qué es &esto ?"},
        {"mnuHelpAbout", "&Acerca de la aplicación"},
    };
    for (const auto& [nombre, texto] : entradas) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(nombre));
        ASSERT_NE(a, nullptr) << nombre;
        EXPECT_EQ(a->text(), QString::fromUtf8(texto)) << nombre;
    }
    for (const char* sep : {"mnuAcciones_5", "mnuAcciones_8", "mnuAcciones_10", "mnuAccSep",
                            "mnuSep2", "mnuViewSep", "mnuViewSep2", "mnuHelpSep"})
        EXPECT_TRUE(w.findChild<QAction*>(QString::fromLatin1(sep))->isSeparator()) << sep;
    QStringList menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Acciones", "&Ver", "&?"}));
    EXPECT_TRUE(w.findChild<QAction*>("mnuViewStatusBar")->isChecked());
    EXPECT_TRUE(w.findChild<QAction*>("mnuViewDetails")->isChecked());
    EXPECT_EQ(w.findChild<QAction*>("mnuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
}

// The menu style draws a separator's caption beside its line: a separator that kept the
// caption "-" showed a stray "-" under every line of the menus.
TEST_F(Principal, MenuSeparatorsShowNoCaption)
{
    frmPpal w;
    for (const char* sep : {"mnuAcciones_5", "mnuAcciones_8", "mnuAcciones_10", "mnuAccSep",
                            "mnuSep2", "mnuViewSep", "mnuViewSep2", "mnuHelpSep"}) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(sep));
        ASSERT_NE(a, nullptr) << sep;
        EXPECT_TRUE(a->isSeparator()) << sep;
        EXPECT_EQ(a->text(), QString()) << sep;
    }
}

// The date panel follows the computer's clock: a program left open over midnight shows the
// new day, not the day it was started.
TEST_F(Principal, DatePanelFollowsTheClockPastMidnight)
{
    // The clock override puts "now" ten seconds before midnight, so the panel starts on
    // 14/12/2026. Moving the override past midnight and setting tmrFecha's interval to 1 ms makes
    // the next tick refresh the panel. The loop pumps events for at most 2 seconds, and the
    // override is cleared at the end so later tests see the real clock.
    rt::setNowOverride(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 50)));
    frmPpal w;
    auto* fecha = w.findChild<QLabel*>("BarraEstado_Fecha");
    ASSERT_NE(fecha, nullptr);
    EXPECT_EQ(fecha->text(), QStringLiteral("14/12/2026"));
    rt::setNowOverride(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 5)));
    auto* reloj = w.findChild<QTimer*>("tmrFecha");
    ASSERT_NE(reloj, nullptr);
    reloj->setInterval(1);
    QElapsedTimer espera;
    espera.start();
    while (fecha->text() != QStringLiteral("15/12/2026") && espera.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fecha->text(), QStringLiteral("15/12/2026"));
    rt::setNowOverride(QDateTime());
}

// Form_Load fills the list with the ten actions in alphabetical order, not in menu order. It also
// registers the form's own Dialogo as the shared dialog in program state.
TEST_F(Principal, ActionListHoldsTheTenActionsSorted)
{
    frmPpal w;
    w.Form_Load();
    auto* lista = w.findChild<ListaAcciones*>("Lista");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Encabezado(), QStringLiteral("Acciones"));
    QStringList textos;
    for (int i = 0; i < lista->Cantidad(); ++i)
        textos << lista->Texto(i);
    EXPECT_EQ(textos, (QStringList{"Alarmas", "Configuración Entradas", "Configuración General",
                                   "Configuración Salidas 4-20 mA",
                                   "Configuración Salidas Digitales", "Contraseña", "Datos",
                                   "Forzar Salidas", "Leer Configuracion", "Puerto"}));
    EXPECT_EQ(modRTU::Estado().DialogoComun, &w.Dialogo);
}

// Row -1 selects nothing, so a double click on empty space opens no window. Selecting the
// Contraseña row, found by its text, makes the double click open frmConfirmPass after
// frmPresentacion.
TEST_F(Principal, DoubleClickOnContrasenaOpensThePasswordChange)
{
    frmPpal w;
    w.Form_Load(); // the connection dialog at start, closed unanswered
    ASSERT_EQ(ventanas->shown(), QStringList{"frmPresentacion"});
    auto* lista = w.findChild<ListaAcciones*>("Lista");
    lista->SeleccionarFila(-1);
    w.Lista_DblClick(); // empty space: nothing
    EXPECT_EQ(ventanas->shown(), QStringList{"frmPresentacion"});
    for (int i = 0; i < lista->Cantidad(); ++i)
        if (lista->Texto(i) == QStringLiteral("Contraseña"))
            lista->SeleccionarFila(i);
    w.Lista_DblClick();
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmConfirmPass"}));
}

TEST_F(Principal, SalirWritesTheSettingsFileOnceAndClearsTheSharedDialog)
{
    // The window is made on the heap with WA_DeleteOnClose so that Salir's close deletes it;
    // processEvents lets the close and deferred deletion run. Afterwards the settings file exists
    // with owner read-write only (0600), and the shared dialog is cleared. Resetting state and
    // calling CargarAjustes reads back the port value 1000 written before exit.
    auto* w = new frmPpal;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->Form_Load();
    w->show();
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 1000, 1);
    w->findChild<QAction*>("mnuSalir")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(ajustes()));
    EXPECT_EQ(modRTU::Estado().DialogoComun, nullptr);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ajustes()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    modRTU::ReiniciarEstado();
    modRTU::CargarAjustes();
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toInt(), 1000);
}

TEST_F(Principal, StatusBarEntryHidesAndShowsTheBar)
{
    frmPpal w;
    w.show();
    auto* entrada = w.findChild<QAction*>("mnuViewStatusBar");
    // Starting from shown and checked, each trigger flips both the bar's visibility and the
    // entry's check mark.
    entrada->trigger();
    EXPECT_TRUE(w.statusBar()->isHidden());
    EXPECT_FALSE(entrada->isChecked());
    entrada->trigger();
    EXPECT_FALSE(w.statusBar()->isHidden());
    EXPECT_TRUE(entrada->isChecked());
}

TEST_F(Principal, HelpMenuOpensContentsSearchAndAbout)
{
    frmPpal w;
    w.Form_Load();
    // Contenido, Buscar and ¿Qué es esto? each make one recorded call to the help service, in
    // order, using the program's help file. The about entry opens frmAbout modally, so the runner
    // is scripted to press its cmdOK first.
    w.findChild<QAction*>("mnuHelpContents")->trigger();
    w.findChild<QAction*>("mnuHelpSearch")->trigger();
    w.findChild<QAction*>("mnuHelpQue")->trigger();
    ASSERT_EQ(ayuda->calls().size(), 3u);
    EXPECT_EQ(ayuda->calls()[0].what, QStringLiteral("contenido"));
    EXPECT_EQ(ayuda->calls()[1].what, QStringLiteral("buscar"));
    EXPECT_EQ(ayuda->calls()[2].what, QStringLiteral("queEsEsto"));
    EXPECT_EQ(ayuda->calls()[0].helpFile, modRTU::ArchivoAyuda());
    ventanas->then([](QDialog& d) { pulsar(d, "cmdOK"); });
    w.findChild<QAction*>("mnuHelpAbout")->trigger();
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmAbout"}));
}

// Every window's help context number has its section, in Spanish, in the shipped help file.
TEST(ArchivoAyuda, HasASectionForEveryHelpContext)
{
    // readTopics splits the shipped help file into topics keyed by context number. Every topic
    // must hold more than 30 characters of plain text, and each listed context number must be
    // present.
    const auto temas = help::readTopics(testsupport::sourceDir()
                                        + QStringLiteral("/admin/shell/Ayuda/AdminHv7203.html"));
    std::set<int> contextos;
    for (const auto& t : temas) {
        contextos.insert(t.context);
        EXPECT_GT(help::plainText(t.html).size(), 30) << t.context;
    }
    for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 81, 82, 83, 84, 85, 86,
                  123, 124, 125, 126, 252, 254, 255, 277, 291})
        EXPECT_TRUE(contextos.count(n)) << "help context " << n;
}

// Each control of the login window shows, as its "What's This", the help file's section of
// its own help topic.
TEST_F(Principal, LoginControlsGetTheirWhatsThisFromTheHelpFile)
{
    // The help file is set on the current HelpService before frmLogin is built. The test reads the
    // same file to map each control's topic to its HTML and compares that with the control's
    // whatsThis. A missing topic becomes an empty string through operator[], which the ASSERT
    // reports.
    HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
    std::map<int, QString> secciones;
    for (const auto& t : help::readTopics(modRTU::ArchivoAyuda()))
        secciones[t.context] = t.html;
    frmLogin w;
    const std::pair<const char*, int> controles[] = {
        {"txtPassword", 126}, {"cmdAyuda", 123}, {"cmdOK", 124}, {"cmdCancel", 125}};
    for (const auto& [nombre, tema] : controles) {
        SCOPED_TRACE(nombre);
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(nombre));
        ASSERT_NE(control, nullptr);
        ASSERT_FALSE(secciones[tema].isEmpty()) << "help topic " << tema;
        EXPECT_EQ(control->whatsThis().toStdString(), secciones[tema].toStdString());
    }
}

TEST_F(Acerca, SystemInformationButtonGetsItsWhatsThisFromTheHelpFile)
{
    // Only part of the text is checked: the whatsThis must contain the word "plataforma".
    HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
    frmAbout w;
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdSysInfo")->whatsThis().contains(QStringLiteral("plataforma")));
}

} // namespace
