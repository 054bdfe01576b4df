// The statistics window over the library's counters after real exchanges with the
// simulated RTU on 127.0.0.1.
#include "Comunicador.h"
#include "EstadoPrograma.h"
#include "RegistroErrores.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "frmCommStats.h"
#include "frmPpal.h"
#include "modRTU.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#if __has_include("RtuSimulator.h")
#include "RtuSimulator.h"
// The simulator-based tests below compile only when this header can be included.
#define HV_CON_SIMULADOR 1
#endif

namespace {

// The seven texts the statistics window shows: four counts and their three percentages. The
// defaulted == lets one EXPECT_EQ compare a whole snapshot.
struct Vista {
    QString enviados, validas, invalidas, sinRespuesta;
    QString pValidas, pInvalidas, pSinRespuesta;
    bool operator==(const Vista&) const = default;
};

// Lets gtest print a mismatched Vista as its seven fields joined by " | ".
std::ostream& operator<<(std::ostream& os, const Vista& v)
{
    return os << qPrintable(QStringList({v.enviados, v.validas, v.invalidas, v.sinRespuesta,
                                         v.pValidas, v.pInvalidas, v.pSinRespuesta})
                                .join(QStringLiteral(" | ")));
}

// Looks up each field by object name, so it only works on a widget that has every one of these
// named children.
Vista leer(QWidget& w)
{
    auto t = [&](const char* n) { return w.findChild<QLineEdit*>(QString::fromLatin1(n))->text(); };
    auto l = [&](const char* n) { return w.findChild<QLabel*>(QString::fromLatin1(n))->text(); };
    return {t("txtPaquetesEnv"), t("txtRtaValidas"), t("txtRtaInvalidas"), t("txtSinRta"),
            l("lblRtaValidas"), l("lblRtasInvalidas"), l("lblSinRtas")};
}

class Estadisticas : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The C locale keeps the number and percentage texts compared below independent of the
        // machine's locale.
        QLocale::setDefault(QLocale::c());
        logs_ = testsupport::makeTempDir();
        // Points the shared communicator's logs at a temporary folder of the test's own.
        oComunicador().setLogFolder(logs_->path());
    }
    void TearDown() override
    {
        releaseComunicador();
        ShellTest::TearDown();
    }
    std::unique_ptr<QTemporaryDir> logs_;
};

TEST_F(Estadisticas, NothingSentShowsZerosAndZeroPercent)
{
    Comunicador com;
    // A fresh communicator has sent nothing. With zero packets sent, each percentage is still
    // shown as "0 %".
    frmCommStats w(nullptr, &com);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Estadísticas de comunicación"));
    EXPECT_EQ(leer(w), (Vista{"0", "0", "0", "0", "0 %", "0 %", "0 %"}));
    EXPECT_TRUE(w.findChild<QLineEdit*>("txtPaquetesEnv")->isReadOnly());
    EXPECT_EQ(w.findChild<QLabel*>("Label2")->text(), QStringLiteral("Nº de respuesta válidas:"));
    EXPECT_EQ(w.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&Cerrar"));
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdResetCounter")->text(), QStringLiteral("Resetear contadores"));
}

#ifdef HV_CON_SIMULADOR
// Exchanges with the simulated RTU: one reply with a bad LRC, one lost request, then good
// replies. Every attempt counts as sent.
void intercambiar(Comunicador& com, RtuSimulator& rtu)
{
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
    const QString peticion = com.ArmarPaqueteModbus(3, 1, 1000, 8).toString();
    // The expected reply length is derived from the request and passed to each send.
    const int16_t largo = com.DatosARecibir(peticion);
    rtu.queueFault(RtuSimulator::Fault::BadLrc);
    EXPECT_FALSE(com.MandarAlCom(peticion, largo, 1, 3).toString().isEmpty());
    rtu.queueFault(RtuSimulator::Fault::Silence);
    EXPECT_FALSE(com.MandarAlCom(peticion, largo, 0.3, 3).toString().isEmpty());
    EXPECT_FALSE(com.MandarAlCom(peticion, largo, 1, 3).toString().isEmpty());
}

TEST_F(Estadisticas, CountersAfterRealExchangesAndTheirReset)
{
    RtuSimulator rtu(1);
    ASSERT_TRUE(rtu.listenTcp());
    Comunicador& com = oComunicador();
    intercambiar(com, rtu);
    // Stops here so the window checks never run against wrong counts.
    ASSERT_EQ(com.PaquetesEnviados(), 5);

    // Built without a communicator, the window shows the program's shared one, the same one
    // intercambiar used.
    frmCommStats w;
    w.show();
    // Five attempts: 3 valid is 3/5 = 60 %, 1 invalid is 20 % and 1 unanswered is 20 %. Each
    // percentage is a share of the packets sent.
    const Vista tras = {"5", "3", "1", "1", "60 %", "20 %", "20 %"};
    EXPECT_EQ(leer(w), tras);

    // The window does not follow the counters while it is open.
    EXPECT_FALSE(com.MandarAlCom(com.ArmarPaqueteModbus(3, 1, 1000, 8).toString(), 43, 1, 3)
                     .toString().isEmpty());
    // The sixth send raised the count to 6 (checked below), yet the window still shows 5.
    EXPECT_EQ(leer(w), tras);

    // Answering No to the confirmation leaves the communicator and the window as they were, after
    // exactly one question.
    mensajes->answer(MessageAnswer::No);
    pulsar(w, "cmdResetCounter");
    EXPECT_EQ(leer(w), tras);
    EXPECT_EQ(com.PaquetesEnviados(), 6);
    ASSERT_EQ(mensajes->shown().size(), 1u);
    EXPECT_EQ(mensajes->shown()[0].text,
              QStringLiteral("Esta acción volverá a cero todos los contadores del\n"
                             "puerto de comunicaciones.\n¿Desea continuar?"));
    EXPECT_EQ(mensajes->shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("Estadísticas de comunicación"));

    // Answering Yes zeroes the communicator's counters and the window's fields together.
    mensajes->answer(MessageAnswer::Yes);
    pulsar(w, "cmdResetCounter");
    EXPECT_EQ(leer(w), (Vista{"0", "0", "0", "0", "0 %", "0 %", "0 %"}));
    EXPECT_EQ(com.PaquetesEnviados(), 0);
    EXPECT_EQ(com.RespuestasValidas(), 0);

    pulsar(w, "cmdOK");
    // Close hides the window.
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Estadisticas, MainWindowMenuShowsTheProgramsCounters)
{
    RtuSimulator rtu(1);
    ASSERT_TRUE(rtu.listenTcp());
    intercambiar(oComunicador(), rtu);
    frmPpal ppal;
    ppal.Form_Load();
    Vista vista;
    // Runs when the dialog is shown. It reads the dialog and closes it so that trigger() can
    // return.
    ventanas->then([&](QDialog& d) {
        vista = leer(d);
        pulsar(d, "cmdOK");
    });
    ppal.findChild<QAction*>("mnuEstadisticas")->trigger();
    // The presentation window opened by Form_Load is listed before the statistics one.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmCommStats"}));
    EXPECT_EQ(vista, (Vista{"5", "3", "1", "1", "60 %", "20 %", "20 %"}));
}
#endif

// The model's trapped errors reach the program's error log once the program has started.
TEST_F(Estadisticas, ModelErrorsGoToTheProgramsLogAfterStartUp)
{
    // An empty login is refused, but Main still installs the error logger before asking for it.
    loginCon({QString()}); // refused: start-up still installs the logger first
    modRTU::Main();
    RegistrarErrorModelo(RuntimeError(13, QStringLiteral("admin_model"), QStringLiteral("Tipos")),
                         QStringLiteral("CFGAnalogicasColl"), QStringLiteral("GetRecMembers"));
    InstalarRegistradorErrores({});
    const QString log = QString::fromUtf8(testsupport::readFile(modRTU::ArchivoErrores()));
    // The entry names the class and the method, each quoted and separated by a comma.
    EXPECT_TRUE(log.contains(QStringLiteral("\"CFGAnalogicasColl\",\"GetRecMembers\""))) << qPrintable(log);
}

} // namespace
