// The library against a hostile or confused RTU, over a real TCP connection on 127.0.0.1 and
// over a real pseudo-terminal opened as a COM port: a reply is believed only when it answers
// its request, and no peer stretches an exchange or the process's memory.
//
// The misbehaving peers live here: a small TCP server and the master side of a
// pseudo-terminal, each answering every request with what the case gives.

#include "../link/Contadores.h"
#include "AsciiFrame.h"
#include "Decoders.h"
#include "Framing.h"
#include "QtSocketControl.h"
#include "RtuDevice.h"
#include "readers_fixture.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSemaphore>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace lectores;

namespace {

// --- Frames -------------------------------------------------------------------------------

QByteArray trama(const QString& cuerpo)
{
    return (QStringLiteral(":") + cuerpo + framing::CalcularLRC(cuerpo) + QStringLiteral("\r\n"))
        .toLatin1();
}

// The read of the general configuration, and the write of the second analog input.
const QString kLectura = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
const QString kEscritura = framing::ArmarPaqueteModbus(16, 1, 1040, 0, QString(128, u'4'));
// The RTU's right answers to them.
const QByteArray kDatos = "0102030405060708090A0B0C0D0E0F10";
const QByteArray kRespuestaLectura = trama(QStringLiteral("010310") + QString::fromLatin1(kDatos));
const QByteArray kEcoEscritura = trama(QStringLiteral("011004100020"));
// The echo of an earlier write of the first analog input (register 1008).
const QByteArray kEcoEscrituraAnterior = ":011003F00020DC\r\n";

// The right read reply with one data character replaced.
QByteArray conCaracter(char c)
{
    QByteArray r = kRespuestaLectura;
    r[12] = c;
    return r;
}

// The right read reply in lower case: data bytes with letters, and the last one chosen so that
// the LRC is 00, which reads the same in either case.
QByteArray enMinusculas()
{
    QString cuerpo = QStringLiteral("010310");
    int suma = 0x01 + 0x03 + 0x10;
    for (int i = 0; i < 15; ++i) {
        cuerpo += QStringLiteral("AB");
        suma += 0xAB;
    }
    cuerpo += QStringLiteral("%1").arg((256 - suma % 256) % 256, 2, 16, QLatin1Char('0')).toUpper();
    const QByteArray r = trama(cuerpo);
    EXPECT_TRUE(r.endsWith("00\r\n"));
    return r.toLower();
}

struct Hostilidad {
    const char* nombre;
    bool escritura;        // the request is the write (else the read)
    QByteArray respuesta;  // the peer's answer to every attempt
    bool creida;           // the right reply is in it and is the result
    bool rechazo;          // an exception reply: every attempt ends at once
};

std::vector<Hostilidad> hostilidades()
{
    return {
        {"byte count of 4 for 16 bytes asked", false, trama(QStringLiteral("0103040A0B0C0D")), false,
         false},
        {"another device address", false,
         trama(QStringLiteral("020310") + QString::fromLatin1(kDatos)), false, false},
        {"exception code 0 to a write", true, ":0190006F\r\n", false, true},
        {"late echo of an earlier write", true, kEcoEscrituraAnterior, false, false},
        {"exception reply to a read", false, trama(QStringLiteral("018302")), false, true},
        {"lower-case hexadecimal", false, enMinusculas(), false, false},
        {"NUL inside the frame", false, conCaracter('\0'), false, false},
        {"high-bit byte inside the frame", false, conCaracter('\xE9'), false, false},
        {"a stale frame and the right one in one write", false,
         kEcoEscrituraAnterior + kRespuestaLectura, true, false},
    };
}

// --- The misbehaving peers ------------------------------------------------------------------

// Plays the RTU: answers each request (":" ... CR LF) with what `responder` makes of it,
// nothing when that is empty.
class Par : public QObject {
public:
    std::function<QByteArray(const QByteArray&)> responder;
    QList<QByteArray> pedidos;

protected:
    void llegan(const QByteArray& bytes)
    {
        entrada_ += bytes;
        for (qsizetype fin; (fin = entrada_.indexOf("\r\n")) >= 0;) {
            const QByteArray pedido = entrada_.left(fin + 2);
            entrada_.remove(0, fin + 2);
            pedidos << pedido;
            const QByteArray r = responder ? responder(pedido) : QByteArray();
            if (!r.isEmpty())
                escribir(r);
        }
    }
    virtual void escribir(const QByteArray& bytes) = 0;

private:
    QByteArray entrada_;
};

class ParTcp : public Par {
public:
    ParTcp()
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                ++conexiones;
                actual_ = s;
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    const QByteArray b = s->readAll();
                    if (s == actual_)
                        llegan(b);
                });
            }
        });
    }
    quint16 puerto() const { return servidor_.serverPort(); }

    // >= 0: after each reply the connection is closed this many milliseconds later, and what
    // comes on it meanwhile is not answered (an RTU or gateway that closes after each reply).
    int cierreTrasRespuestaMs = -1;
    int conexiones = 0;

protected:
    void escribir(const QByteArray& bytes) override
    {
        if (!actual_)
            return;
        actual_->write(bytes);
        actual_->flush();
        if (cierreTrasRespuestaMs >= 0) {
            QPointer<QTcpSocket> s = actual_;
            actual_ = nullptr;
            QTimer::singleShot(cierreTrasRespuestaMs, this, [s] {
                if (s)
                    s->close();
            });
        }
    }

private:
    QTcpServer servidor_;
    QPointer<QTcpSocket> actual_;
};

class ParPty : public Par {
public:
    ParPty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        esclavo_ = QString::fromLocal8Bit(ptsname(master_));
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
        // A slave descriptor held open keeps the master from reading a hang-up while the
        // library's port is closed; raw mode keeps NUL and high-bit bytes as they are.
        esclavoAbierto_ = ::open(esclavo_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios t{};
        if (esclavoAbierto_ >= 0 && tcgetattr(esclavoAbierto_, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(esclavoAbierto_, TCSANOW, &t);
        }
        aviso_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
        connect(aviso_.get(), &QSocketNotifier::activated, this, [this] {
            QByteArray b;
            char buf[512];
            ssize_t n;
            while ((n = ::read(master_, buf, sizeof buf)) > 0)
                b.append(buf, qsizetype(n));
            if (!b.isEmpty())
                llegan(b);
        });
    }
    ~ParPty() override
    {
        aviso_.reset();
        if (esclavoAbierto_ >= 0)
            ::close(esclavoAbierto_);
        if (master_ >= 0)
            ::close(master_);
    }
    QString esclavo() const { return esclavo_; }

protected:
    void escribir(const QByteArray& bytes) override
    {
        (void)::write(master_, bytes.constData(), size_t(bytes.size()));
    }

private:
    int master_ = -1;
    int esclavoAbierto_ = -1;
    QString esclavo_;
    std::unique_ptr<QSocketNotifier> aviso_;
};

class Hostil : public ::testing::TestWithParam<Medio> {
protected:
    static constexpr int kCom = 4;

    void SetUp() override
    {
        logs_ = testsupport::makeTempDir();
        com_ = std::make_unique<Comunicador>();
        com_->setLogFolder(logs_->path());
        if (GetParam() == Medio::Tcp) {
            auto tcp = std::make_unique<ParTcp>();
            ASSERT_NE(tcp->puerto(), 0);
            com_->ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(tcp->puerto()));
            par_ = std::move(tcp);
        } else {
            auto pty = std::make_unique<ParPty>();
            ASSERT_FALSE(pty->esclavo().isEmpty());
            mapa_ = testsupport::makeTempDir();
            ASSERT_TRUE(QFile::link(pty->esclavo(), mapa_->path() + QStringLiteral("/com%1").arg(kCom)));
            PortMap::setFolder(mapa_->path());
            par_ = std::move(pty);
            com_->ConfigurarPort(QStringLiteral("9600,n,8,1"), QString::number(kCom));
        }
    }
    void TearDown() override
    {
        if (com_)
            com_->CerrarPuerto();
        com_.reset();
        par_.reset();
        PortMap::setFolder(QString());
    }

    std::unique_ptr<QTemporaryDir> logs_;
    std::unique_ptr<QTemporaryDir> mapa_;
    std::unique_ptr<Par> par_;
    std::unique_ptr<PumpAvanceRapido> rapido_; // outlives the library object that uses it
    std::unique_ptr<Comunicador> com_;
};

} // namespace

TEST_P(Hostil, MandarAlComBelievesOnlyTheReplyThatAnswersItsRequest)
{
    constexpr double kEspera = 2.0;
    for (const Hostilidad& h : hostilidades()) {
        SCOPED_TRACE(h.nombre);
        par_->responder = [&h](const QByteArray&) { return h.respuesta; };
        par_->pedidos.clear();
        com_->ResetCommCounter();
        const QString pedido = h.escritura ? kEscritura : kLectura;
        QElapsedTimer reloj;
        reloj.start();
        const QString r =
            com_->MandarAlCom(pedido, com_->DatosARecibir(pedido), kEspera, 3).toString();
        const qint64 ms = reloj.elapsed();
        if (h.creida) {
            EXPECT_EQ(r, QString::fromLatin1(kRespuestaLectura));
            EXPECT_EQ(Contadores::de(*com_), (Contadores{1, 1, 0, 0}));
        } else {
            EXPECT_EQ(r, QString()); // the write is reported as failed, nothing is decoded
            EXPECT_EQ(Contadores::de(*com_), (Contadores{4, 0, 4, 0}));
        }
        EXPECT_EQ(par_->pedidos.size(), h.creida ? 1 : 4);
        // A refusal ends each attempt at once: the four take less than one attempt's wait.
        if (h.rechazo) {
            EXPECT_LT(ms, qint64(kEspera * 1000)) << ms;
        }
        EXPECT_LT(ms, qint64(4 * (kEspera + 0.1) * 1000) + 1000) << ms;
    }
}

TEST_P(Hostil, ReaderMakesUpNoRecordSetFromAReplyThatDoesNotAnswer)
{
    rapido_ = std::make_unique<PumpAvanceRapido>();
    PumpAvanceRapido& pump = *rapido_;
    com_->setTiming(&pump.clock(), &pump);
    for (const Hostilidad& h : hostilidades()) {
        if (h.escritura)
            continue;
        SCOPED_TRACE(h.nombre);
        par_->responder = [&h](const QByteArray&) { return h.respuesta; };
        com_->ResetCommCounter();
        const qint64 inicio = pump.virtualMs();
        RecordsetPtr rs;
        const int error = errorDe([&] { rs = com_->CargarConfiguracionGeneral(1); });
        if (h.creida) {
            EXPECT_EQ(error, 0);
            ASSERT_TRUE(rs);
            const RecordsetPtr esperado =
                decodificadores::GuardarCFGGral(QString::fromLatin1(kRespuestaLectura));
            ASSERT_EQ(rs->fieldCount(), esperado->fieldCount());
            for (int i = 0; i < rs->fieldCount(); ++i)
                EXPECT_EQ(rs->value(i), esperado->value(i)) << i;
            EXPECT_EQ(Contadores::de(*com_), (Contadores{1, 1, 0, 0}));
        } else {
            EXPECT_EQ(error, ErrorNumber::NoData);
            EXPECT_FALSE(rs);
            EXPECT_EQ(Contadores::de(*com_), (Contadores{4, 0, 4, 0}));
        }
        // No attempt waits its five seconds for a refusal.
        if (h.rechazo) {
            EXPECT_LT(pump.virtualMs() - inicio, 5000);
        }
    }
}

TEST_P(Hostil, OnlyARequestToZeroTakesTheReplyOfAnotherAddress)
{
    rapido_ = std::make_unique<PumpAvanceRapido>();
    com_->setTiming(&rapido_->clock(), rapido_.get());
    // An RTU alone on its line whose identifier is 5: it takes every request as its own and
    // answers it with its own address.
    rtusim::RtuDevice rtu(5);
    par_->responder = [&rtu](const QByteArray& pedido) -> QByteArray {
        std::optional<QByteArray> bytes = rtusim::parseFrame(pedido);
        if (!bytes)
            return {};
        (*bytes)[0] = char(rtu.modbusId());
        const std::optional<QByteArray> r = rtu.answer(*bytes);
        return r ? rtusim::buildFrame(*r) : QByteArray();
    };
    // The right replies of the RTU, as it sends them.
    const auto respuesta = [&rtu](const QString& pedido) {
        return QString::fromLatin1(rtu.answerFrame(rtusim::buildFrame(
            char(rtu.modbusId()) + rtusim::parseFrame(pedido.toLatin1())->mid(1))));
    };
    const RecordsetPtr general =
        decodificadores::GuardarCFGGral(respuesta(framing::ArmarPaqueteModbus(3, 0, 1000, 8)));
    for (const int16_t id : {0, 3}) {
        SCOPED_TRACE(id);
        const bool creida = id == 0;
        com_->ResetCommCounter();
        par_->pedidos.clear();

        // A reader of one request and a reader of two.
        RecordsetPtr rs;
        EXPECT_EQ(errorDe([&] { rs = com_->CargarConfiguracionGeneral(id); }),
                  creida ? 0 : ErrorNumber::NoData);
        ASSERT_EQ(bool(rs), creida);
        if (rs) {
            ASSERT_EQ(rs->fieldCount(), general->fieldCount());
            for (int i = 0; i < rs->fieldCount(); ++i)
                EXPECT_EQ(rs->value(i), general->value(i)) << i;
        }
        rs.reset();
        EXPECT_EQ(errorDe([&] { rs = com_->CargarAlarmas(id); }), creida ? 0 : ErrorNumber::NoData);
        EXPECT_EQ(bool(rs), creida);
        // A write whose echo repeats the request but for the address.
        const QString forzado = framing::ArmarPaqueteModbus(6, id, 0, 128);
        const QString eco = com_->MandarAlCom(forzado, com_->DatosARecibir(forzado), 2, 3).toString();
        EXPECT_EQ(eco, creida ? respuesta(forzado) : QString());
        if (creida) {
            EXPECT_TRUE(eco.startsWith(QStringLiteral(":05060000008075"))) << eco.toStdString();
            EXPECT_EQ(Contadores::de(*com_), (Contadores{4, 4, 0, 0}));
        } else {
            // Every attempt of the general configuration and of the write is refused; the
            // alarms end at their first request.
            EXPECT_EQ(Contadores::de(*com_), (Contadores{12, 0, 12, 0}));
        }
        EXPECT_EQ(par_->pedidos.size(), creida ? 4 : 12);
        for (const QByteArray& p : par_->pedidos)
            EXPECT_TRUE(p.startsWith(":0" + QByteArray::number(id))) << p.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Medios, Hostil, ::testing::Values(Medio::Tcp, Medio::Pty), nombreMedio);

// --- A peer that floods the connection --------------------------------------------------------

namespace {

// Streams hexadecimal digits without CR LF to whoever connects, as fast as the connection
// takes them (a wrong port that points at a streaming service). Runs in its own thread, so
// the flood does not wait for the library to let events run.
class Torrente : public QThread {
public:
    Torrente()
    {
        start();
        listo_.acquire();
    }
    ~Torrente() override
    {
        quit();
        wait();
    }
    quint16 puerto() const { return puerto_; }

protected:
    void run() override
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        puerto_ = servidor.serverPort();
        const QByteArray bloque = QByteArray("0123456789ABCDEF").repeated(4096);
        QObject::connect(&servidor, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                auto llenar = [s, bloque] {
                    while (s->state() == QAbstractSocket::ConnectedState
                           && s->bytesToWrite() < 4 * bloque.size())
                        s->write(bloque);
                };
                QObject::connect(s, &QTcpSocket::bytesWritten, s, llenar);
                llenar();
            }
        });
        listo_.release();
        exec();
    }

private:
    QSemaphore listo_;
    quint16 puerto_ = 0;
};

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 memoriaKb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        if (linea.startsWith(campo))
            return linea.mid(qsizetype(qstrlen(campo)) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts measuring the peak from the memory now in use.
void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Inundacion : ::testing::Test {
    Torrente torrente;
    std::unique_ptr<QTemporaryDir> logs = testsupport::makeTempDir();
    Comunicador com;

    void SetUp() override
    {
        com.setLogFolder(logs->path());
        com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(torrente.puerto()));
    }
    void TearDown() override { com.CerrarPuerto(); }
};

} // namespace

TEST_F(Inundacion, OneExchangeKeepsItsDeadlineAndTheMemoryBounded)
{
    reiniciarPico();
    const qint64 antesKb = memoriaKb("VmRSS");
    QElapsedTimer reloj;
    reloj.start();
    const QString r = com.MandarAlCom(kLectura, 43, 1.0, 0).toString();
    const qint64 ms = reloj.elapsed();
    const qint64 picoKb = memoriaKb("VmHWM");
    EXPECT_EQ(r, QString());
    EXPECT_EQ(com.RespuestasValidas(), 0);
    EXPECT_EQ(com.RespuestasInvalidas() + com.PaquetesSinRespuesta(), 1);
    // Hang guards: the one-second attempt, its pause and a connection.
    EXPECT_LT(ms, 1600);
    ASSERT_GT(antesKb, 0);
    EXPECT_LT(picoKb - antesKb, 64 * 1024) << picoKb << " kB peak from " << antesKb << " kB";
}

TEST_F(Inundacion, ReaderEndsWithinItsBudgetWithNoData)
{
    reiniciarPico();
    const qint64 antesKb = memoriaKb("VmRSS");
    QElapsedTimer reloj;
    reloj.start();
    RecordsetPtr rs;
    EXPECT_EQ(errorDe([&] { rs = com.CargarConfiguracionGeneral(1); }), ErrorNumber::NoData);
    const qint64 ms = reloj.elapsed();
    EXPECT_FALSE(rs);
    EXPECT_EQ(com.PaquetesEnviados(), 4);
    EXPECT_EQ(com.RespuestasValidas(), 0);
    // Four attempts of five seconds, each with its pause, and one second to spare.
    EXPECT_LT(ms, 4 * (5000 + 100) + 1000);
    EXPECT_LT(memoriaKb("VmHWM") - antesKb, 64 * 1024);
}

namespace {

// The real socket control, counting the bytes that the library takes from it after its last
// send: what one attempt read of its reply.
class SocketContado : public SocketControl {
public:
    SocketContado()
    {
        connect(&real_, &SocketControl::dataArrival, this, &SocketControl::dataArrival);
        connect(&real_, &SocketControl::connected, this, &SocketControl::connected);
        connect(&real_, &SocketControl::closed, this, &SocketControl::closed);
        connect(&real_, &SocketControl::error, this, &SocketControl::error);
    }
    int state() const override { return real_.state(); }
    void connectTo(const QString& host, int port) override { real_.connectTo(host, port); }
    void sendData(const QByteArray& data) override
    {
        real_.sendData(data);
        tomadosTrasEnvio = 0;
    }
    QByteArray getData(int maxBytes = -1) override
    {
        const QByteArray datos = real_.getData(maxBytes);
        tomadosTrasEnvio += datos.size();
        return datos;
    }
    int bytesReceived() const override { return real_.bytesReceived(); }
    void close() override { real_.close(); }

    qint64 tomadosTrasEnvio = 0;

private:
    QtSocketControl real_;
};

} // namespace

TEST(InundacionPorIntento, OneAttemptReadsAQuarterMebibyteOfAFloodAndNoMore)
{
    // The socket holds at most 64 KiB unread, and the flood refills it as soon as the
    // library has taken them: without a bound of its own, an attempt would read the flood
    // for as long as it waits.
    Torrente torrente;
    auto logs = testsupport::makeTempDir();
    SocketContado socket;
    Comunicador com;
    com.setLogFolder(logs->path());
    com.setMedia(nullptr, &socket);
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(torrente.puerto()));
    EXPECT_EQ(com.MandarAlCom(kLectura, 43, 1.0, 0).toString(), QString());
    EXPECT_EQ(com.RespuestasValidas(), 0);
    // The flood reached the bound (256 KiB), and the attempt stopped within one chunk of
    // 16 KiB past it.
    EXPECT_GE(socket.tomadosTrasEnvio, 256 * 1024);
    EXPECT_LT(socket.tomadosTrasEnvio, (256 + 16) * 1024);
    com.CerrarPuerto();
}

// --- A peer that closes the connection after each reply ------------------------------------

TEST(CierreTrasCadaRespuesta, BackToBackExchangesWithoutRetriesAllGetTheirReply)
{
    // At once after the reply, and later, when the next request is already on its way.
    for (int cierreMs : {0, 30}) {
        SCOPED_TRACE(cierreMs);
        auto logs = testsupport::makeTempDir();
        ParTcp par;
        par.cierreTrasRespuestaMs = cierreMs;
        par.responder = [](const QByteArray& p) {
            return p.startsWith(kLectura.left(13).toLatin1()) ? kRespuestaLectura : QByteArray();
        };
        Comunicador com;
        com.setLogFolder(logs->path());
        com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(par.puerto()));
        constexpr int kVeces = 6;
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < kVeces; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(com.MandarAlCom(kLectura, 43, 1.0, 0).toString(),
                      QString::fromLatin1(kRespuestaLectura));
        }
        // One attempt each, none lost, and none waited its full second.
        EXPECT_EQ(Contadores::de(com), (Contadores{kVeces, kVeces, 0, 0}));
        EXPECT_EQ(par.conexiones, kVeces);
        EXPECT_LT(reloj.elapsed(), kVeces * 1000);
        com.CerrarPuerto();
    }
}
