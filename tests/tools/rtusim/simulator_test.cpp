// The simulator on a real TCP port and a real pseudo-terminal: replies, faults, request
// log, modem dialogue and the executable. Waits are short and end as soon as the expected
// bytes are in.

#include "AsciiFrame.h"
#include "RtuSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaEnum>
#include <QProcess>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using Fault = RtuSimulator::Fault;
using ModemResult = RtuSimulator::ModemResult;

// Runs the event loop until done() or the timeout.
bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // done() is checked before each 5 ms slice of a nested event loop, so socket and timer signals
    // arrive while waiting. The result is false only when more than timeoutMs has passed with
    // done() still false.
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void pause(int ms)
{
    // An always-false condition makes waitUntil spend the whole time while still running events.
    waitUntil([] { return false; }, ms);
}

// A client of the simulator's TCP port that keeps everything it receives.
class TcpClient {
public:
    explicit TcpClient(quint16 port)
    {
        // Connected before connectToHost so no early bytes are missed.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        // SetUp asserts this flag; it is true only if ConnectedState is reached within two
        // seconds.
        connected = waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000);
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        // flush writes the bytes out now rather than when the event loop next runs.
        socket.flush();
    }
    // Waits until at least n bytes are in (or the timeout) and returns what came.
    QByteArray take(int n, int timeoutMs = 1000)
    {
        // Returns all that came, which may be more or fewer than n bytes if the timeout runs out,
        // and empties the buffer for the next take.
        waitUntil([&] { return received.size() >= n; }, timeoutMs);
        QByteArray out = received;
        received.clear();
        return out;
    }
    QTcpSocket socket;
    QByteArray received;
    bool connected = false;
};

// The slave side of the simulator's pseudo-terminal, opened as a program opens a port.
class PtyClient {
public:
    explicit PtyClient(const QString& path)
    {
        // O_NONBLOCK makes the read loop below end with EAGAIN once drained; O_NOCTTY keeps the
        // terminal from becoming the controlling one.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return;
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] {
            char buffer[512];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                received.append(buffer, n);
            // A read of 0 or any error other than EAGAIN disables the notifier, so it stops firing
            // on a closed line.
            if (n == 0 || errno != EAGAIN)
                notifier->setEnabled(false);  // the line was hung up
        });
    }
    ~PtyClient()
    {
        // The notifier goes before the descriptor it watches is closed.
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
    // An ASSERT needs a void function, which send is; a short write fails the test.
    void send(const QByteArray& bytes) { ASSERT_EQ(::write(fd, bytes.constData(), bytes.size()), bytes.size()); }
    QByteArray take(int n, int timeoutMs = 1000)
    {
        waitUntil([&] { return received.size() >= n; }, timeoutMs);
        QByteArray out = received;
        received.clear();
        return out;
    }
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QByteArray received;
};

// Writes 128 to register 0. A single-register write is answered with its own echo, so this is also
// the expected reply.
const QByteArray force12mA = ":01060000008079\r\n";

class SimulatorTcp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With no port given, listenTcp picks a free one, which tcpPort reports.
        ASSERT_TRUE(rtu.listenTcp());
        ASSERT_NE(rtu.tcpPort(), 0);
        client = std::make_unique<TcpClient>(rtu.tcpPort());
        ASSERT_TRUE(client->connected);
        // Register 0 starts at 0, so a forced count of 128 shows that a write was carried out.
        rtu.setHoldingRegister(0, 0);
    }
    RtuSimulator rtu{1};
    std::unique_ptr<TcpClient> client;
};

TEST_F(SimulatorTcp, AnswersARequestAndLogsIt)
{
    client->send(":010303E8000809\r\n");
    const QByteArray reply = client->take(43);
    // 43 characters: colon, six for address, function and byte count, 32 for sixteen data bytes,
    // then LRC and CR LF.
    EXPECT_EQ(reply.size(), 43);
    EXPECT_TRUE(reply.startsWith(":010310"));
    EXPECT_TRUE(reply.endsWith("\r\n"));
    EXPECT_EQ(rtu.requestLog(), QStringList{":010303E8000809"});
    // Both logs store frames without their CR LF.
    EXPECT_EQ(rtu.replyLog(), QStringList{QString::fromLatin1(reply.chopped(2))});
    rtu.clearRequestLog();
    EXPECT_TRUE(rtu.requestLog().isEmpty());
}

TEST_F(SimulatorTcp, LogsEveryFrameInOrderButAnswersOnlyGoodOnesForItself)
{
    // Noise, another address, a bad LRC, a frame sent in three pieces.
    client->send("xx:020303E8000808\r\n:010303E8000808\r\n");
    client->send(":0186");
    pause(20);
    client->send("79\r");
    client->send("\n");
    const QByteArray reply = client->take(15);
    EXPECT_EQ(reply, QByteArray(":018602000077\r\n"));
    // Every assembled frame is logged, even one for another address or with a bad LRC, but 'xx'
    // before a colon is no frame. Only the frame sent in three writes is answered.
    EXPECT_EQ(rtu.requestLog(),
              (QStringList{":020303E8000808", ":010303E8000808", ":018679"}));
}

struct FaultCase {
    Fault fault;
    const char* received;   // what the client gets for force12mA
    bool carriedOut;        // the forced count is written
};

// Worked from force12mA. BadLrc adds 1 to the LRC (79 → 7A). WrongFunction sends 07 with its own
// LRC 78. ShortFrame drops the last data byte, with LRC 256 − (01+06+00+00+00) = F9. Truncated
// stops after eight characters with no CR LF. Only Silence keeps the write from being done.
const FaultCase faultCases[] = {
    {Fault::None, ":01060000008079\r\n", true},
    {Fault::Silence, "", false},
    {Fault::BadLrc, ":0106000000807A\r\n", true},
    {Fault::NoiseBeforeColon, "#~\xFE:01060000008079\r\n", true},
    {Fault::WrongFunction, ":01070000008078\r\n", true},
    {Fault::ZeroData, ":010600000000F9\r\n", true},
    {Fault::Truncated, ":0106000", true},
    {Fault::ShortFrame, ":0106000000F9\r\n", true},
};

class SimulatorFault : public SimulatorTcp, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimulatorFault, DamagesTheReplyAsAsked)
{
    const FaultCase& c = GetParam();
    rtu.queueFault(c.fault);
    client->send(force12mA);
    const QByteArray expected(c.received);
    // Wait for the expected bytes, then a little more to see that nothing else follows.
    QByteArray got = client->take(expected.isEmpty() ? 1 : expected.size(), expected.isEmpty() ? 150 : 1000);
    // The extra 50 ms take catches any bytes sent after the expected ones.
    got += client->take(1, 50);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(rtu.forced4a20Count(), c.carriedOut ? 128 : 0);
    // Each request the RTU takes uses exactly one queued fault.
    EXPECT_EQ(rtu.pendingFaults(), 0);
    // The next request is answered normally again.
    client->send(force12mA);
    EXPECT_EQ(client->take(17), force12mA);
}

INSTANTIATE_TEST_SUITE_P(EachFault, SimulatorFault, ::testing::ValuesIn(faultCases),
                         [](const auto& info) {
                             // Names come from the enum keys, which QMetaEnum::fromType can give
                             // only for an enum registered with Qt's meta-object system.
                             return std::string(QMetaEnum::fromType<Fault>().valueToKey(
                                 static_cast<int>(info.param.fault)));
                         });

TEST_F(SimulatorTcp, SplitReplyArrivesInTwoPartsAfterThePause)
{
    rtu.setSplitPauseMs(150);
    rtu.queueFault(Fault::Split);
    client->send(force12mA);
    // With a 150 ms pause, the first eight characters come at once and nothing more within 40 ms.
    // The other nine arrive after the pause, completing the 17-character echo.
    const QByteArray first = client->take(8, 1000);
    EXPECT_EQ(first, QByteArray(":0106000"));
    pause(40);
    EXPECT_TRUE(client->received.isEmpty());
    EXPECT_EQ(first + client->take(9, 1000), force12mA);
}

TEST_F(SimulatorTcp, LateReplyArrivesOnlyAfterTheDelay)
{
    rtu.setLateDelayMs(200);
    rtu.queueFault(Fault::Late);
    QElapsedTimer t;
    t.start();
    client->send(force12mA);
    pause(100);
    EXPECT_TRUE(client->received.isEmpty());
    EXPECT_EQ(client->take(17, 1000), force12mA);
    // The reply is held for 200 ms: nothing at 100 ms, and the whole echo after at least 190 ms,
    // which leaves room for timer granularity.
    EXPECT_GE(t.elapsed(), 190);
}

TEST_F(SimulatorTcp, FaultsApplyInOrderOnlyToRequestsTheRtuTakes)
{
    // A count queues that many copies: two Silence, then one BadLrc, three pending.
    rtu.queueFault(Fault::Silence, 2);
    rtu.queueFault(Fault::BadLrc);
    EXPECT_EQ(rtu.pendingFaults(), 3);
    client->send(":020303E8000808\r\n");   // another address: no fault used
    client->send(":010303E8000808\r\n");   // bad LRC: no fault used
    // Frames for another address or with a bad LRC are logged and counted by waitForRequests, but
    // take no fault.
    ASSERT_TRUE(rtu.waitForRequests(2, 1000));
    EXPECT_EQ(rtu.pendingFaults(), 3);
    client->send(force12mA);
    client->send(force12mA);
    ASSERT_TRUE(rtu.waitForRequests(4, 1000));
    // Both accepted writes were silenced, leaving BadLrc for the third and a clean echo for the
    // fourth.
    EXPECT_EQ(rtu.pendingFaults(), 1);
    client->send(force12mA);
    EXPECT_EQ(client->take(17), QByteArray(":0106000000807A\r\n"));
    client->send(force12mA);
    EXPECT_EQ(client->take(17), force12mA);
}

TEST_F(SimulatorTcp, TheLogsKeepOnlyTheNewestEntriesWhateverTheRequestsSeen)
{
    // Three times the logs' bound and some: writes of the 4-20 mA output, each echoed.
    const int peticiones = 3 * RtuSimulator::logLimit + 7;
    QByteArray enviado;
    QStringList pedidos;
    for (int i = 0; i < peticiones; ++i) {
        // Each frame writes i mod 256 to register 0 and is echoed. The reply log and the request
        // log therefore end with the same last logLimit frames.
        const QByteArray trama = rtusim::buildFrame(QByteArray::fromHex("0106000000")
                                                    + QByteArray(1, char(i % 256)));
        enviado += trama;
        pedidos << QString::fromLatin1(trama.chopped(2));
    }
    // All frames go in one write, so the simulator must split many frames out of large chunks.
    client->send(enviado);
    ASSERT_TRUE(rtu.waitForRequests(peticiones, 10000)) << rtu.requestCount();
    EXPECT_EQ(client->take(int(enviado.size()), 10000), enviado);
    // requestCount counts every frame, not just those the log keeps.
    EXPECT_EQ(rtu.requestCount(), peticiones);
    const QStringList ultimos = pedidos.mid(peticiones - RtuSimulator::logLimit);
    EXPECT_EQ(rtu.requestLog().size(), RtuSimulator::logLimit);
    EXPECT_EQ(rtu.replyLog().size(), RtuSimulator::logLimit);
    EXPECT_EQ(rtu.requestLog(), ultimos);
    EXPECT_EQ(rtu.replyLog(), ultimos);  // each reply is the echo of its request
    // Clearing the log also resets requestCount.
    rtu.clearRequestLog();
    EXPECT_EQ(rtu.requestCount(), 0);
    EXPECT_TRUE(rtu.requestLog().isEmpty());
    client->send(force12mA);
    ASSERT_TRUE(rtu.waitForRequests(1, 1000));
    EXPECT_EQ(rtu.requestLog(), QStringList{QString::fromLatin1(force12mA.chopped(2))});
}

TEST_F(SimulatorTcp, ASilencedFunctionIsLostEveryTimeWhileOthersAreAnswered)
{
    const QByteArray coils = ":010100000002FC\r\n";
    const QByteArray inputs = ":01020000000CF1\r\n";
    // Every read of function 01 is dropped and takes no queued fault.
    rtu.silenceFunction(1);
    rtu.queueFault(Fault::BadLrc);
    client->send(coils);
    client->send(coils);
    ASSERT_TRUE(rtu.waitForRequests(2, 1000));
    EXPECT_TRUE(client->take(1, 100).isEmpty());
    EXPECT_EQ(rtu.pendingFaults(), 1);  // a lost request takes no fault of the queue
    // Another function is answered, and takes the queued fault.
    client->send(inputs);
    // In the default image the inputs read 80 00. The first read takes BadLrc (7C instead of 7B),
    // and the second is clean.
    EXPECT_EQ(client->take(15), QByteArray(":01020280007C\r\n"));
    client->send(inputs);
    EXPECT_EQ(client->take(15), QByteArray(":01020280007B\r\n"));
    // Clearing the faults lets the function through again.
    rtu.clearFaults();
    client->send(coils);
    EXPECT_EQ(client->take(13), QByteArray(":01010102FB\r\n"));
}

TEST_F(SimulatorTcp, ASwitchedOffRtuLogsButNeitherActsNorAnswers)
{
    rtu.queueFault(Fault::BadLrc);
    // While switched off, frames are only logged: no forced write, no restart count. The queued
    // fault waits for the first request after switching on.
    rtu.setSwitchedOff(true);
    client->send(force12mA);
    client->send(":01807F\r\n");
    ASSERT_TRUE(rtu.waitForRequests(2, 1000));
    EXPECT_TRUE(client->take(1, 100).isEmpty());
    EXPECT_EQ(rtu.forced4a20Count(), 0);
    EXPECT_EQ(rtu.restartCount(), 0);
    EXPECT_EQ(rtu.pendingFaults(), 1);
    rtu.setSwitchedOff(false);
    client->send(force12mA);
    EXPECT_EQ(client->take(17), QByteArray(":0106000000807A\r\n"));
}

TEST_F(SimulatorTcp, TwoClientsGetTheirOwnReplies)
{
    TcpClient second(rtu.tcpPort());
    ASSERT_TRUE(second.connected);
    ASSERT_TRUE(waitUntil([&] { return rtu.tcpClientCount() == 2; }, 1000));
    // Half a frame from the first client must not mix with the second client's frame.
    client->send(":0186");
    pause(20);
    second.send(":01837C\r\n");
    EXPECT_EQ(second.take(13).size(), 13);
    client->send("79\r\n");
    EXPECT_EQ(client->take(15), QByteArray(":018602000077\r\n"));
    EXPECT_TRUE(second.received.isEmpty());
}

TEST_F(SimulatorTcp, DroppedClientsAreGone)
{
    ASSERT_TRUE(waitUntil([&] { return rtu.tcpClientCount() == 1; }, 1000));
    // The server side closes every connection, so the client sees UnconnectedState and the count
    // drops to 0.
    rtu.disconnectTcpClients();
    EXPECT_TRUE(waitUntil([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }, 1000));
    EXPECT_EQ(rtu.tcpClientCount(), 0);
}

TEST_F(SimulatorTcp, ClosingThePortWhileARequestIsHandledIsSafe)
{
    // The port is closed from the handler of the first of two frames sent together. The first
    // frame is logged, neither is answered, and port and client count are then 0.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, &rtu, [this] { rtu.closeTcp(); });
    client->send(force12mA + force12mA);
    EXPECT_TRUE(waitUntil([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }, 1000));
    EXPECT_TRUE(client->received.isEmpty());
    EXPECT_FALSE(rtu.requestLog().isEmpty());
    EXPECT_EQ(rtu.tcpPort(), 0);
    EXPECT_EQ(rtu.tcpClientCount(), 0);
}

TEST(SimulatorTcpPort, ABusyPortIsRefusedWithAMessage)
{
    RtuSimulator first;
    ASSERT_TRUE(first.listenTcp());
    RtuSimulator second;
    // The second simulator cannot take the port; lastError names it and tcpPort stays 0.
    EXPECT_FALSE(second.listenTcp(first.tcpPort()));
    EXPECT_TRUE(second.lastError().contains(QString::number(first.tcpPort())));
    EXPECT_EQ(second.tcpPort(), 0);
}

class SimulatorPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rtu.openPty()) << rtu.lastError().toStdString();
        // openPty gives the path of the slave side, which PtyClient opens as a program would.
        ASSERT_TRUE(rtu.ptyPath().startsWith("/dev/"));
        client = std::make_unique<PtyClient>(rtu.ptyPath());
        ASSERT_GE(client->fd, 0);
    }
    RtuSimulator rtu{1};
    std::unique_ptr<PtyClient> client;
};

TEST_F(SimulatorPty, AnswersOnThePseudoTerminalAndSurvivesAReopen)
{
    client->send(":018679\r\n");
    EXPECT_EQ(client->take(15), QByteArray(":018602000077\r\n"));
    // The program closes and opens its port again.
    client.reset();
    client = std::make_unique<PtyClient>(rtu.ptyPath());
    ASSERT_GE(client->fd, 0);
    rtu.queueFault(Fault::BadLrc);
    client->send(":01837C\r\n");
    // The default image holds 20 records (00 14). The LRC is 256 − (01+83+00+14) = 68, sent as 69
    // under BadLrc.
    EXPECT_EQ(client->take(13), QByteArray(":0183001469\r\n"));  // 20 records, LRC 68 + 1
    EXPECT_EQ(rtu.requestLog(), (QStringList{":018679", ":01837C"}));
}

TEST_F(SimulatorPty, ClosingThePseudoTerminalWhileARequestIsHandledIsSafe)
{
    // The pseudo-terminal is closed from the handler of the first of two frames. ptyPath becomes
    // empty and nothing is answered.
    QObject::connect(&rtu, &RtuSimulator::requestReceived, &rtu, [this] { rtu.closePty(); });
    client->send(":018679\r\n:018679\r\n");
    EXPECT_TRUE(waitUntil([&] { return rtu.ptyPath().isEmpty(); }, 1000));
    EXPECT_TRUE(client->take(1, 100).isEmpty());
    // A new pseudo-terminal works again.
    QObject::disconnect(&rtu, &RtuSimulator::requestReceived, &rtu, nullptr);
    ASSERT_TRUE(rtu.openPty());
    PtyClient again(rtu.ptyPath());
    again.send(":018679\r\n");
    EXPECT_EQ(again.take(15), QByteArray(":018602000077\r\n"));
}

TEST_F(SimulatorPty, ModemInitialisesDialsConnectsAndThenIsTheRtu)
{
    // In modem mode, CR ends a command, answered '\r\nOK\r\n'. Before a call a Modbus frame is
    // only a modem log line, never a request.
    rtu.setModemMode(true);
    rtu.setModemDialDelayMs(30);
    client->send("ATZ0E0V1\r");
    EXPECT_EQ(client->take(6), QByteArray("\r\nOK\r\n"));
    // A Modbus frame before the call is no command of the modem: no answer.
    client->send(":018679\r\n");
    EXPECT_TRUE(client->take(1, 100).isEmpty());
    // A dial, in either case, is answered after the dial delay; modemOnline turns true only with
    // the CONNECT text.
    client->send("atdt5551234\r");
    EXPECT_FALSE(rtu.modemOnline());
    EXPECT_EQ(client->take(16), QByteArray("\r\nCONNECT 9600\r\n"));
    EXPECT_TRUE(rtu.modemOnline());
    client->send(":018679\r\n");
    EXPECT_EQ(client->take(15), QByteArray(":018602000077\r\n"));
    // '+++' returns to command mode with OK and is not logged; frames sent while online go to the
    // request log instead.
    client->send("+++");
    EXPECT_EQ(client->take(6), QByteArray("\r\nOK\r\n"));
    EXPECT_FALSE(rtu.modemOnline());
    EXPECT_EQ(rtu.modemLog(), (QStringList{"ATZ0E0V1", ":018679", "atdt5551234"}));
    EXPECT_EQ(rtu.requestLog(), QStringList{":018679"});
}

struct DialCase {
    ModemResult result;
    const char* answer;
};

const DialCase dialCases[] = {
    {ModemResult::Busy, "\r\nBUSY\r\n"},
    {ModemResult::NoCarrier, "\r\nNO CARRIER\r\n"},
    {ModemResult::Error, "\r\nERROR\r\n"},
    {ModemResult::NoAnswer, ""},
};

class ModemDial : public SimulatorPty, public ::testing::WithParamInterface<DialCase> {};

// A queued dial result answers the next dial only. NoAnswer sends nothing and leaves the modem
// offline; the following dial gets the default CONNECT 9600.
TEST_P(ModemDial, AnswersTheQueuedResultOnceThenTheDefault)
{
    rtu.setModemMode(true);
    rtu.setModemDialDelayMs(0);
    rtu.queueModemDialResult(GetParam().result);
    client->send("atdt123\r");
    const QByteArray expected(GetParam().answer);
    EXPECT_EQ(client->take(expected.isEmpty() ? 1 : expected.size(), expected.isEmpty() ? 100 : 1000),
              expected);
    EXPECT_FALSE(rtu.modemOnline());
    client->send("atdt123\r");
    EXPECT_EQ(client->take(16), QByteArray("\r\nCONNECT 9600\r\n"));
    EXPECT_TRUE(rtu.modemOnline());
}

INSTANTIATE_TEST_SUITE_P(EachResult, ModemDial, ::testing::ValuesIn(dialCases),
                         [](const auto& info) {
                             return std::string(QMetaEnum::fromType<ModemResult>().valueToKey(
                                 static_cast<int>(info.param.result)));
                         });

TEST_F(SimulatorPty, ModemAnswersEachLineOfACommandTextAndCanRefuseOrStaySilent)
{
    rtu.setModemMode(true);
    // The LF after a CR and the empty line get no answer, so two commands give two OKs.
    client->send("ATZ\r\nAT&F\r\n\r");
    EXPECT_EQ(client->take(12), QByteArray("\r\nOK\r\n\r\nOK\r\n"));
    // The queued Error answers once. After that, the default set by setModemCommandResult applies,
    // and NoAnswer sends nothing.
    rtu.queueModemCommandResult(ModemResult::Error);
    rtu.setModemCommandResult(ModemResult::NoAnswer);
    client->send("ATZ0E0V1\r");
    EXPECT_EQ(client->take(9), QByteArray("\r\nERROR\r\n"));
    client->send("ATZ0E0V1\r");
    EXPECT_TRUE(client->take(1, 100).isEmpty());
    // Four commands are logged: ATZ, AT&F and ATZ0E0V1 twice; empty lines are not.
    EXPECT_EQ(rtu.modemLog().size(), 4);
}

TEST_F(SimulatorPty, TheModemLogKeepsOnlyTheNewestCommands)
{
    rtu.setModemMode(true);
    const int comandos = RtuSimulator::logLimit + 25;
    QStringList enviados;
    // A few commands at a time, each answered before the next few go.
    for (int i = 0; i < comandos; i += 50) {
        QByteArray tanda;
        const int n = std::min(50, comandos - i);
        for (int k = i; k < i + n; ++k) {
            enviados << QStringLiteral("ATS0=%1").arg(k);
            tanda += enviados.last().toLatin1() + '\r';
        }
        client->send(tanda);
        ASSERT_EQ(client->take(6 * n, 2000).size(), 6 * n) << i;
    }
    EXPECT_EQ(rtu.modemLog().size(), RtuSimulator::logLimit);
    EXPECT_EQ(rtu.modemLog(), enviados.mid(comandos - RtuSimulator::logLimit));
}

TEST_F(SimulatorPty, HangingUpSaysNoCarrier)
{
    rtu.setModemMode(true);
    rtu.setModemDialDelayMs(0);
    // The CONNECT text is settable; here it is 17 characters with its CR LF pairs.
    rtu.setModemConnectText("CONNECT 19200");
    client->send("ATDT1\r");
    EXPECT_EQ(client->take(17), QByteArray("\r\nCONNECT 19200\r\n"));
    // Hanging up from the simulator side sends NO CARRIER and takes the modem offline.
    rtu.hangUpModem();
    EXPECT_EQ(client->take(14), QByteArray("\r\nNO CARRIER\r\n"));
    EXPECT_FALSE(rtu.modemOnline());
}

TEST(SimulatorProgram, ListensWhereItSaysAndAnswers)
{
    QProcess program;
    // '--tcp 0' lets the program pick a free port. The output is read until 'Termine' appears.
    program.start(QCoreApplication::applicationDirPath() + "/rtusim",
                  {"--tcp", "0", "--pty", "--id", "3", "--quiet"});
    ASSERT_TRUE(program.waitForStarted(3000));
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] {
        output += program.readAllStandardOutput();
        return output.contains("Termine");
    }, 5000)) << output.constData();
    const QString text = QString::fromUtf8(output);
    const int at = text.indexOf("127.0.0.1:");
    ASSERT_GE(at, 0) << output.constData();
    const quint16 port = static_cast<quint16>(text.mid(at + 10).section('\n', 0, 0).toUInt());
    EXPECT_TRUE(text.contains("Pseudo-terminal: /dev/"));
    TcpClient client(port);
    ASSERT_TRUE(client.connected);
    // LRC 256 − (03+86) = 77. The reply 03 86 02 00 00 sums to 8B, so its LRC is 75.
    client.send(":038677\r\n");   // firmware of identifier 3
    EXPECT_EQ(client.take(15), QByteArray(":038602000075\r\n"));
    // The program runs until stopped, so it is killed and reaped here.
    program.kill();
    program.waitForFinished(3000);
}

TEST(SimulatorProgram, RefusesABadIdentifier)
{
    QProcess program;
    // Identifier 300 is refused: the program exits nonzero with the message on standard error.
    program.start(QCoreApplication::applicationDirPath() + "/rtusim", {"--tcp", "0", "--id", "300"});
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(program.readAllStandardError()).contains("Identificador Modbus no válido"));
}

} // namespace
