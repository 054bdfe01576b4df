// The port map and the serial control over QSerialPort, on a real pseudo-terminal.
#include "EventPump.h"
#include "PortMap.h"
#include "QtSerialControl.h"
#include "RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the test holds the master side; the slave is the "serial port".
struct Pty {
    // Descriptor of the master side. It is -1 when opening fails, or after a test closes it and
    // resets it, and the destructor checks for that.
    int master = -1;
    QString slave;
    Pty()
    {
        // slave is set only when open, grant and unlock all succeed. Otherwise it stays empty and
        // the fixture's SetUp stops the test.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(ptsname(master));
        // Non-blocking, so read() returns whatever has already arrived instead of waiting for
        // more.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
    void write(const QByteArray& b) { (void)::write(master, b.constData(), size_t(b.size())); }
    QByteArray read()
    {
        QByteArray out;
        char buf[256];
        ssize_t n;
        // With O_NONBLOCK an empty master makes read return -1, which ends the loop. The loop
        // drains everything waiting, and the result is empty when nothing waits.
        while ((n = ::read(master, buf, sizeof buf)) > 0)
            out.append(buf, int(n));
        return out;
    }
};

// Builds a port folder with com1 linked to the pty slave, com3 linked to a path that does not
// exist, and no com2, then points PortMap at it. TearDown resets the folder so that later tests
// see the default paths.
struct MapaDePuertos : ::testing::Test {
    QTemporaryDir dir;
    Pty pty;
    void SetUp() override
    {
        ASSERT_FALSE(pty.slave.isEmpty());
        ASSERT_TRUE(QFile::link(pty.slave, QDir(dir.path()).filePath(QStringLiteral("com1"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/no-existe-hv"), QDir(dir.path()).filePath(QStringLiteral("com3"))));
        PortMap::setFolder(dir.path());
    }
    void TearDown() override { PortMap::setFolder(QString()); }
};

TEST(PortMap, DefaultPaths)
{
    PortMap::setFolder(QString());
    // The expected default paths are checked only when HV_PORT_MAP_DIR is unset.
    if (!qEnvironmentVariableIsEmpty("HV_PORT_MAP_DIR"))
        GTEST_SKIP() << "HV_PORT_MAP_DIR set";
    // By default port n maps to /dev/ttyS(n-1), e.g. 10 to /dev/ttyS9. Numbers below 1 map to an
    // empty path.
    EXPECT_EQ(PortMap::devicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(PortMap::devicePath(10), QStringLiteral("/dev/ttyS9"));
    EXPECT_EQ(PortMap::devicePath(0), QString());
    EXPECT_EQ(PortMap::devicePath(-2), QString());
    EXPECT_TRUE(PortMap::folder().isEmpty());
}

TEST_F(MapaDePuertos, FolderReplacesTheDefault)
{
    EXPECT_EQ(PortMap::folder(), dir.path());
    EXPECT_EQ(PortMap::devicePath(1), QDir(dir.path()).filePath(QStringLiteral("com1")));
    EXPECT_TRUE(PortMap::exists(1));
    EXPECT_FALSE(PortMap::exists(2));
    EXPECT_FALSE(PortMap::exists(3)); // a link to nothing
    // Without a range, only com1 is reported. The range 2..10 holds only the missing com2 and the
    // dangling com3, so it is empty.
    EXPECT_EQ(PortMap::existingPorts(), QList<int>{1});
    EXPECT_EQ(PortMap::existingPorts(2, 10), QList<int>{});
}

// The text is baud, parity, data bits and stop bits, split by commas, with spaces around parts
// allowed. A missing or extra part, an unknown parity letter, 9 data bits, 3 stop bits, or a baud
// that is not a positive number is refused.
TEST(SerialSettings, ParseTable)
{
    const struct {
        const char* text;
        bool ok;
        int baud;
    } casos[] = {
        {"9600,n,8,1", true, 9600}, {"19200,N,8,1", true, 19200}, {"300,e,7,2", true, 300},
        {"1200,o,8,1.5", true, 1200}, {" 4800 , n , 8 , 1 ", true, 4800},
        {"9600,n,8", false, 0}, {"9600,x,8,1", false, 0}, {"9600,n,9,1", false, 0},
        {"9600,n,8,3", false, 0}, {"abc,n,8,1", false, 0}, {"0,n,8,1", false, 0},
        {"-9600,n,8,1", false, 0}, {"", false, 0}, {"9600,n,8,1,1", false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.text);
        QtSerialControl::Parsed p;
        EXPECT_EQ(QtSerialControl::parseSettings(QString::fromLatin1(c.text), p), c.ok);
        if (c.ok) {
            EXPECT_EQ(p.baud, c.baud);
        }
    }
}

// Runs f and returns the number of the RuntimeError it throws, or 0 if it throws none. Other
// exception types are not caught.
int numeroDeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST_F(MapaDePuertos, OpenReadWriteOnAPseudoTerminal)
{
    QtSerialControl serie;
    QList<int> eventos;
    QObject::connect(&serie, &SerialControl::commEvent, [&](int e) { eventos << e; });
    serie.setCommPort(1);
    serie.setSettings(QStringLiteral("19200,n,8,1"));
    EXPECT_FALSE(serie.portOpen());
    // RTS set while closed is kept and reported once the port opens. The pty has no modem lines,
    // so changing RTS while open raises no error and carrier detect reads false.
    serie.setRtsEnable(true); // kept while closed
    serie.setPortOpen(true);
    ASSERT_TRUE(serie.portOpen());
    EXPECT_TRUE(serie.rtsEnable());
    EXPECT_NO_THROW(serie.setRtsEnable(false)); // no modem lines: accepted silently
    EXPECT_FALSE(serie.cdHolding());
    EXPECT_EQ(serie.devicePath(), PortMap::devicePath(1));

    pty.write(QByteArray(":01\r\n"));
    // Bytes reach the control only through the event loop, so events are pumped until all five are
    // buffered.
    EventPump::system().waitFor(2000, [&] { return serie.inBufferCount() >= 5; });
    EXPECT_TRUE(eventos.contains(SerialControl::EvReceive));
    EXPECT_EQ(serie.inBufferCount(), 5);
    QString leido;
    // Each input() call here returns exactly one character. Once the buffer is empty it returns an
    // empty string.
    for (int i = 0; i < 5; ++i) {
        const QString c = serie.input();
        EXPECT_EQ(c.size(), 1);
        leido += c;
    }
    EXPECT_EQ(leido, QStringLiteral(":01\r\n"));
    EXPECT_EQ(serie.input(), QString());

    serie.output(QStringLiteral(":0103\r\n"));
    QByteArray llegado;
    // Each pump iteration appends whatever the non-blocking master has received, until all seven
    // bytes are in.
    EventPump::system().waitFor(2000, [&] {
        llegado += pty.read();
        return llegado.size() >= 7;
    });
    EXPECT_EQ(llegado, QByteArray(":0103\r\n"));

    pty.write(QByteArray("basura"));
    EventPump::system().waitFor(2000, [&] { return serie.inBufferCount() >= 6; });
    serie.clearInput();
    EXPECT_EQ(serie.inBufferCount(), 0);

    // Changing the port number while open, and an unknown parity letter, both throw. The refused
    // settings leave the earlier 19200 text in place.
    EXPECT_EQ(numeroDeError([&] { serie.setCommPort(2); }), ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(numeroDeError([&] { serie.setSettings(QStringLiteral("9600,q,8,1")); }),
              ErrorNumber::PortSettingsInvalid);
    EXPECT_EQ(serie.settings(), QStringLiteral("19200,n,8,1"));
    serie.setPortOpen(true); // already open: nothing
    serie.setPortOpen(false);
    EXPECT_FALSE(serie.portOpen());
    serie.setPortOpen(false); // already closed: nothing
    // After closing, reading and writing throw PortNotOpen instead of returning empty or dropping
    // the data.
    EXPECT_EQ(numeroDeError([&] { serie.input(); }), ErrorNumber::PortNotOpen);
    EXPECT_EQ(numeroDeError([&] { serie.output(QStringLiteral("x")); }), ErrorNumber::PortNotOpen);
}

TEST_F(MapaDePuertos, InputAllTakesEveryWaitingCharacterAtOnce)
{
    QtSerialControl serie;
    int recepciones = 0;
    QObject::connect(&serie, &SerialControl::commEvent, [&](int e) {
        if (e == SerialControl::EvReceive)
            ++recepciones;
    });
    serie.setCommPort(1);
    serie.setPortOpen(true);
    ASSERT_TRUE(serie.portOpen());
    EXPECT_EQ(serie.inputAll(), QString()); // nothing waits

    // A long reply with the 8-bit characters of the code page.
    QByteArray enviado = ":010380" + QByteArray(256, '7') + "7C\r\n";
    // Bytes above 0x7F must still come back one character per byte, so the string length equals
    // the byte count.
    enviado.append("\x80\xF1\xFF");
    pty.write(enviado);
    // 7 + 256 + 4 + 3 = 270 bytes. They may arrive in several reads, so at least one receive event
    // is expected, not exactly one.
    EventPump::system().waitFor(2000, [&] { return serie.inBufferCount() >= enviado.size(); });
    ASSERT_EQ(serie.inBufferCount(), enviado.size());
    EXPECT_GE(recepciones, 1);
    const QString todo = serie.inputAll();
    EXPECT_EQ(todo.size(), enviado.size());
    EXPECT_TRUE(todo.startsWith(QStringLiteral(":010380777")));
    EXPECT_TRUE(todo.endsWith(QStringLiteral("7C\r\n€ñÿ")));
    EXPECT_EQ(serie.inBufferCount(), 0);
    EXPECT_EQ(serie.inputAll(), QString());
    EXPECT_EQ(serie.input(), QString());

    // input() and inputAll() share the same waiting characters.
    pty.write(QByteArray(":01\r\n"));
    EventPump::system().waitFor(2000, [&] { return serie.inBufferCount() >= 5; });
    // input() takes ':' and inputAll() takes the remaining four characters, leaving the buffer
    // empty.
    EXPECT_EQ(serie.input(), QStringLiteral(":"));
    EXPECT_EQ(serie.inputAll(), QStringLiteral("01\r\n"));

    serie.setPortOpen(false);
    EXPECT_EQ(numeroDeError([&] { serie.inputAll(); }), ErrorNumber::PortNotOpen);
}

// primero keeps com1 open throughout. A second control on com1 gets PortInUse; a missing link, a
// dangling link and number 0 all get PortInvalid. A failed open leaves the control closed.
TEST_F(MapaDePuertos, OpenErrors)
{
    QtSerialControl primero;
    primero.setCommPort(1);
    primero.setPortOpen(true);
    ASSERT_TRUE(primero.portOpen());

    const struct {
        const char* nombre;
        int com;
        int numero;
    } casos[] = {
        {"held by another control", 1, ErrorNumber::PortInUse},
        {"no link", 2, ErrorNumber::PortInvalid},
        {"link to nothing", 3, ErrorNumber::PortInvalid},
        {"number 0", 0, ErrorNumber::PortInvalid},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QtSerialControl otro;
        otro.setCommPort(c.com);
        EXPECT_EQ(numeroDeError([&] { otro.setPortOpen(true); }), c.numero);
        EXPECT_FALSE(otro.portOpen());
    }
    // Once primero releases com1, a fresh control can open it.
    primero.setPortOpen(false);
    QtSerialControl despues;
    despues.setCommPort(1);
    EXPECT_NO_THROW(despues.setPortOpen(true));
}

TEST_F(MapaDePuertos, ADeviceThatWentAwayClosesThePortInsteadOfSpinning)
{
    QtSerialControl serie;
    serie.setCommPort(1);
    serie.setSettings(QStringLiteral("9600,n,8,1"));
    serie.setPortOpen(true);
    ASSERT_TRUE(serie.portOpen());
    // The far end goes away; every write to the device now fails.
    ::close(pty.master);
    pty.master = -1;
    serie.output(QStringLiteral(":0103000003E8000808\r\n"));
    // The control is expected to close itself after the failed write. The wait ends as soon as
    // portOpen() turns false.
    EventPump::system().waitFor(3000, [&] { return !serie.portOpen(); });
    EXPECT_FALSE(serie.portOpen());
    // Once closed, waiting costs nothing: the failed bytes are not retried.
    const std::clock_t cpu1 = std::clock();
    // With no condition, waitFor just pumps events for 500 ms. Less than 150 ms of CPU shows the
    // failed bytes are not being rewritten in a loop.
    EventPump::system().waitFor(500);
    const double cpuMs = double(std::clock() - cpu1) * 1000.0 / CLOCKS_PER_SEC;
    EXPECT_LT(cpuMs, 150.0);
}

} // namespace
