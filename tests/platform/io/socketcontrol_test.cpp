// The socket control over QTcpSocket, against a local server.
#include "EventPump.h"
#include "QtSocketControl.h"
#include "RuntimeError.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Returns the number of the RuntimeError that f throws, or 0 if it throws none.
int numeroDeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Pumps the system event loop until cond holds or ms pass (3000 by default), and returns whether
// cond held.
bool esperar(const std::function<bool()>& cond, int ms = 3000)
{
    return EventPump::system().waitFor(ms, cond);
}

TEST(SocketControl, ConnectSendReceiveClose)
{
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is read back with serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QtSocketControl sock;
    int conectado = 0, cerrado = 0;
    QList<int> llegadas;
    QObject::connect(&sock, &SocketControl::connected, [&] { ++conectado; });
    QObject::connect(&sock, &SocketControl::closed, [&] { ++cerrado; });
    QObject::connect(&sock, &SocketControl::dataArrival, [&](int n) { llegadas << n; });

    EXPECT_EQ(sock.state(), SocketControl::Closed);
    // While Closed, sendData is refused with SocketWrongState instead of queuing the data.
    EXPECT_EQ(numeroDeError([&] { sock.sendData("x"); }), ErrorNumber::SocketWrongState);
    // connectTo returns before the connection is made, so the state is already past Closed. A
    // second connectTo in that state is refused.
    sock.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
    EXPECT_NE(sock.state(), SocketControl::Closed);
    EXPECT_EQ(numeroDeError([&] { sock.connectTo(QStringLiteral("127.0.0.1"), 1); }),
              ErrorNumber::SocketWrongState);
    ASSERT_TRUE(esperar([&] { return sock.state() == SocketControl::Connected; }));
    EXPECT_EQ(conectado, 1);
    ASSERT_TRUE(esperar([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();

    sock.sendData(QByteArray(":010303E8000809\r\n"));
    QByteArray enServidor;
    // TCP may split the 17 bytes, so readAll is repeated until all of them are in.
    ASSERT_TRUE(esperar([&] {
        enServidor += peer->readAll();
        return enServidor.size() >= 17;
    }));
    EXPECT_EQ(enServidor, QByteArray(":010303E8000809\r\n"));

    peer->write("0123456789");
    peer->flush();
    ASSERT_TRUE(esperar([&] { return sock.bytesReceived() >= 10; }));
    // However many dataArrival events came, their counts must add up to the 10 bytes sent.
    int anunciados = 0;
    for (int n : llegadas)
        anunciados += n;
    EXPECT_EQ(anunciados, 10);
    // getData(4) takes 4 of the 10 bytes, leaving 6. getData() with no count takes the rest, and
    // after that it returns empty.
    EXPECT_EQ(sock.getData(4), QByteArray("0123"));
    EXPECT_EQ(sock.bytesReceived(), 6);
    EXPECT_EQ(sock.getData(), QByteArray("456789"));
    EXPECT_EQ(sock.getData(), QByteArray());

    // More data after a partial read is announced by its own count only.
    llegadas.clear();
    peer->write("abc");
    peer->flush();
    ASSERT_TRUE(esperar([&] { return sock.bytesReceived() >= 3; }));
    EXPECT_EQ(llegadas, QList<int>{3});

    // When the peer closes, closed fires once and the control stays in Closing until close() is
    // called. Then it is Closed with no unread bytes.
    peer->close();
    ASSERT_TRUE(esperar([&] { return cerrado == 1; }));
    EXPECT_EQ(sock.state(), SocketControl::Closing);
    sock.close();
    EXPECT_EQ(sock.state(), SocketControl::Closed);
    EXPECT_EQ(sock.bytesReceived(), 0);
}

TEST(SocketControl, UnreadBytesStayBoundedAndArriveInOrder)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QtSocketControl sock;
    sock.connectTo(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(esperar([&] { return sock.state() == SocketControl::Connected; }));
    ASSERT_TRUE(esperar([&] { return server.hasPendingConnections(); }));
    QTcpSocket* peer = server.nextPendingConnection();

    // 4 MiB cycling through 0..250. A lost, repeated or reordered piece breaks the comparison
    // unless its length is a multiple of 251.
    QByteArray todo(4 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < todo.size(); ++i)
        todo[i] = char(i % 251);
    peer->write(todo);
    // Nobody takes them: the control holds no more than its bound, the rest waits in the
    // connection.
    EventPump::system().waitFor(300);
    EXPECT_GT(sock.bytesReceived(), 0);
    EXPECT_LE(sock.bytesReceived(), SocketControl::kMaxUnreadBytes);
    // Taken piece by piece, every byte arrives, in order.
    QByteArray recibido;
    // All 4 MiB have to pass through the bounded buffer piece by piece, hence the 20 s limit. The
    // bound is rechecked after every take.
    ASSERT_TRUE(esperar(
        [&] {
            recibido += sock.getData();
            EXPECT_LE(sock.bytesReceived(), SocketControl::kMaxUnreadBytes);
            return recibido.size() >= todo.size();
        },
        20000));
    EXPECT_TRUE(recibido == todo);
    sock.close();
}

TEST(SocketControl, RefusedConnectionRaisesTheErrorEvent)
{
    // Listening and then closing yields a local port with nothing on it, so the connection is
    // refused.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();
    QtSocketControl sock;
    int numero = 0;
    QObject::connect(&sock, &SocketControl::error, [&](int n, const QString&) { numero = n; });
    sock.connectTo(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(esperar([&] { return sock.state() == SocketControl::Error; }));
    EXPECT_EQ(numero, ErrorNumber::SocketConnectionRefused);
    sock.close();
    EXPECT_EQ(sock.state(), SocketControl::Closed);
}

TEST(SocketControl, PortOutOfRangeIsRefused)
{
    QtSocketControl sock;
    // Valid ports are 1..65535. 0, -1 and 65536 throw InvalidProcedureCall, and the control stays
    // Closed.
    for (int p : {0, -1, 65536})
        EXPECT_EQ(numeroDeError([&] { sock.connectTo(QStringLiteral("127.0.0.1"), p); }),
                  ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(sock.state(), SocketControl::Closed);
}

// --- Which address a text names -------------------------------------------------------------

// Two servers on the same port of two loopback addresses: 127.0.0.10 and 127.0.0.8, the
// address that "010" names when read as an octal number.
struct DosServidores {
    QTcpServer diez;
    QTcpServer ocho;
    quint16 puerto = 0;
    bool escuchar()
    {
        for (int intento = 0; intento < 20; ++intento) {
            if (!diez.listen(QHostAddress(QStringLiteral("127.0.0.10")), 0))
                return false;
            if (ocho.listen(QHostAddress(QStringLiteral("127.0.0.8")), diez.serverPort())) {
                puerto = diez.serverPort();
                return true;
            }
            diez.close();
        }
        return false;
    }
};

struct DestinoCase {
    const char* texto;
    const char* destino; // "10" or "8": the server reached; "": none, the host is not found
};

void PrintTo(const DestinoCase& c, std::ostream* os)
{
    *os << '"' << c.texto << '"';
}

class Destino : public ::testing::TestWithParam<DestinoCase> {};

// Both servers share one port, so the server that accepts shows which address connectTo read the
// text as. The wait ends on Connected or on Error.
TEST_P(Destino, DottedPartsAreDecimalNumbers)
{
    const DestinoCase& c = GetParam();
    DosServidores s;
    ASSERT_TRUE(s.escuchar());
    QtSocketControl sock;
    int numero = 0;
    QObject::connect(&sock, &SocketControl::error, [&](int n, const QString&) { numero = n; });
    sock.connectTo(QString::fromLatin1(c.texto), s.puerto);
    ASSERT_TRUE(esperar([&] {
        return sock.state() == SocketControl::Connected || sock.state() == SocketControl::Error;
    }));
    const std::string destino = c.destino;
    if (destino.empty()) {
        EXPECT_EQ(sock.state(), SocketControl::Error);
        EXPECT_EQ(numero, ErrorNumber::SocketHostNotFound);
    } else {
        EXPECT_EQ(sock.state(), SocketControl::Connected);
        QTcpServer& alcanzado = destino == "10" ? s.diez : s.ocho;
        ASSERT_TRUE(esperar([&] { return alcanzado.hasPendingConnections(); }));
    }
    // A connection is accepted by the time the client sees it up: the other server has none.
    EXPECT_EQ(s.diez.hasPendingConnections(), destino == "10");
    EXPECT_EQ(s.ocho.hasPendingConnections(), destino == "8");
    sock.close();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Destino,
    ::testing::Values(DestinoCase{"127.0.0.10", "10"}, DestinoCase{"127.0.0.010", "10"},
                      DestinoCase{"127.000.000.010", "10"}, DestinoCase{"127.0.0.8", "8"},
                      // Digits and points that name no address are never looked up by name:
                      // a part above 255, an empty part, three parts.
                      DestinoCase{"127.0.0.256", ""}, DestinoCase{"127..0.10", ""},
                      DestinoCase{"127.0.10", ""}),
    [](const auto& i) {
        std::string n = i.param.texto;
        for (char& ch : n)
            if (ch == '.')
                ch = '_';
        return "Text_" + n;
    });

TEST(SocketControl, CloseBeforeAnUnknownHostIsReportedLeavesNoError)
{
    QtSocketControl sock;
    int errores = 0;
    QObject::connect(&sock, &SocketControl::error, [&](int, const QString&) { ++errores; });
    sock.connectTo(QStringLiteral("127.0.0.300"), 1000);
    sock.close();
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    sock.connectTo(QStringLiteral("127.0.0.001"), server.serverPort());
    ASSERT_TRUE(esperar([&] { return sock.state() == SocketControl::Connected; }));
    EXPECT_EQ(errores, 0);
    EXPECT_EQ(sock.state(), SocketControl::Connected);
    sock.close();
}

} // namespace
