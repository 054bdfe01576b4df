// Blocks written back from the main window to the simulated RTU over TCP on 127.0.0.1: the
// editor writes, the RTU is restarted after a general-configuration write, and the block is
// read again into the main window's cache while the main window is busy.
#include "CFGEAnalogicasColl.h"
#include "CFGSalidasDigColl.h"
#include "Comunicador.h"
#include "ConexionApoyo.h"
#include "IpAddressEdit.h"
#include "LogicasAvanzadas.h"
#include "ShellFixture.h"
#include "frmCfgGeneral.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"
#include "frmPpal.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#if __has_include("RtuSimulator.h")
#include "RtuSimulator.h"

namespace {

class MostrarSimulador : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The temporary folder lives as long as the fixture, so the communicator's log folder
        // stays valid for the whole test; the folder is checked again through
        // modRTU::ArchivoErrores() at the end of the first test.
        logs_ = testsupport::makeTempDir();
        oComunicador().setLogFolder(logs_->path());
        // Asserting here stops the test before any window is built if the simulator cannot listen;
        // conectar() later reads its port through tcpPort().
        ASSERT_TRUE(rtu.listenTcp());
        // Every request that reaches the RTU after the editor closed: was the main window busy?
        QObject::connect(&rtu, &RtuSimulator::requestReceived, [this](const QString& trama) {
            // Requests sent while connecting and while the editor is open are ignored; only the
            // follow-up traffic after a handler sets editorCerrado is recorded, with the three
            // lists kept in step, one entry per request.
            if (editorCerrado) {
                tramasTrasEditor << trama;
                ocupadoTrasEditor << (ventana && ventana->Ocupado());
                textosTrasEditor << ventana->findChild<QLabel*>(QStringLiteral("BarraEstado_Panel_1"))->text();
            }
        });
    }
    void TearDown() override
    {
        // The main window is destroyed first, then the shell fixture is torn down, and the shared
        // communicator is released last, so no window still holds the link when it goes.
        ventana.reset();
        ShellTest::TearDown();
        releaseComunicador();
    }

    // Connects to the simulator and reads every block, as at start-up.
    frmPpal& conectar()
    {
        // Queued answer for the connection dialog that Form_Load opens: it picks the second medium
        // option and fills the loopback address, the simulator's live port and the value 1, then
        // accepts the configuration read.
        ventanas->then([this](QDialog& d) {
            control<QRadioButton>(d, "optMedio_1")->click();
            control<IpAddressEdit>(d, "DirIP")->setAddress(QStringLiteral("127.0.0.1"));
            control<QLineEdit>(d, "txtPuertoIP")->setText(QString::number(rtu.tcpPort()));
            control<QLineEdit>(d, "txtModbus")->setText(QStringLiteral("1"));
            pulsar(d, "AceptarLecturaCFG");
        });
        // Form_Load shows the queued dialog and runs the start-up reads, so when it returns the
        // general, analog input and digital output blocks should already be in the cache.
        ventana = std::make_unique<frmPpal>();
        ventana->Form_Load();
        ventana->show();
        EXPECT_TRUE(ventana->RecordGeneral && ventana->RecordEAs && ventana->RecordSD);
        return *ventana;
    }

    // The simulated RTU built with 1, the value also typed into txtModbus by conectar().
    RtuSimulator rtu{1};
    std::unique_ptr<QTemporaryDir> logs_;
    std::unique_ptr<frmPpal> ventana;
    // Set by each test's editor handler just before it returns, so the hook in SetUp records only
    // what the main window does once the editor has closed.
    bool editorCerrado = false;
    QStringList tramasTrasEditor;
    QList<bool> ocupadoTrasEditor;
    QStringList textosTrasEditor;
};

TEST_F(MostrarSimulador, GeneralConfigurationWriteRestartsTheRtuAndReadsItAgain)
{
    frmPpal& w = conectar();
    // Adding 17 gives a serial that differs from the stored one; the quint16 cast wraps near the
    // top, so a serial of 65530 gives 11.
    const quint16 nuevo = quint16(rtu.generalConfig().nroSerie + 17);
    ASSERT_EQ(rt::toInt32(w.RecordGeneral->value(QStringLiteral("nroSerie"))), rtu.generalConfig().nroSerie);
    // The old cached pointer is kept so the test can later show that the reread put a new record
    // set in its place, not merely new values.
    const RecordsetPtr antes = w.RecordGeneral;
    // Yes to the confirmation that comes before the editor opens; it is the first of the two
    // expected messages.
    mensajes->answer(MessageAnswer::Yes); // "¿Desea continuar?"
    ventanas->then([&](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmCfgGeneral"));
        EXPECT_EQ(control<QLineEdit>(d, "NSerie")->text(), QString::number(rtu.generalConfig().nroSerie));
        control<QLineEdit>(d, "NSerie")->setText(QString::number(nuevo));
        pulsar(d, "cmdOK");
        // cmdOK must hide the editor, since the main window only follows up once the dialog is
        // closed.
        EXPECT_FALSE(d.isVisible());
        editorCerrado = true;
    });
    // Action 0 of the menu opens the general configuration editor with the cached block.
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_0"))->trigger();

    // frmPresentacion is the window shown during the start-up in conectar(); frmCfgGeneral is the
    // only one the action opens.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmCfgGeneral"}));
    EXPECT_EQ(mensajes->texts().value(1), QStringLiteral("La configuración fue modificada con éxito"))
        << qPrintable(mensajes->texts().join('|'));
    // Two messages: the confirmation answered above and the success message at index 1; any error
    // message would make this three.
    EXPECT_EQ(mensajes->shown().size(), 2u);
    // Written, restarted, then read again into the cache.
    EXPECT_EQ(rtu.generalConfig().nroSerie, nuevo);
    EXPECT_EQ(rtu.restartCount(), 1);
    // Two requests after the editor: the restart and then the general read, in that order,
    // matching the two status texts checked below.
    ASSERT_EQ(tramasTrasEditor.size(), 2) << qPrintable(tramasTrasEditor.join(' '));
    EXPECT_TRUE(tramasTrasEditor[0].startsWith(QStringLiteral(":0180")));
    EXPECT_TRUE(tramasTrasEditor[1].startsWith(QStringLiteral(":0103")));
    // Both follow-up requests arrive while the main window reports itself busy, with the status
    // panel naming the step in progress.
    EXPECT_EQ(ocupadoTrasEditor, (QList<bool>{true, true}));
    EXPECT_EQ(textosTrasEditor, (QStringList{"Reinicio del equipo...", "Leyendo configuración general..."}));
    ASSERT_TRUE(w.RecordGeneral);
    EXPECT_NE(w.RecordGeneral, antes);
    w.RecordGeneral->moveFirst();
    EXPECT_EQ(rt::toInt32(w.RecordGeneral->value(QStringLiteral("nroSerie"))), nuevo);
    EXPECT_FALSE(w.Ocupado());
    // Once the reread ends, the busy state and the status text are both cleared.
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("BarraEstado_Panel_1"))->text().isEmpty());
    EXPECT_EQ(w.findChild<frmCfgGeneral*>(), nullptr);
    // No error file is left by the communicator, so neither the write nor the reread logged a
    // failure.
    EXPECT_FALSE(QFile::exists(modRTU::ArchivoErrores()));
}

TEST_F(MostrarSimulador, AnalogInputListWriteReadsTheInputsAgain)
{
    frmPpal& w = conectar();
    mensajes->answer(MessageAnswer::Yes); // "¿Desea continuar?"
    ventanas->then([&](QDialog& d) {
        // dynamic_cast on a reference throws std::bad_cast if another dialog opened, which fails
        // the test.
        auto& lista = dynamic_cast<frmParametrizacion&>(d);
        // What the channel editor leaves after a new name for the second input.
        auto entrada = lista.ColeccionCFG()->Item(2);
        ASSERT_NE(entrada, nullptr);
        entrada->ident = QStringLiteral("Nivel B");
        // Setting Modificado marks the entry as changed, as the channel editor would after an
        // edit.
        entrada->Modificado = true;
        pulsar(d, "cmd_0");
        // Grabar true tells the main window the write went through, which triggers the success
        // message and the reread.
        EXPECT_TRUE(lista.Grabar);
        editorCerrado = true;
    });
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_1"))->trigger();

    EXPECT_EQ(mensajes->texts().value(1), QStringLiteral("La configuración fue modificada con éxito"))
        << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(rtusim::unicodeText(rtu.analogInput(2).ident).trimmed(), QStringLiteral("Nivel B"));
    // The four inputs read again, all with the main window busy.
    EXPECT_EQ(tramasTrasEditor.size(), 4) << qPrintable(tramasTrasEditor.join(' '));
    EXPECT_FALSE(ocupadoTrasEditor.contains(false));
    EXPECT_EQ(textosTrasEditor.value(0), QStringLiteral("Leyendo configuración entradas ..."));
    ASSERT_TRUE(w.RecordEAs);
    QStringList nombres;
    // Walks the reread record set from its first row; names are trimmed because the stored text
    // fields can carry padding.
    for (w.RecordEAs->moveFirst(); !w.RecordEAs->eof(); w.RecordEAs->moveNext())
        nombres << w.RecordEAs->value(QStringLiteral("ident")).toString().trimmed();
    EXPECT_EQ(nombres.value(1), QStringLiteral("Nivel B"));
    EXPECT_EQ(nombres.size(), 4);
    EXPECT_FALSE(w.Ocupado());
}

TEST_F(MostrarSimulador, DigitalOutputListWriteReadsOutputsAndTheirLogicAgain)
{
    frmPpal& w = conectar();
    // The advanced logic is read only for firmware major 2 or later, so this precondition is
    // needed for the logic checks below.
    ASSERT_EQ(modRTU::Estado().FirmwareMayor, 2);
    // Output 2's logic bytes before the write, to prove the list write sends them back unchanged.
    const QByteArray logica2 = rtu.advancedLogic(2);
    mensajes->answer(MessageAnswer::Yes);
    ventanas->then([&](QDialog& d) {
        auto& lista = dynamic_cast<frmParamSDigitales&>(d);
        auto salida = lista.ColeccionCFG()->Item(2);
        ASSERT_NE(salida, nullptr);
        EXPECT_EQ(salida->NumeroCanal, 2);
        // Each output carries 20 logic terms in its collection.
        EXPECT_EQ(salida->ColLogAvanzada()->counT(), 20);
        salida->ident = QStringLiteral("Sirena");
        pulsar(d, "cmd_0");
        EXPECT_TRUE(lista.Grabar);
        editorCerrado = true;
    });
    w.findChild<QAction*>(QStringLiteral("mnuAcciones_2"))->trigger();

    EXPECT_EQ(mensajes->texts().value(1), QStringLiteral("La configuración fue modificada con éxito"))
        << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(rtusim::unicodeText(rtu.digitalOutput(2).ident).trimmed(), QStringLiteral("Sirena"));
    // The output's own logic went back unchanged.
    EXPECT_EQ(rtu.advancedLogic(2), logica2);
    EXPECT_FALSE(tramasTrasEditor.isEmpty());
    EXPECT_FALSE(ocupadoTrasEditor.contains(false));
    EXPECT_EQ(textosTrasEditor.value(0), QStringLiteral("Leyendo salidas digitales..."));
    ASSERT_TRUE(w.RecordSD && w.RecordLogAvanzada);
    // The second row of the reread outputs is output 2, the one renamed in the editor.
    w.RecordSD->moveFirst();
    w.RecordSD->moveNext();
    EXPECT_EQ(w.RecordSD->value(QStringLiteral("ident")).toString().trimmed(), QStringLiteral("Sirena"));
    // 40 rows: 20 logic terms for each of the two outputs, so the logic of all outputs was read
    // again, not only the one that changed.
    EXPECT_EQ(w.RecordLogAvanzada->recordCount(), 40);
}

} // namespace

#endif
