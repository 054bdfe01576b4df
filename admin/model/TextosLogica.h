#pragma once
// The texts of the advanced-logic terms, shared by the term list of the digital-output
// editor and the lists of the term editor.
//
// A term code (one byte) holds the operand in bits 0-3 (0 to 12: low alarm, high alarm and
// sensor failure of EA1 to EA4 in turn, 12 the high alarm of the accumulator on EA4), the
// operator in bits 4-5 (0 end of the expression, 16 AND, 32 OR) and NOT in bit 7 (128).

#include <QString>
#include <cstdint>

namespace CodigoTerminoLogica {
constexpr int32_t MascaraOperando = 15;
constexpr int32_t Fin = 0;
constexpr int32_t Y = 16;     // AND
constexpr int32_t O = 32;     // OR
constexpr int32_t Negado = 128;
constexpr int32_t UltimoOperando = 12;
} // namespace CodigoTerminoLogica

// The operand's text (each begins with a blank, e.g. " Alarma de Alta EA1"); an empty text
// for any other value.
QString TextoTerminoLogica(int32_t operando);

// 0: "---" with the end-text flag, "Final" without; 16: "AND"; 32: "OR"; otherwise empty.
QString TextoOperadorLogica(int32_t operador, bool textoFin);
