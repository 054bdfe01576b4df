// The values that the RTU's own commands make of their replies, and the clock payload they
// send. (Against the simulated RTU: tests/integration/readers_commands_test.cpp.)

#include "Decoders.h"
#include "Dates.h"
#include "ReplyFrames.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

using namespace decodificadores;
using namespace tramas;

namespace {
// A reply of one of the RTU's own functions: no byte count.
QString propia(int funcion, const Bytes& datos)
{
    Bytes b{1, uint8_t(funcion)};
    b.insert(b.end(), datos.begin(), datos.end());
    return frame(b);
}
} // namespace

TEST(FechaYHoraDeRespuesta, DatesWithCalendarCarry)
{
    struct Caso {
        Bytes datos;
        const char* esperado;
    };
    const Caso casos[] = {
        {{0x1A, 0x0C, 0x0D, 0x0A, 0x05}, "13/12/2026 10:05:00"},
        {{0x1A, 0x0C, 0x0D, 0x00, 0x00}, "13/12/2026"},           // midnight: the date alone
        {{0x1A, 0x0D, 0x01, 0x00, 0x00}, "01/01/2027"},           // month 13
        {{0x18, 0x02, 0x1E, 0x00, 0x00}, "01/03/2024"},           // 30 February of a leap year
        {{0x1A, 0x0C, 0x1F, 0x18, 0x3C}, "01/01/2027 01:00:00"},  // hour 24 and minute 60
        {{0x1A, 0x01, 0x00, 0x0C, 0x00}, "31/12/2025 12:00:00"},  // day 0
        {{0x00, 0x01, 0x01, 0x00, 0x01}, "01/01/2000 00:01:00"},
        {{0x63, 0x0C, 0x1F, 0x17, 0x3B}, "31/12/2099 23:59:00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FechaYHoraDeRespuesta(propia(0x81, c.datos)), QString::fromLatin1(c.esperado))
            << c.esperado;
    // The largest bytes still give a date.
    EXPECT_EQ(FechaYHoraDeRespuesta(propia(0x81, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF})),
              rt::formatDateTime(rt::dateTimeFromParts(2255, 255, 255, 255, 255, 0)));
}

TEST(RegistrosDeRespuesta, UnsignedHighByteFirst)
{
    struct Caso {
        Bytes datos;
        double esperado;
    };
    for (const Caso& c : {Caso{{0x01, 0x00}, 256}, Caso{{0xFF, 0xFF}, 65535}, Caso{{0x80, 0x00}, 32768},
                          Caso{{0x7F, 0xFF}, 32767}, Caso{{0x00, 0x01}, 1}, Caso{{0x00, 0x00}, 0}})
        EXPECT_EQ(RegistrosDeRespuesta(propia(0x83, c.datos)), c.esperado);
}

TEST(VersionDeRespuesta, NumbersWithTheirSignPlace)
{
    struct Caso {
        Bytes datos;
        const char* esperado;
    };
    for (const Caso& c : {Caso{{2, 1, 0}, " 2. 1. 0"}, Caso{{0, 0, 0}, " 0. 0. 0"},
                          Caso{{255, 255, 255}, " 255. 255. 255"}, Caso{{1, 10, 99}, " 1. 10. 99"}}) {
        const QString v = VersionDeRespuesta(propia(0x86, c.datos));
        EXPECT_EQ(v, QString::fromLatin1(c.esperado));
        // A real answer of zeros is not the "no answer" text.
        EXPECT_NE(v, QStringLiteral("0.0.0"));
    }
}

TEST(DatosReloj, TwoDigitsPerFieldWithoutSeconds)
{
    struct Caso {
        QDateTime cuando;
        const char* esperado;
    };
    const Caso casos[] = {
        {QDateTime(QDate(2026, 12, 13), QTime(10, 5, 59)), "2612131005"},
        {QDateTime(QDate(2031, 3, 5), QTime(9, 7)), "3103050907"},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0)), "0001010000"},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)), "9912312359"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DatosReloj(c.cuando), QString::fromLatin1(c.esperado));
}

TEST(DatosReloj, YearsOutsideTheRtuRangeAreRefused)
{
    for (int anio : {1999, 2100, 1970}) {
        try {
            DatosReloj(QDateTime(QDate(anio, 6, 1), QTime(12, 0)));
            ADD_FAILURE() << anio << " was accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), ErrorNumber::InvalidProcedureCall);
            EXPECT_TRUE(e.description().contains(QStringLiteral("2000 a 2099")));
        }
    }
}
