// The analog inputs as a collection: the copy of the device rows with their curves, the
// levels in engineering units, the record set for the list and for a write, its errors,
// and the device number of each item.

#include "CFGEAnalogicasColl.h"
#include "RegistrosDispositivo.h"

#include <gtest/gtest.h>

namespace {

// Builds four distinct rows. The ident is "EA1" to "EA4", padded with spaces to ten characters.
// hab alternates 0 and 1, and prom and temp follow the row number. Point k+1 of the curve holds
// (k·(100+i), k·500 − 1000·i) for k from 0 to 8, so on the second row (i = 1) the third point is
// (202, 0).
std::vector<registros::Entrada> cuatroEntradas()
{
    std::vector<registros::Entrada> entradas(4);
    for (int i = 0; i < 4; ++i) {
        registros::Entrada& e = entradas[size_t(i)];
        e.ident = QStringLiteral("EA%1       ").arg(i + 1).left(10);
        e.prom = i;
        e.hab = i % 2;
        e.temp = 10 + i;
        for (int k = 0; k < 9; ++k)
            e.curva[size_t(k)] = {k * (100 + i), k * 500 - 1000 * i};
    }
    return entradas;
}

// Adds every row of a record set the way the main window does.
void agregarTodas(CFGEAnalogicasColl& col, const RecordsetPtr& rs)
{
    // Rewinds first because the cursor may stand on any row. Add takes its values from the row the
    // cursor is on, so the cursor moves only after each Add. Each row gets the next free index, 1
    // to n.
    rs->moveFirst();
    while (!rs->eof()) {
        col.Add(int16_t(col.counT() + 1), rs);
        rs->moveNext();
    }
}

} // namespace

// The base fixture supplies registrados, the error records logged while the test runs, so a test
// can check how many were logged and by which procedure.
class CFGEAnalogicasCollTest : public ConRegistroDeErrores {};

// Each item's Key is "C" followed by its index, and its NumeroCanal is the row's place in the
// record set. The row's nine points can be read through cta(k) and ui(k), and also from curva() as
// 16-bit pairs.
TEST_F(CFGEAnalogicasCollTest, FourRowsGiveFourItemsWithTheirCurves)
{
    const auto entradas = cuatroEntradas();
    CFGEAnalogicasColl col;
    agregarTodas(col, registros::RecCFGEAnalogicas(entradas));
    ASSERT_EQ(col.counT(), 4);
    for (int i = 0; i < 4; ++i) {
        auto item = col.Item(i + 1);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Key, QStringLiteral("C%1").arg(i + 1));
        EXPECT_EQ(item->ident, entradas[size_t(i)].ident);
        EXPECT_EQ(item->NumeroCanal, i + 1);
        for (int k = 1; k <= 9; ++k) {
            const auto& [cuentas, unidades] = entradas[size_t(i)].curva[size_t(k - 1)];
            EXPECT_EQ(item->cta(k), cuentas);
            EXPECT_EQ(item->ui(k), unidades);
            EXPECT_EQ(item->curva()[size_t(k - 1)],
                      (escalado::PuntoCurva{int16_t(cuentas), int16_t(unidades)}));
        }
    }
}

// The default row holds 818, 41, 204 and 41 counts on the (0,0)-(1023,5000) curve with two
// decimals. 818 counts shows as 3998 units, that is 39.98. The high deactivation at 818 − 41 = 777
// counts shows as 37.97. 204 counts shows as 9.97, and 204 + 41 = 245 shows as 11.97. Each value
// is rounded down.
TEST_F(CFGEAnalogicasCollTest, AddShowsTheAlarmCountsInEngineeringUnits)
{
    CFGEAnalogicasColl col;
    auto item = col.Add(1, registros::RecCFGEAnalogicas({registros::Entrada{}}));
    EXPECT_DOUBLE_EQ(item->AlarmaAlta, 39.98);
    EXPECT_DOUBLE_EQ(item->HisterAlta, 37.97);
    EXPECT_DOUBLE_EQ(item->AlarmaBaja, 9.97);
    EXPECT_DOUBLE_EQ(item->HisterBaja, 11.97);
}

TEST_F(CFGEAnalogicasCollTest, IndexAlreadyHeldRunsNoConversion)
{
    CFGEAnalogicasColl col;
    auto item = col.Add(1, registros::RecCFGEAnalogicas({registros::Entrada{}}));
    item->AlarmaAlta = 1.5;
    registros::Entrada otra;
    otra.high = 40000;
    EXPECT_EQ(col.Add(1, registros::RecCFGEAnalogicas({otra})), item);
    EXPECT_EQ(item->AlarmaAlta, 1.5);
    EXPECT_EQ(item->high, 818);
    EXPECT_TRUE(registrados.empty());
}

// 40000 lies outside the 16-bit range, so showing the levels fails. Add does not raise the error.
// It logs it once under CalcularUIAlarmasToShow, keeps the raw count and leaves all four levels at
// zero.
TEST_F(CFGEAnalogicasCollTest, FailedConversionStillAddsTheItemAndLeavesOneLogRecord)
{
    registros::Entrada e;
    e.high = 40000;
    CFGEAnalogicasColl col;
    auto item = col.Add(1, registros::RecCFGEAnalogicas({e}));
    ASSERT_TRUE(item);
    EXPECT_EQ(col.counT(), 1);
    EXPECT_EQ(item->high, 40000);
    EXPECT_EQ(item->AlarmaAlta, 0);
    EXPECT_EQ(item->HisterAlta, 0);
    EXPECT_EQ(item->AlarmaBaja, 0);
    EXPECT_EQ(item->HisterBaja, 0);
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(registrados[0].procedimiento, "CalcularUIAlarmasToShow");
}

// ui2 "abc" and ui3 70000 (beyond 16 bits) both read back as 0. The curve copy keeps the default
// curve's 5000 units for point 2, while taking the 1023 counts that did convert. hab 2.5 becomes
// 2.
TEST_F(CFGEAnalogicasCollTest, CurvePointThatDoesNotConvertKeepsTheDefaultCurvesValue)
{
    CFGEAnalogicasColl col;
    auto item = col.Add(1, registros::filaLibre({{"cta2", 1023}, {"ui2", QStringLiteral("abc")},
                                                 {"ui3", 70000}, {"hab", 2.5},
                                                 {"ident", QStringLiteral("Nivel")}}));
    EXPECT_EQ(item->ui2(), 0);
    EXPECT_EQ(item->cta2(), 1023);
    EXPECT_EQ(item->curva()[1], (escalado::PuntoCurva{1023, 5000}));
    EXPECT_EQ(item->ui3(), 0);
    EXPECT_EQ(item->hab, 2);
    EXPECT_EQ(item->ident, "Nivel");
}

// After moveNext the cursor is past the only row, so there is no current record. The item keeps an
// empty ident, zero counts, zero levels and the default curve. No conversion fails, so nothing is
// logged.
TEST_F(CFGEAnalogicasCollTest, RowlessRecordSetGivesDefaultsAndTheDefaultCurve)
{
    RecordsetPtr rs = registros::RecCFGEAnalogicas({registros::Entrada{}});
    rs->moveNext();
    CFGEAnalogicasColl col;
    auto item = col.Add(1, rs);
    EXPECT_TRUE(item->ident.isEmpty());
    EXPECT_EQ(item->high, 0);
    EXPECT_EQ(item->curva(), escalado::curvaPorDefecto());
    EXPECT_EQ(item->AlarmaAlta, 0);
    EXPECT_TRUE(registrados.empty());
}

// Ten header fields come first, then the pairs cta1, ui1 through cta9, ui9: 10 + 9 × 2 = 28
// fields. hab comes before prom. An empty collection still yields this layout, with no row.
TEST_F(CFGEAnalogicasCollTest, RecordSetLayoutHas28FieldsWithHabBeforeProm)
{
    CFGEAnalogicasColl col;
    RecordsetPtr rs = col.GetRecMembers();
    ASSERT_EQ(rs->fieldCount(), 28);
    const char* const primeros[] = {"ident", "units", "hab", "prom", "low",
                                    "histLow", "histHigh", "high", "temp", "decimales"};
    const FieldType tipos[] = {FieldType::VarChar, FieldType::VarChar, FieldType::Integer,
                               FieldType::Integer, FieldType::Double,  FieldType::Integer,
                               FieldType::Integer, FieldType::Double,  FieldType::Integer,
                               FieldType::Integer};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rs->field(i).name, QString::fromLatin1(primeros[i]));
        EXPECT_EQ(rs->field(i).type, tipos[i]) << primeros[i];
    }
    EXPECT_EQ(rs->field(10).name, "cta1");
    EXPECT_EQ(rs->field(11).name, "ui1");
    EXPECT_EQ(rs->field(27).name, "ui9");
    EXPECT_EQ(rs->field(27).type, FieldType::Double);
    EXPECT_EQ(rs->recordCount(), 0);
}

// The list record set (false) and the write record set (true) both give back every row as it was
// read, and both stand on the first row. Curve counts come back typed as Double. With no level
// edited, the write mode leaves every count as read and logs nothing.
TEST_F(CFGEAnalogicasCollTest, DeviceRowsRoundTripThroughTheRecordSetForAWrite)
{
    const auto entradas = cuatroEntradas();
    CFGEAnalogicasColl col;
    agregarTodas(col, registros::RecCFGEAnalogicas(entradas));
    for (const bool paraGrabar : {false, true}) {
        RecordsetPtr rs = col.GetRecMembers(paraGrabar);
        ASSERT_EQ(rs->recordCount(), 4);
        EXPECT_EQ(rs->absolutePosition(), 1);
        for (const registros::Entrada& e : entradas) {
            EXPECT_EQ(rs->value("ident").toString(), e.ident);
            EXPECT_EQ(rs->value("units").toString(), e.units);
            EXPECT_EQ(rs->value("hab").toDouble(), e.hab);
            EXPECT_EQ(rs->value("prom").toDouble(), e.prom);
            EXPECT_EQ(rs->value("low").toDouble(), e.low) << paraGrabar;
            EXPECT_EQ(rs->value("histLow").toDouble(), e.histLow) << paraGrabar;
            EXPECT_EQ(rs->value("histHigh").toDouble(), e.histHigh) << paraGrabar;
            EXPECT_EQ(rs->value("high").toDouble(), e.high) << paraGrabar;
            EXPECT_EQ(rs->value("temp").toDouble(), e.temp);
            EXPECT_EQ(rs->value("decimales").toDouble(), e.decimales);
            for (int k = 1; k <= 9; ++k) {
                const QVariant cta = rs->value(QStringLiteral("cta%1").arg(k));
                EXPECT_EQ(cta.typeId(), QMetaType::Double);
                EXPECT_EQ(cta.toDouble(), e.curva[size_t(k - 1)].first);
                EXPECT_EQ(rs->value(QStringLiteral("ui%1").arg(k)).toDouble(),
                          e.curva[size_t(k - 1)].second);
            }
            rs->moveNext();
        }
    }
    EXPECT_TRUE(registrados.empty());
}

// Written back without an edit, a channel keeps the counts it was read with; converting the
// levels shown (39.98, 9.97 ...) would give 817 and 203 and lose a count at every write.
TEST_F(CFGEAnalogicasCollTest, UnchangedChannelWrittenBackKeepsItsCounts)
{
    CFGEAnalogicasColl col;
    col.Add(1, registros::RecCFGEAnalogicas({registros::Entrada{}}));
    RecordsetPtr rs = col.GetRecMembers(true);
    EXPECT_EQ(rs->value("high").toDouble(), 818);
    EXPECT_EQ(rs->value("histHigh").toInt(), 41);
    EXPECT_EQ(rs->value("low").toDouble(), 204);
    EXPECT_EQ(rs->value("histLow").toInt(), 41);
}

// After the edits the list record set still reports the stored counts 818 and 204. Only the write
// record set converts the edit: 45.00 is 4500 units, and 4500 / 5000 × 1023 = 920.7, kept as 920.
// The new count is also stored on the item.
TEST_F(CFGEAnalogicasCollTest, EditedLevelsReachTheRecordSetOnlyWhenPreparingAWrite)
{
    CFGEAnalogicasColl col;
    auto item = col.Add(1, registros::RecCFGEAnalogicas({registros::Entrada{}}));
    item->AlarmaAlta = 45.00;
    item->AlarmaBaja = 5.00;
    RecordsetPtr lista = col.GetRecMembers();
    EXPECT_EQ(lista->value("high").toDouble(), 818);
    EXPECT_EQ(lista->value("low").toDouble(), 204);
    RecordsetPtr escritura = col.GetRecMembers(true);
    EXPECT_EQ(escritura->value("high").toDouble(), 920);
    EXPECT_EQ(escritura->value("low").toDouble(), 102);  // 500 / 5000 x 1023 = 102.3
    EXPECT_EQ(item->high, 920);  // the item carries the new counts too
}

// Every channel gets a new level. Setting item 3's second point to 0 counts leaves its curve with
// no segment, so the write raises ErrorCurvaSinTramos.
TEST_F(CFGEAnalogicasCollTest, ConversionErrorOnTheThirdChannelStopsTheRecordSet)
{
    CFGEAnalogicasColl col;
    agregarTodas(col, registros::RecCFGEAnalogicas(std::vector<registros::Entrada>(4)));
    for (const auto& item : col.NewEnum())
        item->AlarmaAlta = 45.00;
    col.Item(3)->setCta2(0);  // a single usable point
    try {
        col.GetRecMembers(true);
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), escalado::ErrorCurvaSinTramos);
    }
    // Items are converted in order of adding. Items 1 and 2 already hold 920 when item 3 fails,
    // and items 3 and 4 keep 818.
    EXPECT_EQ(col.Item(1)->high, 920);
    EXPECT_EQ(col.Item(2)->high, 920);
    EXPECT_EQ(col.Item(3)->high, 818);
    EXPECT_EQ(col.Item(4)->high, 818);
    // The one failure is logged twice: first by the item, then by the collection under the object
    // name spelled CFGAnalogicasColl.
    ASSERT_EQ(registrados.size(), 2u);
    EXPECT_EQ(registrados[0].objeto, "CFGEAnalogicas");
    EXPECT_EQ(registrados[0].procedimiento, "CalcularCuentasAlarmasToSave");
    EXPECT_EQ(registrados[1].objeto, "CFGAnalogicasColl");
    EXPECT_EQ(registrados[1].procedimiento, "GetRecMembers");
}

// The main window leaves out inputs without a name: the items keep the number of the input
// they came from, so a write addresses the right registers.
TEST_F(CFGEAnalogicasCollTest, ItemsKeepTheirDeviceNumberWhenARowIsLeftOut)
{
    auto entradas = cuatroEntradas();
    entradas[0].ident = QString();
    RecordsetPtr rs = registros::RecCFGEAnalogicas(entradas);
    CFGEAnalogicasColl col;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        if (!rs->value("ident").toString().isEmpty())
            col.Add(int16_t(col.counT() + 1), rs);
    // The collection numbers its items 1 to 3, but NumeroCanal keeps the row's place. Item 1 came
    // from the second row, so it holds 2, and item 3 holds 4.
    ASSERT_EQ(col.counT(), 3);
    EXPECT_EQ(col.Item(1)->ident, entradas[1].ident);
    EXPECT_EQ(col.Item(1)->NumeroCanal, 2);
    EXPECT_EQ(col.Item(3)->NumeroCanal, 4);
}
