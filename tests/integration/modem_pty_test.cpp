// The AT dialogue end to end: the library's real serial control on a pseudo-terminal, the
// simulated RTU's modem on the other end, real time.
//
// A pseudo-terminal has no carrier-detect line. The carrier is taken here from the
// simulator's own line state: the serial control below is the real one, except that its
// carrier-detect line reads "up" while the simulated modem is on line (after its CONNECT).
// Carrier timing, the three 90-second dial tries and the dial answers are covered in virtual
// time against a scripted modem (tests/link/modem_dialup_test.cpp).
#include "Comunicador.h"
#include "PortMap.h"
#include "QtSerialControl.h"
#include "RtuSimulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real serial control, with the simulated modem's line state as its carrier.
class CarrierFromSimulator : public SerialControl {
public:
    explicit CarrierFromSimulator(const RtuSimulator& rtu) : rtu_(rtu)
    {
        connect(&real_, &SerialControl::commEvent, this, &SerialControl::commEvent);
    }
    int commPort() const override { return real_.commPort(); }
    void setCommPort(int n) override { real_.setCommPort(n); }
    QString settings() const override { return real_.settings(); }
    void setSettings(const QString& t) override { real_.setSettings(t); }
    bool portOpen() const override { return real_.portOpen(); }
    void setPortOpen(bool o) override { real_.setPortOpen(o); }
    bool rtsEnable() const override { return real_.rtsEnable(); }
    void setRtsEnable(bool on) override { real_.setRtsEnable(on); }
    bool cdHolding() const override { return real_.portOpen() && rtu_.modemOnline(); }
    int inBufferCount() const override { return real_.inBufferCount(); }
    int outBufferCount() const override { return real_.outBufferCount(); }
    QString input() override { return real_.input(); }
    void output(const QString& text) override
    {
        writes << text;
        real_.output(text);
    }
    void clearInput() override { real_.clearInput(); }

    QStringList writes;

private:
    const RtuSimulator& rtu_;
    QtSerialControl real_;
};

struct ModemOnPty : ::testing::Test {
    RtuSimulator rtu{1};
    QTemporaryDir map;
    QTemporaryDir logs;
    std::unique_ptr<CarrierFromSimulator> serial;
    std::unique_ptr<Comunicador> com;

    void SetUp() override
    {
        ASSERT_TRUE(rtu.openPty()) << rtu.lastError().toStdString();
        rtu.setModemMode(true);
        rtu.setModemDialDelayMs(150);
        ASSERT_TRUE(QFile::link(rtu.ptyPath(), QDir(map.path()).filePath(QStringLiteral("com7"))));
        PortMap::setFolder(map.path());
        serial = std::make_unique<CarrierFromSimulator>(rtu);
        com = std::make_unique<Comunicador>();
        com->setLogFolder(logs.path());
        com->setMedia(serial.get(), nullptr);
        com->ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("7"));
    }
    void TearDown() override
    {
        com.reset();
        serial.reset();
        PortMap::setFolder(QString());
    }
    QString logText() const
    {
        QFile f(com->ArchivoBitacora());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(ModemOnPty, InitialisationDialAndThenModbusOverTheSameLine)
{
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(com->ComunicarsePorTe(QStringLiteral("5551234"), QStringLiteral("ATZ0E0V1")));
    // One second after closing the open port, one after raising RTS, and the dial.
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(rtu.modemLog(), QStringList({QStringLiteral("ATZ0E0V1"), QStringLiteral("atdt5551234")}));
    EXPECT_TRUE(rtu.modemOnline());
    EXPECT_EQ(logText(), QStringLiteral("Modem mando OK\r\n"));
    EXPECT_TRUE(com->EstadoPuerto());

    // On line, the pseudo-terminal is the RTU.
    const QString request = com->ArmarPaqueteModbus(3, 1, 1000, 8).toString();
    const QString reply = com->MandarAlCom(request, com->DatosARecibir(request), 1).toString();
    EXPECT_TRUE(reply.startsWith(QStringLiteral(":0103"))) << reply.toStdString();
    EXPECT_EQ(rtu.requestLog(), QStringList({request.trimmed()}));
}

TEST_F(ModemOnPty, CommandFileGoesOutInOneWriteAndEachLineIsAnswered)
{
    const QString file = QStringLiteral("AT&F\r\nATX3\r\nATZ0E0V1\r\n");
    EXPECT_TRUE(com->ComunicarsePorTe(QStringLiteral("0114555"), file));
    ASSERT_EQ(serial->writes.size(), 2);
    EXPECT_EQ(serial->writes[0], file + QStringLiteral("\r"));
    EXPECT_EQ(serial->writes[1], QStringLiteral("atdt0114555\r"));
    const QStringList log = rtu.modemLog();
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.mid(0, 3), QStringList({"AT&F", "ATX3", "ATZ0E0V1"}));
    EXPECT_EQ(log.last(), QStringLiteral("atdt0114555"));
}

TEST_F(ModemOnPty, BusyModemFailsTheInitialisationWithoutALogLine)
{
    rtu.setModemCommandResult(RtuSimulator::ModemResult::Busy);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(com->ComunicarsePorTe(QStringLiteral("5551234")));
    // Each BUSY ends its try at once: no two-second waits.
    EXPECT_LT(t.elapsed(), 1000 + 3 * 2000);
    EXPECT_EQ(rtu.modemLog(), QStringList({"ATZ0E0V1", "ATZ0E0V1", "ATZ0E0V1"}));
    EXPECT_FALSE(rtu.modemOnline());
    EXPECT_EQ(logText(), QString());
}
