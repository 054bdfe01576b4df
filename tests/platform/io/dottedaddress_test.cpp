// Reading dotted address texts: four decimal parts from 0 to 255, leading zeros or not.
#include "DottedAddress.h"

#include <gtest/gtest.h>

namespace {

struct TextoCase {
    const char* texto;
    bool numerico;       // digits and points only: never a host name
    const char* direccion; // the address named; "" none
};

void PrintTo(const TextoCase& c, std::ostream* os)
{
    *os << '"' << c.texto << '"';
}

class Texto : public ::testing::TestWithParam<TextoCase> {};

TEST_P(Texto, NamesTheAddressOfItsDecimalParts)
{
    const TextoCase& c = GetParam();
    const QString texto = QString::fromLatin1(c.texto);
    EXPECT_EQ(dotted::isNumeric(texto), c.numerico);
    const QHostAddress a = dotted::parse(texto);
    EXPECT_EQ(a.isNull() ? std::string() : a.toString().toStdString(), c.direccion);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Texto,
    ::testing::Values(TextoCase{"127.0.0.1", true, "127.0.0.1"}, TextoCase{"127.0.0.010", true, "127.0.0.10"},
                      TextoCase{"192.168.001.010", true, "192.168.1.10"},
                      TextoCase{"010.001.000.009", true, "10.1.0.9"}, TextoCase{"0.0.0.0", true, "0.0.0.0"},
                      TextoCase{"255.255.255.255", true, "255.255.255.255"},
                      TextoCase{"127.0.0.08", true, "127.0.0.8"},
                      TextoCase{"00000000000000000127.0.0.1", true, "127.0.0.1"},
                      // Digits and points that name no address.
                      TextoCase{"127.0.0.256", true, ""}, TextoCase{"99999999999.0.0.1", true, ""},
                      TextoCase{"127..0.1", true, ""}, TextoCase{"127.0.1", true, ""},
                      TextoCase{"1.2.3.4.5", true, ""}, TextoCase{"127.0.0.1.", true, ""},
                      TextoCase{".", true, ""},
                      // Anything else is a host name, or no dotted text at all.
                      TextoCase{"", false, ""}, TextoCase{"2130706433", false, ""},
                      TextoCase{"localhost", false, ""}, TextoCase{"rtu1.planta", false, ""},
                      TextoCase{"0x7f.0.0.1", false, ""}, TextoCase{" 127.0.0.1", false, ""},
                      TextoCase{"::1", false, ""}),
    [](const auto& i) { return "Case" + std::to_string(i.index); });

} // namespace
