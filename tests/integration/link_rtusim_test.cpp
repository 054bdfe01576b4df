// The request engine against the simulated RTU, over a TCP connection on 127.0.0.1 and over
// a pseudo-terminal opened as serial port COM5 (through the port map).
#include "Comunicador.h"
#include "../link/Contadores.h"
#include "EventPump.h"
#include "Framing.h"
#include "PortMap.h"
#include "QtSerialControl.h"
#include "RtuSimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Fault = RtuSimulator::Fault;

// The two media that every ContraRtu test runs over, one instantiation each.
enum class Medio { Tcp, Serie };

// Gives the test-name suffix; the serial case is named after the pseudo-terminal that stands in
// for the port.
std::string nombreMedio(const ::testing::TestParamInfo<Medio>& i)
{
    return i.param == Medio::Tcp ? "Tcp" : "PseudoTerminal";
}

// Expected reply for this request in ValidReply is 43 characters: ':', address 01, function 03,
// byte count 10 (16 bytes, 8 registers), data and LRC as 40 hex digits, then CR LF.
const QString kPeticion = framing::ArmarPaqueteModbus(3, 1, 1000, 8);

// Each test gets a fresh simulator, port-map folder and log folder, so no fault or log carries
// over between tests.
struct ContraRtu : ::testing::TestWithParam<Medio> {
    RtuSimulator rtu{1};
    QTemporaryDir mapa;
    QTemporaryDir logs;
    std::unique_ptr<Comunicador> com;

    void SetUp() override
    {
        com = std::make_unique<Comunicador>();
        com->setLogFolder(logs.path());
        if (GetParam() == Medio::Tcp) {
            ASSERT_TRUE(rtu.listenTcp());
            com->ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(rtu.tcpPort()));
        } else {
            ASSERT_TRUE(rtu.openPty()) << rtu.lastError().toStdString();
            // The link named com5 in the map folder is what lets port "5" below reach the
            // pseudo-terminal.
            ASSERT_TRUE(QFile::link(rtu.ptyPath(), QDir(mapa.path()).filePath(QStringLiteral("com5"))));
            PortMap::setFolder(mapa.path());
            com->ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5"));
        }
    }
    void TearDown() override
    {
        // The Comunicador goes first, while the simulator member still exists; the map folder is
        // cleared after it so later tests cannot resolve com5.
        com.reset();
        PortMap::setFolder(QString());
    }
    Contadores contadores() const { return Contadores::de(*com); }
    // Defaults are a 0.4 s wait and 3 tries without data checking; the expected length comes from
    // DatosARecibir for the same request.
    QString pedir(const QString& peticion = kPeticion, double esperar = 0.4, int veces = 3,
                  bool verificarDatos = false)
    {
        return com->MandarAlCom(peticion, com->DatosARecibir(peticion), esperar, int16_t(veces),
                                verificarDatos).toString();
    }
    // Sends one fault-free request, then zeroes the counters and request log so each case starts
    // from nothing.
    QString respuestaBuena()
    {
        // The reply the RTU gives without faults, for comparison.
        const QString r = pedir();
        com->ResetCommCounter();
        rtu.clearRequestLog();
        return r;
    }
};

TEST_P(ContraRtu, ValidReply)
{
    const QString r = pedir();
    EXPECT_EQ(r.size(), 43);
    EXPECT_TRUE(r.startsWith(QStringLiteral(":010310")));
    EXPECT_EQ(framing::VerificarPaqueteModbus(r, 43), r);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
    // The simulator logs the request without its final two characters.
    EXPECT_EQ(rtu.requestLog(), QStringList{kPeticion.chopped(2)});
    EXPECT_TRUE(com->EstadoPuerto());
}

struct CasoFalla {
    const char* nombre;
    Fault falla;
    Contadores esperados;
    // An all-zero enSerie, recognised by enviados == 0, means the serial run expects esperados.
    Contadores enSerie{}; // where the serial port differs ({0,...}: the same)
};

TEST_P(ContraRtu, FaultsAreCountedAndRetried)
{
    const QString buena = respuestaBuena();
    ASSERT_FALSE(buena.isEmpty());
    // The 60 ms pause is between the two parts of a Split reply.
    rtu.setSplitPauseMs(60);
    const CasoFalla casos[] = {
        {"silent attempt", Fault::Silence, {2, 1, 0, 1}},
        {"bad LRC", Fault::BadLrc, {2, 1, 1, 0}},
        {"noise before the colon", Fault::NoiseBeforeColon, {1, 1, 0, 0}},
        {"split reply", Fault::Split, {1, 1, 0, 0}},
        {"wrong function", Fault::WrongFunction, {2, 1, 1, 0}},
        // Shorter than its own header says: counted in nothing, sent again. On the serial
        // port half a frame never ends (no CR LF), so the attempt has no reply at all.
        {"truncated reply", Fault::Truncated, {2, 1, 0, 0}, {2, 1, 0, 1}},
        {"frame without its last data byte", Fault::ShortFrame, {2, 1, 0, 0}},
    };
    // Each case must still end with the fault-free reply, so the retries recover; e.g. Silence
    // gives {2,1,0,1}: two sends, one valid reply, the silent attempt in the fourth counter.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        com->ResetCommCounter();
        rtu.queueFault(c.falla);
        EXPECT_EQ(pedir(), buena);
        // Only cases that set enSerie switch to it, and only on the serial medium.
        const bool serie = GetParam() == Medio::Serie && c.enSerie.enviados != 0;
        EXPECT_EQ(contadores(), serie ? c.enSerie : c.esperados);
        EXPECT_EQ(rtu.pendingFaults(), 0);
    }
}

TEST_P(ContraRtu, AllZeroBlockIsAskedAgain)
{
    const QString buena = respuestaBuena();
    // Two all-zero replies with data checking on: two retries plus the good one give three sends.
    rtu.queueFault(Fault::ZeroData, 2);
    EXPECT_EQ(pedir(kPeticion, 0.4, 3, true), buena);
    EXPECT_EQ(contadores(), (Contadores{3, 1, 0, 0}));
}

TEST_P(ContraRtu, LateReplyIsNotTakenForTheNextRequest)
{
    // 350 ms is past the 0.2 s wait with no retries, so the first call returns empty with one send
    // and one in the fourth counter.
    rtu.setLateDelayMs(350);
    rtu.queueFault(Fault::Late);
    EXPECT_EQ(pedir(kPeticion, 0.2, 0), QString());
    EXPECT_EQ(contadores(), (Contadores{1, 0, 0, 1}));
    // The late reply arrives between the two exchanges.
    EventPump::system().waitFor(300);
    const QString peticion4 = framing::ArmarPaqueteModbus(4, 1, 0, 8);
    // The reply must be for function 4 (":010410"), not the stale function 3 reply; counters are
    // not reset, so they add up to {2,1,0,1}.
    const QString r = pedir(peticion4, 0.4, 0);
    EXPECT_TRUE(r.startsWith(QStringLiteral(":010410"))) << r.toStdString();
    EXPECT_EQ(contadores(), (Contadores{2, 1, 0, 1}));
}

TEST_P(ContraRtu, NestedCallIsRefused)
{
    // The reply takes 150 ms, so the 40 ms timer fires while the outer call is still waiting; the
    // nested call must return empty without sending.
    rtu.setReplyDelayMs(150);
    QString anidado = QStringLiteral("sin llamar");
    int enviadosDurante = -1;
    QTimer::singleShot(40, [&] {
        anidado = pedir();
        enviadosDurante = com->PaquetesEnviados();
    });
    const QString r = pedir(kPeticion, 1.0, 0);
    EXPECT_EQ(r.size(), 43);
    EXPECT_EQ(anidado, QString());
    EXPECT_EQ(enviadosDurante, 1);
    EXPECT_EQ(rtu.requestLog().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Medios, ContraRtu, ::testing::Values(Medio::Tcp, Medio::Serie), nombreMedio);

// --- Medium selection with the real controls -------------------------------------------------

struct Seleccion : ::testing::Test {
    // TCP listener and pseudo-terminal are both open, so one Comunicador can switch between them
    // row by row.
    RtuSimulator rtu{1};
    QTemporaryDir mapa;
    QTemporaryDir logs;
    void SetUp() override
    {
        ASSERT_TRUE(rtu.listenTcp());
        ASSERT_TRUE(rtu.openPty());
        ASSERT_TRUE(QFile::link(rtu.ptyPath(), QDir(mapa.path()).filePath(QStringLiteral("com5"))));
        PortMap::setFolder(mapa.path());
    }
    void TearDown() override { PortMap::setFolder(QString()); }
};

TEST_F(Seleccion, ConfigurarPortTable)
{
    Comunicador com;
    com.setLogFolder(logs.path());
    const QString tcp = QString::number(rtu.tcpPort());
    // Rows run in order on one Comunicador: serial opens at ConfigurarPort, TCP only opens on the
    // first request, and TCP port 0 gets no reply.
    const struct {
        QString sett, puerto;
        bool abiertoAntes; // EstadoPuerto right after ConfigurarPort
        bool respondeConTrama;
    } casos[] = {
        {QStringLiteral("9600,n,8,1"), QStringLiteral("5"), true, true},
        {QStringLiteral("127.0.0.1,n,8,1"), tcp, false, true},
        {QStringLiteral("19200,n,8,1"), QStringLiteral("5"), true, true},
        {QStringLiteral("localhost,n,8,1"), tcp, false, true},
        {QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("0"), false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.sett + QStringLiteral(" / ") + c.puerto).toStdString());
        com.ConfigurarPort(c.sett, c.puerto);
        EXPECT_EQ(com.EstadoPuerto(), c.abiertoAntes);
        const QString r = com.MandarAlCom(kPeticion, 43, 0.4, 0).toString();
        EXPECT_EQ(!r.isEmpty(), c.respondeConTrama);
    }
    // The last row, TCP port 0, leaves the reported configuration at the last serial settings.
    EXPECT_EQ(com.ConfiguracionDelPuerto().toString(), QStringLiteral("19200,n,8,1"));
    com.CerrarPuerto();
    EXPECT_FALSE(com.EstadoPuerto());
}

TEST_F(Seleccion, PortInUseGives8005)
{
    // A second control holding port 5 open makes ConfigurarPort throw PortInUse and write an error
    // line starting with 8005 and naming the class and method.
    QtSerialControl otroPrograma;
    otroPrograma.setCommPort(5);
    otroPrograma.setPortOpen(true);
    Comunicador com;
    com.setLogFolder(logs.path());
    try {
        com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5"));
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::PortInUse);
    }
    QFile f(com.ArchivoErrores());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(log.startsWith(QStringLiteral("8005,"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"Comunicador\",\"ConfigurarPort\"")));
    // A port number without a device.
    EXPECT_THROW(com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("6")), RuntimeError);
    otroPrograma.setPortOpen(false);
    EXPECT_NO_THROW(com.ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5")));
    EXPECT_TRUE(com.EstadoPuerto());
    EXPECT_NO_THROW(com.PrenderRTS(true)); // no modem lines on a pseudo-terminal
}

} // namespace
