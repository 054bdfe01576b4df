// The behaviour every keyed collection of the model shares, run on each of them: an index
// already held, Item by number or text, the separate key, Remove by position or key, the
// order of adding and the empty record set.

#include "AlarmasColl.h"
#include "CDatosInstColl.h"
#include "CFG4a20Coll.h"
#include "CFGEAnalogicasColl.h"
#include "CFGGeneralColl.h"
#include "CFGSalidasDigColl.h"
#include "LogicasAvanzadas.h"
#include "RegistrosDispositivo.h"

#include <gtest/gtest.h>

// Per collection: a row that carries a mark (1 to 3), how to read the mark back from an item,
// and the number of fields of its model record set.
struct ConGeneral {
    using Coleccion = CFGGeneralColl;
    static RecordsetPtr fila(int marca) { return registros::filaLibre({{"comIdent", marca}}); }
    static int marca(const CFGGeneral& i) { return i.comIdent; }
    static constexpr int kCampos = 14;
};
struct ConEntradas {
    using Coleccion = CFGEAnalogicasColl;
    static RecordsetPtr fila(int marca) { return registros::filaLibre({{"temp", marca}}); }
    static int marca(const CFGEAnalogicas& i) { return i.temp; }
    static constexpr int kCampos = 28;
};
struct ConSalidas {
    using Coleccion = CFGSalidasDigColl;
    static RecordsetPtr fila(int marca) { return registros::filaLibre({{"ret", marca}}); }
    static int marca(const CFGSalidasDig& i) { return i.ret; }
    static constexpr int kCampos = 9;
};
struct Con4a20 {
    using Coleccion = CFG4a20Coll;
    static RecordsetPtr fila(int marca) { return registros::filaLibre({{"aiSetup", marca}}); }
    static int marca(const CFGS4a20& i) { return i.aiSetup; }
    static constexpr int kCampos = 4;
};
struct ConAlarmas {
    using Coleccion = AlarmasColl;
    // The mark is split over two flags: bit 1 goes to Rele1 and bit 2 to Rele2. So mark 3 sets
    // both, and marca adds them back.
    static RecordsetPtr fila(int marca)
    {
        return registros::filaLibre({{"Rele1", (marca & 1) != 0}, {"Rele2", (marca & 2) != 0}});
    }
    static int marca(const Alarmas& i) { return (i.Rele1 ? 1 : 0) + (i.Rele2 ? 2 : 0); }
    static constexpr int kCampos = 14;
};
struct ConDatos {
    using Coleccion = CDatosInstColl;
    static RecordsetPtr fila(int marca) { return registros::filaLibre({{"EA1", marca}}); }
    static int marca(const CDatosInst& i) { return int(i.EA1); }
    static constexpr int kCampos = 8;
};

template <class P>
class ColeccionClavesTest : public ConRegistroDeErrores {
protected:
    typename P::Coleccion col;
    // The key defaults to empty, so the item is held under its index key "C" followed by the
    // index.
    auto agregar(int indice, int marca, const QString& clave = {})
    {
        return col.Add(int16_t(indice), P::fila(marca), clave);
    }
};

using Colecciones =
    ::testing::Types<ConGeneral, ConEntradas, ConSalidas, Con4a20, ConAlarmas, ConDatos>;
TYPED_TEST_SUITE(ColeccionClavesTest, Colecciones);

// A repeated index returns the item already held. The second row's mark 2 is not applied, and the
// count stays 1.
TYPED_TEST(ColeccionClavesTest, IndexAlreadyHeldReturnsTheHeldItemUnchanged)
{
    auto primero = this->agregar(1, 1);
    ASSERT_TRUE(primero);
    EXPECT_EQ(primero->Key, "C1");
    EXPECT_EQ(this->col.counT(), 1);
    auto segundo = this->agregar(1, 2);
    EXPECT_EQ(segundo, primero);
    EXPECT_EQ(TypeParam::marca(*segundo), 1);
    EXPECT_EQ(this->col.counT(), 1);
}

// Item accepts the index as an integer, as a double, or as text with surrounding spaces. It does
// not accept the key text "C3". An index never added, a null or an empty string gives nullptr
// without raising.
TYPED_TEST(ColeccionClavesTest, ItemTakesTheIndexAsNumberOrTrimmedText)
{
    this->agregar(1, 1);
    auto tercero = this->agregar(3, 3);
    struct Caso { QVariant clave; bool encuentra; } casos[] = {
        {3, true},          {QStringLiteral("3"), true}, {QStringLiteral(" 3 "), true},
        {3.0, true},        {QStringLiteral("C3"), false}, {5, false},
        {QVariant(), false}, {QStringLiteral(""), false},  {2, false},
    };
    for (const auto& caso : casos) {
        auto item = this->col.Item(caso.clave);
        EXPECT_EQ(item == tercero, caso.encuentra) << caso.clave.toString().toStdString();
        if (!caso.encuentra) {
            EXPECT_EQ(item, nullptr);
        }
    }
}

// With its own key the item is held under that key, so Item(2) finds nothing even though Key still
// reads C2.
TYPED_TEST(ColeccionClavesTest, SeparateKeyHoldsTheItemWhileItsKeySaysItsIndex)
{
    auto item = this->agregar(2, 2, QStringLiteral("propia"));
    EXPECT_EQ(item->Key, "C2");
    EXPECT_EQ(this->col.counT(), 1);
    EXPECT_EQ(this->col.Item(2), nullptr);
    // A key already in use is refused without a word: the item is returned, not held.
    auto otro = this->agregar(5, 3, QStringLiteral("PROPIA"));
    // Keys are compared without regard to case, so "PROPIA" clashes with "propia".
    ASSERT_TRUE(otro);
    EXPECT_EQ(TypeParam::marca(*otro), 3);
    EXPECT_EQ(this->col.counT(), 1);
}

// Text passed to Remove must be a whole key: "1" raises InvalidProcedureCall. A number beyond the
// count also raises. Neither call removes anything. A number is a position in the order of adding,
// and a key matches without regard to case.
TYPED_TEST(ColeccionClavesTest, RemoveTakesAPositionOrAWholeKey)
{
    this->agregar(1, 1);
    this->agregar(2, 2);
    this->agregar(3, 3);
    try {
        this->col.Remove(QStringLiteral("1"));
        FAIL() << "no error raised";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), ErrorNumber::InvalidProcedureCall);
    }
    EXPECT_THROW(this->col.Remove(4), RuntimeError);
    EXPECT_EQ(this->col.counT(), 3);

    this->col.Remove(1);  // the first added
    EXPECT_EQ(this->col.Item(1), nullptr);
    this->col.Remove(QStringLiteral("c3"));
    EXPECT_EQ(this->col.counT(), 1);
    EXPECT_TRUE(this->col.Item(2));
}

// NewEnum and the record set follow the order of adding, not the index order. The record set
// stands on its first row.
TYPED_TEST(ColeccionClavesTest, RowsFollowTheOrderOfAdding)
{
    this->agregar(2, 2);
    this->agregar(1, 1);
    this->agregar(3, 3);
    auto items = this->col.NewEnum();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->Key, "C2");
    EXPECT_EQ(items[1]->Key, "C1");
    EXPECT_EQ(items[2]->Key, "C3");
    RecordsetPtr rs = this->col.GetRecMembers();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->absolutePosition(), 1);
}

// An empty collection still builds an open record set with its full layout, and every field
// carries attributes 68.
TYPED_TEST(ColeccionClavesTest, EmptyCollectionGivesAnOpenRecordSetWithItsFieldsAndNoRow)
{
    RecordsetPtr rs = this->col.GetRecMembers();
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->isOpen());
    EXPECT_EQ(rs->fieldCount(), TypeParam::kCampos);
    EXPECT_EQ(rs->recordCount(), 0);
    for (int i = 0; i < rs->fieldCount(); ++i)
        EXPECT_EQ(rs->field(i).attributes, 68) << rs->field(i).name.toStdString();
}

// A record set past its last row, or no record set at all, still gives an item with default values
// (mark 0). A negative index simply forms the key C-4.
TYPED_TEST(ColeccionClavesTest, RowWithoutCurrentRecordOrNoRecordSetStillAddsAnItem)
{
    RecordsetPtr vacio = registros::filaLibre({{"x", 1}});
    vacio->moveNext();  // past the last row
    auto sinFila = this->col.Add(1, vacio);
    auto sinRegistro = this->col.Add(-4, nullptr);
    ASSERT_TRUE(sinFila);
    ASSERT_TRUE(sinRegistro);
    EXPECT_EQ(sinRegistro->Key, "C-4");
    EXPECT_EQ(this->col.Item(-4), sinRegistro);
    EXPECT_EQ(TypeParam::marca(*sinFila), 0);
    EXPECT_EQ(this->col.counT(), 2);
}

// The advanced-logic term list shares the lookup and removal of the keyed collections.
TEST(LogicasAvanzadasClaves, ItemAndRemoveWorkLikeTheOtherCollections)
{
    // Add takes the index and the numeric value. A held index returns the existing term, which
    // keeps its value 17. Item trims the text, and Remove takes the key. This list builds no
    // record set and returns nullptr.
    LogicasAvanzadas lista;
    auto cero = lista.Add(0, 17);
    lista.Add(1, 2);
    EXPECT_EQ(lista.Add(0, 99), cero);
    EXPECT_EQ(cero->ValorNumerico, 17);
    EXPECT_EQ(lista.Item(QStringLiteral(" 0")), cero);
    EXPECT_EQ(lista.counT(), 2);
    lista.Remove(QStringLiteral("C0"));
    EXPECT_EQ(lista.Item(0), nullptr);
    EXPECT_EQ(lista.GetRecMembers(), nullptr);
}
