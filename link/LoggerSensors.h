#pragma once
// The logger's inputs: sensor type codes and names, whether a type keeps a transmission
// stack, the number format of a resolution, and the relation string that numbers the
// listed inputs in ascending order.
//
// Codes and resolutions are read from text as the number at its start (0 when none).

#include <QString>
#include <cstdint>

namespace logger {

QString buscarFormato(int16_t tipo);            // 1..4 -> "#########0" with 0..3 decimals
int16_t resolucionAFormato(const QString& texto); // 1, 0.1, 0.01, 0.001 -> 1..4; else 0
QString codigoDeTipo(const QString& nombre);    // input class name -> code text, or ""
QString buscarTipo(const QString& codigo);      // code -> type name, or ""; 6 beyond 16 bits
bool asignarPila(const QString& codigo);        // rounded code has a stack; 6 beyond 16 bits
bool tipoConPila(const QString& codigo);        // exact code has a stack
QString codigoPorTipo(const QString& codigo);   // "11" for 7, "3" otherwise; 6 beyond 16 bits
bool noEstaEnLista(int16_t n, const QString& lista);

// The result when more than eight inputs besides input 15 are listed.
inline const char* kErrorPluviometro = "ErrorPluviometro";

// Inputs separated by "$" -> "order/0" for each input from 1 to the highest listed one,
// joined by "/". An empty text raises 9; a highest input beyond 32767 raises 6; a list
// whose highest input is below 1 gives an empty text.
QString armarCadenaDeRelacion(const QString& dat);

} // namespace logger
