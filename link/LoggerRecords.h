#pragma once
// The measurement records of a logger packet (from byte 13 up to the check byte): records
// of four bytes, or eight for a long record, little-endian:
//   0     minute of the day, low eight bits (0 in a date record)
//   1     bits 0-2 the minute's top three bits; bit 3 value not valid, bit 4 long record,
//         bit 5 transmission-queue mark, bit 6 date record (byte 0 is 0 and byte 1 is 64),
//         bit 7 event
//   2-3   the value (in a date record the day number, day 1 = 01/01/2001)
//   4-5   long record: the maximum;  6-7 long record: the minimum
// The flag builder keeps its own, older assignment of bits 5 and 6 (date 32, queue 64).

#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <cstdint>

namespace logger {

constexpr int kFlagInvalido = 8;
constexpr int kFlagLargo = 16;
constexpr int kFlagCola = 32;
constexpr int kFlagFecha = 64;
constexpr int kFlagEvento = 128;

uint8_t armarConfig(bool evento, bool colaTx, bool fecha, bool paqueteLargo, bool datoInvalido);
bool esDatoValido(int16_t config);
bool esPaqueteLargo(int16_t config);
bool esFecha(int16_t flag1, int16_t flag2);
bool esPilaDeTransmicion(int16_t config);
bool esEvento(int16_t config);

// Decodes the records of one packet into a new record set of texts, one row per record:
// Id, Fecha, Hora, Canal, Valor, Maximo, Minimo, Validacion, ColaTX. `datCfg` is the
// header text "c#n#n#n#n#" (five whole numbers); only the channel, the first, is used.
// Errors: fewer than five fields 9, a field that is no 16-bit number 13 or 6, a packet
// that is no byte array 13, a record that runs past the end of the packet 9.
RecordsetPtr guardarDatos(const QVariant& paquet, const QString& datCfg);

} // namespace logger
