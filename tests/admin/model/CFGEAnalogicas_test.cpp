// One analog input: its two copies of the curve, the conversions of its alarm levels in both
// directions, the monotony check, and the errors they log and raise.

#include "CFGEAnalogicas.h"
#include "RegistrosDispositivo.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

// Writes all nine points through the write accessors; the points not given are (0, 0).
void ponerCurva(CFGEAnalogicas& e, std::initializer_list<std::pair<int16_t, int16_t>> puntos)
{
    // Points are numbered 1 to 9, as in setCta and setUi. The points not given are zeroed
    // explicitly, so none of the default curve's points survives.
    int k = 1;
    for (const auto& [cuentas, unidades] : puntos) {
        e.setCta(k, cuentas);
        e.setUi(k, unidades);
        ++k;
    }
    for (; k <= 9; ++k) {
        e.setCta(k, 0);
        e.setUi(k, 0);
    }
}

void ponerNiveles(CFGEAnalogicas& e, double alta, double baja, double histerAlta,
                  double histerBaja)
{
    e.AlarmaAlta = alta;
    e.AlarmaBaja = baja;
    e.HisterAlta = histerAlta;
    e.HisterBaja = histerBaja;
}

// HistHigh and HistLow are hysteresis widths in counts, not levels: the deactivation counts are
// high minus HistHigh and low plus HistLow.
void ponerCuentas(CFGEAnalogicas& e, double high, int16_t histHigh, double low, int16_t histLow)
{
    e.high = high;
    e.HistHigh = histHigh;
    e.low = low;
    e.HistLow = histLow;
}

} // namespace

class CFGEAnalogicasTest : public ConRegistroDeErrores {};

// A new object's accessors read 0, yet the conversion works on the default curve
// (0,0)-(1023,5000). 2500 units gives 2500 / 5000 × 1023 = 511.5, kept as 511.
TEST_F(CFGEAnalogicasTest, NewObjectReadsZeroPointsButConvertsOnTheDefaultCurve)
{
    CFGEAnalogicas e;
    EXPECT_EQ(e.cta2(), 0);
    EXPECT_EQ(e.ui2(), 0);
    e.AlarmaAlta = 2500;
    ASSERT_TRUE(e.CalcularCuentasAlarmasToSave());
    EXPECT_EQ(e.high, 511);
}

// Writing ui2 changes only point 2 of the curve copy; the rest stays the default. So curva()[1]
// becomes (1023, 2000) while cta2() still reads 0. Point numbers run 1 to 9, and 0 or 10 raises.
TEST_F(CFGEAnalogicasTest, WriteAccessorMovesTheCurvePointItNames)
{
    CFGEAnalogicas e;
    e.setUi2(2000);
    EXPECT_EQ(e.ui2(), 2000);
    EXPECT_EQ(e.cta2(), 0);
    EXPECT_EQ(e.curva()[1], (escalado::PuntoCurva{1023, 2000}));
    e.AlarmaAlta = 1000;
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 511);  // 1000 / 2000 x 1023 = 511.5

    e.setCta(9, -7);
    EXPECT_EQ(e.cta9(), -7);
    EXPECT_EQ(e.curva()[8].cuentas, -7);
    EXPECT_THROW(e.setCta(10, 1), RuntimeError);
    EXPECT_THROW(e.ui(0), RuntimeError);
}

// Saving with two decimals: 4000 units gives 818.4, kept as 818, and 1000 units gives 204.6, kept
// as 204. The deactivation levels 3800 and 1200 units give 777 and 245 counts, stored as the
// widths 818 − 777 = 41 and 245 − 204 = 41. Showing rounds down again, so every level comes back
// slightly lower than it was entered.
TEST_F(CFGEAnalogicasTest, WorkedExampleSavesAndShowsTheFourLevels)
{
    CFGEAnalogicas e;
    e.Decimales = 2;
    ponerNiveles(e, 40.00, 10.00, 38.00, 12.00);
    ASSERT_TRUE(e.CalcularCuentasAlarmasToSave());
    EXPECT_EQ(e.high, 818);
    EXPECT_EQ(e.low, 204);
    EXPECT_EQ(e.HistHigh, 41);
    EXPECT_EQ(e.HistLow, 41);

    ASSERT_TRUE(e.CalcularUIAlarmasToShow());
    EXPECT_DOUBLE_EQ(e.AlarmaAlta, 39.98);
    EXPECT_DOUBLE_EQ(e.AlarmaBaja, 9.97);
    EXPECT_DOUBLE_EQ(e.HisterAlta, 37.97);
    EXPECT_DOUBLE_EQ(e.HisterBaja, 11.97);
    EXPECT_TRUE(registrados.empty());
}

// Both ends of the curve map exactly: 5000 units to 1023 counts, 0 to 0, and 1023 counts back to
// 50.00.
TEST_F(CFGEAnalogicasTest, EndsOfTheDefaultCurveConvertBothWays)
{
    CFGEAnalogicas e;
    e.Decimales = 2;
    ponerNiveles(e, 50.00, 0, 50.00, 0);
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 1023);
    EXPECT_EQ(e.low, 0);
    e.CalcularUIAlarmasToShow();
    EXPECT_DOUBLE_EQ(e.AlarmaAlta, 50.00);
}

// The width is stored without a sign. A deactivation level above the activation therefore comes
// back below it when shown.
TEST_F(CFGEAnalogicasTest, DeactivationAboveActivationComesBackBelowIt)
{
    CFGEAnalogicas e;
    e.Decimales = 2;
    ponerNiveles(e, 40.00, 0, 42.00, 0);
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 818);
    EXPECT_EQ(e.HistHigh, 41);  // abs(859 - 818)
    e.CalcularUIAlarmasToShow();
    EXPECT_DOUBLE_EQ(e.HisterAlta, 37.97);
}

// A fractional stored count is rounded half to even before the curve is applied: 818.5 gives 818
// and 819.5 gives 820. The units are then rounded down. Decimales stays 0 here, so the levels show
// as whole units.
TEST_F(CFGEAnalogicasTest, ShownCountsRoundHalfToEvenBeforeTheCurve)
{
    struct Caso { double high; double alarmaAlta; } casos[] = {
        {818.5, 3998},  // 818
        {819.5, 4007},  // 820: 820 / 1023 x 5000 = 4007.8
        {818.4, 3998},
    };
    for (const Caso& caso : casos) {
        CFGEAnalogicas e;
        e.high = caso.high;
        e.CalcularUIAlarmasToShow();
        EXPECT_DOUBLE_EQ(e.AlarmaAlta, caso.alarmaAlta) << caso.high;
    }
}

// The limits are preset to 77 and −77 so that a case which leaves them untouched can be seen. Only
// the leading run of points with rising counts is used: a repeated or falling count ends it, and
// whatever follows is ignored, even when it falls. Within that run the units must move strictly
// one way. Equal units or a turn make the curve non-monotone, leave the limits unchanged and leave
// CurvaAscendente false. A run of a single point counts as ascending, with both limits at its
// units.
TEST_F(CFGEAnalogicasTest, MonotonyCheckLooksAtTheUsableCurveOnly)
{
    struct Caso {
        const char* nombre;
        std::initializer_list<std::pair<int16_t, int16_t>> puntos;
        bool monotona;
        int32_t maximo, minimo;
        bool ascendente;
    } casos[] = {
        {"default", {{0, 0}, {1023, 5000}}, true, 5000, 0, true},
        {"sube y baja", {{0, 0}, {10, 5000}, {20, 3000}}, false, 77, -77, false},
        {"baja", {{0, 5000}, {10, 3000}, {20, 0}}, true, 5000, 0, false},
        {"un punto", {{50, 300}, {50, 900}}, true, 300, 300, true},
        {"dos iguales", {{0, 10}, {10, 10}, {20, 30}}, false, 77, -77, false},
        {"recortada", {{0, 0}, {100, 50}, {100, 60}, {200, 70}}, true, 50, 0, true},
        {"recortada, lo ignorado baja", {{0, 0}, {100, 50}, {90, 10}, {200, 5}}, true, 50, 0,
         true},
    };
    for (const Caso& caso : casos) {
        CFGEAnalogicas e;
        ponerCurva(e, caso.puntos);
        e.MaximoEscala = 77;
        e.MinimoEscala = -77;
        EXPECT_EQ(e.CurvaEsMonotona(), caso.monotona) << caso.nombre;
        EXPECT_EQ(e.MaximoEscala, caso.maximo) << caso.nombre;
        EXPECT_EQ(e.MinimoEscala, caso.minimo) << caso.nombre;
        EXPECT_EQ(e.CurvaAscendente, caso.ascendente) << caso.nombre;
    }
}

// Saving refreshes the limits and the direction from the curve. On this falling curve, 4000 units
// maps to (5000 − 4000) / 5000 × 1023 = 204.6, kept as 204.
TEST_F(CFGEAnalogicasTest, SaveBringsTheCurveLimitsUpToDate)
{
    CFGEAnalogicas e;
    ponerCurva(e, {{0, 5000}, {1023, 0}});
    e.Decimales = 2;
    e.AlarmaAlta = 40.00;
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 204);
    EXPECT_EQ(e.MaximoEscala, 5000);
    EXPECT_EQ(e.MinimoEscala, 0);
    EXPECT_FALSE(e.CurvaAscendente);
}

// A count of 40000 does not fit 16 bits. The show raises Overflow, logs it once and leaves every
// level as it was.
TEST_F(CFGEAnalogicasTest, ShowOverflowChangesNothingAndIsLoggedOnce)
{
    CFGEAnalogicas e;
    ponerCuentas(e, 40000, 0, 0, 0);
    ponerNiveles(e, 1, 2, 3, 4);
    try {
        e.CalcularUIAlarmasToShow();
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::Overflow);
    }
    EXPECT_EQ(e.AlarmaAlta, 1);
    EXPECT_EQ(e.AlarmaBaja, 2);
    EXPECT_EQ(e.HisterAlta, 3);
    EXPECT_EQ(e.HisterBaja, 4);
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(registrados[0].numero, ErrorNumber::Overflow);
    EXPECT_EQ(registrados[0].objeto, "CFGEAnalogicas");
    EXPECT_EQ(registrados[0].procedimiento, "CalcularUIAlarmasToShow");
}

TEST_F(CFGEAnalogicasTest, SaveThatFailsOnTheLastDifferenceChangesNoMember)
{
    // The activation counts fit; the hysteresis 32767 - (-32768) does not.
    CFGEAnalogicas e;
    // 30000 units gives 32767 counts and −30000 gives −32768. Although each of these fits, none of
    // the four members changes when the width between them fails.
    ponerCurva(e, {{-32768, -30000}, {32767, 30000}});
    ponerCuentas(e, 11, 12, 13, 14);
    ponerNiveles(e, 30000, 0, -30000, 0);
    try {
        e.CalcularCuentasAlarmasToSave();
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::Overflow);
    }
    EXPECT_EQ(e.high, 11);
    EXPECT_EQ(e.HistHigh, 12);
    EXPECT_EQ(e.low, 13);
    EXPECT_EQ(e.HistLow, 14);
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(registrados[0].objeto, "CFGEAnalogicas");
    EXPECT_EQ(registrados[0].procedimiento, "CalcularCuentasAlarmasToSave");
}

// With every point at (0, 0) the curve has no segment. Both directions raise ErrorCurvaSinTramos
// with a description, log it under their own procedure, and leave the member they would have set.
TEST_F(CFGEAnalogicasTest, SinglePointCurveRaisesAClearErrorBothWays)
{
    CFGEAnalogicas e;
    ponerCurva(e, {});
    e.AlarmaAlta = 10;
    e.high = 7;
    EXPECT_THROW(e.CalcularCuentasAlarmasToSave(), RuntimeError);
    EXPECT_EQ(e.high, 7);
    try {
        e.CalcularUIAlarmasToShow();
        FAIL() << "no error raised";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), escalado::ErrorCurvaSinTramos);
        EXPECT_FALSE(error.description().isEmpty());
    }
    EXPECT_EQ(e.AlarmaAlta, 10);
    ASSERT_EQ(registrados.size(), 2u);
    EXPECT_EQ(registrados[0].procedimiento, "CalcularCuentasAlarmasToSave");
    EXPECT_EQ(registrados[1].procedimiento, "CalcularUIAlarmasToShow");
}

// A count of 29 on a (0,0)-(100,100) curve with 2 decimals: binary floating point gives
// 28.999... and a plain floor loses one; the conversions are exact.
TEST_F(CFGEAnalogicasTest, CountOf29ShowsAs029AndSavesAs29)
{
    CFGEAnalogicas mostrar;
    ponerCurva(mostrar, {{0, 0}, {100, 100}});
    mostrar.Decimales = 2;
    mostrar.high = 29;
    mostrar.CalcularUIAlarmasToShow();
    EXPECT_DOUBLE_EQ(mostrar.AlarmaAlta, 0.29);

    CFGEAnalogicas guardar;
    ponerCurva(guardar, {{0, 0}, {100, 100}});
    guardar.Decimales = 2;
    guardar.AlarmaAlta = 0.29;
    guardar.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(guardar.high, 29);
}

// A curve from -30000 to 30000 units has a span that 16 bits do not hold; only the results
// must fit.
TEST_F(CFGEAnalogicasTest, CurveFromMinus30000To30000Converts)
{
    CFGEAnalogicas e;
    ponerCurva(e, {{0, -30000}, {1023, 30000}});
    // Widths of 512 put the high deactivation at 1023 − 512 = 511 counts and the low one at 0 +
    // 512 = 512. Units are rounded toward minus infinity, so −29.33 becomes −30 and 29.33 becomes
    // 29.
    ponerCuentas(e, 1023, 512, 0, 512);
    ASSERT_TRUE(e.CalcularUIAlarmasToShow());
    EXPECT_DOUBLE_EQ(e.AlarmaAlta, 30000);
    EXPECT_DOUBLE_EQ(e.AlarmaBaja, -30000);
    EXPECT_DOUBLE_EQ(e.HisterAlta, -30);  // 511 counts: -30000 + 29970.67 = -29.33
    EXPECT_DOUBLE_EQ(e.HisterBaja, 29);   // 512 counts: -30000 + 30029.33 = 29.33

    e.setUi1(-30000);  // rewritten unchanged: the levels still count as shown
    ponerNiveles(e, 300.00, -300.00, 0, 0);
    // These levels differ from the shown ones, so they are converted. A zero deactivation maps to
    // 511.5, kept as 511 counts, which makes the widths 516 − 511 = 5 and 511 − 506 = 5.
    ASSERT_TRUE(e.CalcularCuentasAlarmasToSave());
    EXPECT_EQ(e.high, 516);  // (300 + 30000) / 60000 x 1023 = 516.6
    EXPECT_EQ(e.low, 506);   // (-300 + 30000) / 60000 x 1023 = 506.4
    EXPECT_EQ(e.HistHigh, 5);  // 0 gives 511 counts
    EXPECT_EQ(e.HistLow, 5);
    EXPECT_TRUE(registrados.empty());
}

// The levels of a channel that nobody changed go back with the counts they came from.
TEST_F(CFGEAnalogicasTest, UnchangedLevelsKeepTheCountsTheyWereShownFrom)
{
    CFGEAnalogicas e;
    e.Decimales = 2;
    ponerCuentas(e, 818, 41, 204, 41);
    e.CalcularUIAlarmasToShow();
    // Three writes in a row check that the kept counts do not drift from one write to the next.
    for (int escritura = 0; escritura < 3; ++escritura) {
        e.CalcularCuentasAlarmasToSave();
        EXPECT_EQ(e.high, 818);
        EXPECT_EQ(e.HistHigh, 41);
        EXPECT_EQ(e.low, 204);
        EXPECT_EQ(e.HistLow, 41);
    }
}

TEST_F(CFGEAnalogicasTest, OnlyTheEditedLevelIsConvertedAgain)
{
    CFGEAnalogicas e;
    e.Decimales = 2;
    ponerCuentas(e, 818, 41, 204, 41);
    e.CalcularUIAlarmasToShow();
    e.AlarmaAlta = 45.00;  // 4500 / 5000 x 1023 = 920.7
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 920);
    EXPECT_EQ(e.HistHigh, 920 - 777);  // the deactivation level keeps its 777 counts
    EXPECT_EQ(e.low, 204);
    EXPECT_EQ(e.HistLow, 41);
}

// Changing a curve point marks every level for conversion. The shown 39.98 and 9.97 (3998 and 997
// units) are converted again on the new (0,0)-(1023,10000) curve.
TEST_F(CFGEAnalogicasTest, ChangedCurveConvertsEveryLevelAgain)
{
    CFGEAnalogicas e;
    ponerCurva(e, {{0, 0}, {1023, 5000}});
    e.Decimales = 2;
    ponerCuentas(e, 818, 41, 204, 41);
    e.CalcularUIAlarmasToShow();
    e.setUi2(10000);
    e.CalcularCuentasAlarmasToSave();
    EXPECT_EQ(e.high, 408);  // 3998 / 10000 x 1023 = 408.9
    EXPECT_EQ(e.low, 101);   // 997 / 10000 x 1023 = 101.99
}

// The show failed, so the levels were never set. Yet a save with no edit succeeds and keeps the
// raw counts, 40000 included.
TEST_F(CFGEAnalogicasTest, ChannelWhoseShowFailedKeepsItsCountsWhenUnchanged)
{
    CFGEAnalogicas e;
    ponerCuentas(e, 40000, 3, 100, 4);
    EXPECT_THROW(e.CalcularUIAlarmasToShow(), RuntimeError);
    EXPECT_TRUE(e.CalcularCuentasAlarmasToSave());
    EXPECT_EQ(e.high, 40000);
    EXPECT_EQ(e.HistHigh, 3);
    EXPECT_EQ(e.low, 100);
    EXPECT_EQ(e.HistLow, 4);
}
