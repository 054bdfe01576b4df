#include "Recordset.h"
#include "RuntimeError.h"

#include <gtest/gtest.h>

namespace {

int32_t errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Numero/Orden/Valor rows, as the advanced-logic table comes from the RTU.
RecordsetPtr logicTable()
{
    auto rs = Recordset::create();
    rs->appendField(QStringLiteral("Numero"), FieldType::SmallInt);
    rs->appendField(QStringLiteral("Orden"), FieldType::SmallInt);
    rs->appendField(QStringLiteral("Valor"), FieldType::SmallInt);
    rs->appendField(QStringLiteral("Nombre"), FieldType::VarChar, 20);
    rs->open();
    const int rows[][3] = {{1, 3, 30}, {2, 1, 11}, {1, 1, 10}, {2, 2, 12}, {1, 2, 20}};
    const char* names[] = {"uno", "dos", "Tres", "cuatro", "cinco"};
    for (int i = 0; i < 5; ++i) {
        rs->addNew();
        rs->setValue(QStringLiteral("Numero"), rows[i][0]);
        rs->setValue(QStringLiteral("Orden"), rows[i][1]);
        rs->setValue(QStringLiteral("Valor"), rows[i][2]);
        rs->setValue(QStringLiteral("Nombre"), QString::fromUtf8(names[i]));
        rs->update();
    }
    rs->updateBatch();
    rs->moveFirst();
    return rs;
}

} // namespace

TEST(Recordset, FieldNamesMatchWithoutRegardToCase)
{
    auto rs = logicTable();
    EXPECT_EQ(rs->value(QStringLiteral("NUMERO")).toInt(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("orden")).toInt(), 3);
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("vALOR")), 2);
    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("nada")); }), ErrorNumber::RecordsetItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->value(9); }), ErrorNumber::RecordsetItemNotFound);
}

TEST(Recordset, UnsetValuesAreNull)
{
    auto rs = Recordset::create();
    rs->appendField(QStringLiteral("a"), FieldType::Integer);
    rs->open();
    rs->addNew();
    EXPECT_FALSE(rs->value(0).isValid());
}

TEST(Recordset, AssignmentConvertsAsTheFieldTypeDemands)
{
    auto rs = Recordset::create();
    rs->appendField(QStringLiteral("i"), FieldType::SmallInt);
    rs->appendField(QStringLiteral("l"), FieldType::Integer);
    rs->appendField(QStringLiteral("d"), FieldType::Double);
    rs->appendField(QStringLiteral("b"), FieldType::Boolean);
    rs->appendField(QStringLiteral("t"), FieldType::VarChar, 10);
    rs->appendField(QStringLiteral("u"), FieldType::UnsignedTinyInt);
    rs->open();
    rs->addNew();
    rs->setValue(QStringLiteral("i"), 2.5);
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), 2);
    rs->setValue(QStringLiteral("i"), QStringLiteral("-3.5"));
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), -4);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("i"), 32768); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("i"), QStringLiteral("x")); }),
              ErrorNumber::TypeMismatch);
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), -4) << "a refused value leaves the old one";
    rs->setValue(QStringLiteral("l"), 40000.5);
    EXPECT_EQ(rs->value(QStringLiteral("l")).toInt(), 40000);
    rs->setValue(QStringLiteral("d"), QStringLiteral("1.25"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("d")).toDouble(), 1.25);
    rs->setValue(QStringLiteral("b"), 5);
    EXPECT_EQ(rs->value(QStringLiteral("b")), QVariant(true));
    rs->setValue(QStringLiteral("t"), 12);
    EXPECT_EQ(rs->value(QStringLiteral("t")), QVariant(QStringLiteral("12")));
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("u"), 256); }), ErrorNumber::Overflow);
    rs->setValue(QStringLiteral("t"), QVariant());
    EXPECT_FALSE(rs->value(QStringLiteral("t")).isValid());
}

TEST(Recordset, EofAndBofAfterMovingPastEitherEnd)
{
    auto rs = logicTable();
    EXPECT_FALSE(rs->bof());
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ErrorNumber::RecordsetNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), ErrorNumber::RecordsetNoCurrentRecord);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 5);
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), RecordPosition::EOF_);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), ErrorNumber::RecordsetNoCurrentRecord);

    auto empty = Recordset::create();
    empty->appendField(QStringLiteral("a"), FieldType::SmallInt);
    empty->open();
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);
    empty->moveFirst();
    EXPECT_TRUE(empty->eof());
}

TEST(Recordset, FilterSortAndFind)
{
    auto rs = logicTable();
    rs->setFilter(QStringLiteral("Numero=1"));
    EXPECT_EQ(rs->recordCount(), 3);
    rs->setSort(QStringLiteral("Orden ASC"));
    EXPECT_EQ(rs->column(QStringLiteral("Valor")), (QVariantList{10, 20, 30}));
    EXPECT_EQ(rs->value(QStringLiteral("Valor")).toInt(), 10) << "cursor on the first sorted row";
    rs->setSort(QStringLiteral("Orden DESC"));
    EXPECT_EQ(rs->column(QStringLiteral("Valor")), (QVariantList{30, 20, 10}));
    rs->setFilter(QStringLiteral("Numero = 2 AND Orden > 1"));
    EXPECT_EQ(rs->column(QStringLiteral("Valor")), (QVariantList{12}));
    rs->setFilter(QStringLiteral("Nombre = 'tres'"));
    EXPECT_EQ(rs->recordCount(), 1) << "texts compare without regard to case";
    rs->setFilter(QString());
    rs->setSort(QString());
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rs->column(QStringLiteral("Valor")), (QVariantList{30, 11, 10, 12, 20}));

    rs->moveFirst();
    EXPECT_TRUE(rs->find(QStringLiteral("Valor = 12")));
    EXPECT_EQ(rs->absolutePosition(), 4);
    EXPECT_TRUE(rs->find(QStringLiteral("Numero = 1")));
    EXPECT_EQ(rs->absolutePosition(), 5);
    EXPECT_FALSE(rs->find(QStringLiteral("Valor = 99")));
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->setFilter(QStringLiteral("Nada = 1")); }),
              ErrorNumber::RecordsetItemNotFound);
    EXPECT_EQ(rs->recordCount(), 5) << "a refused filter leaves the old view";
}

TEST(Recordset, ClosedStateRefusesUse)
{
    auto rs = logicTable();
    rs->close();
    EXPECT_FALSE(rs->isOpen());
    EXPECT_EQ(errorOf([&] { rs->recordCount(); }), ErrorNumber::RecordsetClosed);
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), ErrorNumber::RecordsetClosed);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ErrorNumber::RecordsetClosed);
    EXPECT_EQ(errorOf([&] { rs->addNew(); }), ErrorNumber::RecordsetClosed);
    rs->open();
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_EQ(rs->fieldCount(), 4);
}

TEST(Recordset, CloneSharesRowsAndCopyDoesNot)
{
    auto rs = logicTable();
    auto clone = rs->clone();
    auto copy = rs->copy();
    clone->moveFirst();
    clone->setValue(QStringLiteral("Valor"), 99);
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Valor")).toInt(), 99);
    copy->moveFirst();
    EXPECT_EQ(copy->value(QStringLiteral("Valor")).toInt(), 30);
    rs->moveFirst();
    rs->deleteCurrent();
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->value(QStringLiteral("Valor")).toInt(), 11);
    EXPECT_EQ(copy->recordCount(), 5);
}
