// The main window shows the cached blocks in their editors and views and follows up what
// the window reports: the success message, the fresh read of a written block, the restart
// after a general-configuration write; the messages when a block is missing; the advanced
// functions behind the password.
#include "CFGSalidasDigColl.h"
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "LogicasAvanzadas.h"
#include "ShellFixture.h"
#include "frmAlarmas.h"
#include "frmCfgGeneral.h"
#include "frmDatos.h"
#include "frmEstados.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"
#include "frmPpal.h"
#include "frmSalida4a20.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Name and type of one column for tabla().
struct Campo {
    const char* nombre;
    FieldType tipo;
};

// A record set with the given fields and rows, as the library returns it: open, on its
// first row.
RecordsetPtr tabla(std::initializer_list<Campo> campos, const QList<QVariantList>& filas)
{
    // Text columns get a width of 20 and every other type gets 0; every row is added in column
    // order, then committed once with updateBatch.
    RecordsetPtr r = Recordset::create();
    for (const Campo& c : campos)
        r->appendField(QString::fromLatin1(c.nombre), c.tipo, c.tipo == FieldType::VarChar ? 20 : 0);
    r->open();
    for (const QVariantList& fila : filas) {
        r->addNew();
        for (int i = 0; i < fila.size(); ++i)
            r->setValue(i, fila[i]);
    }
    r->updateBatch();
    // An empty set is not moved, so a record set with no rows stays as it is after updateBatch.
    if (!filas.isEmpty())
        r->moveFirst();
    return r;
}

constexpr FieldType kTexto = FieldType::VarChar;
constexpr FieldType kEntero = FieldType::Integer;

// One general row; the serial varies so a reread can be told from the cached block, for example
// 4321 in the cache against 99 from the link.
RecordsetPtr general(int serie)
{
    return tabla({{"nroSerie", kEntero}, {"comIdent", kEntero}, {"comBaud", kEntero}}, {{serie, 1, 9600}});
}
RecordsetPtr entradas()
{
    return tabla({{"ident", kTexto}, {"units", kTexto}},
                 {{"Nivel", "m"}, {"Presión", "bar"}, {"Caudal", "m3/h"}, {"Temp", "C"}});
}
// The first output's name is a parameter so a test can pass an empty name and check that the
// unnamed row is left out.
RecordsetPtr salidas(const QString& primera = QStringLiteral("Bomba"))
{
    return tabla({{"ident", kTexto}, {"textON", kTexto}, {"textOFF", kTexto}, {"logInt", kEntero}},
                 {{primera, "Marcha", "Paro", 1}, {"Valvula", "Abierta", "Cerrada", 0}});
}
// Rows for outputs 1 and 2, with Orden running from 19 down to 0 and Valor = output*10 + Orden%5:
// output 2 gives 20 at order 0 and 23 at order 3, 40 rows in all.
RecordsetPtr logica()
{
    QList<QVariantList> filas;
    for (int salida = 1; salida <= 2; ++salida)
        for (int orden = 19; orden >= 0; --orden) // out of order: the list sorts them
            filas << QVariantList{salida, orden, salida * 10 + orden % 5};
    return tabla({{"Numero", kEntero}, {"Orden", kEntero}, {"Valor", kEntero}}, filas);
}
// A single 4-20 mA row; a test passes a negative setup to check that such a row is dropped.
RecordsetPtr salida420(int ajuste = 2)
{
    return tabla({{"aiSetup", kEntero}, {"cta4mA", kEntero}, {"cta20mA", kEntero}, {"logInt", kEntero}},
                 {{ajuste, 51, 255, 0}});
}
// Low alarm off, high alarm on and relay on, the states the alarms view is checked against.
RecordsetPtr alarmas()
{
    return tabla({{"ABajaEA1", FieldType::Boolean}, {"AAltaEA1", FieldType::Boolean}, {"Rele2", FieldType::Boolean}},
                 {{false, true, true}});
}

// A QLineEdit of that name is tried first, then a QLabel; if neither exists, the test fails and
// the text returned is empty.
QString textoDe(QDialog& d, const char* nombre)
{
    if (auto* l = d.findChild<QLineEdit*>(QString::fromLatin1(nombre)))
        return l->text();
    if (auto* l = d.findChild<QLabel*>(QString::fromLatin1(nombre)))
        return l->text();
    ADD_FAILURE() << nombre;
    return {};
}

// The names of a channel list (the column after the channel number).
QStringList nombresLista(QDialog& d)
{
    // The expectation reports a missing list, but the loop is guarded so the test goes on and
    // returns an empty list.
    QStringList out;
    auto* lista = d.findChild<QTreeWidget*>(QStringLiteral("Lista"));
    EXPECT_NE(lista, nullptr);
    if (lista)
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            out << lista->topLevelItem(i)->text(1).trimmed();
    return out;
}

// The main window is built without Form_Load, so the cache starts empty and nothing is read until
// an action runs.
class Mostrar : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // TCP link: no reconnect question before the actions.
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 1000, 1);
        modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, QStringLiteral("127.0.0.1"), 9600);
        // 7 appears as the first argument of each recorded call, such as CargarAlarmas(7).
        modRTU::Estado().ComIdent = 7;
        ventana = std::make_unique<frmPpal>();
    }
    void TearDown() override
    {
        ventana.reset();
        ShellTest::TearDown();
    }
    // Fills every cached block but the alarms, which the alarms action reads from the link in any
    // case.
    void llenarCache()
    {
        ventana->RecordGeneral = general(4321);
        ventana->RecordEAs = entradas();
        ventana->RecordSD = salidas();
        ventana->RecordLogAvanzada = logica();
        ventana->Record420 = salida420();
    }
    void accion(int indice) { ventana->findChild<QAction*>(QStringLiteral("mnuAcciones_%1").arg(indice))->trigger(); }
    // Text of the status bar panel that names the read in progress.
    QString panelInfo() const { return ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_Panel_1"))->text(); }
    // The reads of the link, without the set-ups of the link.
    QStringList lecturas() const { return enlace.lecturas(); }

    // Fake link that records the calls, serves tables, row counts, memory registers and errors per
    // call, and runs alLlamar on each call.
    EnlaceFalso enlace;
    std::unique_ptr<frmPpal> ventana;
};

// --- Each action opens its window with the cached values ---------------------------------------

struct AperturaCase {
    // Case name, menu action index, dialog object name, expected caption (nullptr for a view that
    // keeps its own) and the checks run while the dialog is open.
    const char* nombre;
    int accion;
    const char* ventana;
    const char* titulo;
    std::function<void(QDialog&)> revisar;
};

class Apertura : public Mostrar, public ::testing::WithParamInterface<AperturaCase> {};

TEST_P(Apertura, OpensItsWindowWithTheCachedValuesAndReadsNothing)
{
    const AperturaCase& c = GetParam();
    llenarCache();
    ventana->RecordAlarmas = alarmas();
    // The alarms are cached and also served by the link, since action 7 reads them even when
    // cached; 25 is the register count the data view must show.
    enlace.tablas[QStringLiteral("CargarAlarmas")] = alarmas();
    enlace.registros = 25;
    bool visto = false;
    ventanas->then([&](QDialog& d) {
        visto = true;
        if (c.titulo) { // the data view keeps its own caption
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.titulo));
        }
        // Owned by the main window, shown modally over it.
        EXPECT_EQ(d.parentWidget(), ventana.get());
        EXPECT_FALSE(ventana->Ocupado()); // the busy state is for the reads only
        c.revisar(d);
    });
    accion(c.accion);
    ASSERT_TRUE(visto);
    // Exactly one window opens for each action, and no message box appears.
    EXPECT_EQ(ventanas->shown(), QStringList{QString::fromLatin1(c.ventana)});
    EXPECT_TRUE(mensajes->shown().empty()) << mensajes->texts().join(QLatin1Char('|')).toStdString();
    // The window was released after use.
    EXPECT_EQ(ventana->findChild<QDialog*>(QString::fromLatin1(c.ventana)), nullptr);
    // Only the alarms and the record count talk to the RTU.
    const QStringList esperadas = c.accion == 7   ? QStringList{"CargarAlarmas(7)"}
                                  : c.accion == 9 ? QStringList{"RegistrosEnMem(7)"}
                                                  : QStringList{};
    EXPECT_EQ(lecturas(), esperadas);
}

// Each case checks that the window shows the values from llenarCache(): serial 4321, the four
// input names, both output names, setup 2 with counts 51 and 255, and so on.
INSTANTIATE_TEST_SUITE_P(
    Acciones, Apertura,
    ::testing::Values(
        AperturaCase{"General", 0, "frmCfgGeneral", "Configuración General",
                     [](QDialog& d) {
                         EXPECT_EQ(textoDe(d, "NSerie"), QStringLiteral("4321"));
                         auto& e = dynamic_cast<frmCfgGeneral&>(d);
                         EXPECT_TRUE(e.Configurar);
                         EXPECT_TRUE(e.LoginDone);
                         EXPECT_FALSE(e.SoloMostrar);
                         EXPECT_TRUE(e.cmdOK->isEnabled());
                         EXPECT_EQ(e.ColeccionCFG()->counT(), 1);
                     }},
        AperturaCase{"Entradas", 1, "frmParametrizacion", "Canales Analogicos",
                     [](QDialog& d) {
                         EXPECT_EQ(nombresLista(d), (QStringList{"Nivel", "Presión", "Caudal", "Temp"}));
                         EXPECT_FALSE(dynamic_cast<frmParametrizacion&>(d).Configurar);
                         EXPECT_FALSE(d.windowIcon().isNull());
                     }},
        AperturaCase{"Salidas", 2, "frmParamSDigitales", "Salidas Digitales",
                     [](QDialog& d) {
                         EXPECT_EQ(nombresLista(d), (QStringList{"Bomba", "Valvula"}));
                         EXPECT_TRUE(dynamic_cast<frmParamSDigitales&>(d).Configurar);
                         EXPECT_FALSE(d.windowIcon().isNull());
                     }},
        AperturaCase{"Salida420", 3, "frmSalida4a20", "Salida 4 a 20 mA",
                     [](QDialog& d) {
                         EXPECT_EQ(textoDe(d, "Entrada"), QStringLiteral("2"));
                         EXPECT_EQ(textoDe(d, "Cuenta4"), QStringLiteral("51"));
                         EXPECT_EQ(textoDe(d, "Cuenta20"), QStringLiteral("255"));
                     }},
        AperturaCase{"Forzar", 6, "frmEstados", "Forzar salidas del equipo",
                     [](QDialog& d) {
                         auto& e = dynamic_cast<frmEstados&>(d);
                         ASSERT_TRUE(e.RecordSD && e.Record420);
                         // Output 1 runs its own logic; output 2 and the 4-20 mA output can be forced.
                         EXPECT_FALSE(e.HabilitarSD1->isEnabled());
                         EXPECT_TRUE(e.HabilitarSD2->isEnabled());
                         EXPECT_TRUE(e.SalidaMA->isEnabled());
                     }},
        AperturaCase{"Alarmas", 7, "frmAlarmas", "Alarmas del equipo",
                     [](QDialog& d) {
                         auto& e = dynamic_cast<frmAlarmas&>(d);
                         // These checks mirror the single row of alarmas(): low off, high on,
                         // relay on.
                         EXPECT_FALSE(e.CheckAB1[0]->isChecked());
                         EXPECT_TRUE(e.CheckAAlta[0]->isChecked());
                         EXPECT_TRUE(e.CheckRele2->isChecked());
                         EXPECT_EQ(e.ColeccionCFG().counT(), 1);
                         // The input frames carry the inputs' names.
                         EXPECT_EQ(e.Frame1[0]->title().trimmed(), QStringLiteral("Nivel"));
                         EXPECT_EQ(e.Frame1[1]->title().trimmed(), QStringLiteral("Presión"));
                     }},
        AperturaCase{"Datos", 9, "frmDatos", nullptr,
                     [](QDialog& d) {
                         auto& e = dynamic_cast<frmDatos&>(d);
                         EXPECT_EQ(e.CdatosATraer, 25);
                         EXPECT_EQ(e.DatosATraer->text(), QStringLiteral("Traer desde registro: "));
                         EXPECT_EQ(e.lblInfo->text(), QStringLiteral("Registros: 25"));
                         EXPECT_EQ(e.DatosALeer->text(), QStringLiteral("0"));
                         EXPECT_TRUE(e.cmd[0]->isEnabled());
                         // The channel combo lists the input names, the second being the second
                         // row of entradas().
                         EXPECT_EQ(e.Canales->itemText(1), QStringLiteral("Presión"));
                     }}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Mostrar, EmptyCacheReadsTheBlockFirstAndThenUsesTheCache)
{
    enlace.tablas[QStringLiteral("CargarConfiguracionEAnalogicas")] = entradas();
    // Counts the calls made while the window is busy; the two handlers are queued for the two
    // openings of the editor.
    int ocupado = 0;
    enlace.alLlamar = [&](const QString&) { ocupado += ventana->Ocupado(); };
    int vistas = 0;
    ventanas->then([&](QDialog& d) { vistas += nombresLista(d).size() == 4; });
    ventanas->then([&](QDialog& d) { vistas += nombresLista(d).size() == 4; });
    accion(1);
    EXPECT_EQ(lecturas(), QStringList{"CargarConfiguracionEAnalogicas(7,4)"});
    EXPECT_EQ(enlace.de(QStringLiteral("ConfigurarPort")).size(), 1);
    // Both the port set-up and the read run with the window busy.
    EXPECT_EQ(ocupado, 2); // the link set-up and the read
    enlace.llamadas.clear();
    accion(1);
    // The second opening uses the block cached by the first read and makes no call at all.
    EXPECT_TRUE(enlace.llamadas.isEmpty());
    EXPECT_EQ(vistas, 2);
}

// A serial link shown as down: every action but the alarms asks to reconnect first; No runs
// nothing.
struct ReconexionCase {
    // Case name, menu action index and whether the reconnect question is expected.
    const char* nombre;
    int accion;
    bool pregunta;
};

class Reconexion : public Mostrar, public ::testing::WithParamInterface<ReconexionCase> {};

TEST_P(Reconexion, SerialLinkShownDownAsksFirstExceptForTheAlarms)
{
    const ReconexionCase& c = GetParam();
    // Serial port settings, with the link marked down just below, make every action but the alarms
    // ask whether to reconnect.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 2, 1);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, 9600, 9600);
    llenarCache();
    ventana->EstadoConeccion(false);
    // Zero alarm rows make the alarms action open nothing and show no message, so any message seen
    // here can only be the reconnect question.
    enlace.filas[QStringLiteral("CargarAlarmas")] = 0;
    mensajes->answer(MessageAnswer::No);
    accion(c.accion);
    if (c.pregunta) {
        EXPECT_EQ(mensajes->texts(),
                  QStringList{"El puerto COM se ha desconectado.\n¿Desea reconectar el mismo?"});
        // Answering No stops the action before any call or window.
        EXPECT_TRUE(enlace.llamadas.isEmpty());
        EXPECT_TRUE(ventanas->shown().isEmpty());
    } else {
        EXPECT_TRUE(mensajes->shown().empty());
        EXPECT_EQ(lecturas(), QStringList{"CargarAlarmas(7)"});
    }
}

INSTANTIATE_TEST_SUITE_P(Acciones, Reconexion,
                         ::testing::Values(ReconexionCase{"General", 0, true}, ReconexionCase{"Entradas", 1, true},
                                           ReconexionCase{"Salidas", 2, true}, ReconexionCase{"Salida420", 3, true},
                                           ReconexionCase{"Forzar", 6, true}, ReconexionCase{"Alarmas", 7, false},
                                           ReconexionCase{"Datos", 9, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- Rows left out, device numbers, advanced logic ------------------------------------------

TEST_F(Mostrar, UnnamedOutputIsLeftOutAndTheOtherKeepsItsNumberAndLogic)
{
    llenarCache();
    // The first output has an empty name, so it must be left out and the second must keep channel
    // number 2 instead of moving up to 1.
    ventana->RecordSD = salidas(QString());
    // Major firmware 2 makes the editor load the advanced logic terms.
    modRTU::Estado().FirmwareMayor = 2;
    ventanas->then([&](QDialog& d) {
        auto& e = dynamic_cast<frmParamSDigitales&>(d);
        EXPECT_EQ(nombresLista(d), QStringList{"Valvula"});
        std::shared_ptr<CFGSalidasDigColl> col = e.ColeccionCFG();
        ASSERT_EQ(col->counT(), 1);
        auto item = col->Item(1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->NumeroCanal, 2);
        auto terminos = item->ColLogAvanzada();
        EXPECT_EQ(terminos->DirMemoria, 1266);
        ASSERT_EQ(terminos->counT(), 20);
        // The terms of output 2, in order.
        EXPECT_EQ(terminos->ItemByOrden(0)->ValorNumerico, 20);
        EXPECT_EQ(terminos->ItemByOrden(3)->ValorNumerico, 23);
    });
    accion(2);
    ASSERT_EQ(ventanas->shown(), QStringList{"frmParamSDigitales"});
    // The cached logic is left without filter or sort.
    EXPECT_EQ(ventana->RecordLogAvanzada->recordCount(), 40);
    EXPECT_TRUE(ventana->RecordLogAvanzada->filter().isEmpty());
}

TEST_F(Mostrar, OldFirmwareLoadsNoAdvancedLogic)
{
    llenarCache();
    modRTU::Estado().FirmwareMayor = 1;
    ventanas->then([&](QDialog& d) {
        auto col = dynamic_cast<frmParamSDigitales&>(d).ColeccionCFG();
        ASSERT_EQ(col->counT(), 2);
        // With major firmware 1, no logic terms are attached to the outputs.
        EXPECT_EQ(col->Item(1)->ColLogAvanzada()->counT(), 0);
    });
    accion(2);
}

TEST_F(Mostrar, NegativeSetupOfThe420OutputIsLeftOut)
{
    llenarCache();
    // A negative setup leaves no 4-20 mA entry, but the window still opens.
    ventana->Record420 = salida420(-1);
    ventanas->then([&](QDialog& d) { EXPECT_EQ(dynamic_cast<frmSalida4a20&>(d).ColeccionCFG()->counT(), 0); });
    accion(3);
    EXPECT_EQ(ventanas->shown(), QStringList{"frmSalida4a20"});
}

// --- Writes and their follow-up ------------------------------------------------------------

struct EscrituraCase {
    // Case name, action, the Grabar value the editor leaves, firmware major, the reads expected
    // after closing, and the status text of the first read.
    const char* nombre;
    int accion;
    bool grabar;
    int mayor;
    QStringList lecturas; // after the write
    const char* texto;    // status text during the first read
};

class Escritura : public Mostrar, public ::testing::WithParamInterface<EscrituraCase> {};

TEST_P(Escritura, AcceptedWriteReadsTheBlockAgainWithTheWindowBusy)
{
    const EscrituraCase& c = GetParam();
    llenarCache();
    modRTU::Estado().FirmwareMayor = int16_t(c.mayor);
    // Cached pointers before the action, in the same order as nuevas and despues below.
    const RecordsetPtr antes[] = {ventana->RecordEAs, ventana->RecordSD, ventana->Record420, ventana->RecordLogAvanzada};
    ventanas->then([&](QDialog& d) {
        // What the editor does after the RTU answered its write.
        if (auto* e = dynamic_cast<frmParametrizacion*>(&d))
            e->Grabar = c.grabar;
        if (auto* e = dynamic_cast<frmParamSDigitales*>(&d))
            e->Grabar = c.grabar;
        if (auto* e = dynamic_cast<frmSalida4a20*>(&d))
            e->Grabar = c.grabar;
        d.hide();
    });
    QStringList textos;
    int ocupado = 0;
    enlace.alLlamar = [&](const QString&) {
        textos << panelInfo();
        // A call counts only if the window is busy and both the menu bar and the toolbar are
        // disabled, so every follow-up read must run with the whole window locked.
        ocupado += ventana->Ocupado() && !ventana->menuBar()->isEnabled()
                   && !ventana->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->isEnabled();
    };
    accion(c.accion);
    EXPECT_EQ(lecturas(), c.lecturas);
    EXPECT_EQ(ocupado, c.lecturas.size());
    if (c.grabar) {
        ASSERT_EQ(mensajes->shown().size(), 1u);
        EXPECT_EQ(mensajes->shown()[0].text, QStringLiteral("La configuración fue modificada con éxito"));
        EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Information);
        EXPECT_EQ(mensajes->shown()[0].title, ventana->windowTitle());
        EXPECT_EQ(textos.value(0), QString::fromUtf8(c.texto));
    } else {
        EXPECT_TRUE(mensajes->shown().empty());
    }
    EXPECT_TRUE(panelInfo().isEmpty());
    EXPECT_FALSE(ventana->Ocupado());
    // The block read again replaces the cached one; the others stay.
    const bool nuevas[] = {c.grabar && c.accion == 1, c.grabar && c.accion == 2, c.grabar && c.accion == 3,
                           c.grabar && c.accion == 2 && c.mayor >= 2};
    const RecordsetPtr despues[] = {ventana->RecordEAs, ventana->RecordSD, ventana->Record420,
                                    ventana->RecordLogAvanzada};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(despues[i] != antes[i], nuevas[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Bloques, Escritura,
    ::testing::Values(
        EscrituraCase{"EntradasGrabadas", 1, true, 2, {"CargarConfiguracionEAnalogicas(7,4)"},
                      "Leyendo configuración entradas ..."},
        EscrituraCase{"EntradasSinGrabar", 1, false, 2, {}, ""},
        EscrituraCase{"SalidasGrabadasConLogica", 2, true, 2,
                      {"CargarConfiguracionSDigitales(7,2)", "CargarLogAvanzadaSDigitales(7,2)"},
                      "Leyendo salidas digitales..."},
        EscrituraCase{"SalidasGrabadasSinLogica", 2, true, 1, {"CargarConfiguracionSDigitales(7,2)"},
                      "Leyendo salidas digitales..."},
        EscrituraCase{"SalidasSinGrabar", 2, false, 2, {}, ""},
        EscrituraCase{"Salida420Grabada", 3, true, 2, {"CargarConfiguracion4a20(7,1)"}, "Leyendo salida analógica..."},
        EscrituraCase{"Salida420SinGrabar", 3, false, 2, {}, ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- The general configuration --------------------------------------------------------------

struct GeneralCase {
    const char* nombre;
    // Acepto and Grabar are the editor's flags; serie and telefono choose the link and phone mode;
    // llamadas and mensajes are what must follow; releida says whether the general block is
    // replaced.
    bool acepto, grabar;
    bool serie;
    bool telefono;
    QStringList llamadas; // after the editor closed
    QStringList mensajes;
    bool releida;
};

class General : public Mostrar, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(General, FlagsOfTheEditorLeadToRestartLinkAndReread)
{
    const GeneralCase& c = GetParam();
    // Serial port 3 at 19200, marked connected, so after the restart the port is set up again with
    // those values.
    if (c.serie) {
        modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3, 1);
        modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, 19200, 9600);
        ventana->EstadoConeccion(true);
    }
    modRTU::Estado().ModoTelefono = c.telefono;
    llenarCache();
    const RecordsetPtr antes = ventana->RecordGeneral;
    // The reread returns serial 99, so a replaced block differs in pointer from the cached 4321
    // one.
    enlace.tablas[QStringLiteral("CargarConfiguracionGeneral")] = general(99);
    ventanas->then([&](QDialog& d) {
        auto& e = dynamic_cast<frmCfgGeneral&>(d);
        e.Acepto = c.acepto;
        e.Grabar = c.grabar;
        d.hide();
    });
    QStringList textos;
    int ocupado = 0;
    enlace.alLlamar = [&](const QString&) {
        textos << panelInfo();
        ocupado += ventana->Ocupado();
    };
    accion(0);
    EXPECT_EQ(enlace.llamadas, c.llamadas);
    EXPECT_EQ(ocupado, c.llamadas.size());
    EXPECT_EQ(mensajes->texts(), c.mensajes);
    for (const auto& m : mensajes->shown())
        EXPECT_EQ(m.title, ventana->windowTitle());
    if (!c.llamadas.isEmpty()) {
        // Whenever anything follows the editor, the restart comes first.
        EXPECT_EQ(textos.value(0), QStringLiteral("Reinicio del equipo..."));
    }
    if (c.releida) {
        EXPECT_EQ(textos.last(), QStringLiteral("Leyendo configuración general..."));
    }
    // The cached general block is replaced only when the reread ran.
    EXPECT_EQ(ventana->RecordGeneral != antes, c.releida);
    EXPECT_TRUE(panelInfo().isEmpty());
}

const QString kExito = QStringLiteral("La configuración fue modificada con éxito");
const QString kTelefono = QStringLiteral("La modificación de la configuración general \nrequiere el reinicio del "
                                         "equipo. Deberá establecer la\nconexión telefónica nuevamente.");

INSTANTIATE_TEST_SUITE_P(
    Casos, General,
    ::testing::Values(
        GeneralCase{"Cancelada", false, false, false, false, {}, {}, false},
        GeneralCase{"NoGrabada", true, false, false, false, {}, {"La configuración no pudo ser grabada"}, false},
        GeneralCase{"GrabadaPorTcp", true, true, false, false, {"ResetHv7203(7)", "CargarConfiguracionGeneral(7)"},
                    {kExito}, true},
        GeneralCase{"GrabadaPorSerie", true, true, true, false,
                    {"ResetHv7203(7)", "ConfigurarPort(19200,n,8,1|3)", "CargarConfiguracionGeneral(7)"}, {kExito},
                    true},
        GeneralCase{"GrabadaPorTelefono", true, true, true, true, {"ResetHv7203(7)", "ConfigurarPort(19200,n,8,1|3)"},
                    {kExito, kTelefono}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Mostrar, OnlyShownGeneralConfigurationCannotBeAccepted)
{
    llenarCache();
    ventanas->then([&](QDialog& d) {
        auto& e = dynamic_cast<frmCfgGeneral&>(d);
        EXPECT_TRUE(e.SoloMostrar);
        EXPECT_FALSE(e.LoginDone);
        EXPECT_FALSE(e.cmdOK->isEnabled());
    });
    // With these arguments, the editor opens for display only, with no login and OK disabled, so
    // the call returns false.
    EXPECT_FALSE(ventana->MostrarConfiguracion(false, true));
    EXPECT_EQ(ventanas->shown(), QStringList{"frmCfgGeneral"});
}

// --- Blocks that are not there --------------------------------------------------------------

struct FaltaCase {
    const char* nombre;
    int accion;
    // nullptr for an action that reads nothing before reporting the missing block.
    const char* lector; // answers nothing (the library was busy)
    QStringList lecturas;
    const char* mensaje;
    const char* titulo; // nullptr: the main window's caption
};

class Falta : public Mostrar, public ::testing::WithParamInterface<FaltaCase> {};

TEST_P(Falta, MissingBlockGivesItsMessageAndOpensNothing)
{
    const FaltaCase& c = GetParam();
    // A row count of -1 makes that reader answer nothing, as when the library was busy.
    if (c.lector)
        enlace.filas[QString::fromLatin1(c.lector)] = -1;
    accion(c.accion);
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_EQ(lecturas(), c.lecturas);
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(mensajes->shown()[0].title, c.titulo ? QString::fromUtf8(c.titulo) : ventana->windowTitle());
    // A missing block is only reported to the user and nothing is logged as an error.
    EXPECT_TRUE(registrosDeError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Falta,
    ::testing::Values(
        FaltaCase{"Entradas", 1, "CargarConfiguracionEAnalogicas", {"CargarConfiguracionEAnalogicas(7,4)"},
                  "No se cuenta con la configuración de los canales Analogicos\nSeleccione leer configuración para ello",
                  "Error"},
        FaltaCase{"Salidas", 2, "CargarConfiguracionSDigitales", {"CargarConfiguracionSDigitales(7,2)"},
                  "No se cuenta con la configuración de los canales digitales\nSeleccione leer configuración para ello.",
                  nullptr},
        FaltaCase{"Salida420", 3, "CargarConfiguracion4a20", {"CargarConfiguracion4a20(7,1)"},
                  "No se cuenta con la configuración de salida analógica.\nSeleccione leer configuración para ello.",
                  nullptr},
        FaltaCase{"Forzar", 6, nullptr, {}, "Debe leer la configuración de las salidas", nullptr}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Mostrar, GeneralBlockMissingAsksForARead)
{
    // With an empty cache, this call opens nothing and asks for a read.
    EXPECT_FALSE(ventana->MostrarConfiguracion(true, false));
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_EQ(mensajes->texts(), QStringList{"Debe leer una configuración"});
    // From the menu an unanswered read opens nothing either.
    enlace.filas[QStringLiteral("CargarConfiguracionGeneral")] = -1;
    mensajes->clear();
    accion(0);
    // From the menu, the general block is read first; an unanswered read ends in the same message.
    EXPECT_EQ(lecturas(), QStringList{"CargarConfiguracionGeneral(7)"});
    EXPECT_EQ(mensajes->texts(), QStringList{"Debe leer una configuración"});
    EXPECT_TRUE(ventanas->shown().isEmpty());
}

TEST_F(Mostrar, ForcingNeedsBothOutputBlocksWithRows)
{
    llenarCache();
    ventana->Record420 = salida420();
    // The 4-20 mA row has setup 2, so this filter hides it: a block that exists but shows no rows
    // counts as missing, and nothing is read.
    ventana->Record420->setFilter(QStringLiteral("aiSetup=99")); // no rows
    accion(6);
    EXPECT_EQ(mensajes->texts(), QStringList{"Debe leer la configuración de las salidas"});
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_TRUE(lecturas().isEmpty());
}

TEST_F(Mostrar, AlarmsWithoutRowsOpenNothingAndSayNothing)
{
    // Zero alarm rows: the read runs, then nothing opens and no message appears.
    enlace.filas[QStringLiteral("CargarAlarmas")] = 0;
    accion(7);
    EXPECT_EQ(lecturas(), QStringList{"CargarAlarmas(7)"});
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_TRUE(mensajes->shown().empty());
    // Shown without a read: the view says so.
    ventana->RecordAlarmas.reset();
    ventana->MostrarAlarmas();
    EXPECT_EQ(mensajes->texts(), QStringList{"No se leyo las alarmas"});
    EXPECT_TRUE(ventanas->shown().isEmpty());
}

// --- Data view --------------------------------------------------------------------------------

TEST_F(Mostrar, DataWithoutInputsAsksAndOnYesOnlyReadsTheInputs)
{
    enlace.tablas[QStringLiteral("CargarConfiguracionEAnalogicas")] = entradas();
    // No to the question means no call at all; Yes reads only the inputs, which the action caches
    // without opening the data view.
    mensajes->answer(MessageAnswer::No);
    accion(9);
    EXPECT_EQ(mensajes->texts(), QStringList{"No se ha leido la configuración de las entradas\n¿Desea leerla ahora?"});
    EXPECT_EQ(mensajes->shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(enlace.llamadas.isEmpty());

    mensajes->answer(MessageAnswer::Yes);
    accion(9);
    EXPECT_EQ(lecturas(), QStringList{"CargarConfiguracionEAnalogicas(7,4)"});
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_EQ(ventana->RecordEAs, enlace.tablas[QStringLiteral("CargarConfiguracionEAnalogicas")]);
}

TEST_F(Mostrar, DataWithAnEmptyMemoryDisablesTheHistoricalRead)
{
    llenarCache();
    // An empty memory disables the historical read button; the only call is the register count,
    // made while busy.
    enlace.registros = 0;
    int ocupado = 0;
    enlace.alLlamar = [&](const QString&) { ocupado += ventana->Ocupado(); };
    ventanas->then([](QDialog& d) {
        auto& e = dynamic_cast<frmDatos&>(d);
        EXPECT_EQ(e.lblInfo->text(), QStringLiteral("Registros: 0"));
        EXPECT_FALSE(e.cmd[0]->isEnabled());
    });
    accion(9);
    EXPECT_EQ(ventanas->shown(), QStringList{"frmDatos"});
    EXPECT_EQ(ocupado, 1);
}

TEST_F(Mostrar, DataWithInputsWithoutRowsShowsNothing)
{
    // Inputs that exist but have no rows make the data view return silently, with no call.
    ventana->RecordEAs = tabla({{"ident", kTexto}}, {});
    accion(9);
    EXPECT_TRUE(ventanas->shown().isEmpty());
    EXPECT_TRUE(mensajes->shown().empty());
    EXPECT_TRUE(enlace.llamadas.isEmpty());
}

// --- Failures ---------------------------------------------------------------------------------

struct FalloCase {
    // Case name, action, the call that fails, the procedure name logged, and which of the two
    // message wordings is expected.
    const char* nombre;
    int accion;
    const char* llamada;
    const char* procedimiento;
    bool formaA;
};

class Fallo : public Mostrar, public ::testing::WithParamInterface<FalloCase> {};

TEST_P(Fallo, ErrorIsLoggedAndShownAndTheWindowIsFreeAgain)
{
    const FalloCase& c = GetParam();
    llenarCache();
    // The general and input blocks are cleared so their actions must read and so reach the failing
    // call; alarms and data read in any case.
    if (c.accion == 0 || c.accion == 1)
        (c.accion == 0 ? ventana->RecordGeneral : ventana->RecordEAs).reset();
    enlace.errores.emplace(QString::fromLatin1(c.llamada),
                           RuntimeError(1001, QStringLiteral("Comunicador"), QStringLiteral("Sin datos en el puerto de comunicación")));
    accion(c.accion);
    EXPECT_TRUE(ventanas->shown().isEmpty());
    const QStringList registros = registrosDeError();
    ASSERT_FALSE(registros.isEmpty());
    // The error log entry has the form window|procedure|code|text, for example
    // frmPpal|LeerAlarmas|1001|... for the alarms.
    EXPECT_EQ(registros.last(), QStringLiteral("frmPpal|%1|1001|Sin datos en el puerto de comunicación")
                                    .arg(QString::fromUtf8(c.procedimiento)));
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text,
              c.formaA ? QStringLiteral("La operación solicitada no puede ser completada\n[Sin datos en el puerto de comunicación]")
                       : QStringLiteral("La operación solicitada no puede completarse\n[ Sin datos en el puerto de comunicación ]"));
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    // After the failure, the window is free again: not busy, menu enabled and no override cursor
    // left.
    EXPECT_FALSE(ventana->Ocupado());
    EXPECT_TRUE(ventana->menuBar()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Fallo,
    ::testing::Values(FalloCase{"General", 0, "CargarConfiguracionGeneral", "LeerConfiguracionGeneral", true},
                      FalloCase{"Entradas", 1, "CargarConfiguracionEAnalogicas", "LeerConfiguracionEntradasAnalogicas", true},
                      FalloCase{"Alarmas", 7, "CargarAlarmas", "LeerAlarmas", true},
                      FalloCase{"Datos", 9, "RegistrosEnMem", "MostrarDatos", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Mostrar, FailedRereadAfterAWriteIsReportedAndTheWindowIsReleased)
{
    llenarCache();
    enlace.errores.emplace(QStringLiteral("CargarConfiguracion4a20"),
                           RuntimeError(1001, QStringLiteral("Comunicador"), QStringLiteral("Sin datos en el puerto de comunicación")));
    ventanas->then([](QDialog& d) {
        dynamic_cast<frmSalida4a20&>(d).Grabar = true;
        d.hide();
    });
    accion(3);
    // The write's success message comes first, then the error from the reread that follows.
    EXPECT_EQ(mensajes->texts(),
              (QStringList{"La configuración fue modificada con éxito",
                           "La operación solicitada no puede ser completada\n[Sin datos en el puerto de comunicación]"}));
    // The 4-20 mA output logs under the digital outputs' procedure text.
    EXPECT_EQ(registrosDeError().value(0).section(QLatin1Char('|'), 0, 1),
              QStringLiteral("frmPpal|LeerConfiguracionSalidasDigitales"));
    EXPECT_EQ(ventana->findChild<frmSalida4a20*>(), nullptr);
    EXPECT_TRUE(panelInfo().isEmpty());
    EXPECT_FALSE(ventana->Ocupado());
    // The values written are not in the cache: the next use reads the block afresh instead
    // of showing what the RTU held before the write.
    EXPECT_EQ(ventana->Record420, nullptr);
    EXPECT_NE(ventana->RecordEAs, nullptr);
    enlace.llamadas.clear();
    // The next opening reads the block afresh and shows the new setup, 3.
    enlace.tablas[QStringLiteral("CargarConfiguracion4a20")] = salida420(3);
    ventanas->then([](QDialog& d) { EXPECT_EQ(textoDe(d, "Entrada"), QStringLiteral("3")); });
    accion(3);
    EXPECT_EQ(lecturas(), QStringList{"CargarConfiguracion4a20(7,1)"});
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmSalida4a20", "frmSalida4a20"}));
}

TEST_F(Mostrar, FailedGeneralRereadAfterAWriteLeavesNoStaleBlock)
{
    llenarCache();
    enlace.errores.emplace(QStringLiteral("CargarConfiguracionGeneral"),
                           RuntimeError(1001, QStringLiteral("Comunicador"), QStringLiteral("Sin datos en el puerto de comunicación")));
    ventanas->then([](QDialog& d) {
        auto& e = dynamic_cast<frmCfgGeneral&>(d);
        e.Acepto = e.Grabar = true;
        d.hide();
    });
    // With the flags set by the handler, the general write is followed by a reread; when that
    // reread fails, the call returns false and drops the cached block.
    EXPECT_FALSE(ventana->MostrarConfiguracion(true, false));
    EXPECT_EQ(mensajes->texts().value(1),
              QStringLiteral("La operación solicitada no puede completarse\n[ Sin datos en el puerto de comunicación ]"));
    EXPECT_EQ(registrosDeError().value(0).section(QLatin1Char('|'), 0, 1), QStringLiteral("frmPpal|MostrarConfiguración"));
    EXPECT_EQ(ventana->RecordGeneral, nullptr);
    EXPECT_TRUE(panelInfo().isEmpty());
    EXPECT_FALSE(ventana->Ocupado());
}

// --- Advanced functions ------------------------------------------------------------------------

struct AvanzadaCase {
    const char* nombre;
    int indice;
    bool claveCorrecta;
    QStringList ventanas;
};

class Avanzada : public Mostrar, public ::testing::WithParamInterface<AvanzadaCase> {};

TEST_P(Avanzada, WindowOpensOnlyAfterTheRightPassword)
{
    const AvanzadaCase& c = GetParam();
    // The right password opens the window after frmLogin; three wrong passwords leave only
    // frmLogin and the access message.
    if (c.claveCorrecta)
        loginCon({kClaveInstalada});
    else
        loginCon({QStringLiteral("otra"), QStringLiteral("otra2"), QStringLiteral("otra3")});
    bool abierta = false;
    ventanas->then([&](QDialog& d) {
        abierta = true;
        EXPECT_EQ(d.parentWidget(), ventana.get());
    });
    ventana->findChild<QAction*>(QStringLiteral("mnuAccAvanzadas_%1").arg(c.indice))->trigger();
    EXPECT_EQ(ventanas->shown(), c.ventanas);
    EXPECT_EQ(abierta, c.claveCorrecta);
    if (c.claveCorrecta) {
        EXPECT_TRUE(mensajes->shown().empty());
    } else {
        EXPECT_TRUE(mensajes->texts().contains(
            QStringLiteral("Para acceder a la funcionalidad solicitada debe conocer la clave de acceso")));
    }
    // Neither the login nor the advanced windows talk to the RTU.
    EXPECT_TRUE(enlace.llamadas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Avanzada,
    ::testing::Values(AvanzadaCase{"Comandos", 0, true, {"frmLogin", "frmComandos"}},
                      AvanzadaCase{"RecuperarDatos", 1, true, {"frmLogin", "frmLecturaFlash"}},
                      AvanzadaCase{"ComandosSinClave", 0, false, {"frmLogin"}},
                      AvanzadaCase{"RecuperarDatosSinClave", 1, false, {"frmLogin"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// --- The program's own modal loop ---------------------------------------------------------------

struct ModalCase {
    const char* nombre;
    std::function<void(frmPpal&)> abrir;
    const char* ventana;
    const char* cerrar;
};

class Modal : public Mostrar, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(Modal, WindowRunsModallyOverTheMainWindowAndIsReleasedWhenItHides)
{
    const ModalCase& c = GetParam();
    // With no runner installed, the dialogs run in the program's own modal loop, so a timer has to
    // find and close each one.
    DialogRunner::install(nullptr);
    llenarCache();
    ventana->RecordAlarmas = alarmas();
    enlace.tablas[QStringLiteral("CargarAlarmas")] = alarmas();
    enlace.registros = 3;
    ventana->show();
    bool visto = false;
    // The routines let pending events run before they open their window: wait for it.
    QTimer vigia;
    // The timer polls every 5 ms because the routine lets pending events run before opening its
    // window, so the dialog appears only after abrir has started.
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d)
            return;
        vigia.stop();
        EXPECT_EQ(d->objectName(), QString::fromLatin1(c.ventana));
        EXPECT_EQ(d->parentWidget(), ventana.get());
        EXPECT_TRUE(d->isVisible());
        visto = true;
        if (auto* boton = d->findChild<QPushButton*>(QString::fromLatin1(c.cerrar)))
            boton->click();
        else
            ADD_FAILURE() << c.cerrar;
        // Hiding the dialog if the button left it open keeps the modal loop from blocking the test
        // forever.
        if (d->isVisible()) // never leave the loop hanging
            d->hide();
    });
    vigia.start();
    // abrir returns only after the modal loop ends, which the timer brings about by closing the
    // dialog.
    c.abrir(*ventana);
    vigia.stop();
    EXPECT_TRUE(visto);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Each window is released after it hides, so none is left under the main window.
    EXPECT_EQ(ventana->findChild<QDialog*>(QString::fromLatin1(c.ventana)), nullptr);
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
}

void porMenu(frmPpal& w, int indice)
{
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_%1").arg(indice))->trigger();
}

INSTANTIATE_TEST_SUITE_P(
    Ventanas, Modal,
    ::testing::Values(ModalCase{"General", [](frmPpal& w) { porMenu(w, 0); }, "frmCfgGeneral", "cmdCancel"},
                      ModalCase{"Entradas", [](frmPpal& w) { porMenu(w, 1); }, "frmParametrizacion", "cmd_1"},
                      ModalCase{"Salidas", [](frmPpal& w) { porMenu(w, 2); }, "frmParamSDigitales", "cmd_1"},
                      ModalCase{"Salida420", [](frmPpal& w) { porMenu(w, 3); }, "frmSalida4a20", "cmd_1"},
                      ModalCase{"Forzar", [](frmPpal& w) { porMenu(w, 6); }, "frmEstados", "cmdOK"},
                      ModalCase{"Alarmas", [](frmPpal& w) { porMenu(w, 7); }, "frmAlarmas", "cmdOK"},
                      ModalCase{"Datos", [](frmPpal& w) { porMenu(w, 9); }, "frmDatos", "cmd_1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
