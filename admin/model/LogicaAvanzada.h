#pragma once
// One advanced-logic term of a digital output, held both as its one-byte code and as its
// three parts (operand, operator, NOT). AsignarValores splits the code into the parts,
// RecalcularValorNumerico builds the code from them.

#include <QString>
#include <cstdint>

class LogicaAvanzada {
public:
    int32_t EsteOperando = 0;   // 0 to 12
    int32_t EsteOperador = 0;   // 0 (end), 16 (AND) or 32 (OR)
    int32_t Negado = 0;         // 0, or 128 when the term is negated
    int16_t Orden = 0;          // position 0 to 19 in its output's list
    int16_t ValorNumerico = 0;  // the code as read from or written to the RTU
    QString Key;                // "C" and the position given when the term was added

    // Code to parts. Bit 6 goes into no part; both operator bits set leave the operator as
    // it was.
    void AsignarValores();
    // Parts to code: the plain sum of the three parts.
    void RecalcularValorNumerico();
    // The display text: " NOT" when negated, a blank, the operand's text, a blank and the
    // operator's text ("---" at the end of the expression).
    QString ToString() const;
};
