// A simulator that cannot listen says why in Spanish: a port in use is named as such, so that
// the run script can tell the user and not start the program against no RTU.
#include "RtuSimulator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(Escucha, PortInUseIsSaidInSpanish)
{
    QTcpServer ocupado;
    ASSERT_TRUE(ocupado.listen(QHostAddress::LocalHost, 0));
    RtuSimulator rtu(1);
    EXPECT_FALSE(rtu.listenTcp(ocupado.serverPort()));
    EXPECT_EQ(rtu.lastError(), QStringLiteral("No se puede escuchar en el puerto TCP %1: el puerto ya está en uso")
                                   .arg(ocupado.serverPort()));
    EXPECT_EQ(rtu.tcpPort(), 0);
}

// Runs the event loop until the condition holds or the time is up.
bool esperar(const std::function<bool()>& cond, int ms = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

TEST(Escucha, AnotherLoopbackAddressIsListenedOnAlone)
{
    RtuSimulator rtu(1);
    ASSERT_TRUE(rtu.listenTcp(0, QHostAddress(QStringLiteral("127.0.0.10")))) << qPrintable(rtu.lastError());
    ASSERT_NE(rtu.tcpPort(), 0);
    // The same port of 127.0.0.1 is still free.
    RtuSimulator otro(1);
    EXPECT_TRUE(otro.listenTcp(rtu.tcpPort())) << qPrintable(otro.lastError());

    QTcpSocket cliente;
    QByteArray recibido;
    QObject::connect(&cliente, &QTcpSocket::readyRead, [&] { recibido += cliente.readAll(); });
    cliente.connectToHost(QHostAddress(QStringLiteral("127.0.0.10")), rtu.tcpPort());
    ASSERT_TRUE(esperar([&] { return rtu.tcpClientCount() == 1; }));
    EXPECT_EQ(otro.tcpClientCount(), 0);
    cliente.write(":010303E8000809\r\n");
    ASSERT_TRUE(esperar([&] { return recibido.endsWith("\r\n"); }));
    EXPECT_TRUE(recibido.startsWith(":010310")) << recibido.constData();
    EXPECT_EQ(rtu.requestLog(), QStringList{QStringLiteral(":010303E8000809")});
    EXPECT_TRUE(otro.requestLog().isEmpty());
}

TEST(Escucha, OnlyLoopbackAddressesAreListenedOn)
{
    RtuSimulator rtu(1);
    for (const char* direccion : {"192.0.2.1", "0.0.0.0", "::1"}) {
        EXPECT_FALSE(rtu.listenTcp(0, QHostAddress(QString::fromLatin1(direccion)))) << direccion;
        EXPECT_EQ(rtu.lastError(),
                  QStringLiteral("No se puede escuchar en %1: solo en direcciones de este equipo (127.x.x.x)")
                      .arg(QString::fromLatin1(direccion)));
        EXPECT_EQ(rtu.tcpPort(), 0);
    }
}

} // namespace
