// A simulator that cannot listen says why in Spanish: a port in use is named as such, so that
// the run script can tell the user and not start the program against no RTU.
#include "RtuSimulator.h"

#include <QTcpServer>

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

} // namespace
