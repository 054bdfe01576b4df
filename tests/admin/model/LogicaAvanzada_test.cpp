// Advanced-logic terms: the one-byte code split into operand, operator and NOT and built
// again, the texts of operands and operators, and the display text of a term.

#include "LogicaAvanzada.h"
#include "TextosLogica.h"

#include <gtest/gtest.h>

TEST(LogicaAvanzada, CodeSplitsIntoItsPartsAndIsBuiltAgain)
{
    // From the cases: the low four bits are the operand, 16 is AND, 32 is OR and 128 is NOT. The
    // code 255 = 128 + 64 + 32 + 16 + 15 keeps operand 15 and NOT, but loses bit 6 and both
    // operator bits, so it is rebuilt as 143.
    struct Caso {
        int16_t codigo;
        int32_t operando, operador, negado;
        int16_t reconstruido;
        const char* texto;
    } casos[] = {
        {0, 0, 0, 0, 0, "  Alarma de Baja EA1 ---"},
        {145, 1, 16, 128, 145, " NOT  Alarma de Alta EA1 AND"},      // NOT, AND, operand 1
        {17, 1, 16, 0, 17, "  Alarma de Alta EA1 AND"},
        {33, 1, 32, 0, 33, "  Alarma de Alta EA1 OR"},
        {162, 2, 32, 128, 162, " NOT  Falla de Sensor EA1 OR"},
        {140, 12, 0, 128, 140, " NOT  Alarma de alta - Acumulador - EA4 ---"},
        {60, 12, 0, 0, 12, "  Alarma de alta - Acumulador - EA4 ---"},  // both operator bits
        {64, 0, 0, 0, 0, "  Alarma de Baja EA1 ---"},                   // bit 6 is dropped
        {27, 11, 16, 0, 27, "  Falla de Sensor EA4 AND"},
        {13, 13, 0, 0, 13, "  ---"},                                    // no operand text
        {31, 15, 16, 0, 31, "  AND"},
        {255, 15, 0, 128, 143, " NOT  ---"},
    };
    for (const Caso& caso : casos) {
        // A new term holds operator 0, and that is what the code 60 case keeps when both operator
        // bits are set.
        LogicaAvanzada t;
        t.ValorNumerico = caso.codigo;
        t.AsignarValores();
        EXPECT_EQ(t.EsteOperando, caso.operando) << caso.codigo;
        EXPECT_EQ(t.EsteOperador, caso.operador) << caso.codigo;
        EXPECT_EQ(t.Negado, caso.negado) << caso.codigo;
        // The text starts with " NOT " or " ", then the operand text, which begins with its own
        // space, then a space and the operator text, "---" for operator 0.
        EXPECT_EQ(t.ToString(), QString::fromUtf8(caso.texto)) << caso.codigo;
        t.RecalcularValorNumerico();
        EXPECT_EQ(t.ValorNumerico, caso.reconstruido) << caso.codigo;
    }
}

TEST(LogicaAvanzada, BothOperatorBitsKeepTheOperatorItHeld)
{
    LogicaAvanzada t;
    t.EsteOperador = 32;
    // 48 sets both the AND and the OR bit, so the operator keeps the 32 set before, while operand
    // 5 is still taken from the code.
    t.ValorNumerico = 48 + 5;
    t.AsignarValores();
    EXPECT_EQ(t.EsteOperador, 32);
    EXPECT_EQ(t.EsteOperando, 5);
}

TEST(LogicaAvanzada, EditedPartsGiveTheCodeAndTheText)
{
    LogicaAvanzada t;
    t.ValorNumerico = 145;
    t.AsignarValores();
    t.EsteOperando = 7;
    t.EsteOperador = 0;
    t.Negado = 0;
    EXPECT_EQ(t.ToString(), "  Alarma de Alta EA3 ---");
    EXPECT_EQ(t.ValorNumerico, 145);  // the code follows only when it is built again
    t.RecalcularValorNumerico();
    // Built again from operand 7 with no operator and no NOT, the code is just 7.
    EXPECT_EQ(t.ValorNumerico, 7);
}

TEST(TextosLogica, OperandTexts)
{
    const char* const textos[] = {
        " Alarma de Baja EA1", " Alarma de Alta EA1", " Falla de Sensor EA1",
        " Alarma de Baja EA2", " Alarma de Alta EA2", " Falla de Sensor EA2",
        " Alarma de Baja EA3", " Alarma de Alta EA3", " Falla de Sensor EA3",
        " Alarma de Baja EA4", " Alarma de Alta EA4", " Falla de Sensor EA4",
        " Alarma de alta - Acumulador - EA4"};
    // Operands 0 to 12 each have a text, and the loop index picks the expected one.
    for (int32_t operando = 0; operando <= 12; ++operando)
        EXPECT_EQ(TextoTerminoLogica(operando), QString::fromUtf8(textos[operando])) << operando;
    // Any operand outside 0 to 12 gives an empty text, including 13 to 15, which fit in the four
    // operand bits.
    for (int32_t otro : {-1, 13, 14, 15, 16, 128})
        EXPECT_TRUE(TextoTerminoLogica(otro).isEmpty()) << otro;
}

TEST(TextosLogica, OperatorTexts)
{
    // Operator 0 reads "---" or "Final" depending on the second argument, and AND and OR read the
    // same either way. Any other value, including 48 with both bits, gives an empty text.
    struct Caso { int32_t operador; bool fin; const char* texto; } casos[] = {
        {0, true, "---"}, {0, false, "Final"}, {16, true, "AND"}, {16, false, "AND"},
        {32, true, "OR"}, {32, false, "OR"},   {8, true, ""},     {48, false, ""},
        {-16, true, ""},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TextoOperadorLogica(caso.operador, caso.fin), QString::fromUtf8(caso.texto))
            << caso.operador << " " << caso.fin;
}
