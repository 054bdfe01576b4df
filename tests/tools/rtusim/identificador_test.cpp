// The simulated RTU answers its own identifier and 0, the identifier that serves when the
// RTU is alone on its line; a reply carries the address it was asked with. Other addresses
// get no reply.
#include "AsciiFrame.h"
#include "RtuDevice.h"

#include <gtest/gtest.h>

using rtusim::RtuDevice;

namespace {

TEST(Identificador, ZeroIsAnsweredAsTheRtusOwnIdentifier)
{
    // Requests without their address: function and data.
    const char* const pedidos[] = {
        "0303E80008",             // general configuration
        "020000000C",             // alarms
        "0600000080",             // 4-20 mA output forced
        "1004900002040001FF00",   // 4-20 mA block
        "81",                     // clock
        "83",                     // record count
        "86",                     // firmware version
        "07",                     // unknown: an exception
    };
    for (const char* hex : pedidos) {
        const QByteArray pedido = QByteArray::fromHex(hex);
        RtuDevice propio(7);
        RtuDevice comoCero(7);
        const auto esperada = propio.answer(char(7) + pedido);
        ASSERT_TRUE(esperada.has_value()) << pedido.toHex().toStdString();
        const auto respuesta = comoCero.answer(char(0) + pedido);
        ASSERT_TRUE(respuesta.has_value()) << pedido.toHex().toStdString();
        EXPECT_EQ(quint8(respuesta->at(0)), 0) << pedido.toHex().toStdString();
        EXPECT_EQ(respuesta->mid(1), esperada->mid(1)) << pedido.toHex().toStdString();
        for (int otra : {1, 6, 8, 255})
            EXPECT_FALSE(comoCero.answer(char(otra) + pedido).has_value()) << otra;
    }
}

TEST(Identificador, ZeroReplyIsAWholeFrameAddressedToZero)
{
    RtuDevice dev(1);
    // The firmware version asked of 0 (LRC 7A): the reply frame carries 00 and a valid LRC.
    const QByteArray respuesta = dev.answerFrame(":00867A\r\n");
    ASSERT_TRUE(respuesta.startsWith(":0086")) << respuesta.toStdString();
    const auto contenido = rtusim::parseFrame(respuesta);
    ASSERT_TRUE(contenido.has_value());
    EXPECT_EQ(contenido->left(2), QByteArray::fromHex("0086"));
}

} // namespace
