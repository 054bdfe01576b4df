// Identifier 0 serves when the RTU is alone on its line: the simulated RTU answers it as its
// own, so the program reaches it also after the first connection dialog was cancelled.

#include "readers_fixture.h"

using namespace lectores;

class IdentificadorCero : public ReadersFixture {};

TEST_P(IdentificadorCero, TheSingleRtuOfItsLineAnswersIdentifierZero)
{
    const RecordsetPtr general = com_->CargarConfiguracionGeneral(0);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->recordCount(), 1);
    EXPECT_EQ(com_->LeerVersionFirmware(0).remove(QLatin1Char(' ')), rtu_->firmwareVersion());
    EXPECT_FALSE(com_->LeerFechaYHora(0).isEmpty());
    // Every request went out to 0 and every reply came back valid.
    EXPECT_FALSE(rtu_->requestLog().isEmpty());
    for (const QString& pedido : rtu_->requestLog())
        EXPECT_TRUE(pedido.startsWith(QStringLiteral(":00"))) << pedido.toStdString();
    EXPECT_EQ(com_->RespuestasInvalidas(), 0);
    EXPECT_EQ(com_->PaquetesSinRespuesta(), 0);
}

INSTANTIATE_TEST_SUITE_P(Medios, IdentificadorCero, ::testing::Values(Medio::Tcp, Medio::Pty), nombreMedio);
