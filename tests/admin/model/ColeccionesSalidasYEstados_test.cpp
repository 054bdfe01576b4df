// The digital outputs, the 4-20 mA output, the alarm states and the instantaneous values:
// the copy of the device rows and the record sets turned back from the collections.

#include "AlarmasColl.h"
#include "CDatosInstColl.h"
#include "CFG4a20Coll.h"
#include "CFGSalidasDigColl.h"
#include "LogicasAvanzadas.h"
#include "RegistrosDispositivo.h"

#include <gtest/gtest.h>

// Deriving from ConRegistroDeErrores gives each test the registrados list, which the alarm test
// checks for logged entries after reading odd field values.
class ColeccionesTest : public ConRegistroDeErrores {};

TEST_F(ColeccionesTest, DigitalOutputRowsRoundTripWithTheirNineFields)
{
    registros::Salida sd1, sd2;
    sd2.ident = QStringLiteral("Bomba 2   ");
    sd2.textON = QStringLiteral("Marcha  ");
    sd2.textOFF = QStringLiteral("Parada  ");
    sd2.logInt = 2;
    sd2.ret = 1;
    sd2.aiSwitchStat = {0, 5, 3, 6};
    // Two outputs, the first left at its defaults, become device rows; the loop then adds one item
    // per row with keys 1 and 2 in row order.
    RecordsetPtr rs = registros::RecCFGSDigitales({sd1, sd2});
    CFGSalidasDigColl col;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        col.Add(int16_t(col.counT() + 1), rs);
    auto item = col.Item(2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->aiSwitchStat2, 5);  // low alarm and sensor failure of input 2
    // NumeroCanal is 2 here, and the next test shows it is still 2 when the output is added with
    // key 1, so it does not come from the key passed to Add.
    EXPECT_EQ(item->NumeroCanal, 2);
    // No logic has been loaded or asked for, so TieneLogAvanzada reports false.
    EXPECT_FALSE(item->TieneLogAvanzada());

    RecordsetPtr miembros = col.GetRecMembers();
    // Nine columns: ident, textON, textOFF, logInt, ret and the four aiSwitchStat fields.
    ASSERT_EQ(miembros->fieldCount(), 9);
    ASSERT_EQ(miembros->recordCount(), 2);
    EXPECT_EQ(miembros->field("ident").type, FieldType::VarChar);
    EXPECT_EQ(miembros->field("ident").definedSize, 15);
    // The returned rows follow the order of Add, so the cursor starts on sd1's defaults and then
    // moves to sd2; each text must come back with its padding unchanged.
    for (const registros::Salida& s : {sd1, sd2}) {
        EXPECT_EQ(miembros->value("ident").toString(), s.ident);
        EXPECT_EQ(miembros->value("textON").toString(), s.textON);
        EXPECT_EQ(miembros->value("textOFF").toString(), s.textOFF);
        EXPECT_EQ(miembros->value("logInt").toDouble(), s.logInt);
        EXPECT_EQ(miembros->value("ret").toDouble(), s.ret);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(miembros->value(QStringLiteral("aiSwitchStat%1").arg(i + 1)).toDouble(),
                      s.aiSwitchStat[size_t(i)]);
        miembros->moveNext();
    }
}

// An output without a name is left out by the main window: the item of the second output
// is then "C1", keeps its output number 2 and gets output 2's logic.
TEST_F(ColeccionesTest, OutputAfterAnUnnamedOneKeepsItsNumberAndItsLogic)
{
    registros::Salida sinNombre, sd2;
    sinNombre.ident = QString();
    sd2.ident = QStringLiteral("SD2       ");
    RecordsetPtr rs = registros::RecCFGSDigitales({sinNombre, sd2});
    // Each output gets twenty terms with code salida × 16 + (p mod 13), so output 2 at position 0
    // has code 32, the value checked at the end.
    std::vector<registros::Termino> tabla;
    for (int salida = 1; salida <= 2; ++salida)
        for (int p = 0; p < 20; ++p)
            tabla.push_back({salida, p, salida * 16 + (p % 13)});
    RecordsetPtr logica = registros::RecLogAvanzadaDigitales(tabla);

    CFGSalidasDigColl col;
    // posicion counts every row, the skipped one included, so sd2's logic is loaded as output 2
    // even though its key is C1.
    int posicion = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        ++posicion;
        if (rs->value("ident").toString().isEmpty())
            continue;
        auto item = col.Add(int16_t(col.counT() + 1), rs);
        item->ColLogAvanzada()->LoadAdvancedLogic(logica, int16_t(posicion));
    }
    ASSERT_EQ(col.counT(), 1);
    auto item = col.Item(1);
    EXPECT_EQ(item->ident, sd2.ident);
    EXPECT_EQ(item->NumeroCanal, 2);
    // Loading as output 2 gives register 1266, the same value the LogicasAvanzadas tests expect
    // when output 2 is loaded directly.
    EXPECT_EQ(item->ColLogAvanzada()->DirMemoria, 1266);
    EXPECT_EQ(item->ColLogAvanzada()->ItemByOrden(0)->ValorNumerico, 32);
}

TEST_F(ColeccionesTest, FourToTwentyRowRoundTripsAndAMissingFieldLeavesZero)
{
    CFG4a20Coll col;
    // The four arguments fill logInt, aiSetup, cta4mA and cta20mA in that order, and key 1 becomes
    // "C1".
    auto item = col.Add(1, registros::RecCFGS4a20(1, 2, 0, 255));
    EXPECT_EQ(item->Key, "C1");
    EXPECT_EQ(item->logInt, 1);
    EXPECT_EQ(item->aiSetup, 2);
    EXPECT_EQ(item->cta4mA, 0);
    EXPECT_EQ(item->cta20mA, 255);
    RecordsetPtr rs = col.GetRecMembers();
    ASSERT_EQ(rs->recordCount(), 1);
    // The expected column order, Integer type and defined size: 15 for the two settings and 10 for
    // the two counts.
    const struct { const char* nombre; int tamano; int valor; } campos[] = {
        {"logInt", 15, 1}, {"aiSetup", 15, 2}, {"cta4mA", 10, 0}, {"cta20mA", 10, 255}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rs->field(i).name, QString::fromLatin1(campos[i].nombre));
        EXPECT_EQ(rs->field(i).type, FieldType::Integer);
        EXPECT_EQ(rs->field(i).definedSize, campos[i].tamano);
        EXPECT_EQ(rs->value(i).toInt(), campos[i].valor);
    }

    // filaLibre builds a row with only the named fields: logInt's name is in lower case, aiSetup
    // and cta4mA are absent, and cta20mA has a fraction.
    auto incompleto = col.Add(2, registros::filaLibre({{"logint", 1}, {"cta20mA", 100.5}}));
    EXPECT_EQ(incompleto->logInt, 1);  // names matched without regard to case
    EXPECT_EQ(incompleto->aiSetup, 0);
    // The stored 100.5 is read back as the integer 100.
    EXPECT_EQ(incompleto->cta20mA, 100);
    EXPECT_EQ(col.counT(), 2);
}

TEST_F(ColeccionesTest, AlarmStatesRoundTripAsFourteenBooleans)
{
    // One case sets every state and one mixes them, so a field read from the wrong column shows up
    // in at least one case.
    struct Caso { std::array<bool, 14> estados; } casos[] = {
        {{true, true, true, true, true, true, true, true, true, true, true, true, true, true}},
        {{false, true, false, false, false, true, true, false, false, false, false, true,
          false, true}},
    };
    for (const Caso& caso : casos) {
        AlarmasColl col;
        auto item = col.Add(1, registros::RecAlarmas(caso.estados));
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(item->estado(i), caso.estados[size_t(i)]) << Alarmas::nombres()[size_t(i)];
        RecordsetPtr rs = col.GetRecMembers();
        ASSERT_EQ(rs->fieldCount(), 14);
        for (int i = 0; i < 14; ++i) {
            EXPECT_EQ(rs->field(i).name, QString::fromLatin1(Alarmas::nombres()[size_t(i)]));
            EXPECT_EQ(rs->field(i).type, FieldType::Boolean);
            EXPECT_EQ(rs->field(i).definedSize, 15);
            // Each state comes back as a Boolean QVariant, in the order of Alarmas::nombres(), in
            // a column of defined size 15.
            EXPECT_EQ(rs->value(i), QVariant(caso.estados[size_t(i)]));
        }
    }
    // A default Alarmas starts with its states false, as checked here for two of them.
    EXPECT_TRUE(Alarmas().Rele2 == false && Alarmas().ABajaEA1 == false);
}

TEST_F(ColeccionesTest, AlarmFieldMissingOrNullLeavesFalse)
{
    AlarmasColl col;
    // The row holds 1 and -1, which read as true, and 0 and a null QVariant, which read as false;
    // the name "fallaea1" still fills FallaEA1.
    auto item = col.Add(1, registros::filaLibre({{"ABajaEA1", 1},
                                                 {"AAltaEA1", QVariant()},
                                                 {"fallaea1", -1},
                                                 {"Rele1", 0}}));
    EXPECT_TRUE(item->ABajaEA1);
    EXPECT_FALSE(item->AAltaEA1);
    EXPECT_TRUE(item->FallaEA1);
    EXPECT_FALSE(item->Rele1);
    // Rele2 is not in the row at all, so it keeps false.
    EXPECT_FALSE(item->Rele2);
    // None of these odd values is logged as an error.
    EXPECT_TRUE(registrados.empty());
}

TEST_F(ColeccionesTest, InstantaneousValuesRoundTripAsEightDoubles)
{
    // The values include 65535 and 32768, which lie outside the signed 16-bit range, and 12.5, so
    // the fields must keep full doubles.
    const std::array<double, 8> valores{512, 0, 1023, 7, 4000, 65535, 12.5, 32768};
    CDatosInstColl col;
    auto item = col.Add(1, registros::RecDatosIns(valores));
    // EA3 takes the third value and EA2E the sixth, matching the order of CDatosInst::nombres().
    EXPECT_EQ(item->EA3, 1023);
    EXPECT_EQ(item->EA2E, 65535);
    RecordsetPtr rs = col.GetRecMembers();
    ASSERT_EQ(rs->recordCount(), 1);
    ASSERT_EQ(rs->fieldCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rs->field(i).name, QString::fromLatin1(CDatosInst::nombres()[size_t(i)]));
        EXPECT_EQ(rs->field(i).type, FieldType::Double);
        EXPECT_EQ(rs->value(i).toDouble(), valores[size_t(i)]);
    }
}
