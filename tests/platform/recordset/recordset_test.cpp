/*
 * Checks the in-memory Recordset: typed fields declared before open, rows added through addNew and
 * setValue, and a 1-based cursor with BOF and EOF states (EOF_ as the position past the end). It
 * also covers filters, sorts, find, deletion, clones that share rows and copies that do not.
 * Errors are RuntimeError numbers, read back through errorOf. Table-driven suites build fixed
 * tables with logicTable or filas, run steps, then compare the Ids left, the current row and the
 * position. A final test replays up to 3000 pseudo-random steps against a plain std::vector.
 */
#include "Recordset.h"
#include "RuntimeError.h"

#include <QDateTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns the number of the RuntimeError that f throws, or 0 if it throws none.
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
    // Each row is {Numero, Orden, Valor}. Insertion order mixes both keys so that the sort tests
    // change it. 'Tres' is capitalised for the case-insensitive filter test.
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
    // The table comes back with the cursor on row 1: Numero 1, Orden 3, Valor 30.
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
    // An unknown name and index 9 (only 0..3 exist) both throw RecordsetItemNotFound.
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
    // SmallInt rounds halves to the even neighbour: 2.5 gives 2, and the text -3.5 gives -4.
    rs->setValue(QStringLiteral("i"), 2.5);
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), 2);
    rs->setValue(QStringLiteral("i"), QStringLiteral("-3.5"));
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), -4);
    // 32768 is one past the SmallInt maximum, so it throws Overflow. Text that is not a number
    // throws TypeMismatch.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("i"), 32768); }), ErrorNumber::Overflow);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("i"), QStringLiteral("x")); }),
              ErrorNumber::TypeMismatch);
    EXPECT_EQ(rs->value(QStringLiteral("i")).toInt(), -4) << "a refused value leaves the old one";
    // Integer rounds the same way: 40000.5 gives 40000.
    rs->setValue(QStringLiteral("l"), 40000.5);
    EXPECT_EQ(rs->value(QStringLiteral("l")).toInt(), 40000);
    rs->setValue(QStringLiteral("d"), QStringLiteral("1.25"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("d")).toDouble(), 1.25);
    // Boolean takes any non-zero number as true, and VarChar turns the number 12 into the text
    // "12".
    rs->setValue(QStringLiteral("b"), 5);
    EXPECT_EQ(rs->value(QStringLiteral("b")), QVariant(true));
    rs->setValue(QStringLiteral("t"), 12);
    EXPECT_EQ(rs->value(QStringLiteral("t")), QVariant(QStringLiteral("12")));
    // 256 is one past the UnsignedTinyInt maximum. An invalid QVariant sets a field to Null.
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("u"), 256); }), ErrorNumber::Overflow);
    rs->setValue(QStringLiteral("t"), QVariant());
    EXPECT_FALSE(rs->value(QStringLiteral("t")).isValid());
}

TEST(Recordset, EofAndBofAfterMovingPastEitherEnd)
{
    auto rs = logicTable();
    EXPECT_FALSE(rs->bof());
    // From row 1, movePrevious steps onto BOF. There, reading a value or moving further back
    // throws.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->value(0); }), ErrorNumber::RecordsetNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), ErrorNumber::RecordsetNoCurrentRecord);
    rs->moveLast();
    EXPECT_EQ(rs->absolutePosition(), 5);
    rs->moveNext();
    // From the last row (position 5), moveNext reaches EOF. Its position is EOF_, and a further
    // moveNext throws.
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), RecordPosition::EOF_);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), ErrorNumber::RecordsetNoCurrentRecord);

    auto empty = Recordset::create();
    empty->appendField(QStringLiteral("a"), FieldType::SmallInt);
    empty->open();
    // An open recordset with no rows is at both BOF and EOF. moveFirst then leaves it at EOF
    // without throwing.
    EXPECT_TRUE(empty->eof());
    EXPECT_TRUE(empty->bof());
    EXPECT_EQ(empty->recordCount(), 0);
    empty->moveFirst();
    EXPECT_TRUE(empty->eof());
}

TEST(Recordset, FilterSortAndFind)
{
    auto rs = logicTable();
    // Numero=1 keeps the rows with Valor 30, 10 and 20. Setting a sort reorders them and puts the
    // cursor on the first sorted row.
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
    // Clearing filter and sort restores insertion order: 30, 11, 10, 12, 20.
    EXPECT_EQ(rs->column(QStringLiteral("Valor")), (QVariantList{30, 11, 10, 12, 20}));

    rs->moveFirst();
    // find searches forward starting at the current row. From row 1, Valor 12 is at 4. From 4
    // (Numero 2), the next Numero 1 is row 5. With no match, find returns false and leaves the
    // cursor at EOF.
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
    // After close, every use throws RecordsetClosed. Reopening keeps the 4 field definitions but
    // no rows.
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
    // The clone shares rows, so 99 written through it shows in rs while the copy still holds 30.
    // Deleting row 1 in rs moves its cursor to the next row, Valor 11, and the copy keeps all 5
    // rows.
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

// Deleting rows and finding rows: where the cursor stands afterwards, which rows remain and
// in which order, with sorts, filters, clones and copies.

namespace {

// Id 1..n; Grupo = Id mod 3; Nombre "fila<Id>"; Valor = Id / 2; Cuando = 1 March 2026 plus
// Id hours. Row 4 has no Nombre (Null).
RecordsetPtr filas(int n)
{
    auto rs = Recordset::create();
    rs->appendField(QStringLiteral("Id"), FieldType::Integer);
    rs->appendField(QStringLiteral("Grupo"), FieldType::SmallInt);
    rs->appendField(QStringLiteral("Nombre"), FieldType::VarChar, 20);
    rs->appendField(QStringLiteral("Valor"), FieldType::Double);
    rs->appendField(QStringLiteral("Cuando"), FieldType::Date);
    rs->open();
    for (int i = 1; i <= n; ++i) {
        rs->addNew();
        rs->setValue(0, i);
        rs->setValue(1, i % 3);
        // Only row 4 is left without a Nombre, so it is the single row that the NULL criteria
        // match.
        if (i != 4)
            rs->setValue(2, QStringLiteral("fila%1").arg(i));
        // Dividing by 2.0 keeps halves: Id 5 gives Valor 2.5.
        rs->setValue(3, i / 2.0);
        rs->setValue(4, QDateTime(QDate(2026, 3, 1), QTime(0, 0)).addSecs(3600 * i));
    }
    rs->updateBatch();
    rs->moveFirst();
    return rs;
}

// Reads Id down the rows that column() returns, in the current sort and filter order.
std::vector<int> ids(const Recordset& rs)
{
    std::vector<int> out;
    for (const QVariant& v : rs.column(QStringLiteral("Id")))
        out.push_back(v.toInt());
    return out;
}

// Where the cursor stands: the current Id, or 0 at EOF and -1 at BOF.
int cursor(const Recordset& rs)
{
    // EOF is tested first: an empty recordset is at both ends and reports 0.
    if (rs.eof())
        return 0;
    if (rs.bof())
        return -1;
    return rs.value(0).toInt();
}

struct CasoBorrado {
    const char* nombre;
    int filas;
    std::function<void(Recordset&)> pasos;
    std::vector<int> quedan;  // Ids in cursor order
    int actual;               // cursor() afterwards
    int posicion;             // absolutePosition() afterwards
};

class Borrado : public ::testing::TestWithParam<CasoBorrado> {};

TEST_P(Borrado, FilasQueQuedanYCursor)
{
    const CasoBorrado& c = GetParam();
    auto rs = filas(c.filas);
    c.pasos(*rs);
    EXPECT_EQ(ids(*rs), c.quedan);
    EXPECT_EQ(rs->recordCount(), int(c.quedan.size()));
    EXPECT_EQ(cursor(*rs), c.actual);
    EXPECT_EQ(rs->absolutePosition(), c.posicion);
}

// Positions are 1-based, so deleteAt(1) deletes the first row in the current order.
const auto deleteAt = [](int posicion) {
    return [posicion](Recordset& rs) {
        rs.setAbsolutePosition(posicion);
        rs.deleteCurrent();
    };
};

// After a deletion the cursor stands on the row that followed, under the same position number.
// Deleting the last row leaves EOF. Each case starts from filas(filas).
INSTANTIATE_TEST_SUITE_P(Tabla, Borrado, ::testing::Values(
    CasoBorrado{"LaPrimera", 5, deleteAt(1), {2, 3, 4, 5}, 2, 1},
    CasoBorrado{"UnaDelMedio", 5, deleteAt(3), {1, 2, 4, 5}, 4, 3},
    CasoBorrado{"LaUltimaDejaElCursorAlFinal", 5, deleteAt(5), {1, 2, 3, 4}, 0, RecordPosition::EOF_},
    CasoBorrado{"TodasDesdeElPrincipio", 50,
                [](Recordset& rs) {
                    rs.moveFirst();
                    while (!rs.eof())
                        rs.deleteCurrent();
                },
                {}, 0, RecordPosition::EOF_},
    CasoBorrado{"TodasDesdeElFinal", 50,
                [](Recordset& rs) {
                    while (rs.recordCount() > 0) {
                        rs.moveLast();
                        rs.deleteCurrent();
                    }
                },
                {}, 0, RecordPosition::EOF_},
    CasoBorrado{"UnaDeCadaTresAlRecorrer", 10,
                [](Recordset& rs) {
                    // Rows with Grupo 0 (Ids 3, 6, 9) are deleted. Deleting already moves the
                    // cursor on, so moveNext is called only for rows that stay.
                    rs.moveFirst();
                    while (!rs.eof()) {
                        if (rs.value(1).toInt() == 0)
                            rs.deleteCurrent();
                        else
                            rs.moveNext();
                    }
                },
                {1, 2, 4, 5, 7, 8, 10}, 0, RecordPosition::EOF_},
    CasoBorrado{"HaciaAtrasAlternando", 8,
                [](Recordset& rs) {
                    // Each deletion leaves the cursor on the row after the deleted one. Two
                    // movePrevious calls therefore pass that row and reach the next row to delete.
                    rs.moveLast();
                    rs.movePrevious();
                    rs.deleteCurrent();  // 7; the cursor on 8
                    rs.movePrevious();
                    rs.movePrevious();
                    rs.deleteCurrent();  // 5; on 6
                    rs.movePrevious();
                    rs.movePrevious();
                    rs.deleteCurrent();  // 3; on 4
                },
                {1, 2, 4, 6, 8}, 4, 3},
    CasoBorrado{"ConOrdenDescendente", 6,
                [](Recordset& rs) {
                    // Setting a sort puts the cursor on the first row of the new order, here Id 6.
                    // Clearing it at the end puts the cursor on Id 1, position 1.
                    rs.setSort(QStringLiteral("Id DESC"));
                    rs.deleteCurrent();  // 6
                    rs.moveNext();
                    rs.deleteCurrent();  // 4
                    rs.setSort(QString());
                },
                {1, 2, 3, 5}, 1, 1},
    CasoBorrado{"ConFiltroYSinEl", 9,
                [](Recordset& rs) {
                    // Grupo = 1 shows 1, 4 and 7, with the cursor on 1. Each deletion moves to the
                    // next visible row. Clearing the filter puts the cursor on the first remaining
                    // row, Id 2.
                    rs.setFilter(QStringLiteral("Grupo = 1"));
                    rs.deleteCurrent();  // 1
                    rs.deleteCurrent();  // 4
                    rs.setFilter(QString());
                },
                {2, 3, 5, 6, 7, 8, 9}, 2, 1},
    CasoBorrado{"AgregarTrasBorrarVaAlFinal", 5,
                [](Recordset& rs) {
                    // Two deletions from the start remove 1 and 2. addNew appends at the end, and
                    // the cursor stands on the new row at position 4 of 4.
                    rs.moveFirst();
                    rs.deleteCurrent();
                    rs.deleteCurrent();
                    rs.addNew();
                    rs.setValue(0, 99);
                },
                {3, 4, 5, 99}, 99, 4},
    CasoBorrado{"PosicionTrasBorrarVarias", 10,
                [](Recordset& rs) {
                    // Deleting at 2 twice removes Id 2, then Id 3. Position 5 of
                    // {1,4,5,6,7,8,9,10} is Id 7. Position 4 of the seven rows left is Id 6.
                    for (int p : {2, 2, 5})
                        deleteAt(p)(rs);
                    rs.setAbsolutePosition(4);
                },
                {1, 4, 5, 6, 8, 9, 10}, 6, 4},
    CasoBorrado{"BuscarTrasBorrar", 10,
                [](Recordset& rs) {
                    rs.moveFirst();
                    for (int i = 0; i < 4; ++i)
                        rs.deleteCurrent();
                    rs.moveFirst();
                    // Four deletions leave 5..10. Skip 1 starts at 6, one row past the current 5,
                    // so the first Grupo 2 row found is 8, at position 4.
                    rs.find(QStringLiteral("Grupo = 2"), 1);
                },
                {5, 6, 7, 8, 9, 10}, 8, 4}),
    [](const auto& info) { return std::string(info.param.nombre); });

// On EOF or BOF, deleteCurrent throws and removes nothing. Once the recordset is closed, it throws
// RecordsetClosed.
TEST(BorradoFuera, SinFilaActualOCerrado)
{
    auto rs = filas(3);
    rs->moveLast();
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), ErrorNumber::RecordsetNoCurrentRecord);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), ErrorNumber::RecordsetNoCurrentRecord);
    EXPECT_EQ(rs->recordCount(), 3);
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->deleteCurrent(); }), ErrorNumber::RecordsetClosed);
}

TEST(BorradoFuera, ClonesYCopias)
{
    auto rs = filas(5);
    auto clon = rs->clone();
    clon->setAbsolutePosition(2);
    rs->setAbsolutePosition(2);
    rs->deleteCurrent();
    // The clone's cursor stood on the deleted row: it has no current row any more.
    EXPECT_EQ(errorOf([&] { clon->value(0); }), ErrorNumber::RecordsetNoCurrentRecord);
    // Resetting the clone's filter lets ids() read its rows, which lack Id 2 just as the
    // original's do.
    clon->setFilter(QString());
    EXPECT_EQ(ids(*clon), (std::vector<int>{1, 3, 4, 5}));
    // A copy takes the remaining rows only and is independent of the original.
    auto copia = rs->copy();
    EXPECT_EQ(ids(*copia), (std::vector<int>{1, 3, 4, 5}));
    // Deleting through the copy leaves rs unchanged.
    copia->moveFirst();
    copia->deleteCurrent();
    EXPECT_EQ(ids(*rs), (std::vector<int>{1, 3, 4, 5}));
    // A clone made after the deletion does not see the deleted row.
    EXPECT_EQ(ids(*rs->clone()), (std::vector<int>{1, 3, 4, 5}));
}

struct CasoBusqueda {
    const char* criterio;
    int desde;      // absolute position before the search; 0: EOF, -1: BOF
    int saltar;
    bool adelante;
    bool hallada;
    int actual;     // cursor() afterwards
};

class Busqueda : public ::testing::TestWithParam<CasoBusqueda> {};

TEST_P(Busqueda, FilaHalladaYCursor)
{
    const CasoBusqueda& c = GetParam();
    auto rs = filas(10);
    // desde > 0 is a 1-based position. 0 puts the cursor on EOF, and -1 on BOF.
    if (c.desde > 0) {
        rs->setAbsolutePosition(c.desde);
    } else if (c.desde == 0) {
        rs->moveLast();
        rs->moveNext();
    } else {
        rs->moveFirst();
        rs->movePrevious();
    }
    // With skip 0 the search includes the current row, so Id 7 from 7 finds 7. Skip 1 starts one
    // row further, so from 7 it finds nothing and ends at EOF. A failed backward search ends at
    // BOF. Backward from EOF, the search starts at the last row.
    EXPECT_EQ(rs->find(QString::fromUtf8(c.criterio), c.saltar, c.adelante), c.hallada);
    EXPECT_EQ(cursor(*rs), c.actual);
}

// Criteria compare by field type: 2.5 and '2.5' both match Valor 2.5. Text ignores case and may be
// unquoted or in brackets, and NULL matches only row 4. Dates read as day/month/year with #,
// quotes or nothing, so 01/03/2026 05:00 is Id 5.
INSTANTIATE_TEST_SUITE_P(Tabla, Busqueda, ::testing::Values(
    CasoBusqueda{"Id = 7", 1, 0, true, true, 7},
    CasoBusqueda{"Id = 7", 7, 0, true, true, 7},
    CasoBusqueda{"Id = 7", 7, 1, true, false, 0},
    CasoBusqueda{"Id = 3", 7, 0, true, false, 0},
    CasoBusqueda{"Id = 3", 7, 0, false, true, 3},
    CasoBusqueda{"Id = 3", 3, 1, false, false, -1},
    CasoBusqueda{"Grupo = 2", 3, 0, true, true, 5},
    CasoBusqueda{"Grupo = 2", 5, 1, true, true, 8},
    CasoBusqueda{"Grupo = 0", 10, 0, false, true, 9},
    CasoBusqueda{"Grupo <> 0", 3, 0, true, true, 4},
    CasoBusqueda{"Id > 8", 1, 0, true, true, 9},
    CasoBusqueda{"Id >= 8", 1, 0, true, true, 8},
    CasoBusqueda{"Id < 3", 10, 0, false, true, 2},
    CasoBusqueda{"Id <= 3", 10, 0, false, true, 3},
    CasoBusqueda{"Valor = 2.5", 1, 0, true, true, 5},
    CasoBusqueda{"Valor = '2.5'", 1, 0, true, true, 5},
    CasoBusqueda{"Valor > 4", 1, 0, true, true, 9},
    CasoBusqueda{"Nombre = 'FILA6'", 1, 0, true, true, 6},
    CasoBusqueda{"Nombre = fila6", 1, 0, true, true, 6},
    CasoBusqueda{"[Nombre] = 'fila6'", 1, 0, true, true, 6},
    CasoBusqueda{"Nombre > 'fila8'", 1, 0, true, true, 9},
    CasoBusqueda{"Nombre = NULL", 1, 0, true, true, 4},
    CasoBusqueda{"Nombre <> NULL", 4, 0, true, true, 5},
    CasoBusqueda{"nombre = 'nadie'", 1, 0, true, false, 0},
    CasoBusqueda{"Cuando = #01/03/2026 05:00#", 1, 0, true, true, 5},
    CasoBusqueda{"Cuando > '01/03/2026 07:30'", 1, 0, true, true, 8},
    CasoBusqueda{"Cuando >= 01/03/2026 10:00", 1, 0, true, true, 10},
    CasoBusqueda{"Id = 1", 0, 0, false, true, 1},
    CasoBusqueda{"Id = 11", 0, 0, false, false, -1},
    CasoBusqueda{"Id = 10", 0, 0, false, true, 10},
    CasoBusqueda{"Id = 2", -1, 0, true, true, 2},
    CasoBusqueda{"Id = 2", -1, 2, true, false, 0},
    CasoBusqueda{"Id = 4", 1, 3, true, true, 4}));

TEST(BusquedaFuera, CriteriosRechazados)
{
    auto rs = filas(5);
    rs->setAbsolutePosition(2);
    // An unknown field throws RecordsetItemNotFound. A criterion without an operator, or one
    // joined with AND, throws InvalidProcedureCall, although setFilter accepts AND.
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Nada = 1")); }), ErrorNumber::RecordsetItemNotFound);
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Id 1")); }), ErrorNumber::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Id = 1 AND Grupo = 1")); }), ErrorNumber::InvalidProcedureCall);
    // A refused criterion leaves the cursor where it was.
    EXPECT_EQ(rs->absolutePosition(), 2);
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->find(QStringLiteral("Id = 1")); }), ErrorNumber::RecordsetClosed);
}

TEST(BusquedaFuera, SigueElOrdenYElFiltro)
{
    auto rs = filas(9);
    rs->setSort(QStringLiteral("Grupo, Id DESC"));
    // Grupo ascending, then Id descending: 9, 6, 3 | 7, 4, 1 | 8, 5, 2. find follows this order,
    // so the first Id < 5 is 3, and with skip 1 the next is 4.
    EXPECT_EQ(ids(*rs), (std::vector<int>{9, 6, 3, 7, 4, 1, 8, 5, 2}));
    rs->moveFirst();
    ASSERT_TRUE(rs->find(QStringLiteral("Id < 5")));
    EXPECT_EQ(cursor(*rs), 3);
    ASSERT_TRUE(rs->find(QStringLiteral("Id < 5"), 1));
    EXPECT_EQ(cursor(*rs), 4);
    rs->setFilter(QStringLiteral("Grupo = 2"));
    rs->moveFirst();
    // Under Grupo = 2 only 8, 5 and 2 are visible, so Id 4 is not found even though it exists.
    EXPECT_FALSE(rs->find(QStringLiteral("Id = 4")));
    EXPECT_TRUE(rs->eof());
}

} // namespace

namespace {

// Deletions, moves and additions in a fixed pseudo-random order, checked step by step against
// a plain list of the remaining Ids.
TEST(BorradoFuera, SecuenciaMezcladaIgualQueUnaListaSimple)
{
    auto rs = filas(300);
    std::vector<int> esperado;
    for (int i = 1; i <= 300; ++i)
        esperado.push_back(i);
    int posicion = 0;  // index into esperado; esperado.size() at EOF
    uint32_t semilla = 12345;
    // A fixed linear congruential generator seeded with 12345 makes every run take the same steps.
    // The low 8 bits are dropped before the remainder is taken.
    auto azar = [&](int n) {
        semilla = semilla * 1103515245u + 12345u;
        return int((semilla >> 8) % uint32_t(n));
    };
    int siguienteId = 1000;
    for (int paso = 0; paso < 3000 && !esperado.empty(); ++paso) {
        // Out of 10, values 0-4 delete, 5-6 jump, 7 moves next, 8 moves previous, and the rest
        // append. A move that cannot apply at the cursor falls through to the next test in the
        // chain.
        const int que = azar(10);
        if (que < 5 && posicion < int(esperado.size())) {
            rs->deleteCurrent();
            // posicion stays the same: the following row moves into that index, or posicion now
            // equals the size and stands for EOF.
            esperado.erase(esperado.begin() + posicion);
        } else if (que < 7) {
            // The loop condition keeps esperado non-empty here, so azar always gets n of at least
            // 1.
            posicion = azar(int(esperado.size()));
            rs->setAbsolutePosition(posicion + 1);
        } else if (que < 8 && posicion < int(esperado.size())) {
            rs->moveNext();
            ++posicion;
        } else if (que < 9 && posicion > 0) {
            rs->movePrevious();
            --posicion;
        } else {
            rs->addNew();
            rs->setValue(0, siguienteId);
            esperado.push_back(siguienteId++);
            // The appended row is last, and the cursor stands on it.
            posicion = int(esperado.size()) - 1;
        }
        ASSERT_EQ(rs->recordCount(), int(esperado.size())) << paso;
        if (posicion < int(esperado.size())) {
            ASSERT_EQ(rs->value(0).toInt(), esperado[size_t(posicion)]) << paso;
            ASSERT_EQ(rs->absolutePosition(), posicion + 1) << paso;
        } else {
            ASSERT_TRUE(rs->eof()) << paso;
        }
    }
    EXPECT_EQ(ids(*rs), esperado);
}

} // namespace
