// The advanced logic of one output: loading its twenty terms from the device's table,
// looking them up by position and deleting terms while the list keeps twenty.

#include "CFGSalidasDig.h"
#include "LogicasAvanzadas.h"
#include "RegistrosDispositivo.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// The term code of output n at position p in the fixtures below.
int codigo(int salida, int posicion) { return (salida * 50 + posicion * 7) % 256; }

// Forty rows, outputs 1 and 2 with positions 0 to 19, in a scrambled order.
RecordsetPtr tablaDesordenada()
{
    // Worked code: output 2 at position 3 gets (100 + 21) % 256 = 121; the modulo keeps each code
    // within one byte.
    std::vector<registros::Termino> filas;
    for (int p = 0; p < 20; ++p)
        for (int salida : {2, 1}) {
            // Because 7 and 20 share no factor, (p × 7) % 20 visits each position once, so each
            // output gets all twenty positions, with output 2's row ahead of output 1's for each
            // p.
            const int posicion = (p * 7) % 20;
            filas.push_back({salida, posicion, codigo(salida, posicion)});
        }
    return registros::RecLogAvanzadaDigitales(filas);
}

std::vector<int> posiciones(const LogicasAvanzadas& lista)
{
    std::vector<int> p;
    // Orden is collected in the order NewEnum yields the terms; the deletion test sorts the list
    // before it compares.
    for (const auto& t : lista.NewEnum())
        p.push_back(t->Orden);
    return p;
}

} // namespace

class LogicasAvanzadasTest : public ConRegistroDeErrores {};

TEST_F(LogicasAvanzadasTest, LoadsTheTwentyTermsOfItsOutputInPositionOrder)
{
    RecordsetPtr rs = tablaDesordenada();
    // Moving the cursor off the first row shows that loading still finds every row of output 2,
    // wherever the caller's cursor is.
    rs->moveNext();
    rs->moveNext();
    LogicasAvanzadas lista;
    lista.LoadAdvancedLogic(rs, 2);
    ASSERT_EQ(lista.counT(), 20);
    const auto terminos = lista.NewEnum();
    for (int p = 0; p < 20; ++p) {
        EXPECT_EQ(terminos[size_t(p)]->Orden, p);
        EXPECT_EQ(terminos[size_t(p)]->Key, QStringLiteral("C%1").arg(p));
        EXPECT_EQ(terminos[size_t(p)]->ValorNumerico, codigo(2, p));
    }
    // Loading output 2 sets DirMemoria to 1266.
    EXPECT_EQ(lista.DirMemoria, 1266);
    EXPECT_TRUE(registrados.empty());
}

// The main window's record set is its read cache: loading leaves it as it was, so that the
// next output, and the next opening of the list, see every row.
TEST_F(LogicasAvanzadasTest, LoadingLeavesNoFilterOrSortOnTheCallersRecordSet)
{
    RecordsetPtr rs = tablaDesordenada();
    // One step puts the cursor at absolute position 2, and it must still be there after the three
    // loads.
    rs->moveNext();
    LogicasAvanzadas primera, segunda, tercera;
    primera.LoadAdvancedLogic(rs, 1);
    // Output 3 has no rows, so it gets no terms and DirMemoria stays 0, unlike outputs 1 and 2 in
    // the next test, which get their register without any rows.
    tercera.LoadAdvancedLogic(rs, 3);  // no row of output 3
    segunda.LoadAdvancedLogic(rs, 2);
    EXPECT_TRUE(rs->filter().isEmpty());
    EXPECT_TRUE(rs->sort().isEmpty());
    EXPECT_EQ(rs->recordCount(), 40);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(primera.counT(), 20);
    EXPECT_EQ(segunda.counT(), 20);
    EXPECT_EQ(primera.ItemByOrden(5)->ValorNumerico, codigo(1, 5));
    EXPECT_EQ(segunda.ItemByOrden(5)->ValorNumerico, codigo(2, 5));
    EXPECT_EQ(primera.DirMemoria, 1256);
    EXPECT_EQ(tercera.counT(), 0);
    EXPECT_EQ(tercera.DirMemoria, 0);
}

TEST_F(LogicasAvanzadasTest, EmptyTableOrNoMatchingRowAddsNothingButSetsTheRegister)
{
    LogicasAvanzadas vacia;
    // An empty table still gives output 1 its register 1256.
    vacia.LoadAdvancedLogic(registros::RecLogAvanzadaDigitales({}), 1);
    EXPECT_EQ(vacia.counT(), 0);
    EXPECT_EQ(vacia.DirMemoria, 1256);

    LogicasAvanzadas sinFilas;
    sinFilas.LoadAdvancedLogic(registros::RecLogAvanzadaDigitales({{1, 0, 17}, {1, 1, 0}}), 2);
    EXPECT_EQ(sinFilas.counT(), 0);
    EXPECT_EQ(sinFilas.DirMemoria, 1266);
}

TEST_F(LogicasAvanzadasTest, RowWithoutPositionIsLoggedAndRaisedKeepingEarlierTerms)
{
    // In this table the third row of output 1 has a null position; the second table instead has a
    // null code at position 2.
    RecordsetPtr rs = registros::RecLogAvanzadaDigitales(
        {{1, 0, 17}, {1, 1, 33}, {1, QVariant(), 5}});
    LogicasAvanzadas lista;
    EXPECT_THROW(lista.LoadAdvancedLogic(rs, 1), RuntimeError);
    // Null sorts first: no term is added before the failing row in position order.
    EXPECT_EQ(lista.counT(), 0);
    EXPECT_EQ(lista.DirMemoria, 0);
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(registrados[0].objeto, "LogicasAvanzadas");
    EXPECT_EQ(registrados[0].procedimiento, "LoadAdvancedLogic");

    RecordsetPtr valorNulo = registros::RecLogAvanzadaDigitales(
        {{1, 0, 17}, {1, 1, 33}, {1, 2, QVariant()}});
    LogicasAvanzadas otra;
    EXPECT_THROW(otra.LoadAdvancedLogic(valorNulo, 1), RuntimeError);
    // With the null code at position 2, the two terms before it in position order stay in the
    // list, while DirMemoria still stays 0.
    EXPECT_EQ(otra.counT(), 2);
    EXPECT_EQ(otra.DirMemoria, 0);

    LogicasAvanzadas sinTabla;
    // A null record set raises too, and each of the three failures adds one entry to registrados.
    EXPECT_THROW(sinTabla.LoadAdvancedLogic(nullptr, 1), RuntimeError);
    EXPECT_EQ(registrados.size(), 3u);
}

TEST_F(LogicasAvanzadasTest, AddSplitsTheCodeAndKeepsAPositionAlreadyHeld)
{
    LogicasAvanzadas lista;
    // 145 is NOT + AND + operand 1, and key C4 comes from the position.
    auto t = lista.Add(4, 145);
    EXPECT_EQ(t->Key, "C4");
    EXPECT_EQ(t->Orden, 4);
    EXPECT_EQ(t->EsteOperando, 1);
    EXPECT_EQ(t->EsteOperador, 16);
    EXPECT_EQ(t->Negado, 128);
    // Adding at position 4 again returns the term already there and leaves its code at 145, not 0.
    EXPECT_EQ(lista.Add(4, 0), t);
    EXPECT_EQ(t->ValorNumerico, 145);
    EXPECT_EQ(lista.ItemByOrden(4), t);
    EXPECT_EQ(lista.ItemByOrden(3), nullptr);
}

class ListaDeVeinte : public LogicasAvanzadasTest {
protected:
    void SetUp() override
    {
        LogicasAvanzadasTest::SetUp();
        // Setting bit 16 on each code gives every added term a nonzero code.
        for (int p = 0; p < 20; ++p)
            lista.Add(int16_t(p), int16_t(codigo(1, p) | 16));
    }
    // The codes in position order, as the writer reads them.
    std::vector<int> codigos()
    {
        std::vector<int> c;
        for (int p = 0; p < 20; ++p) {
            auto t = lista.ItemByOrden(int16_t(p));
            EXPECT_TRUE(t) << p;
            if (!t)
                return c;
            // Rebuilding first makes the list show the code that the current parts give, because
            // edits and deletions do not update ValorNumerico themselves.
            t->RecalcularValorNumerico();
            c.push_back(t->ValorNumerico);
        }
        return c;
    }
    LogicasAvanzadas lista;
};

TEST_F(ListaDeVeinte, DeletingAPositionMovesTheLaterTermsUpAndEmptiesTheLast)
{
    auto antes = codigos();
    auto eliminado = lista.ItemByOrden(3);
    // Deleting position 3 moves positions 4 to 19 down by one and puts the deleted term, emptied,
    // at 19 under its old key; it reads 0 once rebuilt.
    EXPECT_TRUE(lista.ReordenarColeccion(3));
    EXPECT_EQ(eliminado->Orden, 19);
    EXPECT_EQ(eliminado->Key, "C3");
    EXPECT_EQ(eliminado->ValorNumerico, antes[3]);  // until it is built again
    auto despues = codigos();
    std::vector<int> esperado(antes);
    esperado.erase(esperado.begin() + 3);
    esperado.push_back(0);
    // Worked: from antes = [a0 … a19], deleting 3 leaves [a0, a1, a2, a4 … a19, 0].
    EXPECT_EQ(despues, esperado);
    EXPECT_EQ(lista.counT(), 20);
}

TEST_F(ListaDeVeinte, DeletingTheLastPositionLeavesTheOthersInPlace)
{
    auto antes = codigos();
    EXPECT_TRUE(lista.ReordenarColeccion(19));
    auto despues = codigos();
    for (int p = 0; p < 19; ++p)
        EXPECT_EQ(despues[size_t(p)], antes[size_t(p)]);
    EXPECT_EQ(despues[19], 0);
}

TEST_F(ListaDeVeinte, AfterDeletingPositionZeroPositionAndKeyPartWays)
{
    EXPECT_TRUE(lista.ReordenarColeccion(0));
    // Position 0 now holds the term keyed C1, while Item(0) still reaches the deleted term, which
    // sits at position 19 with operator 0.
    EXPECT_EQ(lista.ItemByOrden(0)->Key, "C1");
    EXPECT_EQ(lista.Item(0)->Orden, 19);
    EXPECT_EQ(lista.Item(0)->EsteOperador, 0);
}

TEST_F(ListaDeVeinte, SeveralDeletionsKeepTwentyTermsAtPositionsZeroToNineteen)
{
    auto esperado = codigos();
    // Deleting 17 twice works because positions 0 to 19 stay filled after each deletion.
    for (int p : {5, 0, 17, 17, 9}) {
        EXPECT_TRUE(lista.ReordenarColeccion(int16_t(p)));
        esperado.erase(esperado.begin() + p);
        esperado.push_back(0);
        auto pos = posiciones(lista);
        std::sort(pos.begin(), pos.end());
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(pos[size_t(i)], i);
    }
    EXPECT_EQ(codigos(), esperado);
}

TEST_F(ListaDeVeinte, PositionNoTermHoldsChangesNothing)
{
    auto antes = posiciones(lista);
    // Neither 20 nor -1 holds a term, so ReordenarColeccion returns false and every position stays
    // as it was.
    EXPECT_FALSE(lista.ReordenarColeccion(20));
    EXPECT_FALSE(lista.ReordenarColeccion(-1));
    EXPECT_EQ(posiciones(lista), antes);
}

TEST_F(ListaDeVeinte, RestoringACopyUndoesDeletionsAndEditsTermByTerm)
{
    const auto antes = codigos();
    // The copy is a vector of terms held by value, so the later deletions and edits in the list
    // leave it as loaded.
    const std::vector<LogicaAvanzada> copia = lista.Copia();
    ASSERT_EQ(copia.size(), 20u);
    lista.ReordenarColeccion(4);
    lista.ReordenarColeccion(0);
    lista.ItemByOrden(7)->EsteOperando = 11;
    lista.ItemByOrden(7)->Negado = 128;
    ASSERT_NE(codigos(), antes);
    // Restoring puts back every term's parts, position and key, which undoes both deletions and
    // the edit at position 7.
    EXPECT_TRUE(lista.Restaurar(copia));
    EXPECT_EQ(codigos(), antes);
    // Positions and keys are those of the loading again.
    for (int p = 0; p < 20; ++p)
        EXPECT_EQ(lista.ItemByOrden(int16_t(p))->Key, QStringLiteral("C%1").arg(p));
}

TEST_F(ListaDeVeinte, ACopyOfAnotherNumberOfTermsIsNotRestored)
{
    std::vector<LogicaAvanzada> copia = lista.Copia();
    // A copy one term short is refused: Restaurar returns false and the list keeps its state after
    // the deletion.
    copia.pop_back();
    lista.ReordenarColeccion(2);
    const auto despues = codigos();
    EXPECT_FALSE(lista.Restaurar(copia));
    EXPECT_EQ(codigos(), despues);
}

TEST(CFGSalidasDigLogica, ListIsCreatedOnceWithTheOutputAsParent)
{
    CFGSalidasDig salida;
    // The list is made on the first ColLogAvanzada call, and until then TieneLogAvanzada is false.
    EXPECT_FALSE(salida.TieneLogAvanzada());
    auto lista = salida.ColLogAvanzada();
    ASSERT_TRUE(lista);
    EXPECT_TRUE(salida.TieneLogAvanzada());
    EXPECT_EQ(salida.ColLogAvanzada(), lista);
    // ParentSD points to the output whose call created the list.
    EXPECT_EQ(lista->ParentSD, &salida);
    EXPECT_EQ(lista->counT(), 0);
}

TEST(CFGSalidasDigLogica, ListHeldAfterItsOutputIsGoneHasNoParent)
{
    std::shared_ptr<LogicasAvanzadas> lista;
    {
        CFGSalidasDig salida;
        lista = salida.ColLogAvanzada();
    }
    // The shared list outlives its output, and its ParentSD then reads null.
    EXPECT_EQ(lista->ParentSD, nullptr);
}
