// The serial receive path end to end: the library's real serial control on a pseudo-terminal
// against the simulated RTU. A reply is taken in a few reads, not one read and two event
// runs per character, and still arrives whole and checked.
#include "Comunicador.h"
#include "EventPump.h"
#include "Framing.h"
#include "PortMap.h"
#include "QtSerialControl.h"
#include "RtuSimulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The real event pump, counting how often the library lets pending events run.
class PumpQueCuenta : public EventPump {
public:
    const Clock& clock() const override { return real_.clock(); }
    void processPending() override
    {
        ++corridas;
        real_.processPending();
    }
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override
    {
        return real_.waitUntil(deadlineMs, done);
    }
    int corridas = 0;

private:
    QtEventPump real_;
};

// The real serial control, counting the reads of its input.
class SerieQueCuenta : public QtSerialControl {
public:
    QString input() override
    {
        ++lecturas;
        return QtSerialControl::input();
    }
    QString inputAll() override
    {
        ++lecturas;
        return QtSerialControl::inputAll();
    }
    int lecturas = 0;
};

struct RecepcionSerie : ::testing::Test {
    RtuSimulator rtu{1};
    QTemporaryDir mapa;
    QTemporaryDir logs;
    PumpQueCuenta pump;
    SerieQueCuenta serie;
    std::unique_ptr<Comunicador> com;

    void SetUp() override
    {
        ASSERT_TRUE(rtu.openPty()) << rtu.lastError().toStdString();
        ASSERT_TRUE(QFile::link(rtu.ptyPath(), QDir(mapa.path()).filePath(QStringLiteral("com5"))));
        PortMap::setFolder(mapa.path());
        com = std::make_unique<Comunicador>();
        com->setLogFolder(logs.path());
        com->setTiming(&Clock::system(), &pump);
        com->setMedia(&serie, nullptr);
        com->ConfigurarPort(QStringLiteral("9600,n,8,1"), QStringLiteral("5"));
    }
    void TearDown() override
    {
        com.reset();
        PortMap::setFolder(QString());
    }
};

TEST_F(RecepcionSerie, ALongReplyTakesAFewReadsAndNoEventRunPerCharacter)
{
    // 64 registers of the configuration image: a reply of 267 characters.
    QByteArray imagen;
    for (int i = 0; i < 128; ++i)
        imagen.append(char(i * 7 + 3));
    rtu.setHoldingBytes(1000, imagen);
    const QString peticion = framing::ArmarPaqueteModbus(3, 1, 1000, 64);
    const int16_t largo = com->DatosARecibir(peticion);
    ASSERT_EQ(largo, 267);
    const QString datos = QString::fromLatin1(imagen.toHex().toUpper());

    constexpr int kIntercambios = 10;
    for (int i = 0; i < kIntercambios; ++i) {
        SCOPED_TRACE(i);
        serie.lecturas = 0;
        pump.corridas = 0;
        const QString r = com->MandarAlCom(peticion, largo, 2.0, 0).toString();
        ASSERT_EQ(r.size(), largo);
        EXPECT_EQ(r.mid(7, 256), datos);
        // One read per piece that the line delivers (a pseudo-terminal hands a reply on in
        // one or two), far from one per character.
        EXPECT_LE(serie.lecturas, 16);
        // MandarAlCom's own event runs around the send; none while the reply is assembled.
        EXPECT_LE(pump.corridas, 8);
    }
    EXPECT_EQ(com->RespuestasValidas(), kIntercambios);
    EXPECT_EQ(com->PaquetesSinRespuesta(), 0);
}

} // namespace
