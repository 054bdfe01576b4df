// The library's TCP link reaches the RTU whose address the host text names, each dotted part
// read as a decimal number: two simulated RTUs listen on the same port of 127.0.0.10 and of
// 127.0.0.8 (what "010" would be as an octal number).
#include "Comunicador.h"
#include "Framing.h"
#include "RtuSimulator.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kPeticion = framing::ArmarPaqueteModbus(3, 1, 1000, 8);

struct HostCase {
    const char* nombre;
    const char* sett;   // as the program passes it, the serial suffix included or not
    bool alDiez;        // reaches 127.0.0.10; else 127.0.0.8
};

void PrintTo(const HostCase& c, std::ostream* os)
{
    *os << '"' << c.sett << '"';
}

class Direccion : public ::testing::TestWithParam<HostCase> {
protected:
    void SetUp() override
    {
        // The same port on both addresses, so that only the address tells them apart.
        for (int intento = 0; intento < 20 && puerto == 0; ++intento) {
            ASSERT_TRUE(diez.listenTcp(0, QHostAddress(QStringLiteral("127.0.0.10")))) << qPrintable(diez.lastError());
            if (ocho.listenTcp(diez.tcpPort(), QHostAddress(QStringLiteral("127.0.0.8"))))
                puerto = diez.tcpPort();
            else
                diez.closeTcp();
        }
        ASSERT_NE(puerto, 0);
        com = std::make_unique<Comunicador>();
        com->setLogFolder(logs.path());
    }
    void TearDown() override { com.reset(); }

    RtuSimulator diez{1};
    RtuSimulator ocho{1};
    quint16 puerto = 0;
    QTemporaryDir logs;
    std::unique_ptr<Comunicador> com;
};

TEST_P(Direccion, TheRequestReachesTheRtuTheDecimalPartsName)
{
    const HostCase& c = GetParam();
    com->ConfigurarPort(QString::fromLatin1(c.sett), QString::number(puerto));
    const QString r = com->MandarAlCom(kPeticion, com->DatosARecibir(kPeticion), 0.4, 0).toString();
    EXPECT_TRUE(r.startsWith(QStringLiteral(":010310"))) << qPrintable(r);
    RtuSimulator& alcanzado = c.alDiez ? diez : ocho;
    RtuSimulator& otro = c.alDiez ? ocho : diez;
    EXPECT_EQ(alcanzado.requestLog().join(' ').toStdString(), kPeticion.chopped(2).toStdString());
    EXPECT_TRUE(otro.requestLog().isEmpty()) << qPrintable(otro.requestLog().join(' '));
    EXPECT_EQ(otro.tcpClientCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Direccion,
    ::testing::Values(HostCase{"LeadingZero", "127.0.0.010,n,8,1", true},
                      HostCase{"LeadingZerosEverywhere", "127.000.000.010,n,8,1", true},
                      HostCase{"WithoutSuffix", "127.0.0.010", true},
                      HostCase{"Plain", "127.0.0.10,n,8,1", true},
                      HostCase{"PlainEight", "127.0.0.8,n,8,1", false},
                      HostCase{"EightWithZeros", "127.000.000.008,n,8,1", false}),
    [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
