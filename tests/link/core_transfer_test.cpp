// The request engine in virtual time: attempts, waits, counters, medium selection.
#include "Comunicador.h"
#include "Contadores.h"
#include "EventPump.h"
#include "Framing.h"
#include "core_fakes.h"
#include "frmComm.h"

#include <QFile>
#include <limits>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using corefakes::FakeSerial;
using corefakes::FakeSocket;

const QString kSett = QStringLiteral("9600,n,8,1");

// Wraps a hex body as a Modbus ASCII frame: colon, body, its LRC digits and CR LF. For example,
// the body "010310" plus 32 hex digits gives 1 + 38 + 2 + 2 = 43 characters, which is the 43
// passed as the expected length to every MandarAlCom call below.
QString trama(const QString& cuerpo)
{
    return QStringLiteral(":") + cuerpo + framing::CalcularLRC(cuerpo) + QStringLiteral("\r\n");
}

// The request of the general configuration and a valid reply to it.
const QString kPeticion = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
// The body is address 01, function 03, byte count 0x10, then 16 bytes as 32 hex digits, so the
// frame is 43 characters long.
const QString kRespuesta = trama(QStringLiteral("010310") + QStringLiteral("0102030405060708090A0B0C0D0E0F10"));

// Each test builds a fresh fixture. The engine waits on the manual clock through the pump, so
// every elapsed time checked below is an exact count of virtual milliseconds, not a measured one.
struct Transfer : ::testing::Test {
    ManualClock clock;
    VirtualEventPump pump{clock};
    FakeSerial serie;
    FakeSocket socket;
    QTemporaryDir dir;
    Comunicador com;

    void SetUp() override
    {
        // Errors are written under the temporary folder, which is where errores() reads them back
        // from.
        com.setLogFolder(dir.path());
        com.setTiming(&clock, &pump);
        com.setMedia(&serie, &socket);
    }
    // Detaches the fakes before com is torn down; com is declared last, so it is destroyed before
    // serie and socket.
    void TearDown() override { com.setMedia(nullptr, nullptr); }

    // Takes a snapshot of the four counters in the order attempts, valid, invalid, missing; the
    // brace lists in the expectations use the same order.
    Contadores contadores() const { return Contadores::de(com); }

    // The serial RTU answers the n-th request with respuestas[n] after `demora` ms (an
    // empty answer: silence).
    void rtuSerie(QStringList respuestas, qint64 demora = 50)
    {
        // Runs on each write. The index comes from the number of writes recorded since `written`
        // was last cleared, which is why every case that reuses the fake clears it first.
        serie.onOutput = [this, respuestas, demora](const QString&) {
            const int n = int(serie.written.size()) - 1;
            // Past the end of the list the last entry is reused, so {kRespuesta} answers every
            // attempt. An empty list gives value(-1), an empty string, so the device stays silent.
            const QString r = n < respuestas.size() ? respuestas[n] : respuestas.value(respuestas.size() - 1);
            if (!r.isEmpty())
                pump.scheduleIn(demora, [this, r] { serie.feed(r); });
        };
    }
    void rtuSocket(QStringList respuestas, qint64 demora = 50)
    {
        // Same as rtuSerie, but over the socket. The reply is fed as Latin-1 bytes because the
        // socket fake takes raw bytes.
        socket.onSend = [this, respuestas, demora](const QString&) {
            const int n = int(socket.sent.size()) - 1;
            const QString r = n < respuestas.size() ? respuestas[n] : respuestas.value(respuestas.size() - 1);
            if (!r.isEmpty())
                pump.scheduleIn(demora, [this, r] { socket.feed(r.toLatin1()); });
        };
    }
    QString errores() const
    {
        QFile f(com.ArchivoErrores());
        // An unopenable file reads as empty text, so tests that expect no logged error need no
        // file at all.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// With retries 3 and a silent RTU, the engine sends four times; every attempt is counted as sent
// and as missing.
TEST_F(Transfer, SilentRtuMakesVecesPlusOneAttemptsOfExactLength)
{
    com.ConfigurarPort(kSett, QStringLiteral("3"));
    const qint64 inicio = clock.nowMs();
    // Arguments: request, expected reply length 43, a 1.5 s deadline per attempt, 3 retries. An
    // empty string means no reply was taken.
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1.5, 3).toString(), QString());
    EXPECT_EQ(contadores(), (Contadores{4, 0, 0, 4}));
    EXPECT_EQ(serie.written.size(), 4);
    // 4 × (1500 + 100) = 6400 ms: each attempt waits its full deadline, then a 100 ms pause
    // follows before the next attempt or the return.
    EXPECT_EQ(clock.nowMs() - inicio, 4 * (1500 + 100));
}

struct Resultado {
    const char* nombre;
    QStringList respuestas; // per attempt
    int veces;
    Contadores esperados;
    // The value -2 is used only by the noise case; its expected result is the clean kRespuesta and
    // not the noisy text that was fed.
    int respuestaDevuelta; // index into respuestas, -1: empty result
};

// Appends a NUL character, as some serial readers hand it over at the end of the text.
QString conNulo(const QString& t)
{
    return t + QChar(0);
}

TEST_F(Transfer, OutcomesAndCountersOnSerial)
{
    // Keeps everything up to the LRC and puts "00" in place of its two digits.
    const QString malLrc = kRespuesta.left(kRespuesta.size() - 4) + QStringLiteral("00\r\n");
    // A function-04 reply of full length to a function-03 request.
    const QString otraFuncion = trama(QStringLiteral("010410") + QString(32, u'1'));
    // Function byte 0x83: the requested function with the high bit set, the Modbus exception form,
    // with code 02.
    const QString excepcion = trama(QStringLiteral("018302"));
    // The header announces 16 bytes but the frame ends at once; the expected counters show it is
    // neither counted as invalid nor as missing, and the next attempt is made.
    const QString corta = QStringLiteral(":010310\r\n"); // says 16 bytes, holds none
    // Each row lists the replies per attempt, the retries, the expected counters {sent, valid,
    // invalid, missing} and which reply comes back. With "no retries", a single silent attempt
    // counts once as missing; a negative count sends nothing and counts nothing.
    const Resultado casos[] = {
        {"valid at once", {kRespuesta}, 3, {1, 1, 0, 0}, 0},
        {"valid after a silent attempt", {QString(), kRespuesta}, 3, {2, 1, 0, 1}, 1},
        {"valid after a bad LRC", {malLrc, kRespuesta}, 3, {2, 1, 1, 0}, 1},
        {"bad LRC every time", {malLrc}, 3, {4, 0, 4, 0}, -1},
        {"modem answer is invalid", {QStringLiteral("OK\r\n"), kRespuesta}, 3, {2, 1, 1, 0}, 1},
        {"wrong function is invalid", {otraFuncion, kRespuesta}, 3, {2, 1, 1, 0}, 1},
        // The RTU's refusal is never a success: it counts as invalid and is sent again.
        {"exception reply is invalid", {excepcion, kRespuesta}, 3, {2, 1, 1, 0}, 1},
        {"short reply counts in nothing", {corta, kRespuesta}, 3, {2, 1, 0, 0}, 1},
        {"noise before the colon", {QStringLiteral("\x01\x02zz") + kRespuesta}, 3, {1, 1, 0, 0}, -2},
        {"no retries", {QString()}, 0, {1, 0, 0, 1}, -1},
        {"negative retries send nothing", {kRespuesta}, -1, {0, 0, 0, 0}, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The counters and the write log are reset so each row starts from zero.
        com.ResetCommCounter();
        serie.written.clear();
        rtuSerie(c.respuestas);
        // Choosing the same port again with the same settings keeps it open, as
        // ConfigurarPortReopensOnlyOnChange checks.
        com.ConfigurarPort(kSett, QStringLiteral("1"));
        // The retries parameter is int16_t, hence the cast; the deadline is 1 s per attempt.
        const QString r = com.MandarAlCom(kPeticion, 43, 1, int16_t(c.veces)).toString();
        EXPECT_EQ(contadores(), c.esperados);
        if (c.respuestaDevuelta == -2)
            EXPECT_EQ(r, kRespuesta);
        else
            EXPECT_EQ(r, c.respuestaDevuelta < 0 ? QString() : c.respuestas[c.respuestaDevuelta]);
        pump.waitFor(2000); // nothing of this case is left for the next
    }
}

TEST_F(Transfer, CounterPastItsLargestValueRaisesOverflow)
{
    // Each counter is preset to the largest int32 value, so the next increment of that counter
    // cannot fit.
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    const struct {
        const char* nombre;
        int32_t enviados, validas, invalidas, sin;
        QStringList respuestas;
    } casos[] = {
        {"attempts", kMax, 0, 0, 0, {kRespuesta}},
        {"valid replies", 0, kMax, 0, 0, {kRespuesta}},
        {"invalid replies", 0, 0, kMax, 0, {QStringLiteral("OK\r\n")}},
        {"missing replies", 0, 0, 0, kMax, {QString()}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Presets the four counters in the order sent, valid, invalid, missing. Only the one at
        // its maximum should raise the error: the attempts counter on any send, the other three on
        // the kind of reply their row produces.
        ComunicadorPrueba::contadores(com, c.enviados, c.validas, c.invalidas, c.sin);
        serie.written.clear();
        rtuSerie(c.respuestas);
        try {
            // The retries argument is left at its default here.
            com.MandarAlCom(kPeticion, 43, 1);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrorNumber::Overflow);
        }
        pump.waitFor(2000);
    }
    // Each of the four overflows is logged once, with Comunicador/MandarAlCom as its source.
    EXPECT_EQ(errores().count(QStringLiteral("\"Comunicador\",\"MandarAlCom\"")), 4);
    // The failed call does not leave the engine busy.
    com.ResetCommCounter();
    rtuSerie({kRespuesta});
    // A successful call right after the overflows shows that the error path released the engine.
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
}

TEST_F(Transfer, TrailingNulIsDropped)
{
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    serie.onOutput = [this](const QString&) {
        // The fake port is bypassed: the reply is emitted straight through the window's
        // ReceivedString signal, 10 ms after the write, with a NUL at its end.
        pump.scheduleIn(10, [this] { emit com.ventana()->ReceivedString(conNulo(kRespuesta)); });
    };
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
}

TEST_F(Transfer, AllZeroBlockIsAskedAgainThreeTimes)
{
    // A full 43-character reply whose sixteen data bytes are all zero.
    const QString ceros = trama(QStringLiteral("010310") + QString(32, u'0'));
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    rtuSerie({ceros});
    // The fifth argument turns on the re-asking of all-zero blocks. {4,1,0,0} below means the
    // first zero reply plus three re-asks makes four sends, and the single reply that is returned
    // is counted valid once.
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3, true).toString(), ceros);
    EXPECT_EQ(contadores(), (Contadores{4, 1, 0, 0}));
    // Without the flag the first one is taken.
    com.ResetCommCounter();
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3, false).toString(), ceros);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
    // A real block after a zero one ends it.
    com.ResetCommCounter();
    serie.written.clear();
    // The first attempt gets zeros and the second gets the real block, which ends the call after
    // two sends.
    rtuSerie({ceros, kRespuesta});
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3, true).toString(), kRespuesta);
    EXPECT_EQ(contadores(), (Contadores{2, 1, 0, 0}));
}

TEST_F(Transfer, ZeroBlockStaysTheResultWhenLaterAttemptsFail)
{
    const QString ceros = trama(QStringLiteral("010310") + QString(32, u'0'));
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    // After the zero reply only silence follows, so every re-ask runs out.
    rtuSerie({ceros, QString(), QString(), QString(), QString()});
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3, true).toString(), ceros);
    // Five sends with retries 3 and four missing replies: the zero reply is counted neither valid
    // nor missing, and it is still what the call returns.
    EXPECT_EQ(contadores(), (Contadores{5, 0, 0, 4}));
}

TEST_F(Transfer, LateReplyIsNotTakenForTheNextRequest)
{
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    // A delay of 1050 ms is past the 1000 ms deadline but inside the 100 ms pause that follows it.
    rtuSerie({kRespuesta}, 1050); // after the deadline, during the pause
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 0).toString(), QString());
    // A function-4 request, so taking the stale function-3 reply would give a visibly wrong
    // result.
    const QString peticion2 = framing::ArmarPaqueteModbus(4, 1, 0, 8);
    const QString respuesta2 = trama(QStringLiteral("010410") + QString(32, u'7'));
    serie.written.clear();
    rtuSerie({respuesta2});
    EXPECT_EQ(com.MandarAlCom(peticion2, 43, 1, 0).toString(), respuesta2);
    // Two sends: the first is missing, the second is valid. The late frame counted as nothing.
    EXPECT_EQ(contadores(), (Contadores{2, 1, 0, 1}));
}

TEST_F(Transfer, NestedCallIsRefused)
{
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    QString anidado = QStringLiteral("sin llamar");
    Contadores durante{};
    // Captured by reference so the nested result and the counters taken during it are visible
    // after the outer call returns.
    serie.onOutput = [&](const QString&) {
        pump.scheduleIn(20, [&] {
            // Runs 20 ms into the outer call's wait, while the outer exchange is still in
            // progress.
            anidado = com.MandarAlCom(kPeticion, 43, 1).toString();
            durante = contadores();
        });
        pump.scheduleIn(40, [this] { serie.feed(kRespuesta); });
    };
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
    EXPECT_EQ(anidado, QString());
    // Only the outer attempt is counted, and the single write below confirms that the nested call
    // sent nothing.
    EXPECT_EQ(durante, (Contadores{1, 0, 0, 0}));
    EXPECT_EQ(serie.written.size(), 1);
    // Once the call has returned a new one runs.
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
}

TEST_F(Transfer, ClosedPortIsOpenedAndItsErrorsAreLoggedAndRaised)
{
    // Marking the port closed makes the next send open it first; `opens` counts how many times
    // that happens.
    serie.open = false;
    rtuSerie({kRespuesta});
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
    EXPECT_EQ(serie.opens, 1);

    serie.open = false;
    // The next open fails with PortInUse. The error keeps the fake's number, source and
    // description and is raised to the caller.
    serie.openError = ErrorNumber::PortInUse;
    try {
        com.MandarAlCom(kPeticion, 43, 1);
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::PortInUse);
        EXPECT_EQ(e.source(), QStringLiteral("FakeSerial"));
        EXPECT_EQ(e.description(), QStringLiteral("puerto"));
    }
    // The log line holds the number, the source and the description, and a second line carries the
    // Comunicador/MandarAlCom context.
    EXPECT_TRUE(errores().contains(QStringLiteral("8005,\"FakeSerial\",\"puerto\"")));
    EXPECT_TRUE(errores().contains(QStringLiteral("\"Comunicador\",\"MandarAlCom\"\r\n")));
    // The refused call does not stay "in progress".
    serie.openError = 0;
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
}

// sett and puerto are what ConfigurarPort receives. The other fields say which medium should
// result: the serial port number, or the TCP host.
struct Seleccion {
    const char* sett;
    const char* puerto;
    bool tcp;
    int com;            // serial: port number
    const char* host;   // TCP: host
};

TEST_F(Transfer, ConfigurarPortSelectsTheMedium)
{
    // A first settings item that is a number gives serial; a host name or address gives TCP, even
    // when the rest of the settings is missing or repeated. The port text " 1 " is read as 1.
    const Seleccion casos[] = {
        {"9600,n,8,1", "3", false, 3, ""},
        {"127.0.0.1,n,8,1", "1000", true, 0, "127.0.0.1"},
        {"localhost,n,8,1", "0", true, 0, "localhost"},
        {"19200,n,8,1", "10", false, 10, ""},
        {"127.0.0.1", "11", true, 0, "127.0.0.1"},
        {"1200,n,8,1", " 1 ", false, 1, ""},
        {"127.0.0.1,n,8,1,n,8,1", "502", true, 0, "127.0.0.1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sett) + " / " + c.puerto);
        EXPECT_TRUE(com.ConfigurarPort(QString::fromLatin1(c.sett), QString::fromLatin1(c.puerto)));
        if (c.tcp) {
            EXPECT_FALSE(serie.open);
            EXPECT_FALSE(com.EstadoPuerto()); // nothing connected before a send
            socket.connects = 0;
            // The TCP link is opened only on a send, so a short call with no retries is made just
            // to trigger the connection.
            com.MandarAlCom(kPeticion, 43, 0.1, 0);
            // TCP ports below 11 are never connected, which is why ports "1000" and "11" connect
            // here while "0" does not.
            if (QString::fromLatin1(c.puerto).toInt() >= 11) {
                EXPECT_EQ(socket.host, QString::fromLatin1(c.host));
                EXPECT_EQ(socket.port, QString::fromLatin1(c.puerto).toInt());
                EXPECT_TRUE(com.EstadoPuerto());
            } else {
                EXPECT_EQ(socket.connects, 0); // no TCP port below 11
            }
        } else {
            EXPECT_TRUE(serie.open);
            EXPECT_EQ(serie.port, c.com);
            EXPECT_EQ(serie.sett, QString::fromLatin1(c.sett));
            // Choosing serial leaves the socket closed.
            EXPECT_EQ(socket.st, SocketControl::Closed);
            EXPECT_TRUE(com.EstadoPuerto());
            // The settings text is given back exactly as it was passed.
            EXPECT_EQ(com.ConfiguracionDelPuerto().toString(), QString::fromLatin1(c.sett));
        }
    }
}

TEST_F(Transfer, ConfigurarPortReopensOnlyOnChange)
{
    // Repeating the same settings and port neither closes nor reopens the port. A change of
    // settings or of port number closes the port once and opens it again.
    com.ConfigurarPort(kSett, QStringLiteral("3"));
    com.ConfigurarPort(kSett, QStringLiteral("3"));
    EXPECT_EQ(serie.opens, 1);
    EXPECT_EQ(serie.closes, 0);
    com.ConfigurarPort(QStringLiteral("19200,n,8,1"), QStringLiteral("3"));
    EXPECT_EQ(serie.opens, 2);
    EXPECT_EQ(serie.closes, 1);
    com.ConfigurarPort(QStringLiteral("19200,n,8,1"), QStringLiteral("4"));
    EXPECT_EQ(serie.opens, 3);
    EXPECT_EQ(serie.port, 4);
    EXPECT_EQ(serie.sett, QStringLiteral("19200,n,8,1"));
}

TEST_F(Transfer, ConfigurarPortErrorsAreLoggedAndRaised)
{
    const struct {
        const char* puerto;
        int openError;
        int numero;
    } casos[] = {{"abc", 0, ErrorNumber::TypeMismatch}, {"2", ErrorNumber::PortInUse, 8005},
                 {"2", ErrorNumber::PortInvalid, 8002}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.puerto);
        serie.openError = c.openError;
        try {
            com.ConfigurarPort(kSett, QString::fromLatin1(c.puerto));
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.numero);
        }
        // Each logged line starts with the error number followed by a comma.
        EXPECT_TRUE(errores().contains(QStringLiteral("%1,").arg(c.numero)));
    }
    // All three failures are logged with the Comunicador/ConfigurarPort context.
    EXPECT_EQ(errores().count(QStringLiteral("\"Comunicador\",\"ConfigurarPort\"")), 3);
}

TEST_F(Transfer, HostOrPortChangeClosesTheSocket)
{
    rtuSocket({kRespuesta});
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    // Connects lazily on this first send.
    com.MandarAlCom(kPeticion, 43, 1);
    EXPECT_EQ(socket.st, SocketControl::Connected);
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    EXPECT_EQ(socket.st, SocketControl::Connected); // same link: kept
    // A different TCP port closes the link at once; the new port is only used on the next send.
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1001"));
    EXPECT_EQ(socket.st, SocketControl::Closed);
    com.MandarAlCom(kPeticion, 43, 1);
    EXPECT_EQ(socket.port, 1001);
    // A change of host behaves the same way as a change of port.
    com.ConfigurarPort(QStringLiteral("localhost,n,8,1"), QStringLiteral("1001"));
    EXPECT_EQ(socket.st, SocketControl::Closed);
    com.MandarAlCom(kPeticion, 43, 1);
    EXPECT_EQ(socket.host, QStringLiteral("localhost"));
    // Choosing the serial medium closes the socket too.
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    EXPECT_EQ(socket.st, SocketControl::Closed);
}

TEST_F(Transfer, TcpWaitEndsWithTheCompleteFrame)
{
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    rtuSocket({kRespuesta}, 30);
    com.MandarAlCom(kPeticion, 43, 1); // connects
    com.ResetCommCounter();
    const qint64 inicio = clock.nowMs();
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 3).toString(), kRespuesta);
    // The wait ends as soon as all 43 characters are in, after 30 ms, not at the 3 s deadline.
    EXPECT_EQ(clock.nowMs() - inicio, 30);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
}

TEST_F(Transfer, TcpSplitReplyIsAssembled)
{
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    socket.onSend = [this](const QString&) {
        // The pieces have 10 + 20 + 13 = 43 characters, and the last one arrives at 700 ms, inside
        // the 1 s deadline, so they are joined into one frame.
        pump.scheduleIn(20, [this] { socket.feed(kRespuesta.left(10).toLatin1()); });
        pump.scheduleIn(400, [this] { socket.feed(kRespuesta.mid(10, 20).toLatin1()); });
        pump.scheduleIn(700, [this] { socket.feed(kRespuesta.mid(30).toLatin1()); });
    };
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
}

TEST_F(Transfer, TcpShortReplyWaitsForTheDeadlineAndIsChecked)
{
    // A reply shorter than the expected length (but whole by its own header) is taken at
    // the deadline and checked: two bytes are not the sixteen asked for.
    const QString otroLargo = trama(QStringLiteral("010302ABCD"));
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    rtuSocket({otroLargo}, 10);
    const qint64 inicio = clock.nowMs();
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 2, 0).toString(), QString());
    // The full 2 s deadline plus the 100 ms pause, even though the reply came at 10 ms.
    EXPECT_EQ(clock.nowMs() - inicio, 2000 + 100);
    EXPECT_EQ(contadores(), (Contadores{1, 0, 1, 0}));
}

TEST_F(Transfer, TcpNoiseBeforeTheColonIsDropped)
{
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    // The bytes before the colon are dropped, and the rest is taken as a valid reply.
    rtuSocket({QStringLiteral("#~\xFE") + kRespuesta});
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
}

TEST_F(Transfer, TcpLateBytesAreDroppedBeforeTheNextSend)
{
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    rtuSocket({kRespuesta});
    com.MandarAlCom(kPeticion, 43, 1);
    const QString viejo = trama(QStringLiteral("010310") + QString(32, u'9'));
    // A frame that no request asked for sits in the socket buffer; it must be discarded before the
    // next send, or it would be taken as that send's reply.
    socket.feed(viejo.toLatin1()); // arrives between two exchanges
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1).toString(), kRespuesta);
}

TEST_F(Transfer, TcpWithoutConnectionCountsEveryAttemptAsMissing)
{
    // Every connection is refused. Each of the four attempts tries to connect once, sends nothing
    // and is counted as missing.
    socket.refuse = true;
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3).toString(), QString());
    EXPECT_EQ(contadores(), (Contadores{4, 0, 0, 4}));
    EXPECT_TRUE(socket.sent.isEmpty());
    EXPECT_EQ(socket.connects, 4);
}

TEST_F(Transfer, TcpPortsOutsideTheRangeAreNeverConnected)
{
    // Ports 0, 65536 and 100000 are numbers but lie outside 11 to 65535. "1.5e3x" is no number, so
    // ConfigurarPort raises and the loop skips it.
    for (const char* p : {"0", "65536", "100000", "1.5e3x"}) {
        SCOPED_TRACE(p);
        try {
            com.ConfigurarPort(QStringLiteral("127.0.0.1"), QString::fromLatin1(p));
        } catch (const RuntimeError&) {
            continue; // not a number at all
        }
        com.MandarAlCom(kPeticion, 43, 0.5, 0);
        EXPECT_EQ(socket.connects, 0);
    }
}

TEST_F(Transfer, Waits)
{
    const struct {
        int seg, mseg;
        qint64 ms;
    } casos[] = {{2, -1, 2000}, {0, -1, 0}, {-3, -1, 0}, {-1, 100, 100}, {-1, 0, 0}, {-1, 1500, 1500}};
    for (const auto& c : casos) {
        const qint64 inicio = clock.nowMs();
        if (c.seg >= -3 && c.mseg < 0)
            com.EsperarSeg(int16_t(c.seg));
        else
            com.EsperarMSeg(int16_t(c.mseg));
        EXPECT_EQ(clock.nowMs() - inicio, c.ms);
    }
}

TEST_F(Transfer, PortOperations)
{
    EXPECT_FALSE(com.EstadoPuerto());
    // PrenderApagarPort takes the current state and returns the new one. "Apagado" opens the port
    // and returns "Prendido"; any other text is treated as a request to close and returns
    // "Apagado".
    EXPECT_EQ(com.PrenderApagarPort(QStringLiteral("Apagado")), QStringLiteral("Prendido"));
    EXPECT_TRUE(serie.open);
    EXPECT_EQ(com.PrenderApagarPort(QStringLiteral("Prendido")), QStringLiteral("Apagado"));
    EXPECT_FALSE(serie.open);
    EXPECT_EQ(com.PrenderApagarPort(QStringLiteral("x")), QStringLiteral("Apagado"));

    com.ConfigurarPort(kSett, QStringLiteral("2"));
    const int antes = serie.closes;
    EXPECT_TRUE(com.PrenderRTS(true));
    EXPECT_TRUE(serie.open);
    EXPECT_TRUE(serie.rts);
    // Setting RTS closes and reopens the serial port, and the close count shows that.
    EXPECT_EQ(serie.closes, antes + 1); // reopened
    EXPECT_TRUE(com.PrenderRTS(false));
    EXPECT_FALSE(serie.rts);

    serie.openError = ErrorNumber::PortInUse;
    // A reopen that fails raises the error and logs it under "Prender RTS".
    EXPECT_THROW(com.PrenderRTS(true), RuntimeError);
    EXPECT_TRUE(errores().contains(QStringLiteral("\"Comunicador\",\"Prender RTS\"")));
    serie.openError = 0;

    com.ConfigurarPort(QStringLiteral("127.0.0.1"), QStringLiteral("1000"));
    const int cierres = serie.closes;
    // On TCP, setting RTS does nothing and reports success.
    EXPECT_TRUE(com.PrenderRTS(true)); // nothing on TCP
    EXPECT_EQ(serie.closes, cierres);
    EXPECT_FALSE(serie.open);

    rtuSocket({kRespuesta});
    com.MandarAlCom(kPeticion, 43, 1);
    EXPECT_TRUE(com.EstadoPuerto());
    com.CerrarPuerto();
    EXPECT_FALSE(com.EstadoPuerto());
    // After closing, the reported settings are still the serial ones from the earlier
    // ConfigurarPort(kSett, "2"), not the TCP host.
    EXPECT_EQ(com.ConfiguracionDelPuerto().toString(), kSett);
}

} // namespace

namespace {

// A whole frame of 19 characters (byte count 4) to a request for 16 bytes.
const QString kCuatroBytes = trama(QStringLiteral("0103040A0B0C0D"));
// ":018302" plus LRC and CR LF: an exception reply of 11 characters.
const QString kRechazo = trama(QStringLiteral("018302"));

struct TransferTcp : Transfer {
    // Records the virtual time of each send, so the spacing between attempts can be checked
    // exactly.
    QList<qint64> envios; // virtual time of each send

    void SetUp() override
    {
        Transfer::SetUp();
        // Every TransferTcp test starts on TCP port 1000; the link is not yet connected.
        com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
    }
    // The RTU answers every request with `respuesta` after `demora` ms.
    void responder(const QString& respuesta, qint64 demora)
    {
        socket.onSend = [this, respuesta, demora](const QString&) {
            envios << clock.nowMs();
            pump.scheduleIn(demora, [this, respuesta] { socket.feed(respuesta.toLatin1()); });
        };
    }
};

} // namespace

TEST_F(TransferTcp, LaterAttemptsWaitForTheLengthTheReplyMeasuredForItself)
{
    // The first attempt waits for 43 characters until its deadline; the reply measured itself
    // as 19, so the later attempts end as soon as 19 have come. None is believed.
    responder(kCuatroBytes, 50);
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 3).toString(), QString());
    EXPECT_EQ(contadores(), (Contadores{4, 0, 4, 0}));
    // The first attempt ends at its 1000 ms deadline, then pauses 100 ms, so the second send is at
    // 1100. The later attempts stop once 19 characters are in: 1100 + 50 + 100 = 1250, then 1400.
    EXPECT_EQ(envios, (QList<qint64>{0, 1100, 1250, 1400}));
}

TEST_F(TransferTcp, RefusalEndsEachAttemptAtOnce)
{
    responder(kRechazo, 20);
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 5, 3).toString(), QString());
    EXPECT_EQ(contadores(), (Contadores{4, 0, 4, 0}));
    // Each attempt takes 20 ms for the refusal plus the 100 ms pause, 120 ms in all, so the sends
    // are at 0, 120, 240 and 360. The call returns at 360 + 120 = 480, far before any 5 s
    // deadline.
    EXPECT_EQ(envios, (QList<qint64>{0, 120, 240, 360}));
    EXPECT_EQ(clock.nowMs(), 480);
}

TEST_F(TransferTcp, PeerThatClosesIsConnectedAgainWithoutLosingTheAttempt)
{
    // The request went into a connection whose close had not been seen yet: the close comes
    // instead of the reply, the link opens again and the request goes once more, within the
    // same attempt.
    socket.onSend = [this](const QString&) {
        envios << clock.nowMs();
        // Only the first send meets the close. The resend after reconnecting gets the reply 20 ms
        // later, at 10 + 20 = 30 ms.
        if (socket.sent.size() == 1) {
            pump.scheduleIn(10, [this] {
                socket.st = SocketControl::Closing;
                emit socket.closed();
            });
        } else {
            pump.scheduleIn(20, [this] { socket.feed(kRespuesta.toLatin1()); });
        }
    };
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 0).toString(), kRespuesta);
    EXPECT_EQ(contadores(), (Contadores{1, 1, 0, 0}));
    EXPECT_EQ(socket.connects, 2);
    EXPECT_EQ(socket.sent, (QStringList{kPeticion, kPeticion}));
    EXPECT_EQ(clock.nowMs(), 30);

    // A close seen between two exchanges: the next one connects again without delay.
    socket.st = SocketControl::Closing;
    const qint64 inicio = clock.nowMs();
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 0).toString(), kRespuesta);
    EXPECT_EQ(socket.connects, 3);
    // Only the 20 ms reply delay: the reconnect adds no time.
    EXPECT_EQ(clock.nowMs() - inicio, 20);
}

TEST_F(TransferTcp, AConnectionThatKeepsClosingCostsNoMoreThanTheAttempt)
{
    // Every connection closes before any reply: one more send within the attempt, then it
    // ends at its deadline without a reply.
    socket.onSend = [this](const QString&) {
        envios << clock.nowMs();
        pump.scheduleIn(10, [this] {
            socket.st = SocketControl::Closing;
            emit socket.closed();
        });
    };
    // Retries 1 means two attempts. Each attempt sends twice, once on its first connection and
    // once after the reconnect, so four requests are sent and both attempts count as missing.
    EXPECT_EQ(com.MandarAlCom(kPeticion, 43, 1, 1).toString(), QString());
    EXPECT_EQ(contadores(), (Contadores{2, 0, 0, 2}));
    EXPECT_EQ(socket.sent.size(), 4);
    // Each attempt ends by its 1000 ms deadline plus the 100 ms pause, however many closes it
    // sees.
    EXPECT_LE(clock.nowMs(), 2 * (1000 + 100));
}

// The busy flag of the block readers: a flag left set by an earlier exchange does not block
// the serial medium for ever.
TEST_F(Transfer, BusyFlagIsClearedByTheSerialPortOperations)
{
    // Each case runs one port operation on a port that is open while the busy flag is set. The
    // `limpia` field says whether that operation should leave the flag cleared.
    const struct {
        const char* nombre;
        std::function<void()> operar;
        bool limpia;
    } casos[] = {
        {"switch the port on", [&] { com.PrenderApagarPort(QStringLiteral("Apagado")); }, true},
        {"switch the port off", [&] { com.PrenderApagarPort(QStringLiteral("Prendido")); }, true},
        {"RTS that cannot reopen the port",
         [&] {
             serie.openError = ErrorNumber::PortInUse;
             EXPECT_THROW(com.PrenderRTS(true), RuntimeError);
             serie.openError = 0;
         },
         true},
        {"RTS that works", [&] { com.PrenderRTS(true); }, false},
        {"choosing the medium", [&] { com.ConfigurarPort(kSett, QStringLiteral("2")); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        com.ConfigurarPort(kSett, QStringLiteral("1"));
        // ComunicadorPrueba gives direct access to the flag, which simulates one left set by an
        // earlier exchange.
        ComunicadorPrueba::ocupado(com) = true;
        c.operar();
        EXPECT_EQ(ComunicadorPrueba::ocupado(com), !c.limpia);
    }
    // Clears the flag so that TearDown and later tests start with an idle engine.
    ComunicadorPrueba::ocupado(com) = false;
}

TEST_F(Transfer, ReaderThatFindsThePortClosedClearsALeftOverBusyFlag)
{
    // A function-3 reply with four data bytes, for the 4 to 20 mA block reader.
    const QString respuesta = trama(QStringLiteral("01030400010002"));
    rtuSerie({respuesta});
    com.ConfigurarPort(kSett, QStringLiteral("1"));
    ComunicadorPrueba::ocupado(com) = true;
    // With the port open the flag stands: nothing is sent.
    EXPECT_FALSE(com.CargarConfiguracion4a20(1, 1));
    EXPECT_TRUE(serie.written.isEmpty());
    // With the port closed it is cleared: the block is read.
    serie.open = false;
    // The reader opens the closed port, clears the leftover flag, sends one request and decodes
    // the reply.
    EXPECT_TRUE(com.CargarConfiguracion4a20(1, 1));
    EXPECT_EQ(serie.written.size(), 1);
    EXPECT_FALSE(ComunicadorPrueba::ocupado(com));
}
