// Two simulated RTUs with different configurations on two TCP ports of 127.0.0.1. After the
// link moves from the first to the second, every editor reads the second RTU and nothing of
// the first reaches it. A write that stopped part way leaves none of the blocks it touched
// in the main window's cache, so that a later write cannot put the old values back.
#include "CFGEAnalogicasColl.h"
#include "CFGSalidasDigColl.h"
#include "Comunicador.h"
#include "ConexionApoyo.h"
#include "EventPump.h"
#include "ShellFixture.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"
#include "frmPpal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

#if __has_include("RtuSimulator.h")
#include "RtuSimulator.h"

namespace {

// What an editor window shows of its block: the names of a channel list, the serial number
// of the general configuration, the three numbers of the 4-20 mA output.
QStringList vista(QDialog& d)
{
    if (auto* lista = d.findChild<QTreeWidget*>(QStringLiteral("Lista"))) {
        QStringList nombres;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            nombres << lista->topLevelItem(i)->text(1).trimmed();
        return nombres;
    }
    QStringList valores;
    for (const char* caja : {"NSerie", "Entrada", "Cuenta4", "Cuenta20"})
        if (auto* c = d.findChild<QLineEdit*>(QString::fromLatin1(caja)))
            valores << c->text();
    return valores;
}

// The button that writes the window's block.
const char* botonAceptar(const QDialog& d)
{
    return d.objectName() == QStringLiteral("frmCfgGeneral") ? "cmdOK" : "cmd_0";
}
const char* botonCancelar(const QDialog& d)
{
    return d.objectName() == QStringLiteral("frmCfgGeneral") ? "cmdCancel" : "cmd_1";
}

class DosEquipos : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        logs_ = testsupport::makeTempDir();
        oComunicador().setLogFolder(logs_->path());
        oComunicador().setTiming(&reloj, &bomba);
        despertador.start(2);
        ASSERT_TRUE(primero.listenTcp());
        ASSERT_TRUE(segundo.listenTcp());
        // The second RTU: other names, numbers and firmware everywhere.
        rtusim::RtuGeneralConfig g = segundo.generalConfig();
        g.nroSerie = 4321;
        g.memPeriodo = 30;
        segundo.setGeneralConfig(g);
        for (int n = 1; n <= 4; ++n) {
            rtusim::RtuAnalogInput a = segundo.analogInput(n);
            a.ident = rtusim::paddedText("Pozo " + QByteArray::number(n), 10);
            a.high = quint16(3000 + n);
            segundo.setAnalogInput(n, a);
        }
        const char* const salidas[2] = {"Valvula", "Bocina"};
        for (int n = 1; n <= 2; ++n) {
            rtusim::RtuDigitalOutput d = segundo.digitalOutput(n);
            d.ident = rtusim::paddedText(salidas[n - 1], 10);
            d.logInt = 1;
            d.aiSwitchStat = {quint8(n), 0, 4, 0};
            segundo.setDigitalOutput(n, d);
        }
        segundo.setOutput4a20({0, 3, 10, 240});
        segundo.setFirmwareVersion(1, 0, 0);
    }
    void TearDown() override
    {
        ventana.reset();
        ShellTest::TearDown();
        releaseComunicador();
    }

    // Scripts the connection dialog: TCP to an RTU with an identifier, with or without the
    // three optional blocks.
    void conexion(const RtuSimulator& rtu, int identificador, bool bloques = true)
    {
        ventanas->then([&rtu, identificador, bloques](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmPresentacion"));
            ElegirTcp(d, QStringLiteral("127.0.0.1"), QString::number(rtu.tcpPort()));
            control<QLineEdit>(d, "txtModbus")->setText(QString::number(identificador));
            for (const char* caja : {"CGeneral", "CEntradas", "CSalidas"})
                control<QCheckBox>(d, caja)->setChecked(bloques);
            pulsar(d, "AceptarLecturaCFG");
        });
    }
    // Scripts the port dialog: TCP to an RTU.
    void puerto(const RtuSimulator& rtu)
    {
        ventanas->then([&rtu](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmPuerto"));
            ElegirTcp(d, QStringLiteral("127.0.0.1"), QString::number(rtu.tcpPort()));
            pulsar(d, "CmdOK");
        });
    }
    // The main window, connected to the first RTU with every block read.
    frmPpal& conectarPrimero()
    {
        conexion(primero, 1);
        ventana = std::make_unique<frmPpal>();
        ventana->Form_Load();
        ventana->show();
        EXPECT_TRUE(ventana->RecordGeneral && ventana->RecordEAs && ventana->RecordSD && ventana->Record420
                    && ventana->RecordLogAvanzada);
        EXPECT_EQ(modRTU::Estado().FirmwareMayor, 2);
        return *ventana;
    }
    // Writes a channel list opened by an action, with new names for its first two channels:
    // the first channel's request is answered, the second's gets no reply in all its
    // `intentos` attempts; then "Cancelar" after "Error grabando ...".
    template <class Lista>
    void escrituraCortada(frmPpal& w, int accion, int intentos, const QString& nombre1, const QString& nombre2)
    {
        primero.queueFault(RtuSimulator::Fault::None);
        primero.queueFault(RtuSimulator::Fault::Silence, intentos);
        mensajes->answer(MessageAnswer::Yes);
        ventanas->then([=](QDialog& d) {
            auto& lista = dynamic_cast<Lista&>(d);
            lista.ColeccionCFG()->Item(1)->ident = nombre1;
            lista.ColeccionCFG()->Item(2)->ident = nombre2;
            pulsar(d, "cmd_0");
            pulsar(d, "cmd_1");
        });
        w.mnuAcciones_Click(accion);
    }
    // Opens the window of an action again and closes it with a button; what it showed.
    QStringList reabrir(frmPpal& w, int accion, const char* boton)
    {
        primero.clearRequestLog();
        QStringList mostrado;
        ventanas->then([&](QDialog& d) {
            mostrado = vista(d);
            pulsar(d, boton);
        });
        w.mnuAcciones_Click(accion);
        return mostrado;
    }
    // Every configuration block of an RTU, as bytes.
    static QByteArray imagen(const RtuSimulator& rtu) { return rtu.holdingBytes(1000, 276); }

    RelojVeloz reloj;
    QtEventPump bomba{reloj};
    QTimer despertador;
    RtuSimulator primero{1};
    RtuSimulator segundo{1};
    std::unique_ptr<QTemporaryDir> logs_;
    std::unique_ptr<frmPpal> ventana;
};

// --- The link moves to the second RTU ------------------------------------------------------

struct EditorCaso {
    const char* nombre;
    bool porPuerto;      // the "Puerto" action; else "Leer Configuracion" with identifier 2
    int accion;          // the Acciones entry that opens the editor
    const char* ventana;
    QStringList muestra; // what the editor shows of the second RTU
    int firmware;        // the firmware major version known afterwards (0: not read yet)
};

void PrintTo(const EditorCaso& c, std::ostream* os)
{
    *os << c.nombre;
}

class OtroEquipo : public DosEquipos, public ::testing::WithParamInterface<EditorCaso> {};

TEST_P(OtroEquipo, TheEditorReadsTheNewRtuAndWritesNothingOfTheFirst)
{
    const EditorCaso& c = GetParam();
    frmPpal& w = conectarPrimero();
    if (c.porPuerto) {
        puerto(segundo);
        w.mnuAcciones_Click(12);
    } else {
        segundo.setModbusId(2);
        conexion(segundo, 2, false);
        w.mnuAcciones_Click(4);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("HV7203 - Identificador: 2"));
    }
    ASSERT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    primero.clearRequestLog();
    segundo.clearRequestLog();
    const QByteArray antes = imagen(segundo);

    QStringList mostrado;
    mensajes->answer(MessageAnswer::Yes); // the write question
    ventanas->then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QString::fromLatin1(c.ventana));
        mostrado = vista(d);
        pulsar(d, botonAceptar(d));
    });
    w.mnuAcciones_Click(c.accion);

    EXPECT_EQ(mostrado, c.muestra);
    EXPECT_TRUE(mensajes->texts().contains(QStringLiteral("La configuración fue modificada con éxito")))
        << qPrintable(mensajes->texts().join('|'));
    // The block was read from the second RTU and written back to it as it was.
    EXPECT_FALSE(segundo.requestLog().isEmpty());
    EXPECT_EQ(imagen(segundo), antes);
    EXPECT_TRUE(primero.requestLog().isEmpty()) << qPrintable(primero.requestLog().join(' '));
    // The first RTU's firmware (2) is not taken for the second's (1): no advanced logic.
    EXPECT_EQ(modRTU::Estado().FirmwareMayor, c.firmware);
    EXPECT_FALSE(w.RecordLogAvanzada);
}

const QStringList kPozos = {"Pozo 1", "Pozo 2", "Pozo 3", "Pozo 4"};

INSTANTIATE_TEST_SUITE_P(
    Editores, OtroEquipo,
    ::testing::Values(
        EditorCaso{"PortGeneral", true, 0, "frmCfgGeneral", {"4321"}, 1},
        EditorCaso{"PortInputs", true, 1, "frmParametrizacion", kPozos, 0},
        EditorCaso{"PortOutputs", true, 2, "frmParamSDigitales", {"Valvula", "Bocina"}, 1},
        EditorCaso{"Port420", true, 3, "frmSalida4a20", {"3", "10", "240"}, 0},
        EditorCaso{"IdentifierGeneral", false, 0, "frmCfgGeneral", {"4321"}, 1},
        EditorCaso{"IdentifierInputs", false, 1, "frmParametrizacion", kPozos, 1},
        EditorCaso{"IdentifierOutputs", false, 2, "frmParamSDigitales", {"Valvula", "Bocina"}, 1},
        EditorCaso{"Identifier420", false, 3, "frmSalida4a20", {"3", "10", "240"}, 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(DosEquipos, ForcingAfterThePortActionNeedsTheNewRtusOutputs)
{
    frmPpal& w = conectarPrimero();
    puerto(segundo);
    w.mnuAcciones_Click(12);
    w.mnuAcciones_Click(6);
    EXPECT_EQ(mensajes->texts(), QStringList{"Debe leer la configuración de las salidas"});
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmPuerto"}));
    EXPECT_TRUE(segundo.requestLog().isEmpty());
}

// --- A write that stopped part way ---------------------------------------------------------

TEST_F(DosEquipos, AnalogWriteStoppedAtTheSecondInputLeavesNoStaleInputs)
{
    frmPpal& w = conectarPrimero();
    escrituraCortada<frmParametrizacion>(w, 1, 6, QStringLiteral("Nuevo 1"), QStringLiteral("Nuevo 2"));
    EXPECT_EQ(mensajes->texts().value(1), QStringLiteral("Error grabando la configuración de entradas analógicas"));
    EXPECT_EQ(rtusim::unicodeText(primero.analogInput(1).ident).trimmed(), QStringLiteral("Nuevo 1"));
    EXPECT_EQ(rtusim::unicodeText(primero.analogInput(2).ident).trimmed(), QStringLiteral("Caudal"));
    EXPECT_FALSE(w.RecordEAs);

    // The next use reads the inputs again, and its write keeps what the RTU now holds.
    mensajes->clear();
    mensajes->answer(MessageAnswer::Yes);
    EXPECT_EQ(reabrir(w, 1, "cmd_0"), (QStringList{"Nuevo 1", "Caudal", "Presión", "Temperat."}));
    EXPECT_EQ(rtusim::unicodeText(primero.analogInput(1).ident).trimmed(), QStringLiteral("Nuevo 1"));
    EXPECT_TRUE(primero.requestLog().value(0).startsWith(QStringLiteral(":010303F0")))
        << qPrintable(primero.requestLog().join(' '));
}

TEST_F(DosEquipos, DigitalWriteStoppedAtTheSecondOutputLeavesNoStaleOutputs)
{
    frmPpal& w = conectarPrimero();
    escrituraCortada<frmParamSDigitales>(w, 2, 4, QStringLiteral("Motor"), QStringLiteral("Luz"));
    EXPECT_EQ(mensajes->texts().value(1), QStringLiteral("Error grabando la configuración de salidas digitales"));
    EXPECT_EQ(rtusim::unicodeText(primero.digitalOutput(1).ident).trimmed(), QStringLiteral("Motor"));
    EXPECT_FALSE(w.RecordSD);
    EXPECT_FALSE(w.RecordLogAvanzada);

    EXPECT_EQ(reabrir(w, 2, "cmd_1"), (QStringList{"Motor", "Sirena"}));
    // The outputs and their logic tables were read again.
    EXPECT_EQ(primero.requestLog().size(), 4) << qPrintable(primero.requestLog().join(' '));
}

struct BloqueSinRespuesta {
    const char* nombre;
    int accion;
    const char* caja;     // the box changed before "Aceptar"
    const char* valor;
    const char* mensaje;  // what the editor says when the RTU does not answer
};

void PrintTo(const BloqueSinRespuesta& c, std::ostream* os)
{
    *os << c.nombre;
}

class EscrituraSinRespuesta : public DosEquipos, public ::testing::WithParamInterface<BloqueSinRespuesta> {};

TEST_P(EscrituraSinRespuesta, TheEditorSaysSoAndTheBlockLeavesTheCache)
{
    const BloqueSinRespuesta& c = GetParam();
    frmPpal& w = conectarPrimero();
    primero.setSwitchedOff(true);
    mensajes->answer(MessageAnswer::Yes);
    ventanas->then([&c](QDialog& d) {
        control<QLineEdit>(d, c.caja)->setText(QString::fromLatin1(c.valor));
        pulsar(d, botonAceptar(d));
        EXPECT_TRUE(d.isVisible());
        pulsar(d, botonCancelar(d));
    });
    w.mnuAcciones_Click(c.accion);
    ASSERT_EQ(mensajes->shown().size(), 2u) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(mensajes->shown()[1].text, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(mensajes->shown()[1].buttons, MessageButtons::Ok);
    const bool enCache = c.accion == 0 ? bool(w.RecordGeneral) : bool(w.Record420);
    EXPECT_FALSE(enCache);

    // Back on line: the next use reads the block again.
    primero.setSwitchedOff(false);
    primero.clearRequestLog();
    ventanas->then([](QDialog& d) { pulsar(d, botonCancelar(d)); });
    w.mnuAcciones_Click(c.accion);
    EXPECT_FALSE(primero.requestLog().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Bloques, EscrituraSinRespuesta,
    ::testing::Values(BloqueSinRespuesta{"General", 0, "NSerie", "77", "Error grabando la configuración general"},
                      BloqueSinRespuesta{"Output420", 3, "Cuenta20", "200",
                                         "Error grabando la configuración de la salida 4 a 20 mA"}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace

#endif
