// The hidden receive window: frame assembly, modem answers, socket byte count, markers.
#include "EventPump.h"
#include "core_fakes.h"
#include "frmComm.h"
#include "modTelvia.h"

#include <gtest/gtest.h>

namespace {

using corefakes::FakeSerial;
using corefakes::FakeSocket;

const QString kTrama = QStringLiteral(":010303E8000809\r\n");

struct Ventana : ::testing::Test {
    ManualClock clock;
    VirtualEventPump pump{clock};
    FakeSerial serie;
    FakeSocket socket;
    frmComm ventana{&pump};
    QStringList recibidos; // ReceivedString
    QStringList caracteres; // ReceivedChar
    QList<int> bytes;       // ReceivedByte

    void SetUp() override
    {
        serie.open = true;
        ventana.setMedia(&serie, &socket);
        QObject::connect(&ventana, &frmComm::ReceivedString,
                         [this](const QString& s) { recibidos << s; });
        QObject::connect(&ventana, &frmComm::ReceivedChar,
                         [this](const QString& s) { caracteres << s; });
        QObject::connect(&ventana, &frmComm::ReceivedByte, [this](quint8 b) { bytes << b; });
    }

    bool bufferVacio() const
    {
        for (uint8_t b : modTelvia::BufferTrama)
            if (b != 0)
                return false;
        return modTelvia::IndiceTrama == 0;
    }
};

TEST_F(Ventana, OneCharacterPerEventGivesOneFrame)
{
    serie.feedEach(kTrama);
    EXPECT_EQ(caracteres.size(), 17);
    EXPECT_EQ(caracteres.first(), QStringLiteral(":"));
    EXPECT_EQ(bytes.size(), 17);
    EXPECT_EQ(bytes.first(), 58);
    EXPECT_EQ(bytes.last(), 10);
    ASSERT_EQ(recibidos, QStringList{kTrama});
    EXPECT_TRUE(bufferVacio());
    EXPECT_FALSE(ventana.EnTrama());
    EXPECT_TRUE(ventana.TextoModem().isEmpty());
    EXPECT_EQ(ventana.TramaTexto(), QString()); // emptied once handed on
    EXPECT_EQ(ventana.TramaBytes(), kTrama.toLatin1());
}

TEST_F(Ventana, FramingTable)
{
    const struct {
        const char* nombre;
        QString entrada;
        QStringList tramas;
    } casos[] = {
        {"all at once", kTrama, {kTrama}},
        {"noise before the colon", QStringLiteral("x#\x7f") + kTrama, {kTrama}},
        {"a second colon restarts", QStringLiteral(":0103") + kTrama, {kTrama}},
        {"LF without CR", QStringLiteral(":0103\n0809\r\n"), {QStringLiteral(":0103\n0809\r\n")}},
        {"LF alone does not end", QStringLiteral(":0103\n"), {}},
        {"CR alone does not end", QStringLiteral(":0103\r"), {}},
        {"colon CR LF is a frame", QStringLiteral(":\r\n"), {QStringLiteral(":\r\n")}},
        {"CR LF before any colon", QStringLiteral("\r\n"), {}},
        {"two frames", kTrama + kTrama, {kTrama, kTrama}},
        {"modem OK", QStringLiteral("OK\r\n"), {QStringLiteral("OK")}},
        {"modem BUSY", QStringLiteral("BUSY\r\n"), {QStringLiteral("BUSY")}},
        {"modem NO CARRIER", QStringLiteral("NO CARRIER\r\n"), {QStringLiteral("NO CARRIER")}},
        {"modem ERROR raises nothing", QStringLiteral("ERROR\r\n"), {}},
        {"modem CONNECT raises nothing", QStringLiteral("CONNECT 9600\r\n"), {}},
        {"echo then OK", QStringLiteral("ATZ0E0V1\r\r\nOK\r\n"), {QStringLiteral("OK")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        recibidos.clear();
        ventana.PreSendReset();
        serie.feed(c.entrada);
        EXPECT_EQ(recibidos, c.tramas);
        // leave nothing pending for the next case
        serie.feed(QStringLiteral("\r\n"));
        recibidos.clear();
    }
}

TEST_F(Ventana, RingIsScannedAsText)
{
    emit serie.commEvent(SerialControl::EvRing);
    EXPECT_EQ(caracteres, QStringList{QStringLiteral("RING")});
    EXPECT_TRUE(ventana.TextoModem().endsWith(QStringLiteral("RING")));
    EXPECT_TRUE(recibidos.isEmpty());
}

TEST_F(Ventana, OtherEventsAreIgnored)
{
    serie.in = kTrama.toLatin1();
    for (int ev : {int(SerialControl::EvCD), int(SerialControl::EvCTS), int(SerialControl::EvDSR), 1008, 1009})
        emit serie.commEvent(ev);
    EXPECT_TRUE(recibidos.isEmpty());
    EXPECT_EQ(serie.in.size(), 17);
}

TEST_F(Ventana, PreSendResetDropsAFrameInProgress)
{
    serie.feed(QStringLiteral(":010303"));
    EXPECT_TRUE(ventana.EnTrama());
    EXPECT_EQ(modTelvia::IndiceTrama, 7);
    ventana.PreSendReset();
    EXPECT_TRUE(bufferVacio());
    EXPECT_FALSE(ventana.EnTrama());
    serie.feed(QStringLiteral("E8000809\r\n"));
    EXPECT_TRUE(recibidos.isEmpty());
}

TEST_F(Ventana, SendEventWhileOutputIsPendingLeavesTheFrame)
{
    // Characters received while the request is still going out belong to no frame.
    serie.feed(QStringLiteral(":0103"));
    ASSERT_TRUE(ventana.EnTrama());
    serie.out = 17;
    pump.scheduleIn(30, [this] { serie.out = 0; });
    emit serie.commEvent(SerialControl::EvSend);
    EXPECT_FALSE(ventana.EnTrama());
    EXPECT_EQ(clock.nowMs(), 30); // the event lasts until the output has gone
    serie.feed(QStringLiteral("03E8000809\r\n"));
    EXPECT_TRUE(recibidos.isEmpty());
    // With nothing waiting to be sent the frame in progress stays.
    serie.feed(QStringLiteral(":0103"));
    emit serie.commEvent(SerialControl::EvSend);
    EXPECT_TRUE(ventana.EnTrama());
    serie.feed(QStringLiteral("03E8000809\r\n"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral(":010303E8000809\r\n")});
}

TEST_F(Ventana, TooLongWithoutEndMarkerRestartsAssembly)
{
    serie.feed(QStringLiteral(":") + QString(1000, u'0')); // fills all 1001 bytes
    EXPECT_TRUE(ventana.EnTrama());
    EXPECT_EQ(modTelvia::IndiceTrama, 1001);
    serie.feed(QStringLiteral("0")); // one more: no room, the frame is dropped
    EXPECT_FALSE(ventana.EnTrama());
    EXPECT_TRUE(bufferVacio());
    serie.feed(QString(5000, u'1') + QStringLiteral("\r\n"));
    EXPECT_TRUE(recibidos.isEmpty());
    serie.feed(kTrama);
    EXPECT_EQ(recibidos, QStringList{kTrama});
}

TEST_F(Ventana, LongestFrameFitsTheBuffer)
{
    const QString larga = QStringLiteral(":") + QString(998, u'0') + QStringLiteral("\r\n");
    serie.feed(larga);
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos.first().size(), 1001);
}

TEST_F(Ventana, ModemScanKeepsOnlyItsLatestCharacters)
{
    serie.feed(QString(10000, u'x'));
    EXPECT_LE(ventana.TextoModem().size(), 64);
    serie.feed(QStringLiteral("BUSY"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral("BUSY")});
}

TEST_F(Ventana, ModemAnswerEmptiesTheScannedText)
{
    // Each answer is raised once: the scanned text is emptied when a keyword is found.
    serie.feed(QStringLiteral("xxOKyyBUSYzz"));
    EXPECT_EQ(recibidos, (QStringList{QStringLiteral("OK"), QStringLiteral("BUSY")}));
    EXPECT_EQ(ventana.TextoModem(), QStringLiteral("zz"));
}

TEST_F(Ventana, SocketByteCount)
{
    socket.feed(QByteArray(10, 'a'));
    socket.feed(QByteArray(7, 'b'));
    EXPECT_EQ(ventana.BytesSock, 17);
    ventana.BytesSock = 32760;
    socket.feed(QByteArray(10, 'c'));
    EXPECT_EQ(ventana.BytesSock, 0);
}

TEST_F(Ventana, SocketErrorClosesTheSocket)
{
    socket.st = SocketControl::Error;
    emit socket.error(10061, QStringLiteral("rechazada"));
    EXPECT_EQ(socket.st, SocketControl::Closed);
}

TEST_F(Ventana, MarkersKeepTextAndBytesTogether)
{
    EXPECT_EQ(ventana.StartASCII(), QStringLiteral(":"));
    EXPECT_EQ(ventana.EndASCII(), QStringLiteral("\r\n"));
    EXPECT_EQ(ventana.PacketLong(), 0);
    ventana.setStartBytes(QByteArray("*"));
    EXPECT_EQ(ventana.StartASCII(), QStringLiteral("*"));
    ventana.setEndASCII(QStringLiteral("#"));
    EXPECT_EQ(ventana.ENDBytes(), QByteArray("#"));
    serie.feed(QStringLiteral("x*12#"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral("*12#")});
}

TEST_F(Ventana, FixedLengthFrames)
{
    ventana.setPacketLong(4);
    serie.feed(QStringLiteral(":ABCD"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral(":ABC")});
}

TEST(modTelvia, Conversions)
{
    EXPECT_EQ(modTelvia::StringToBytes(QStringLiteral(":")), QByteArray(1, char(58)));
    EXPECT_EQ(modTelvia::BytesToString(QByteArray("\r\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(modTelvia::StringToBytes(QStringLiteral("ñ€")), QByteArray("\xF1\x80"));
    EXPECT_EQ(modTelvia::BytesToString(QByteArray("\xF1\x80")), QStringLiteral("ñ€"));
    EXPECT_TRUE(modTelvia::StringToBytes(QString()).isEmpty());
}

} // namespace
