// The main window: the configuration read after the connection dialog, the read cache,
// the status bar, the connect pair, the port dialog sequence, the busy window, the views.
#include "ConexionApoyo.h"
#include "EnlaceFalso.h"
#include "IpAddressEdit.h"
#include "ListaAcciones.h"
#include "ShellFixture.h"
#include "frmPpal.h"
#include "frmPresentacion.h"
#include "frmPuerto.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

// What the user types into the connection dialog.
struct Conexion {
    bool tcp = true;
    QString ip = QStringLiteral("127.0.0.1");
    QString puertoTcp = QStringLiteral("1000");
    // Used only when tcp is false; COM 3 is one of the two numbers SetUp registers in the port
    // map.
    int com = 3;
    QString ident = QStringLiteral("1");
    bool general = true, entradas = true, salidas = true;
    bool telefono = false;
    // When false the script presses Cancelar instead, which the tests use to get a main window
    // with no read.
    bool aceptar = true;
};

// Fixture for the main window against EnlaceFalso, which records every library call as text such
// as "CargarConfiguracionGeneral(1)", can be given rows, errors and a hook per call, and reports
// port state.
class Ppal : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        mapa = std::make_unique<MapaPuertos>();
        // COM 1 and COM 3 are registered in the port map; the serial cases pick COM 3.
        mapa->enlazar(1);
        mapa->enlazar(3);
    }
    void TearDown() override
    {
        // The window goes before the port map and the base fixture, so nothing it holds outlives
        // them.
        ventana.reset();
        mapa.reset();
        ShellTest::TearDown();
    }

    // Scripts the next connection dialog; the progress values it shows are collected.
    void conexion(const Conexion& c)
    {
        ventanas->then([this, c](QDialog& d) {
            // Failing here means the script met a dialog other than the connection dialog, e.g. a
            // port dialog left unscripted.
            ASSERT_EQ(d.objectName(), QStringLiteral("frmPresentacion"));
            QObject::connect(d.findChild<QProgressBar*>(QStringLiteral("Progreso")), &QProgressBar::valueChanged,
                             [this](int v) { progreso << v; });
            if (c.tcp) {
                control<QRadioButton>(d, "optMedio_1")->click();
                control<IpAddressEdit>(d, "DirIP")->setAddress(c.ip);
                control<QLineEdit>(d, "txtPuertoIP")->setText(c.puertoTcp);
            } else {
                control<QRadioButton>(d, "optMedio_0")->click();
                auto* puertos = control<QComboBox>(d, "cboPuertos");
                puertos->setCurrentIndex(puertos->findData(c.com));
            }
            if (c.telefono) {
                auto* tel = control<QCheckBox>(d, "chkTelefono");
                // The box is enabled first so the check goes in whatever state the dialog left it
                // in for the chosen medium.
                tel->setEnabled(true);
                tel->setChecked(true);
                // The number and the modem commands are typed only on the serial medium.
                if (!c.tcp) {
                    control<QLineEdit>(d, "txtTelefono")->setText(QStringLiteral("5551234"));
                    control<QLineEdit>(d, "txtComandos")->setText(QStringLiteral("ATZ"));
                }
            }
            control<QCheckBox>(d, "CGeneral")->setChecked(c.general);
            control<QCheckBox>(d, "CEntradas")->setChecked(c.entradas);
            control<QCheckBox>(d, "CSalidas")->setChecked(c.salidas);
            control<QLineEdit>(d, "txtModbus")->setText(c.ident);
            pulsar(d, c.aceptar ? "AceptarLecturaCFG" : "CancelarLecturaCFG");
        });
    }

    frmPpal& abrir()
    {
        // Form_Load opens the connection dialog and runs the start-up read, so conexion() must be
        // scripted before abrir().
        ventana = std::make_unique<frmPpal>();
        ventana->Form_Load();
        return *ventana;
    }
    QString panel(const char* nombre) const
    {
        return ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombre)))->text();
    }
    bool panelActivo(const char* nombre) const
    {
        return ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombre)))->isEnabled();
    }
    // Reads the checked state of a toolbar button by its key, e.g. "Conected".
    bool pulsado(const char* clave) const { return ventana->Boton(QString::fromLatin1(clave))->isChecked(); }

    std::unique_ptr<MapaPuertos> mapa;
    EnlaceFalso enlace;
    std::unique_ptr<frmPpal> ventana;
    QList<int> progreso;
};

// The ConfigurarPort call recorded for the default TCP connection: address, then "n,8,1", then "|"
// and the port; on serial the first field is the speed, as in "ConfigurarPort(9600,n,8,1|3)".
const QString kTcp = QStringLiteral("ConfigurarPort(127.0.0.1,n,8,1|1000)");

// --- The configuration read --------------------------------------------------------------

struct LecturaCase {
    const char* nombre;
    bool general, entradas, salidas;
    // The firmware version text EnlaceFalso returns, e.g. " 2. 0. 0", which is expected to give a
    // major of 2.
    const char* version;
    const char* ident;
    // The read calls expected in order, with identifier and count, e.g.
    // "CargarConfiguracionEAnalogicas(17,4)" for four inputs.
    QStringList lecturas;
    int mayor;
    const char* titulo;
};

class Lectura : public Ppal, public ::testing::WithParamInterface<LecturaCase> {};

TEST_P(Lectura, ReadsTheChosenBlocksWithProgressAndCaption)
{
    const LecturaCase& c = GetParam();
    // The version answer decides the firmware major and with it whether the output logic is read.
    enlace.version = QString::fromLatin1(c.version);
    Conexion con;
    con.general = c.general;
    con.entradas = c.entradas;
    con.salidas = c.salidas;
    con.ident = QString::fromLatin1(c.ident);
    conexion(con);
    frmPpal& w = abrir();
    EXPECT_EQ(enlace.lecturas(), c.lecturas);
    // Every read opens the link first, the logic of the outputs a second time.
    for (int i = 0; i < enlace.llamadas.size(); ++i) {
        if (!enlace.llamadas[i].startsWith(QStringLiteral("ConfigurarPort"))
            && enlace.llamadas[i] != QStringLiteral("ResetCommCounter")) {
            EXPECT_EQ(enlace.llamadas.value(i - 1), kTcp) << i;
        }
    }
    EXPECT_EQ(progreso, (QList<int>{0, 15, 60, 85, 100}));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(modRTU::Estado().FirmwareMayor, c.mayor);
    EXPECT_EQ(bool(w.RecordGeneral), c.general);
    EXPECT_EQ(bool(w.RecordEAs), c.entradas);
    EXPECT_EQ(bool(w.RecordSD), c.salidas);
    // The logic table is cached only when outputs were chosen and the firmware major is at least
    // 2.
    EXPECT_EQ(bool(w.RecordLogAvanzada), c.salidas && c.mayor >= 2);
    // The 4-20 mA block is read in every case, even with no block chosen.
    ASSERT_TRUE(w.Record420);
    EXPECT_EQ(w.Record420->recordCount(), 1);
    EXPECT_FALSE(w.RecordAlarmas);
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_FALSE(w.Ocupado());
    // The dialog is gone.
    EXPECT_EQ(w.findChild<frmPresentacion*>(), nullptr);
    // The read leaves no override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// "0.0.0" stands for no version answer and gives major 0, so no logic read; identifier "0" with no
// block chosen leaves the title without an identifier.
INSTANTIATE_TEST_SUITE_P(
    Casos, Lectura,
    ::testing::Values(
        LecturaCase{"AllBlocksFirmware1", true, true, true, " 1. 0. 0", "1",
                    {"LeerVersionFirmware(1)", "CargarConfiguracionGeneral(1)", "CargarConfiguracionEAnalogicas(1,4)",
                     "CargarConfiguracionSDigitales(1,2)", "CargarConfiguracion4a20(1,1)"},
                    1, "HV7203 - Identificador: 1"},
        LecturaCase{"AllBlocksFirmware2ReadsTheLogic", true, true, true, " 2. 0. 0", "17",
                    {"LeerVersionFirmware(17)", "CargarConfiguracionGeneral(17)",
                     "CargarConfiguracionEAnalogicas(17,4)", "CargarConfiguracionSDigitales(17,2)",
                     "CargarLogAvanzadaSDigitales(17,2)", "CargarConfiguracion4a20(17,1)"},
                    2, "HV7203 - Identificador: 17"},
        LecturaCase{"NoVersionAnswerNoLogic", true, true, true, "0.0.0", "1",
                    {"LeerVersionFirmware(1)", "CargarConfiguracionGeneral(1)", "CargarConfiguracionEAnalogicas(1,4)",
                     "CargarConfiguracionSDigitales(1,2)", "CargarConfiguracion4a20(1,1)"},
                    0, "HV7203 - Identificador: 1"},
        LecturaCase{"NoBlockChosenStillReadsVersionAnd4a20", false, false, false, " 2. 0. 0", "0",
                    {"LeerVersionFirmware(0)", "CargarConfiguracion4a20(0,1)"}, 2, "HV7203"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Ppal, CancelledDialogReadsNothingAndKeepsTheCaption)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    EXPECT_TRUE(enlace.lecturas().isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203"));
    EXPECT_FALSE(w.RecordGeneral || w.Record420);
    // A cancelled dialog never starts the progress bar.
    EXPECT_TRUE(progreso.isEmpty());
    // No settings file is written when the connection is not accepted.
    EXPECT_FALSE(QFile::exists(ajustes()));
}

TEST_F(Ppal, ChangedIdentifierDropsEveryCachedBlock)
{
    conexion(Conexion{});
    frmPpal& w = abrir();
    ASSERT_TRUE(w.RecordGeneral && w.RecordEAs && w.RecordSD);
    // One row for CargarAlarmas lets PrepararAlarmas cache an alarm record set.
    enlace.filas[QStringLiteral("CargarAlarmas")] = 1;
    ASSERT_TRUE(w.PrepararAlarmas());
    // The pointer is kept so the test can tell whether the alarm set was replaced, dropped or left
    // as it was.
    const RecordsetPtr alarmas = w.RecordAlarmas;

    // Same identifier, only the general block: the others stay cached.
    Conexion soloGeneral;
    soloGeneral.entradas = soloGeneral.salidas = false;
    conexion(soloGeneral);
    enlace.llamadas.clear();
    // Action 4 is the configuration read reached from the menu.
    w.mnuAcciones_Click(4);
    EXPECT_TRUE(w.RecordEAs && w.RecordSD);
    // Same pointer: with an unchanged identifier the alarm states are neither re-read nor dropped.
    EXPECT_EQ(w.RecordAlarmas, alarmas);
    // The communication counters are reset only when the identifier changes.
    EXPECT_TRUE(enlace.de(QStringLiteral("ResetCommCounter")).isEmpty());

    // Another identifier: every block goes, the alarm states too; the counters restart.
    Conexion otro = soloGeneral;
    otro.general = false;
    otro.ident = QStringLiteral("2");
    conexion(otro);
    enlace.llamadas.clear();
    w.mnuAcciones_Click(4);
    // Changing from identifier 1 to 2 resets the counters once.
    EXPECT_EQ(enlace.de(QStringLiteral("ResetCommCounter")).size(), 1);
    EXPECT_FALSE(w.RecordGeneral || w.RecordEAs || w.RecordSD || w.RecordLogAvanzada);
    EXPECT_TRUE(w.Record420); // read again by this read
    EXPECT_FALSE(w.RecordAlarmas);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 2"));
}

TEST_F(Ppal, BlockWithoutReplyEndsTheReadWithTwoRecordsAndTheMessage)
{
    // EnlaceFalso throws error 1001 on the analog-input read, the third call of a full read.
    enlace.errores.emplace(QStringLiteral("CargarConfiguracionEAnalogicas"),
                           RuntimeError(1001, QStringLiteral("Telvia20"),
                                        QStringLiteral("Sin datos en el puerto de comunicación")));
    conexion(Conexion{});
    frmPpal& w = abrir();
    EXPECT_EQ(enlace.lecturas(), (QStringList{"LeerVersionFirmware(1)", "CargarConfiguracionGeneral(1)",
                                              "CargarConfiguracionEAnalogicas(1,4)"}));
    // The failure is logged twice, once by the block read and once by the read as a whole.
    EXPECT_EQ(registrosDeError(),
              (QStringList{"frmPPal|Cargando Configuracion|1001|Sin datos en el puerto de comunicación",
                           "frmPpal|LeerConfiguracion|1001|Sin datos en el puerto de comunicación"}));
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text, QStringLiteral("La operación solicitada no puede ser completada\n"
                                                        "[Sin datos en el puerto de comunicación]"));
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    // The requests went to identifier 1, and the caption says so although the read failed.
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("HV7203 - Identificador: 1"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 1"));
    EXPECT_TRUE(w.RecordGeneral);
    // The read stops at the failing block, so the 4-20 mA block after it is never read.
    EXPECT_FALSE(w.RecordEAs || w.Record420);
    // The progress bar got as far as 15, the step after the general block.
    EXPECT_EQ(progreso, (QList<int>{0, 15}));
    EXPECT_EQ(w.findChild<frmPresentacion*>(), nullptr);
    EXPECT_FALSE(w.Ocupado());
    // The connection the user accepted is stored; no block was cached from the failure.
    modRTU::CargarAjustes();
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toString(), QStringLiteral("1000"));
}

TEST_F(Ppal, FailedBlockShowsTheSerialLinkAsDown)
{
    // The start-up dialog is cancelled so the failing read comes only from action 4.
    Conexion cancelar;
    cancelar.aceptar = false;
    conexion(cancelar);
    frmPpal& w = abrir();
    EXPECT_TRUE(pulsado("Conected"));
    enlace.errores.emplace(QStringLiteral("CargarConfiguracionGeneral"),
                           RuntimeError(1001, QStringLiteral("Telvia20"),
                                        QStringLiteral("Sin datos en el puerto de comunicación")));
    Conexion serie;
    serie.tcp = false;
    conexion(serie);
    w.mnuAcciones_Click(4);
    // The serial connection opens COM 3 at 9600 before the failing general block.
    EXPECT_EQ(enlace.de(QStringLiteral("ConfigurarPort")).value(0), QStringLiteral("ConfigurarPort(9600,n,8,1|3)"));
    // A failed block on the serial link turns the connect pair to "disconnected".
    EXPECT_TRUE(pulsado("Disconected"));
    EXPECT_FALSE(pulsado("Conected"));
    EXPECT_EQ(registrosDeError().value(0).section('|', 0, 1), QStringLiteral("frmPPal|PrepararCFGGeneral"));
    EXPECT_EQ(registrosDeError().value(1).section('|', 0, 1), QStringLiteral("frmPpal|LeerConfiguracion"));
}

TEST_F(Ppal, PortInUseDuringTheReadIsReportedAndLoggedOnce)
{
    enlace.errores.emplace(QStringLiteral("ConfigurarPort"),
                           RuntimeError(8005, QStringLiteral("Telvia20"), QStringLiteral("El puerto COM3 está en uso")));
    Conexion serie;
    serie.tcp = false;
    conexion(serie);
    abrir();
    EXPECT_EQ(mensajes->texts(), QStringList{"La operación solicitada no puede ser completada\n"
                                             "[El puerto COM3 está en uso]"});
    // A failure to open the port is logged only at the level of the read, as one line.
    EXPECT_EQ(registrosDeError(), QStringList{"frmPpal|LeerConfiguracion|8005|El puerto COM3 está en uso"});
    // With the port not opened, no read call was made.
    EXPECT_TRUE(enlace.lecturas().isEmpty());
}

TEST_F(Ppal, TelephoneModeOnlyOnTheSerialMedium)
{
    for (bool tcp : {false, true}) {
        Conexion con;
        con.tcp = tcp;
        con.telefono = true;
        conexion(con);
        // ModoTelefono is set to the opposite of the expected result, so the check proves
        // Form_Load wrote it: on TCP it must end false although it starts true.
        modRTU::Estado().ModoTelefono = tcp;
        frmPpal w;
        w.Form_Load();
        EXPECT_EQ(modRTU::Estado().ModoTelefono, !tcp) << tcp;
    }
}

struct AlarmasCase {
    const char* nombre;
    // -1 makes EnlaceFalso return no record set; 0 or more returns one with that many rows.
    int filas; // -1: the library returned no record set
    bool resultado;
};

class Alarmas : public Ppal, public ::testing::WithParamInterface<AlarmasCase> {};

TEST_P(Alarmas, ReadDropsThePreviousAlarmsAndSaysWhetherRowsCame)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    // An earlier alarm set is present so the test can see the read replace or drop it.
    w.RecordAlarmas = Recordset::create();
    enlace.filas[QStringLiteral("CargarAlarmas")] = GetParam().filas;
    EXPECT_EQ(w.PrepararAlarmas(), GetParam().resultado);
    // A record set is kept whenever the library returned one, even with zero rows; the result is
    // true only when rows came.
    EXPECT_EQ(bool(w.RecordAlarmas), GetParam().filas >= 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, Alarmas,
                         ::testing::Values(AlarmasCase{"NoRecordset", -1, false}, AlarmasCase{"NoRows", 0, false},
                                           AlarmasCase{"OneRow", 1, true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// --- Status bar and connect pair -------------------------------------------------------------

struct PanelCase {
    const char* nombre;
    QVariant puerto;
    QVariant velocidad;
    bool abierto;
    const char* panelPuerto;
    const char* panelVelocidad;
    bool activos;
    bool parVisible;
};

class Paneles : public Ppal, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Paneles, ShowThePortAndSpeedOrAddress)
{
    const PanelCase& c = GetParam();
    Conexion con;
    con.aceptar = false;
    conexion(con);
    // The settings are written before Form_Load, and the dialog is cancelled, so the panels show
    // these stored values.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, c.puerto);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, c.velocidad);
    // Whether EnlaceFalso reports the port as open; on serial a closed port gives the " COM - "
    // and " Vel: - bps " panels.
    enlace.puertoAbierto = c.abierto;
    enlace.configuracion = QStringLiteral("19200,n,8,1");
    frmPpal& w = abrir();
    w.show();
    EXPECT_EQ(panel("PUERTO"), QString::fromLatin1(c.panelPuerto));
    EXPECT_EQ(panel("Velocidad"), QString::fromLatin1(c.panelVelocidad));
    EXPECT_EQ(panelActivo("PUERTO"), c.activos);
    EXPECT_EQ(panelActivo("Velocidad"), c.activos);
    EXPECT_EQ(w.Boton(QStringLiteral("Conected"))->isVisible(), c.parVisible);
    EXPECT_EQ(w.Boton(QStringLiteral("Disconected"))->isVisible(), c.parVisible);
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("Toolbar1_5"))->isVisible(), c.parVisible);
    // The connect button stays checked in every case.
    EXPECT_TRUE(pulsado("Conected"));
}

// On TCP the panels stay active even with the port closed and the connect pair is hidden; on
// serial a closed port greys both panels.
INSTANTIATE_TEST_SUITE_P(
    Casos, Paneles,
    ::testing::Values(PanelCase{"Tcp", 1000, QStringLiteral("10.0.0.5"), false, "Puerto: 1000 ", " IP: 10.0.0.5 ", true, false},
                      PanelCase{"TcpHighPort", 40001, QStringLiteral("127.0.0.1"), true, "Puerto: 40001 ",
                                " IP: 127.0.0.1 ", true, false},
                      PanelCase{"SerialClosed", 3, 9600, false, " COM - ", " Vel: - bps ", false, true},
                      PanelCase{"SerialOpen", 3, 19200, true, " COM 3 ", " Vel: 19200 bps ", true, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

struct ConectarCase {
    const char* nombre;
    // A nonzero code makes ConfigurarPort throw that error number.
    int error; // 0: none
    const char* mensaje;
    MessageIcon icono;
};

class Conectar : public Ppal, public ::testing::WithParamInterface<ConectarCase> {};

TEST_P(Conectar, ConnectButtonOpensThePortOrReportsWhyNot)
{
    const ConectarCase& c = GetParam();
    Conexion con;
    con.aceptar = false;
    conexion(con);
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 3);
    modRTU::Estado().Ajustes.writeValue(modRTU::kVelocidad, 4800);
    frmPpal& w = abrir();
    w.show();
    if (c.error)
        enlace.errores.emplace(QStringLiteral("ConfigurarPort"),
                               RuntimeError(c.error, QStringLiteral("Telvia20"), QStringLiteral("fallo del puerto")));
    // The log is cleared so only the calls of the button press are compared.
    enlace.llamadas.clear();
    w.Boton(QStringLiteral("Conected"))->trigger();
    if (!c.error) {
        EXPECT_EQ(enlace.llamadas, QStringList{"ConfigurarPort(4800,n,8,1|3)"});
        EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM 3 "));
        EXPECT_EQ(panel("Velocidad"), QStringLiteral(" Vel: 4800 bps "));
        EXPECT_TRUE(pulsado("Conected"));
        EXPECT_TRUE(mensajes->shown().empty());
        return;
    }
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(mensajes->shown()[0].icon, c.icono);
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("HV7203"));
    // After a failed open the port is closed again.
    EXPECT_EQ(enlace.llamadas, (QStringList{"ConfigurarPort(4800,n,8,1|3)", "CerrarPuerto"}));
    EXPECT_TRUE(pulsado("Disconected"));
    EXPECT_FALSE(pulsado("Conected"));
    EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM - "));
    // The log line carries the button key in the procedure and the error number in the code field.
    EXPECT_EQ(registrosDeError(), QStringList{QStringLiteral("frmPpal|Toolbar1_ButtonClick Conected|%1|fallo del puerto")
                                                  .arg(c.error)});
}

// 8005 gives an informational "in use" message; another code such as 8002 gives a critical
// port-error message.
INSTANTIATE_TEST_SUITE_P(
    Casos, Conectar,
    ::testing::Values(ConectarCase{"Opens", 0, "", MessageIcon::None},
                      ConectarCase{"PortInUse", 8005, "El puerto requerido se encuentra en uso", MessageIcon::Information},
                      ConectarCase{"OtherFailure", 8002, "Error en el puerto de comunicación", MessageIcon::Critical}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Ppal, DisconnectButtonClosesThePort)
{
    Conexion serie;
    serie.tcp = false;
    conexion(serie);
    frmPpal& w = abrir();
    ASSERT_EQ(panel("PUERTO"), QStringLiteral(" COM 3 "));
    enlace.llamadas.clear();
    w.Boton(QStringLiteral("Disconected"))->trigger();
    // Disconnecting is a single CerrarPuerto call, with no read.
    EXPECT_EQ(enlace.llamadas, QStringList{"CerrarPuerto"});
    EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM - "));
    EXPECT_TRUE(pulsado("Disconected"));
}

// --- Dispatcher and port dialog -----------------------------------------------------------

TEST_F(Ppal, SerialLinkShownDownAsksBeforeAnAction)
{
    Conexion serie;
    serie.tcp = false;
    conexion(serie);
    frmPpal& w = abrir();
    // The link is marked as down so the next action must first ask about reconnecting.
    w.EstadoConeccion(false);
    // Answering No abandons the action: no port dialog opens and no library call is made.
    mensajes->answer(MessageAnswer::No);
    enlace.llamadas.clear();
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text, QStringLiteral("El puerto COM se ha desconectado.\n¿Desea reconectar el mismo?"));
    EXPECT_EQ(mensajes->shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(ventanas->shown(), QStringList{"frmPresentacion"});
    EXPECT_TRUE(enlace.llamadas.isEmpty());

    // Answering Yes reopens COM 3 at 9600 and then opens the port dialog of action 12.
    mensajes->answer(MessageAnswer::Yes);
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
    EXPECT_EQ(enlace.llamadas.value(0), QStringLiteral("ConfigurarPort(9600,n,8,1|3)"));
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmPuerto"}));
    EXPECT_TRUE(pulsado("Conected")); // the reopened port shows the link as up
}

TEST_F(Ppal, AcceptedPortDialogOpensTheNewLinkWithRts)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    ventanas->then([](QDialog& d) {
        control<QRadioButton>(d, "optMedio_0")->click();
        // Entry 1 of CPuerto and entry 5 of CVelocidad give COM 3 at 19200, as the expected calls
        // show.
        control<QComboBox>(d, "CPuerto")->setCurrentIndex(1);
        control<QComboBox>(d, "CVelocidad")->setCurrentIndex(5);
        pulsar(d, "CmdOK");
    });
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
    // Another serial port than the stored one: the counters of the old link go first.
    EXPECT_EQ(enlace.llamadas, (QStringList{"ResetCommCounter", "ConfigurarPort(19200,n,8,1|3)", "PrenderRTS(1)"}));
    EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM 3 "));
    EXPECT_EQ(panel("Velocidad"), QStringLiteral(" Vel: 19200 bps "));
    // The port dialog is gone once accepted.
    EXPECT_EQ(w.findChild<frmPuerto*>(), nullptr);

    // Cancelled: nothing opened.
    enlace.llamadas.clear();
    ventanas->then([](QDialog& d) { pulsar(d, "CmdCancel"); });
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
    EXPECT_TRUE(enlace.llamadas.isEmpty());
}

TEST_F(Ppal, FailingPortSequenceIsLoggedAndShowsTheLinkDown)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    // Only the RTS step fails, after the port was configured.
    enlace.errores.emplace(QStringLiteral("PrenderRTS"),
                           RuntimeError(8005, QStringLiteral("Telvia20"), QStringLiteral("El puerto COM3 está en uso")));
    ventanas->then([](QDialog& d) {
        control<QComboBox>(d, "CPuerto")->setCurrentIndex(1);
        control<QComboBox>(d, "CVelocidad")->setCurrentIndex(4);
        pulsar(d, "CmdOK");
    });
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
    // The failure is logged once under the port procedure.
    EXPECT_EQ(registrosDeError(), QStringList{"frmPpal|ConfigurarPuerto|8005|El puerto COM3 está en uso"});
    EXPECT_EQ(mensajes->texts(), QStringList{"La operación solicitada no puede ser completada\n"
                                             "[El puerto COM3 está en uso]"});
    EXPECT_TRUE(pulsado("Disconected"));
}

TEST_F(Ppal, EveryActionIsEnabledInTheMenuAndTheList)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    // Indices 5, 8 and 10 are not checked.
    for (int i : {0, 1, 2, 3, 4, 6, 7, 9, 11, 12})
        EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuAcciones_%1").arg(i))->isEnabled()) << i;
    auto* lista = w.findChild<ListaAcciones*>(QStringLiteral("Lista"));
    // The list has ten entries, all enabled; the tag shown on a failure identifies the entry.
    ASSERT_EQ(lista->Cantidad(), 10);
    for (int f = 0; f < lista->Cantidad(); ++f)
        EXPECT_TRUE(lista->Habilitado(f)) << lista->Tag(f);
}

// --- Busy window -----------------------------------------------------------------------------

TEST_F(Ppal, WhileReadingTheWindowIsBusyAndSecondActionsDoNothing)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    // The window is created on the heap with WA_DeleteOnClose, and the QPointer shows whether it
    // has been deleted.
    auto* w = new frmPpal;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmPpal> vivo(w);
    w->Form_Load();
    w->show();
    int durante = 0;
    // The hook runs inside the read, at the analog-input block, while the window must be busy.
    enlace.alLlamar = [&](const QString& nombre) {
        if (nombre != QStringLiteral("CargarConfiguracionEAnalogicas"))
            return;
        ++durante;
        EXPECT_TRUE(w->Ocupado());
        EXPECT_FALSE(w->menuBar()->isEnabled());
        EXPECT_FALSE(w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->isEnabled());
        EXPECT_FALSE(w->findChild<ListaAcciones*>(QStringLiteral("Lista"))->isEnabled());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Second actions: menu, list, toolbar, direct calls: none runs.
        const int antes = int(ventanas->shown().size());
        w->findChild<QAction*>(QStringLiteral("mnuAcciones_4"))->trigger();
        w->mnuAcciones_Click(12);
        w->Lista_DblClick();
        w->Boton(QStringLiteral("Disconected"))->trigger();
        w->Toolbar1_ButtonClick(QStringLiteral("Conected"));
        EXPECT_EQ(int(ventanas->shown().size()), antes);
        // A close waits for the end of the read.
        w->close();
        QApplication::processEvents();
        // The window is neither deleted nor hidden while the read runs; the close is only recorded
        // as pending.
        EXPECT_TRUE(vivo);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->CierrePendiente());
    };
    conexion(Conexion{});
    w->mnuAcciones_Click(4);
    // The hook ran once, so the retried action 4 did not start a second read.
    EXPECT_EQ(durante, 1);
    // The ignored disconnect never reached the library.
    EXPECT_EQ(enlace.de(QStringLiteral("CerrarPuerto")).size(), 0);
    // The read ran to its last block despite the close request.
    EXPECT_EQ(enlace.de(QStringLiteral("CargarConfiguracion4a20")).size(), 1);
    // The read ended: the deferred close runs, the settings are saved.
    QApplication::processEvents();
    // The deleteLater posted by WA_DeleteOnClose is only carried out when DeferredDelete events
    // are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(vivo);
    // The settings file is written on the way out.
    EXPECT_TRUE(QFile::exists(ajustes()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- Views and layout ------------------------------------------------------------------------

TEST_F(Ppal, ViewEntriesAndButtonsSwitchTheListView)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    w.show();
    auto* lista = w.findChild<ListaAcciones*>(QStringLiteral("Lista"));
    EXPECT_EQ(lista->currentWidget(), lista->Detalles());
    EXPECT_GE(lista->AnchoColumna(), 167); // 2500 twips at least
    struct {
        const char* menu;
        const char* boton;
        ListaAcciones::Vista vista;
    } casos[] = {{"mnuViewLargeIcons", "View Large Icons", ListaAcciones::Vista::IconosGrandes},
                 {"mnuViewSmallIcons", "View Small Icons", ListaAcciones::Vista::IconosPequenos},
                 {"mnuViewList", "View List", ListaAcciones::Vista::Lista},
                 {"mnuViewDetails", "View Details", ListaAcciones::Vista::Detalles}};
    for (const auto& c : casos) {
        for (bool porBoton : {false, true}) {
            SCOPED_TRACE(c.menu);
            if (porBoton)
                w.Boton(QString::fromLatin1(c.boton))->trigger();
            else
                w.findChild<QAction*>(QString::fromLatin1(c.menu))->trigger();
            EXPECT_EQ(lista->VistaActual(), c.vista);
            EXPECT_TRUE(w.findChild<QAction*>(QString::fromLatin1(c.menu))->isChecked());
            EXPECT_TRUE(w.Boton(QString::fromLatin1(c.boton))->isChecked());
            int marcadas = 0;
            // Exactly one view entry is checked at a time, whichever way the view was chosen.
            for (const auto& o : casos)
                marcadas += w.findChild<QAction*>(QString::fromLatin1(o.menu))->isChecked();
            EXPECT_EQ(marcadas, 1);
            EXPECT_EQ(lista->currentWidget() == lista->Detalles(), c.vista == ListaAcciones::Vista::Detalles);
        }
    }
    // The last case chose Details, which leaves the icon view in list mode.
    EXPECT_EQ(lista->Iconos()->viewMode(), QListView::ListMode);
    w.mnuViewLargeIcons_Click();
    EXPECT_EQ(lista->Iconos()->viewMode(), QListView::IconMode);
    // Large icons switches the icon view to icon mode with 32×32 icons.
    EXPECT_EQ(lista->Iconos()->iconSize(), QSize(32, 32));
}

TEST_F(Ppal, SortButtonsOrderTheList)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    auto* lista = w.findChild<ListaAcciones*>(QStringLiteral("Lista"));
    // The list starts in ascending order.
    EXPECT_TRUE(pulsado("Sort Ascending"));
    w.Boton(QStringLiteral("Sort Descending"))->trigger();
    // Descending puts "Puerto" first and "Alarmas" last.
    EXPECT_EQ(lista->Texto(0), QStringLiteral("Puerto"));
    EXPECT_EQ(lista->Texto(lista->Cantidad() - 1), QStringLiteral("Alarmas"));
    EXPECT_TRUE(pulsado("Sort Descending"));
    w.Boton(QStringLiteral("Sort Ascending"))->trigger();
    EXPECT_EQ(lista->Texto(0), QStringLiteral("Alarmas"));
    // The tags follow their items.
    for (int f = 0; f < lista->Cantidad(); ++f) {
        if (lista->Texto(f) == QStringLiteral("Puerto")) {
            // The "Puerto" entry keeps tag 12, the same number as action mnuAcciones_12, after
            // sorting.
            EXPECT_EQ(lista->Tag(f), 12);
        }
    }
}

TEST_F(Ppal, ToolbarHasItsKeysTooltipsAndImages)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    auto* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    // 16 actions of which 11 have keys, so 5 are separators, as the order check below confirms.
    ASSERT_EQ(barra->actions().size(), 16);
    const std::pair<const char*, const char*> claves[] = {
        {"Open", "Abrir"}, {"Sort Ascending", "Orden Ascendente"}, {"Sort Descending", "Orden Descendente"},
        {"View Large Icons", "Iconos Grandes"}, {"View Small Icons", "Iconos Pequeños"}, {"View List", "Ver Lista"},
        {"View Details", "Ver Detalles"}, {"Help", "Ayuda"}, {"Help What's This", "¿Qué es Esto?"},
        {"Conected", "Conectar el puerto COM"}, {"Disconected", "Desconectar el puerto COM"}};
    QStringList enOrden;
    for (QAction* a : barra->actions())
        if (!a->isSeparator())
            enOrden << a->objectName();
    QStringList esperado;
    for (const auto& [clave, ayuda] : claves) {
        esperado << QString::fromLatin1(clave);
        QAction* a = w.Boton(QString::fromLatin1(clave));
        ASSERT_NE(a, nullptr) << clave;
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(ayuda));
        // Every keyed button has an icon.
        EXPECT_FALSE(a->icon().isNull()) << clave;
    }
    EXPECT_EQ(enOrden, esperado);
    // "Open" does nothing.
    w.Boton(QStringLiteral("Open"))->trigger();
    EXPECT_TRUE(mensajes->shown().empty());
    // Only the connection dialog of Form_Load was shown.
    EXPECT_EQ(ventanas->shown(), QStringList{"frmPresentacion"});
}

TEST_F(Ppal, HiddenStatusBarGivesTheListItsHeight)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    frmPpal& w = abrir();
    w.show();
    QApplication::processEvents();
    auto* lista = w.findChild<ListaAcciones*>(QStringLiteral("Lista"));
    auto* barra = w.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    const int alto = lista->height();
    // The list sits between the toolbar and the status bar.
    EXPECT_GE(lista->geometry().top(), barra->geometry().bottom());
    EXPECT_LE(lista->geometry().bottom(), w.statusBar()->geometry().top());
    w.mnuViewStatusBar_Click();
    QApplication::processEvents();
    // Hiding the status bar gives its height to the list.
    EXPECT_GT(lista->height(), alto);
    // A minimize and restore comes before the bar is shown again, so the layout must hold after
    // the window returns.
    w.showMinimized();
    QApplication::processEvents();
    w.showNormal();
    w.mnuViewStatusBar_Click();
    QApplication::processEvents();
    // Showing the bar again returns the list to its first height.
    EXPECT_EQ(lista->height(), alto);
}

} // namespace

namespace {

// A close asked for during a read waits, after the read, for a window still open over the
// main window (the read's failure message), and then runs.
TEST_F(Ppal, DeferredCloseWaitsForAnOpenModalWindow)
{
    Conexion con;
    con.aceptar = false;
    conexion(con);
    auto* w = new frmPpal;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmPpal> vivo(w);
    w->Form_Load();
    w->show();
    // The close is requested during the last block of the read.
    enlace.alLlamar = [&](const QString& nombre) {
        if (nombre == QStringLiteral("CargarConfiguracion4a20"))
            w->close();
    };
    conexion(Conexion{});
    w->mnuAcciones_Click(4);
    ASSERT_TRUE(w->CierrePendiente());
    // An application-modal dialog stands for the failure message; while it is active the pending
    // close must not run.
    QDialog aviso;
    aviso.setWindowModality(Qt::ApplicationModal);
    aviso.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &aviso);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Even after events and deferred deletes are processed, the window survives while the modal
    // dialog is open.
    ASSERT_TRUE(vivo);
    EXPECT_TRUE(w->isVisible());
    aviso.hide();
    // Once the dialog is hidden, events are processed for up to 3 seconds until the window closes.
    QDeadlineTimer limite(3000);
    while (vivo && vivo->isVisible() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(!vivo || !vivo->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(vivo);
}

} // namespace

namespace {

// The program's own modal runner: the dialog's loop ends when "Aceptar" hides it, and the
// same dialog then serves, without modality, as the progress panel of the read.
TEST_F(Ppal, RealModalLoopEndsOnAcceptAndTheReadFollows)
{
    // With nullptr installed no scripted runner is in place, so the dialog runs in a real modal
    // loop and a zero-delay timer drives it.
    DialogRunner::install(nullptr);
    bool modal = false;
    bool progresoSinModal = false;
    enlace.alLlamar = [&](const QString& nombre) {
        if (nombre != QStringLiteral("CargarConfiguracion4a20"))
            return;
        // During the last block the connection dialog must still be visible but neither modal nor
        // the active modal widget.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmPresentacion") && w->isVisible())
                progresoSinModal = !w->isModal() && QApplication::activeModalWidget() == nullptr;
    };
    // The zero-delay timer fires once the modal loop is running, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->objectName(), QStringLiteral("frmPresentacion"));
        modal = true;
        control<QRadioButton>(*d, "optMedio_1")->click();
        control<IpAddressEdit>(*d, "DirIP")->setAddress(QStringLiteral("127.0.0.1"));
        // Identifier 3 is checked below in the 4-20 mA call "(3,1)" and in the title.
        control<QLineEdit>(*d, "txtModbus")->setText(QStringLiteral("3"));
        control<QPushButton>(*d, "AceptarLecturaCFG")->click();
    });
    frmPpal& w = abrir();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(progresoSinModal);
    EXPECT_EQ(enlace.de(QStringLiteral("CargarConfiguracion4a20")), QStringList{"CargarConfiguracion4a20(3,1)"});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 3"));
    // After the read the dialog is gone from the main window's children.
    EXPECT_EQ(w.findChild<frmPresentacion*>(), nullptr);
}

} // namespace
