#pragma once
// The decoders of the RTU's data blocks: reply text in, device record set out. They take
// nothing from the link and keep nothing between calls, so a table of reply texts tests them.
//
// A reply frame is text: ":" at character 1, the address at 2-3, the function at 4-5, the
// byte count at 6-7 and data byte k at characters 8 + 2k and 9 + 2k (characters counted from
// 1). Numbers inside a configuration block and inside a historical record are low byte first;
// input registers and the replies of the RTU's own functions are high byte first. Texts are
// Windows-1252 bytes, padded with blanks on the device.
//
// No reader goes past the end of its text: a byte that is missing or unreadable reads as 0.
// A decoder that is handed fewer lines or parts than it needs raises the runtime error of a
// subscript out of range (9), a number part that is no number a type mismatch (13); callers
// log such an error and raise it again.

#include "Recordset.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace decodificadores {

// --- Field readers ------------------------------------------------------------------------
// The byte at character `pos` (from 1): the two characters at pos and pos + 1 without the
// blanks at either end, read as hexadecimal up to the first other character; 0 when the pair
// does not begin with a hexadecimal digit or lies past the end of the text.
int LeerByte(const QString& text, int pos);
// n = 1: the byte at pos; n = 2: the unsigned 16-bit number with its low byte at pos and its
// high byte at pos + 2.
double LeerWordLH(const QString& text, int pos, int n);
// As LeerWordLH, then two's complement: above 32767 the value has 65536 taken off.
double LeerWordLHSigno(const QString& text, int pos, int n);
// The unsigned 16-bit number with its high byte at pos and its low byte at pos + 2.
double LeerWordHL(const QString& text, int pos, int n = 2);
// n characters, one per byte from pos on, in Windows-1252; codes 0 to 33 become blanks.
QString LeerTexto(const QString& text, int pos, int n);

// --- Configuration blocks ----------------------------------------------------------------
// `Paq` holds the reply frames, each ended by CR LF; row i is read from line i - 1.
RecordsetPtr GuardarCFGGral(const QString& Paquete);
RecordsetPtr GuardarCFGEAnalogicas(const QString& Paq, int16_t Cant);
RecordsetPtr GuardarCFGSDigitales(const QString& Paq, int16_t Cant);
RecordsetPtr GuardarCFGS4a20(const QString& Paq, int16_t Cant);
RecordsetPtr GuardarLogAvanzadaDigitales(const QString& Paq, int16_t Cant);

// --- Alarms, instantaneous values, historical records ------------------------------------
// The discrete-input reply then the coil reply, each ended by CR LF.
RecordsetPtr GuardarAlarmas(const QString& Paq);
// The input-register reply, from its ":" on.
RecordsetPtr GuardarDatosIns(const QString& Paq);
// The page replies joined, "@@@@", the first page number, "@@@@", the record total.
// `porRegistro` (may be empty) runs once per decoded record: the library lets pending
// events run there.
RecordsetPtr GuardarDatosHisto(const QString& Paq,
                               const std::function<void()>& porRegistro = {});
// The one-row error record: Id, Descripcion, Error.
RecordsetPtr ErrorProcesando(const QString& Paquet);

// --- Replies of the RTU's own commands (no byte count: data byte k at 6 + 2k) ------------
// The clock reply (year - 2000, month, day, hour, minute) as the user interface's date and
// time text, with calendar carry; the date alone at exactly midnight.
QString FechaYHoraDeRespuesta(const QString& respuesta);
// The record count: two bytes, high first.
double RegistrosDeRespuesta(const QString& respuesta);
// The firmware version: the three bytes as numbers with their sign place, joined by ".".
QString VersionDeRespuesta(const QString& respuesta);
// The clock payload: two decimal digits each of year - 2000, month, day, hour and minute.
// A year outside 2000-2099 does not fit: error 5 with a Spanish description.
QString DatosReloj(const QDateTime& cuando);

// --- Record-set copies ---------------------------------------------------------------------
// A new record set with the fields of `origen` (name, type, defined size, attributes; the
// precision and scale of the numeric types). With `conFilas`, every row of `origen` too (or,
// when it has none, one row whose Boolean fields are false); `origen` is then left after its
// last row.
RecordsetPtr ClonarRecordset(const RecordsetPtr& origen, bool conFilas);
// Appends the rows of `origen` to `destino` field by field (by name), each committed; a null
// `destino` becomes a copy of `origen` with its rows.
void CopiarDatosCFG(RecordsetPtr& destino, const RecordsetPtr& origen);

} // namespace decodificadores
