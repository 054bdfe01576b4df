// A TCP link whose RTU went away and came back: the next request connects again.
#include "Comunicador.h"
#include "EventPump.h"
#include "Framing.h"
#include "RtuSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ReconexionTcp, TheFirstRequestAfterTheRtuCameBackGetsItsReply)
{
    QTemporaryDir logs;
    const QString peticion = framing::ArmarPaqueteModbus(3, 1, 1000, 8);
    auto rtu = std::make_unique<RtuSimulator>(1);
    ASSERT_TRUE(rtu->listenTcp());
    const quint16 puerto = rtu->tcpPort();
    Comunicador com;
    com.setLogFolder(logs.path());
    com.ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QString::number(puerto));
    ASSERT_FALSE(com.MandarAlCom(peticion, com.DatosARecibir(peticion), 0.5, 1).toString().isEmpty());

    // The RTU goes away (its end of the connection closes) and comes back on the same port.
    rtu.reset();
    EventPump::system().waitFor(300);
    rtu = std::make_unique<RtuSimulator>(1);
    ASSERT_TRUE(rtu->listenTcp(puerto));

    com.ResetCommCounter();
    const QString r = com.MandarAlCom(peticion, com.DatosARecibir(peticion), 0.5, 1).toString();
    EXPECT_FALSE(r.isEmpty());
    EXPECT_EQ(com.RespuestasValidas(), 1);
}

} // namespace
