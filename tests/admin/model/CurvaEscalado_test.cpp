// The conversions along the scaling curve, in both directions: worked examples, rounding
// towards minus infinity, levels beyond the curve, flat segments, wide curves and overflow.

#include "CurvaEscalado.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

using escalado::Curva;
using escalado::PuntoCurva;

namespace {

// A curve from (counts, unit value) pairs; the remaining points are (0, 0).
Curva curva(std::initializer_list<PuntoCurva> puntos)
{
    Curva c{};
    size_t k = 0;
    for (const PuntoCurva& p : puntos)
        c[k++] = p;
    return c;
}

const Curva kPorDefecto = escalado::curvaPorDefecto();
const Curva kDescendente = curva({{0, 5000}, {1023, 0}});
const Curva kTresPuntos = curva({{0, 0}, {200, 1000}, {1023, 2000}});
const Curva kNegativa = curva({{-1000, 0}, {1000, 3000}});
// Its second and third points share count 100, so only the first two points are usable, and level
// 45 maps as on (0, 0) to (100, 50).
const Curva kRecortada = curva({{0, 0}, {100, 50}, {100, 60}, {200, 70}});
const Curva kCien = curva({{0, 0}, {100, 100}});
const Curva kCienCinco = curva({{0, 0}, {100, 5000}});
// These three curves have spans or products beyond 16 bits and are used by the wide-intermediate
// cases.
const Curva kUnidadesAnchas = curva({{0, -30000}, {1023, 30000}});
const Curva kCuentasAnchas = curva({{-20000, 0}, {20000, 100}});
const Curva kExtremos = curva({{-32768, -30000}, {32767, 30000}});
const Curva kPlanaAlInicio = curva({{0, 50}, {100, 50}, {200, 100}});
const Curva kTodaPlana = curva({{0, 100}, {100, 100}});
// The curve rises 30000 units per count, so any count past 1 leaves the 16-bit range.
const Curva kEmpinada = curva({{0, 0}, {1, 30000}});
// With no points given, every count is 0, which leaves one usable point and no segment.
const Curva kUnPunto = curva({});

} // namespace

TEST(CurvaEscalado, DefaultCurveIsZeroThenTenTwentyThreeCountsForFiveThousand)
{
    EXPECT_EQ(kPorDefecto[0], (PuntoCurva{0, 0}));
    EXPECT_EQ(kPorDefecto[1], (PuntoCurva{1023, 5000}));
    // The default curve has nine points, and the seven after the second are all (0, 0).
    for (size_t k = 2; k < 9; ++k)
        EXPECT_EQ(kPorDefecto[k], (PuntoCurva{0, 0}));
}

TEST(CurvaEscalado, UsablePointsEndAtTheFirstCountThatDoesNotRise)
{
    // Counting stops before the first point whose count is not above the one before it:
    // (5,0),(5,10),(9,20) gives 1, the counts -5, -2, 0, 0 give 3, and nine rising counts use all
    // nine points.
    struct Caso { Curva c; int n; } casos[] = {
        {kPorDefecto, 2}, {kRecortada, 2}, {kTresPuntos, 3}, {kUnPunto, 1},
        {curva({{5, 0}, {5, 10}, {9, 20}}), 1},
        {curva({{-5, 0}, {-2, 1}, {0, 2}, {0, 3}}), 3},
        {curva({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}}), 9},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(escalado::puntosUtiles(caso.c), caso.n);
}

struct CasoNivel {
    const char* nombre;
    Curva c;
    double x;                      // level times 10^decimals
    std::optional<int16_t> cuentas;  // none: an error is raised
    // The error number expected when cuentas is empty; it is ignored otherwise.
    int32_t error = 0;
};

class CuentasDeUnidades : public ::testing::TestWithParam<CasoNivel> {};

TEST_P(CuentasDeUnidades, GivesTheCountOrRaises)
{
    const CasoNivel& caso = GetParam();
    // A case with a count checks the returned value; a case without one must throw RuntimeError
    // with the given number, and a normal return is reported as a failure.
    if (caso.cuentas) {
        EXPECT_EQ(escalado::cuentasDeUnidades(caso.x, caso.c), *caso.cuentas) << caso.nombre;
    } else {
        try {
            escalado::cuentasDeUnidades(caso.x, caso.c);
            ADD_FAILURE() << caso.nombre << ": no error raised";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), caso.error) << caso.nombre;
        }
    }
}

// Worked: on the default curve 4000 gives 4000 × 1023 / 5000 = 818.4, so 818, and 1000 gives
// 204.6, so 204, which shows floor rather than rounding. Below the curve, -1000 gives -204.6, so
// -205. On kNegativa, 1000 gives -1000 + 1000 × 2000 / 3000 = -333.3, so -334. Past the last point
// the end segment is extended: 3000 on kTresPuntos gives 200 + 2000 × 823 / 1000 = 1846. 200000
// would give 40920, which does not fit in 16 bits, so it raises Overflow.
INSTANTIATE_TEST_SUITE_P(
    Tabla, CuentasDeUnidades,
    ::testing::Values(
        // Worked example on the default curve with 2 decimals.
        CasoNivel{"alta 40.00", kPorDefecto, 4000, 818},
        CasoNivel{"baja 10.00", kPorDefecto, 1000, 204},
        CasoNivel{"histeresis alta 38.00", kPorDefecto, 3800, 777},
        CasoNivel{"histeresis baja 12.00", kPorDefecto, 1200, 245},
        CasoNivel{"2500 sin decimales", kPorDefecto, 2500, 511},
        CasoNivel{"extremo superior", kPorDefecto, 5000, 1023},
        CasoNivel{"extremo inferior", kPorDefecto, 0, 0},
        CasoNivel{"curva descendente", kDescendente, 4000, 204},
        CasoNivel{"segundo tramo", kTresPuntos, 1500, 611},
        CasoNivel{"punto compartido va al tramo inferior", kTresPuntos, 1000, 200},
        CasoNivel{"hacia menos infinito", kNegativa, 1000, -334},
        CasoNivel{"curva recortada", kRecortada, 45, 90},
        // Exact arithmetic: 0.29 x 100 is 28.999999999999996 in binary.
        CasoNivel{"0.29 con dos decimales", kCien, 0.29 * 100, 29},
        CasoNivel{"0.57 con dos decimales", kCien, 0.57 * 100, 57},
        CasoNivel{"nivel con fraccion", kPorDefecto, 4000.5, 818},
        // Wide intermediates.
        CasoNivel{"unidades de -30000 a 30000", kUnidadesAnchas, 0, 511},
        CasoNivel{"unidades anchas, extremo", kUnidadesAnchas, 30000, 1023},
        CasoNivel{"cuentas de -20000 a 20000", kCuentasAnchas, 50, 0},
        CasoNivel{"rango completo", kExtremos, 30000, 32767},
        // Beyond the curve: extrapolation on the end segment.
        CasoNivel{"sobre el maximo", kPorDefecto, 6000, 1227},
        CasoNivel{"bajo el minimo", kPorDefecto, -1000, -205},
        CasoNivel{"descendente sobre el maximo", kDescendente, 6000, -205},
        CasoNivel{"descendente bajo el minimo", kDescendente, -1000, 1227},
        CasoNivel{"mas alla del segundo tramo", kTresPuntos, 3000, 1846},
        // Flat segments: the lower count.
        CasoNivel{"tramo plano", kPlanaAlInicio, 50, 0},
        CasoNivel{"tras el tramo plano", kPlanaAlInicio, 75, 150},
        CasoNivel{"curva plana en su valor", kTodaPlana, 100, 0},
        // Errors.
        CasoNivel{"un solo punto", kUnPunto, 0, std::nullopt, escalado::ErrorCurvaSinTramos},
        CasoNivel{"curva plana fuera de su valor", kTodaPlana, 50, std::nullopt,
                  escalado::ErrorNivelFueraDeCurva},
        CasoNivel{"cuenta mayor que 16 bits", kPorDefecto, 200000, std::nullopt,
                  ErrorNumber::Overflow},
        CasoNivel{"cuenta menor que 16 bits", kPorDefecto, -200000, std::nullopt,
                  ErrorNumber::Overflow},
        CasoNivel{"nivel enorme", kPorDefecto, 1e300, std::nullopt, ErrorNumber::Overflow}),
    [](const ::testing::TestParamInfo<CasoNivel>& info) {
        // gtest parameter names allow only letters, digits and underscores, so the index is used;
        // the spaced names still appear in failure messages.
        return "caso" + std::to_string(info.index);
    });

struct CasoCuenta {
    const char* nombre;
    Curva c;
    int16_t cuentas;
    std::optional<int16_t> unidades;
    // As in CasoNivel, this number is checked only when unidades is empty.
    int32_t error = 0;
};

class UnidadesDeCuentas : public ::testing::TestWithParam<CasoCuenta> {};

TEST_P(UnidadesDeCuentas, GivesTheUnitValueOrRaises)
{
    const CasoCuenta& caso = GetParam();
    if (caso.unidades) {
        EXPECT_EQ(escalado::unidadesDeCuentas(caso.cuentas, caso.c), *caso.unidades)
            << caso.nombre;
    } else {
        try {
            escalado::unidadesDeCuentas(caso.cuentas, caso.c);
            ADD_FAILURE() << caso.nombre << ": no error raised";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), caso.error) << caso.nombre;
        }
    }
}

// Worked: 818 counts on the default curve give 818 × 5000 / 1023 = 3998.04, so 3998, which is two
// below the 4000 that produced 818. On kDescendente, 204 gives 5000 − 997.07 = 4002.9, so 4002. On
// kUnidadesAnchas, 511 gives −30000 + 29970.7 = −29.3, which floors to −30. On kEmpinada, 2 counts
// would give 60000, so it raises Overflow.
INSTANTIATE_TEST_SUITE_P(
    Tabla, UnidadesDeCuentas,
    ::testing::Values(
        CasoCuenta{"alta 818", kPorDefecto, 818, 3998},
        CasoCuenta{"baja 204", kPorDefecto, 204, 997},
        CasoCuenta{"histeresis alta 777", kPorDefecto, 777, 3797},
        CasoCuenta{"histeresis baja 245", kPorDefecto, 245, 1197},
        CasoCuenta{"1023 es 5000", kPorDefecto, 1023, 5000},
        CasoCuenta{"0 es 0", kPorDefecto, 0, 0},
        CasoCuenta{"descendente", kDescendente, 204, 4002},
        CasoCuenta{"punto compartido", kTresPuntos, 200, 1000},
        CasoCuenta{"segundo tramo", kTresPuntos, 611, 1499},
        CasoCuenta{"negativa hacia menos infinito", kNegativa, -334, 999},
        // Exact arithmetic: 29 / 100 x 100 is 28.999999999999996 in binary.
        CasoCuenta{"29 cuentas", kCien, 29, 29},
        CasoCuenta{"57 cuentas", kCienCinco, 57, 2850},
        // Wide intermediates.
        CasoCuenta{"unidades anchas, centro", kUnidadesAnchas, 511, -30},
        CasoCuenta{"unidades anchas, extremo", kUnidadesAnchas, 1023, 30000},
        CasoCuenta{"unidades anchas, inicio", kUnidadesAnchas, 0, -30000},
        CasoCuenta{"cuentas anchas", kCuentasAnchas, 0, 50},
        CasoCuenta{"rango completo", kExtremos, 32767, 30000},
        CasoCuenta{"rango completo, inicio", kExtremos, -32768, -30000},
        // Beyond the curve.
        CasoCuenta{"sobre el ultimo punto", kPorDefecto, 1100, 5376},
        CasoCuenta{"doble del ultimo punto", kPorDefecto, 2046, 10000},
        CasoCuenta{"bajo el primer punto", kPorDefecto, -1023, -5000},
        CasoCuenta{"bajo el primero, descendente", kDescendente, -1, 5004},
        // Errors.
        CasoCuenta{"un solo punto", kUnPunto, 0, std::nullopt, escalado::ErrorCurvaSinTramos},
        CasoCuenta{"resultado fuera de 16 bits", kEmpinada, 2, std::nullopt,
                   ErrorNumber::Overflow}),
    [](const ::testing::TestParamInfo<CasoCuenta>& info) {
        // The same index naming as the level cases.
        return "caso" + std::to_string(info.index);
    });
