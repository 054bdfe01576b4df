// The hidden receive window: frame assembly, modem answers, socket byte count, markers.
#include "EventPump.h"
#include "core_fakes.h"
#include "frmComm.h"
#include "modTelvia.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using corefakes::FakeSerial;
using corefakes::FakeSocket;

// The frame most tests use: 17 characters that open with the default start marker ":" and close
// with the default end marker CR LF.
const QString kTrama = QStringLiteral(":010303E8000809\r\n");

// Fixture: a window pumped by a manual clock, attached to an open fake serial port and a fake
// socket, with its three receive signals recorded in arrival order.
struct Ventana : ::testing::Test {
    ManualClock clock;
    VirtualEventPump pump{clock};
    FakeSerial serie;
    FakeSocket socket;
    // Declared after pump so that pump is constructed first, since members are built in
    // declaration order and the window takes a pointer to the pump.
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

    // True only when every byte of modTelvia's frame buffer is zero and its index is back at 0.
    // That buffer and index are static state outside the window, so they outlive any one window
    // and must be cleared between uses.
    bool bufferVacio() const
    {
        for (uint8_t b : modTelvia::BufferTrama)
            if (b != 0)
                return false;
        return modTelvia::IndiceTrama == 0;
    }
};

// With one character per receive event, every character is emitted both as a ReceivedChar and as a
// ReceivedByte: 17 of each, from ':' (58) to '\n' (10). Only the final CR LF emits the frame, and
// it does so once. Afterwards the shared buffer, the in-frame flag and the modem text are all
// clear. TramaBytes still holds the last frame, while TramaTexto is already empty.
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

// Each case lists the ReceivedString sequence its input must give. Only ":" opens a frame and a
// second ":" restarts it. Only the CR LF pair closes one. OK, BUSY and NO CARRIER raise their
// word, while ERROR and CONNECT are consumed without raising anything.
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
        // Clears any frame left open by an earlier case, so that, say, "CR alone" cannot swallow
        // the next case's input.
        ventana.PreSendReset();
        serie.feed(c.entrada);
        EXPECT_EQ(recibidos, c.tramas);
        // leave nothing pending for the next case
        serie.feed(QStringLiteral("\r\n"));
        // The CR LF just fed may have completed a pending frame; clearing keeps that stray frame
        // out of the next case.
        recibidos.clear();
    }
}

// A ring event is scanned as the four characters "RING": one ReceivedChar carrying the whole word,
// appended to the modem text, and no ReceivedString because RING is not a raised answer.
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
    // None of these events reads the port: all 17 bytes placed in the input stay unread. 1008 and
    // 1009 are passed as raw event numbers.
    for (int ev : {int(SerialControl::EvCD), int(SerialControl::EvCTS), int(SerialControl::EvDSR), 1008, 1009})
        emit serie.commEvent(ev);
    EXPECT_TRUE(recibidos.isEmpty());
    EXPECT_EQ(serie.in.size(), 17);
}

// After seven characters the index is 7. PreSendReset zeroes the buffer, the index and the
// in-frame flag, so the rest of the frame, which carries no ":", is dropped as noise.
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
    // 17 bytes are pending output until the scheduled callback empties it at 30 ms. The send event
    // then pumps the virtual clock forward to that point and drops the frame in progress.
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

// The buffer holds 1001 bytes. ":" plus 1000 zeros fill it exactly, with the index at 1001. One
// more character finds no room, so assembly is abandoned and the buffer cleared. Everything after
// that is ignored until a new ":" arrives.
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
    // 1 + 998 + 2 = 1001 characters, exactly the buffer size, so the end marker still fits and the
    // frame comes out whole.
    const QString larga = QStringLiteral(":") + QString(998, u'0') + QStringLiteral("\r\n");
    serie.feed(larga);
    ASSERT_EQ(recibidos.size(), 1);
    EXPECT_EQ(recibidos.first().size(), 1001);
}

// The window keeps at most the latest 64 characters for keyword scanning. The letters cycle with
// periods 26 and 23 and never spell an answer, so nothing empties the text and it must always
// equal the last 64 characters fed.
TEST_F(Ventana, ModemScanKeepsOnlyItsLatest64Characters)
{
    // Text that holds no answer, no character like its neighbours, one character per event
    // and then in one long run: the kept text is always the last 64 characters received.
    QString todo;
    const auto recibir = [&](const QString& texto) {
        serie.feed(texto);
        todo += texto;
        EXPECT_EQ(ventana.TextoModem().toStdString(), todo.right(64).toStdString())
            << "after " << todo.size() << " characters";
        // Returns the match as well so that ASSERT_TRUE stops the loop at the first mismatch
        // instead of reporting one failure per character.
        return ventana.TextoModem() == todo.right(64);
    };
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(recibir(QString(QChar(u'a' + i % 26))));
    QString largo;
    for (int i = 0; i < 10000; ++i)
        largo += QChar(u'a' + i % 23);
    ASSERT_TRUE(recibir(largo));
    // An answer that comes after the noise is still found.
    serie.feed(QStringLiteral("BUSY"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral("BUSY")});
    EXPECT_TRUE(ventana.TextoModem().isEmpty());
}

TEST_F(Ventana, ModemAnswerEmptiesTheScannedText)
{
    // Each answer is raised once: the scanned text is emptied when a keyword is found.
    serie.feed(QStringLiteral("xxOKyyBUSYzz"));
    EXPECT_EQ(recibidos, (QStringList{QStringLiteral("OK"), QStringLiteral("BUSY")}));
    EXPECT_EQ(ventana.TextoModem(), QStringLiteral("zz"));
}

// BytesSock adds up bytes read from the socket: 10 + 7 = 17. Starting from 32760, another 10 would
// reach 32770; the test expects the count to read 0 instead.
TEST_F(Ventana, SocketByteCount)
{
    socket.feed(QByteArray(10, 'a'));
    socket.feed(QByteArray(7, 'b'));
    EXPECT_EQ(ventana.BytesSock, 17);
    ventana.BytesSock = 32760;
    socket.feed(QByteArray(10, 'c'));
    EXPECT_EQ(ventana.BytesSock, 0);
}

// A socket error reported while the socket is in the Error state leaves it Closed.
TEST_F(Ventana, SocketErrorClosesTheSocket)
{
    socket.st = SocketControl::Error;
    emit socket.error(10061, QStringLiteral("rechazada"));
    EXPECT_EQ(socket.st, SocketControl::Closed);
}

// The start and end markers are stored as both text and bytes. Setting either form updates the
// other, and assembly then uses the new markers, so "x*12#" yields "*12#" with the "x" dropped as
// noise.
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

// With a fixed length of 4, the frame is emitted once it holds 4 characters, start marker
// included, without waiting for an end marker. The trailing "D" is noise.
TEST_F(Ventana, FixedLengthFrames)
{
    ventana.setPacketLong(4);
    serie.feed(QStringLiteral(":ABCD"));
    EXPECT_EQ(recibidos, QStringList{QStringLiteral(":ABC")});
}

// What the window hands on for some input, delivered to a fresh window in the given pieces
// (one receive event per piece).
struct Entrega {
    QStringList tramas;     // ReceivedString
    QString caracteres;     // ReceivedChar, joined
    QByteArray bytes;       // ReceivedByte
    QString textoModem;
    bool enTrama = false;
    // Value of modTelvia::IndiceTrama at the end of the input, read before the reset clears it.
    int indice = 0;
};

// A fresh window on a fake serial port that is open.
struct VentanaNueva {
    ManualClock clock;
    VirtualEventPump pump{clock};
    FakeSerial serie;
    frmComm ventana{&pump};
    VentanaNueva()
    {
        serie.open = true;
        // Serial only: no socket is attached.
        ventana.setMedia(&serie, nullptr);
    }
};

// Feeds each piece as one receive event to a fresh window with the given fixed length (0 means
// framing by markers). It snapshots the signals and state, then resets.
Entrega entregar(const QStringList& trozos, int32_t largoFijo = 0)
{
    VentanaNueva v;
    FakeSerial& serie = v.serie;
    frmComm& ventana = v.ventana;
    ventana.setPacketLong(largoFijo);
    Entrega e;
    QObject::connect(&ventana, &frmComm::ReceivedString, [&](const QString& s) { e.tramas << s; });
    QObject::connect(&ventana, &frmComm::ReceivedChar, [&](const QString& s) { e.caracteres += s; });
    QObject::connect(&ventana, &frmComm::ReceivedByte, [&](quint8 b) { e.bytes += char(b); });
    for (const QString& t : trozos)
        serie.feed(t);
    e.textoModem = ventana.TextoModem();
    e.enTrama = ventana.EnTrama();
    e.indice = modTelvia::IndiceTrama;
    // Required because the frame buffer and index are shared across windows; without this reset, a
    // frame left open here would carry into the next call's window.
    ventana.PreSendReset();
    return e;
}

// Noise, a frame, a frame restarted by a second ":", two modem answers, a frame, and the
// start of one more, as they could come from the line.
const QString kTrama2 = QStringLiteral(":01030200FFFB\r\n");
// Three noise characters, including the non-ASCII 0xFE, then a frame, a start that a second ":"
// restarts, a second frame, CR LF with no frame open, two modem answers, a frame, and an
// unfinished ":0106".
const QString kLinea = QStringLiteral("#~") + QChar(0xFE) + kTrama + QStringLiteral(":0103")
                       + kTrama2 + QStringLiteral("\r\nOK\r\n\r\nNO CARRIER\r\n") + kTrama
                       + QStringLiteral(":0106");
const QStringList kTramasDeLaLinea = {kTrama, kTrama2, QStringLiteral("OK"),
                                      QStringLiteral("NO CARRIER"), kTrama};

void esperarLaLinea(const Entrega& e)
{
    EXPECT_EQ(e.tramas, kTramasDeLaLinea);
    EXPECT_EQ(e.caracteres, kLinea);
    // Byte for byte the line: 0xFE is handed on as that single byte, and the rest is the Latin-1
    // encoding of the remaining text.
    EXPECT_EQ(e.bytes, QByteArray("#~\xFE") + kLinea.mid(3).toLatin1());
    EXPECT_TRUE(e.enTrama);
    EXPECT_EQ(e.indice, 5); // ":0106" waits for its end
    // The text before ":0106" is gone as well, so completing the last frame emptied the modem text
    // too, just as OneCharacterPerEventGivesOneFrame sees after its frame.
    EXPECT_EQ(e.textoModem, QStringLiteral(":0106"));
}

TEST(VentanaPorTrozos, TheWholeLineInOneChunk)
{
    esperarLaLinea(entregar({kLinea}));
}

TEST(VentanaPorTrozos, OneCharacterPerEvent)
{
    QStringList trozos;
    for (QChar c : kLinea)
        trozos << QString(c);
    esperarLaLinea(entregar(trozos));
}

TEST(VentanaPorTrozos, SplitAtEveryBoundaryAssemblesTheSame)
{
    // Splits the line into two events at every position from 1 to its length minus 1; each split
    // must give exactly the same result as one chunk.
    for (int k = 1; k < kLinea.size(); ++k) {
        SCOPED_TRACE(k);
        esperarLaLinea(entregar({kLinea.left(k), kLinea.mid(k)}));
    }
}

// Every pair of cut points i < j gives three events. The result must never depend on where the
// cuts fall, including inside the start or end marker.
TEST(VentanaPorTrozos, SplitTwiceAtEveryPairOfBoundariesOfAFrame)
{
    const QString linea = QStringLiteral("xx") + kTrama2;
    for (int i = 1; i < linea.size(); ++i) {
        for (int j = i + 1; j < linea.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            const Entrega e = entregar({linea.left(i), linea.mid(i, j - i), linea.mid(j)});
            EXPECT_EQ(e.tramas, QStringList{kTrama2});
            EXPECT_EQ(e.caracteres, linea);
            EXPECT_FALSE(e.enTrama);
            EXPECT_EQ(e.indice, 0);
            EXPECT_TRUE(e.textoModem.isEmpty());
        }
    }
}

// In "fixed length", ":GH" is left open with index 3. In "restarted by a colon", ":A" is restarted
// by the next ":", giving ":BCD" and then ":E" with index 2. In "too long", ":" plus 1001 A's
// overflows, so the CR LF after it closes nothing.
TEST(VentanaPorTrozos, SeveralFramesInOneChunk)
{
    const QString largo1001 = QStringLiteral(":") + QString(998, u'A') + QStringLiteral("\r\n");
    const struct {
        const char* nombre;
        QString entrada;
        int32_t largoFijo;
        QStringList tramas;
        int indiceAlFinal;
    } casos[] = {
        {"three frames", kTrama + kTrama2 + kTrama, 0, {kTrama, kTrama2, kTrama}, 0},
        {"frames with noise between", kTrama + QStringLiteral("zz\r\n") + kTrama2, 0,
         {kTrama, kTrama2}, 0},
        {"an answer between frames", kTrama + QStringLiteral("BUSY") + kTrama2, 0,
         {kTrama, QStringLiteral("BUSY"), kTrama2}, 0},
        {"the longest frame, then another", largo1001 + kTrama, 0, {largo1001, kTrama}, 0},
        {"too long: dropped, the next one kept",
         QStringLiteral(":") + QString(1001, u'A') + QStringLiteral("\r\n") + kTrama, 0, {kTrama}, 0},
        {"fixed length", QStringLiteral(":ABC:DEF:GH"), 4,
         {QStringLiteral(":ABC"), QStringLiteral(":DEF")}, 3},
        {"fixed length restarted by a colon", QStringLiteral(":A:BCD:E"), 4,
         {QStringLiteral(":BCD")}, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Entrega e = entregar({c.entrada}, c.largoFijo);
        EXPECT_EQ(e.tramas, c.tramas);
        EXPECT_EQ(e.caracteres, c.entrada);
        EXPECT_EQ(e.indice, c.indiceAlFinal);
    }
}

// The modem text spans receive events, so a keyword split between events is still found. For "OK",
// the CR LF that follows it is kept. CONNECT is consumed first, then " 9600 OK" is scanned afresh
// and OK is raised.
TEST(VentanaPorTrozos, ModemAnswersSplitAcrossEvents)
{
    const struct {
        const char* nombre;
        QStringList trozos;
        QStringList tramas;
        QString textoModem;
    } casos[] = {
        {"OK", {QStringLiteral("\r\nO"), QStringLiteral("K\r\n")}, {QStringLiteral("OK")},
         QStringLiteral("\r\n")},
        {"BUSY after a long text",
         {QString(100, u'x') + QStringLiteral("BU"), QStringLiteral("SY")},
         {QStringLiteral("BUSY")}, QString()},
        {"NO CARRIER", {QStringLiteral("NO CAR"), QStringLiteral("RIER")},
         {QStringLiteral("NO CARRIER")}, QString()},
        {"ERROR is consumed without a word", {QStringLiteral("ERR"), QStringLiteral("ORzz")}, {},
         QStringLiteral("zz")},
        {"first answer wins, the rest is scanned anew",
         {QStringLiteral("CONNE"), QStringLiteral("CT 9600 OK")}, {QStringLiteral("OK")}, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Entrega e = entregar(c.trozos);
        EXPECT_EQ(e.tramas, c.tramas);
        EXPECT_EQ(e.textoModem, c.textoModem);
    }
}

// "ERRO" followed by the ring's "RING" makes "ERRORING", which holds ERROR. ERROR is consumed
// silently and the text emptied, so RING is never raised.
TEST_F(Ventana, RingCompletesAnAnswerBegunBeforeIt)
{
    serie.feed(QStringLiteral("ERRO"));
    emit serie.commEvent(SerialControl::EvRing);
    EXPECT_TRUE(ventana.TextoModem().isEmpty()); // "ERRORING" holds ERROR
    EXPECT_TRUE(recibidos.isEmpty());
}

TEST_F(Ventana, AChunkIsAssembledWithoutAnEventRunPerCharacter)
{
    // The reply to a 64-register read: 267 characters that arrive together.
    const QString respuesta = QStringLiteral(":010380") + QString(256, u'0') + QStringLiteral("7C\r\n");
    int turnos = 0;
    pump.setOnPump([&] { ++turnos; });
    serie.feed(respuesta);
    EXPECT_EQ(recibidos, QStringList{respuesta});
    // The whole chunk is read and assembled with at most one pump turn, and the input buffer is
    // drained.
    EXPECT_LE(turnos, 1);
    EXPECT_TRUE(serie.in.isEmpty());
}

TEST(VentanaPorTrozos, ReceiversComingAndGoingGetEveryCharacterWhileConnected)
{
    VentanaNueva v;
    FakeSerial& serie = v.serie;
    frmComm& ventana = v.ventana;
    // Emitted with no receiver attached; none of it reaches the receivers connected below.
    serie.feed(QStringLiteral("ab")); // nobody listens yet

    QString caracteres;
    QByteArray bytes;
    auto receptor = std::make_unique<QObject>();
    QObject::connect(&ventana, &frmComm::ReceivedChar, receptor.get(),
                     [&](const QString& s) { caracteres += s; });
    const auto conexionBytes = QObject::connect(&ventana, &frmComm::ReceivedByte,
                                                [&](quint8 b) { bytes += char(b); });
    serie.feed(QStringLiteral("cd"));
    EXPECT_EQ(caracteres, QStringLiteral("cd"));
    EXPECT_EQ(bytes, QByteArray("cd"));

    QObject::disconnect(conexionBytes);
    // Destroying the receiver object removes its connection, just as the explicit disconnect does
    // for the byte lambda.
    receptor.reset(); // its connection goes with it
    serie.feed(QStringLiteral("ef"));
    EXPECT_EQ(caracteres, QStringLiteral("cd"));
    EXPECT_EQ(bytes, QByteArray("cd"));

    QObject::connect(&ventana, &frmComm::ReceivedChar, [&](const QString& s) { caracteres += s; });
    QObject::connect(&ventana, &frmComm::ReceivedByte, [&](quint8 b) { bytes += char(b); });
    serie.feed(QStringLiteral("g"));
    emit serie.commEvent(SerialControl::EvRing);
    EXPECT_EQ(caracteres, QStringLiteral("cdgRING"));
    // The ring event gives the whole word "RING" as one ReceivedChar but only 'R' as a
    // ReceivedByte.
    EXPECT_EQ(bytes, QByteArray("cdgR"));
}

// One byte per character in each direction: ":" is 58, CR LF round-trips, "ñ€" maps to F1 80 and
// back, and an empty string gives an empty array.
TEST(modTelvia, Conversions)
{
    EXPECT_EQ(modTelvia::StringToBytes(QStringLiteral(":")), QByteArray(1, char(58)));
    EXPECT_EQ(modTelvia::BytesToString(QByteArray("\r\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(modTelvia::StringToBytes(QStringLiteral("ñ€")), QByteArray("\xF1\x80"));
    EXPECT_EQ(modTelvia::BytesToString(QByteArray("\xF1\x80")), QStringLiteral("ñ€"));
    EXPECT_TRUE(modTelvia::StringToBytes(QString()).isEmpty());
}

} // namespace
