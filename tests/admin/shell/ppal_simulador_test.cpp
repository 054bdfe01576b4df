// The start-up road end to end against the simulated RTU: login, connection dialog, the read
// of every block over TCP on 127.0.0.1 and over a pseudo-terminal behind the port map, and
// the failures a technician meets on a real line (port in use, TCP port out of range,
// modem that does not answer).
#include "ConexionApoyo.h"
#include "Comunicador.h"
#include "IpAddressEdit.h"
#include "QtSerialControl.h"
#include "ShellFixture.h"
#include "frmPpal.h"
#include "modRTU.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#if __has_include("RtuSimulator.h")
#include "RtuSimulator.h"

namespace {

class Simulador : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        logs_ = testsupport::makeTempDir();
        // The communicator's log folder goes to a fresh temporary directory, so the library's own
        // error file, read back through oComunicador().ArchivoErrores() in the port-in-use test,
        // starts empty in each test.
        oComunicador().setLogFolder(logs_->path());
        // The port map must exist before a test calls mapa->enlazar(2, rtu.ptyPath()) to route COM
        // 2 to the simulator's pseudo-terminal.
        mapa = std::make_unique<MapaPuertos>();
        // ASSERT_TRUE inside SetUp only ends SetUp, so a simulator that cannot listen stops the
        // test before any body code reads rtu.tcpPort().
        ASSERT_TRUE(rtu.listenTcp());
    }
    void TearDown() override
    {
        ShellTest::TearDown(); // the main window goes first
        // The communicator is released only after the window that used it is gone, and the port
        // map is dropped last because serial tests route COM 2 through it.
        releaseComunicador();
        mapa.reset();
    }

    // Scripts the connection dialog: TCP to the simulator, or serial on COM n.
    void conexionTcp(const QString& puerto, bool arranque = false)
    {
        // The lambda is queued on ventanas and runs against the next dialog shown, so it must be
        // scripted before the code that opens the connection dialog (Main, Form_Load or action 4).
        ventanas->then([this, puerto, arranque](QDialog& d) {
            // At start the connection is asked for before the main window first shows.
            if (arranque) {
                // An ASSERT inside the lambda returns only from the lambda, so a missing main
                // window also skips the rest of the dialog script.
                ASSERT_NE(principal(), nullptr);
                EXPECT_FALSE(principal()->isVisible());
            }
            vigilarProgreso(d);
            control<QRadioButton>(d, "optMedio_1")->click();
            control<IpAddressEdit>(d, "DirIP")->setAddress(QStringLiteral("127.0.0.1"));
            control<QLineEdit>(d, "txtPuertoIP")->setText(puerto);
            // Identifier 1 is the one the window title then shows as "Identificador: 1".
            control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
            pulsar(d, "AceptarLecturaCFG");
        });
    }
    void conexionSerie(int com)
    {
        ventanas->then([this, com](QDialog& d) {
            vigilarProgreso(d);
            control<QRadioButton>(d, "optMedio_0")->click();
            auto* puertos = control<QComboBox>(d, "cboPuertos");
            // findData looks up the entry whose item data is the COM number; a number the combo
            // does not list gives -1, which leaves nothing selected.
            puertos->setCurrentIndex(puertos->findData(com));
            auto* velocidades = control<QComboBox>(d, "CVelocidad");
            // The 9600 chosen here is what the status bar later shows as " Vel: 9600 bps ".
            velocidades->setCurrentIndex(velocidades->findData(9600));
            control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
            pulsar(d, "AceptarLecturaCFG");
        });
    }
    void vigilarProgreso(QDialog& d)
    {
        // Every value the dialog's progress bar takes is appended in order; a complete read gives
        // 0, 15, 60, 85, 100.
        QObject::connect(d.findChild<QProgressBar*>(QStringLiteral("Progreso")), &QProgressBar::valueChanged,
                         [this](int v) { progreso << v; });
    }
    static frmPpal* principal()
    {
        // Main() builds the main window itself, so it is found among the top-level widgets; before
        // it exists this returns nullptr.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = dynamic_cast<frmPpal*>(w))
                return p;
        return nullptr;
    }
    QString panel(const char* nombre) const
    {
        // Status-bar labels are named "BarraEstado_" plus the panel name, e.g.
        // "BarraEstado_PUERTO"; the result is used without a null check, so the name must exist.
        return principal()->findChild<QLabel*>(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombre)))->text();
    }

    // The cache holds the simulator's configuration.
    void revisarCache(frmPpal& w)
    {
        // Compares each cached record set with the simulator's own configuration, field by field.
        ASSERT_TRUE(w.RecordGeneral && w.RecordEAs && w.RecordSD && w.Record420 && w.RecordLogAvanzada);
        EXPECT_EQ(w.RecordGeneral->recordCount(), 1);
        w.RecordGeneral->moveFirst();
        EXPECT_EQ(w.RecordGeneral->value(QStringLiteral("nroSerie")).toInt(), rtu.generalConfig().nroSerie);
        EXPECT_EQ(w.RecordGeneral->value(QStringLiteral("comBaud")).toInt(), rtu.generalConfig().comBaud);
        // Four analog-input records are expected, matched by position to simulator inputs 1 to 4.
        ASSERT_EQ(w.RecordEAs->recordCount(), 4);
        QStringList nombres, esperados;
        for (w.RecordEAs->moveFirst(); !w.RecordEAs->eof(); w.RecordEAs->moveNext())
            nombres << w.RecordEAs->value(QStringLiteral("ident")).toString().trimmed();
        // Both sides are trimmed, so padding in the stored text does not count as a difference.
        for (int n = 1; n <= 4; ++n)
            esperados << rtusim::unicodeText(rtu.analogInput(n).ident).trimmed();
        EXPECT_EQ(nombres, esperados);
        // Checks that a name with a non-ASCII letter comes through the read intact.
        EXPECT_TRUE(nombres.contains(QStringLiteral("Presión")));
        w.RecordEAs->moveFirst();
        EXPECT_EQ(w.RecordEAs->value(QStringLiteral("high")).toInt(), rtu.analogInput(1).high);
        ASSERT_EQ(w.RecordSD->recordCount(), 2);
        w.RecordSD->moveFirst();
        // Two moves from the start land on the second digital-output record, which is compared
        // with simulator output 2.
        w.RecordSD->moveNext();
        EXPECT_EQ(w.RecordSD->value(QStringLiteral("ident")).toString().trimmed(),
                  rtusim::unicodeText(rtu.digitalOutput(2).ident).trimmed());
        EXPECT_EQ(w.RecordSD->value(QStringLiteral("logInt")).toInt(), rtu.digitalOutput(2).logInt);
        // Firmware 2.0.0: the advanced logic of both outputs, 20 terms each.
        EXPECT_EQ(modRTU::Estado().FirmwareMayor, 2);
        ASSERT_EQ(w.RecordLogAvanzada->recordCount(), 40);
        QByteArray logica2;
        // Only rows whose "Numero" is 2 are kept; their "Valor" fields, in record order and cut to
        // one byte each, must rebuild the simulator's logic bytes for output 2.
        for (w.RecordLogAvanzada->moveFirst(); !w.RecordLogAvanzada->eof(); w.RecordLogAvanzada->moveNext())
            if (w.RecordLogAvanzada->value(QStringLiteral("Numero")).toInt() == 2)
                logica2.append(char(w.RecordLogAvanzada->value(QStringLiteral("Valor")).toInt()));
        EXPECT_EQ(logica2, rtu.advancedLogic(2));
        w.Record420->moveFirst();
        EXPECT_EQ(w.Record420->value(QStringLiteral("cta20mA")).toInt(), rtu.output4a20().cta20mA);
        EXPECT_EQ(w.Record420->value(QStringLiteral("aiSetup")).toInt(), rtu.output4a20().aiSetup);
    }

    // Constructed with 1, the identifier the connection dialogs type into txtModbus.
    RtuSimulator rtu{1};
    std::unique_ptr<MapaPuertos> mapa;
    std::unique_ptr<QTemporaryDir> logs_;
    // Filled by vigilarProgreso with each progress-bar value.
    QList<int> progreso;
};

TEST_F(Simulador, NewUserLogsInAndReadsTheWholeConfigurationOverTcp)
{
    loginCon({kClaveInstalada});
    conexionTcp(QString::number(rtu.tcpPort()), true);
    // Main() runs the whole start-up: login, connection dialog, read and showing the main window.
    ASSERT_TRUE(modRTU::Main());
    frmPpal* w = principal();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Only the login and the connection dialog appear; any other dialog would mean the start-up
    // took a different path.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmLogin", "frmPresentacion"}));
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(progreso, (QList<int>{0, 15, 60, 85, 100}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("HV7203 - Identificador: 1"));
    revisarCache(*w);
    // Version, general, four inputs, two outputs, two logic tables, the 4-20 mA output.
    EXPECT_EQ(rtu.requestLog().size(), 11) << qPrintable(rtu.requestLog().join(' '));
    EXPECT_TRUE(rtu.requestLog().value(0).startsWith(QStringLiteral(":0186")));
    EXPECT_EQ(panel("PUERTO"), QStringLiteral("Puerto: %1 ").arg(rtu.tcpPort()));
    EXPECT_EQ(panel("Velocidad"), QStringLiteral(" IP: 127.0.0.1 "));
    // A successful read leaves no error file behind.
    EXPECT_FALSE(QFile::exists(modRTU::ArchivoErrores()));
    // The accepted connection is in the settings file.
    PropertyBag enArchivo;
    ASSERT_TRUE(enArchivo.setContents(modRTU::LeerArchivoAjustes()));
    EXPECT_EQ(enArchivo.readValue(modRTU::kPuerto).toString(), QString::number(rtu.tcpPort()));
    // On TCP the speed key kVelocidad holds the IP address, the same value the "Velocidad" panel
    // shows.
    EXPECT_EQ(enArchivo.readValue(modRTU::kVelocidad).toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(enArchivo.readValue(modRTU::kComIdent).toString(), QStringLiteral("1"));
}

TEST_F(Simulador, ReadsTheWholeConfigurationOverTheSerialPortOfThePortMap)
{
    ASSERT_TRUE(rtu.openPty()) << qPrintable(rtu.lastError());
    // COM 2 is routed to the simulator's pseudo-terminal, so the serial read reaches the simulator
    // through the port map.
    mapa->enlazar(2, rtu.ptyPath());
    loginCon({kClaveInstalada});
    conexionSerie(2);
    ASSERT_TRUE(modRTU::Main());
    frmPpal* w = principal();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(progreso, (QList<int>{0, 15, 60, 85, 100}));
    revisarCache(*w);
    EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM 2 "));
    EXPECT_EQ(panel("Velocidad"), QStringLiteral(" Vel: 9600 bps "));
    // The connect pair is visible only on the serial medium; the panel tests expect it hidden on
    // TCP.
    EXPECT_TRUE(w->Boton(QStringLiteral("Conected"))->isVisible());
    EXPECT_TRUE(w->Boton(QStringLiteral("Conected"))->isChecked());
}

TEST_F(Simulador, WindowStaysBusyDuringARealReadAndRepaints)
{
    // The first dialog serves the read Form_Load starts; the second, scripted below, serves the
    // read of action 4.
    conexionTcp(QString::number(rtu.tcpPort()));
    frmPpal w;
    w.Form_Load();
    w.show();
    ASSERT_TRUE(w.RecordGeneral);
    // With 60 ms per reply the read outlasts several 40 ms timer ticks, so the ticks land while
    // the window is busy.
    rtu.setReplyDelayMs(60);
    // The log is cleared so the count of 11 below covers only the second read.
    rtu.clearRequestLog();
    conexionTcp(QString::number(rtu.tcpPort()));
    int disparos = 0;
    QTimer reloj;
    reloj.setInterval(40);
    // The timer only fires if the read keeps the event loop running; each busy tick retries the
    // read, opens the port dialog and closes the window, and all of these must be ignored or
    // deferred.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (!w.Ocupado())
            return;
        ++disparos;
        w.findChild<QAction*>(QStringLiteral("mnuAcciones_4"))->trigger();
        w.findChild<QAction*>(QStringLiteral("mnuAcciones_12"))->trigger();
        w.close();
    });
    reloj.start();
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_4"))->trigger();
    reloj.stop();
    // At least one busy tick proves that events, repaints included, were processed during the
    // read.
    EXPECT_GT(disparos, 0);
    // One read of every block, nothing else: the second actions did nothing.
    EXPECT_EQ(rtu.requestLog().size(), 11);
    // Two connection dialogs, one from Form_Load and one from action 4; the retried action 4 and
    // action 12 opened nothing.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmPresentacion"}));
    EXPECT_TRUE(mensajes->shown().empty());
    revisarCache(w);
    // The close asked for during the read comes after it.
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Simulador, SerialPortHeldByAnotherProgramIsReportedAsInUse)
{
    ASSERT_TRUE(rtu.openPty()) << qPrintable(rtu.lastError());
    mapa->enlazar(2, rtu.ptyPath());
    // A second serial control opens COM 2 first, so the window's own open fails with 8005.
    QtSerialControl otro;
    otro.setCommPort(2);
    otro.setSettings(QStringLiteral("9600,n,8,1"));
    otro.setPortOpen(true);
    // Port 2 is stored before Form_Load so the connect button targets COM 2.
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 2);
    // Cancelling the start-up dialog means Form_Load reads nothing and the simulator sees no
    // request.
    ventanas->then([](QDialog& d) { pulsar(d, "CancelarLecturaCFG"); });
    frmPpal w;
    w.Form_Load();
    w.show();
    // The connect button.
    w.Boton(QStringLiteral("Conected"))->trigger();
    ASSERT_EQ(mensajes->texts(), QStringList{"El puerto requerido se encuentra en uso"});
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(w.Boton(QStringLiteral("Disconected"))->isChecked());
    EXPECT_EQ(panel("PUERTO"), QStringLiteral(" COM - "));
    ASSERT_EQ(registrosDeError().size(), 1);
    // Error-log lines follow "form|procedure|code|text"; here the procedure carries the button
    // key.
    EXPECT_TRUE(registrosDeError()[0].startsWith(QStringLiteral("frmPpal|Toolbar1_ButtonClick Conected|8005|")));
    // The library logged it in its own log as well.
    QFile libreria(oComunicador().ArchivoErrores());
    ASSERT_TRUE(libreria.open(QIODevice::ReadOnly));
    EXPECT_TRUE(libreria.readAll().contains("8005"));
    // A configuration read on the held port.
    mensajes->clear();
    // The link is shown down after the failed connect, so action 4 first asks whether to
    // reconnect; answering Yes lets it reach the connection dialog.
    mensajes->answer(MessageAnswer::Yes); // reconnect the port shown as down
    conexionSerie(2);
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_4"))->trigger();
    // Two messages: the reconnect question and then the failure of the read.
    ASSERT_EQ(mensajes->shown().size(), 2u);
    EXPECT_EQ(mensajes->shown()[1].text.section('\n', 0, 0), QStringLiteral("La operación solicitada no puede completarse"));
    // The held port means no request reached the simulator, and nothing was cached.
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    EXPECT_FALSE(w.RecordGeneral);
}

TEST_F(Simulador, TcpPortOutOfRangeIsRefusedAndNeverSent)
{
    ventanas->then([](QDialog& d) {
        control<QRadioButton>(d, "optMedio_1")->click();
        control<IpAddressEdit>(d, "DirIP")->setAddress(QStringLiteral("127.0.0.1"));
        // Each bad port is refused in the dialog itself, which stays open: 10 is not above 10, and
        // 70000 is above 65535.
        for (const char* puerto : {"10", "70000"}) {
            control<QLineEdit>(d, "txtPuertoIP")->setText(QString::fromLatin1(puerto));
            pulsar(d, "AceptarLecturaCFG");
            EXPECT_TRUE(d.isVisible()) << puerto;
        }
        pulsar(d, "CancelarLecturaCFG");
    });
    frmPpal w;
    w.Form_Load();
    EXPECT_EQ(mensajes->texts(), (QStringList{"El puerto para la comunicación TCP/IP debe ser superior a 10",
                                              "El puerto para la comunicación TCP/IP no puede ser superior a 65535"}));
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    // Besides sending nothing, the program never connected to the simulator's TCP listener.
    EXPECT_EQ(rtu.tcpClientCount(), 0);
    // A refused and then cancelled dialog writes no settings file.
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_FALSE(w.RecordGeneral || w.Record420);
}

TEST_F(Simulador, ModemThatDoesNotAnswerGivesTheTelephoneFailure)
{
    ASSERT_TRUE(rtu.openPty()) << qPrintable(rtu.lastError());
    rtu.setModemMode(true);
    // Every modem command gets NO CARRIER back, so the dial cannot succeed.
    rtu.setModemCommandResult(RtuSimulator::ModemResult::NoCarrier);
    mapa->enlazar(2, rtu.ptyPath());
    ventanas->then([](QDialog& d) {
        control<QRadioButton>(d, "optMedio_0")->click();
        auto* puertos = control<QComboBox>(d, "cboPuertos");
        puertos->setCurrentIndex(puertos->findData(2));
        // The telephone box makes the dialog dial the number with the commands in txtComandos
        // before any read.
        control<QCheckBox>(d, "chkTelefono")->click();
        control<QLineEdit>(d, "txtTelefono")->setText(QStringLiteral("5551234"));
        control<QLineEdit>(d, "txtComandos")->setText(QStringLiteral("ATZ"));
        control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
        pulsar(d, "AceptarLecturaCFG");
        // After the failed dial the dialog stays open and enabled, so the user can change the
        // number or cancel.
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isEnabled());
        pulsar(d, "CancelarLecturaCFG");
    });
    frmPpal w;
    w.Form_Load();
    EXPECT_EQ(mensajes->texts(), QStringList{"La operación solicitada no puede ser completada\n"
                                             "[No se puede realizar la conexión telefónica]"});
    // The first line the modem receives is the command string typed into txtComandos.
    EXPECT_EQ(rtu.modemLog().value(0), QStringLiteral("ATZ"));
    EXPECT_FALSE(rtu.modemOnline());
    ASSERT_EQ(registrosDeError().size(), 1);
    EXPECT_TRUE(registrosDeError()[0].startsWith(QStringLiteral("frmPresentacion|AceptarLecturaCFG|")));
    // The port and speed were stored before the dial, the identifier was not accepted.
    PropertyBag enArchivo;
    ASSERT_TRUE(enArchivo.setContents(modRTU::LeerArchivoAjustes()));
    EXPECT_EQ(enArchivo.readValue(modRTU::kPuerto).toInt(), 2);
    EXPECT_FALSE(enArchivo.contains(modRTU::kComIdent));
    EXPECT_FALSE(w.RecordGeneral);
    // No identifier was accepted, so the title carries none.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203"));
}

} // namespace
#endif
