// The general configuration: the copy of the device row, the field conversions and the
// model record set that the general-configuration editor reads.

#include "CFGGeneralColl.h"
#include "RegistrosDispositivo.h"

#include <gtest/gtest.h>

class CFGGeneralCollTest : public ConRegistroDeErrores {};

// Every device field passes through the item and back into the record set unchanged. The three
// flags are held on the item as bools.
TEST_F(CFGGeneralCollTest, DeviceRowRoundTripKeepsEveryField)
{
    registros::General g;
    g.nroSerie = 4660;
    g.comIdent = 5;
    g.comBaud = 19200;
    g.comDelRtsTx = 20;
    g.dispBack = 1;
    g.dispTipo = 0;
    g.dispVar1 = 3;
    g.dispVar2 = 6;
    g.entVoltaje = 2;
    g.memPresente = 1;
    g.memPeriodo = 15;
    g.Pluviometro = 1;
    g.ResetExterno = 0;
    g.Veleta = 1;
    CFGGeneralColl col;
    auto item = col.Add(int16_t(col.counT() + 1), registros::RecCFGGral(g));
    EXPECT_EQ(item->Key, "C1");
    EXPECT_EQ(item->nroSerie, 4660);
    EXPECT_EQ(item->EntVoltaje, 2);
    EXPECT_TRUE(item->pluviometro);
    EXPECT_FALSE(item->resetexterno);
    EXPECT_TRUE(item->veleta);

    RecordsetPtr rs = col.GetRecMembers();
    ASSERT_EQ(rs->recordCount(), 1);
    // Integer fields report a defined size of 5 or 10, and Boolean fields report 0. The flags come
    // back as true and false, not as numbers.
    struct Campo { const char* nombre; FieldType tipo; int tamano; QVariant valor; } campos[] = {
        {"nroSerie", FieldType::Integer, 5, 4660},    {"comIdent", FieldType::Integer, 5, 5},
        {"comBaud", FieldType::Integer, 5, 19200},    {"comDelRtsTx", FieldType::Integer, 10, 20},
        {"dispBack", FieldType::Integer, 10, 1},      {"dispTipo", FieldType::Integer, 10, 0},
        {"dispVar1", FieldType::Integer, 10, 3},      {"dispVar2", FieldType::Integer, 10, 6},
        {"entVoltaje", FieldType::Integer, 10, 2},    {"memPresente", FieldType::Integer, 10, 1},
        {"memPeriodo", FieldType::Integer, 10, 15},   {"Pluviometro", FieldType::Boolean, 0, true},
        {"ResetExterno", FieldType::Boolean, 0, false}, {"Veleta", FieldType::Boolean, 0, true},
    };
    ASSERT_EQ(rs->fieldCount(), 14);
    for (int i = 0; i < 14; ++i) {
        const Campo& c = campos[i];
        EXPECT_EQ(rs->field(i).name, QString::fromLatin1(c.nombre));
        EXPECT_EQ(rs->field(i).type, c.tipo) << c.nombre;
        EXPECT_EQ(rs->field(i).definedSize, c.tamano) << c.nombre;
        EXPECT_EQ(rs->value(i), c.valor) << c.nombre;
    }
    // Field lookup ignores case: "pluviometro" finds the field named Pluviometro.
    EXPECT_EQ(rs->value("pluviometro").typeId(), QMetaType::Bool);
}

// comIdent 40000 does not convert, so only that member becomes 0; the others keep the default
// row's values.
TEST_F(CFGGeneralCollTest, ValueThatDoesNotConvertLeavesOnlyItsMemberAtZero)
{
    registros::General g;
    g.comIdent = 40000;
    CFGGeneralColl col;
    auto item = col.Add(1, registros::RecCFGGral(g));
    EXPECT_EQ(item->comIdent, 0);
    EXPECT_EQ(item->nroSerie, 4660);
    EXPECT_EQ(item->comBaud, 9600);
    EXPECT_EQ(item->memPeriodo, 1);
    EXPECT_TRUE(item->veleta);

    // From a free row, text that is not a number gives 0 and a null gives 0, while surrounding
    // spaces are ignored. No conversion failure here is logged.
    auto texto = col.Add(2, registros::filaLibre({{"dispTipo", QStringLiteral("abc")},
                                                  {"dispVar1", 2.5},
                                                  {"dispVar2", QVariant()},
                                                  {"memPeriodo", QStringLiteral(" 7 ")}}));
    EXPECT_EQ(texto->dispTipo, 0);
    EXPECT_EQ(texto->dispVar1, 2);  // a half goes to the even neighbour
    EXPECT_EQ(texto->dispVar2, 0);
    EXPECT_EQ(texto->memPeriodo, 7);
    EXPECT_TRUE(registrados.empty());
}

// Any nonzero value, negative values included, gives true.
TEST_F(CFGGeneralCollTest, FlagIsTrueForAnyValueButZero)
{
    struct Caso { double valor; bool indicador; } casos[] = {{2, true}, {-1, true}, {0, false},
                                                             {1, true}};
    for (const Caso& caso : casos) {
        registros::General g;
        g.Pluviometro = caso.valor;
        g.ResetExterno = caso.valor;
        g.Veleta = caso.valor;
        CFGGeneralColl col;
        auto item = col.Add(1, registros::RecCFGGral(g));
        EXPECT_EQ(item->pluviometro, caso.indicador) << caso.valor;
        EXPECT_EQ(item->resetexterno, caso.indicador) << caso.valor;
        EXPECT_EQ(item->veleta, caso.indicador) << caso.valor;
    }
}

// 1e12 fits no 32-bit integer, so building the record set raises Overflow. The collection logs one
// record, under its own name, with the error's number, source and description, and then raises the
// same error again.
TEST_F(CFGGeneralCollTest, RecordSetErrorIsLoggedAndRaisedUnchanged)
{
    CFGGeneralColl col;
    auto item = col.Add(1, registros::RecCFGGral());
    item->nroSerie = 1e12;  // no 32-bit integer holds it
    try {
        col.GetRecMembers();
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::Overflow);
        ASSERT_EQ(registrados.size(), 1u);
        EXPECT_EQ(registrados[0].numero, e.number());
        EXPECT_EQ(registrados[0].fuente, e.source());
        EXPECT_EQ(registrados[0].descripcion, e.description());
        EXPECT_EQ(registrados[0].objeto, "CFGGeneralColl");
        EXPECT_EQ(registrados[0].procedimiento, "GetRecMembers");
    }
}

// Each record set is a snapshot of the items when it is built. An edit made afterwards reaches
// only a record set built later.
TEST_F(CFGGeneralCollTest, EditedItemShowsInTheNextRecordSetOnly)
{
    CFGGeneralColl col;
    col.Add(1, registros::RecCFGGral());
    RecordsetPtr antes = col.GetRecMembers();
    col.Item(1)->memPeriodo = 30;
    RecordsetPtr despues = col.GetRecMembers();
    EXPECT_EQ(antes->value("memPeriodo").toInt(), 1);
    EXPECT_EQ(despues->value("memPeriodo").toInt(), 30);
}
