#pragma once
// The records that the editors write to the RTU's holding registers with function 16, as
// pure functions: the values of one record in, its data field (upper-case hexadecimal, two
// digits per byte) out. Numbers of two bytes go low byte first, texts as Windows-1252 bytes
// padded with blanks.
//
// Every field is checked against its width and range before anything is encoded: a value
// that does not fit is never cut or wrapped (that would shift the following bytes into the
// next block of registers). Validar... gives one Spanish line per field that does not fit,
// naming the field; Codificar... raises an error with those lines when any field fails,
// and checks that the result has exactly the record's length.

#include "Recordset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class CFGEAnalogicas;
class LogicasAvanzadas;

namespace registros {

// Lengths of the records in bytes.
constexpr int kBytesCFGGeneral = 16;
constexpr int kBytesCFGS4a20 = 4;
constexpr int kBytesCFGEAnalogicas = 64;
constexpr int kBytesCFGSalidasDig = 32;
constexpr int kBytesTablaLogica = 20;

// First holding register of each block.
constexpr int kRegistroCFGGeneral = 1000;
constexpr int kRegistroCFGS4a20 = 1168;
int RegistroCFGEAnalogicas(int entrada);   // 1008 + 32 (n - 1), inputs 1 to 4
int RegistroCFGSalidasDig(int salida);     // 1136 + 16 (n - 1), outputs 1 and 2
int RegistroTablaLogica(int salida);       // 1256 + 10 (n - 1), outputs 1 and 2

// Error number of a record refused by its checks.
constexpr int32_t kErrorCampoFueraDeRango = 380;  // "invalid property value"

// The line that refuses a number box left empty, by its field: an empty box is no value to
// write (it would go to the RTU as 0).
QString FaltaValor(const QString& campo);

// RegistroCFGGeneral, 16 bytes at register 1000.
struct ValoresCFGGeneral {
    int64_t nroSerie = 0;      // 2 bytes
    int64_t comIdent = 0;      // 1
    int64_t comBaud = 0;       // 2
    int64_t comDelRtsTx = 0;   // 1
    int64_t dispBack = 0;      // 1
    int64_t dispTipo = 0;      // 1
    int64_t dispVar1 = 0;      // 1: position in the panel list, -1 when the text is none of it
    int64_t dispVar2 = 0;      // 1
    int64_t entVoltaje = 0;    // 1
    int64_t memPresente = 0;   // 1
    int64_t memPeriodo = 0;    // 1
    int64_t pluviometro = 0;   // 1
    int64_t resetexterno = 0;  // 1
    int64_t veleta = 0;        // 1
    // The fields whose box was left empty, by their captions (FaltaValor).
    QStringList vacios;
    // The lines of the boxes whose text is no number or is out of range, naming their fields
    // (cajas::LecturaCajas): while there is one, the values mean nothing to check or write.
    QStringList lecturas;
    // The speed the RTU holds, as read (-1: none read). Left unchanged it goes back as it is,
    // even when it is none of the program's speeds (on a TCP or telephone link its box
    // cannot be changed at all).
    int64_t comBaudLeido = -1;
};
QStringList ValidarCFGGeneral(const ValoresCFGGeneral& v);
QString CodificarCFGGeneral(const ValoresCFGGeneral& v);
// A baud rate the RTU may be set to: one of the speeds the program opens a serial port at.
bool EsVelocidad(int64_t baudios);

// RegistroCFGS4a20, 4 bytes at register 1168.
struct ValoresCFGS4a20 {
    int64_t logInt = 0;
    int64_t aiSetup = 0;
    int64_t cta4mA = 0;
    int64_t cta20mA = 0;
    // As in ValoresCFGGeneral.
    QStringList vacios;
    QStringList lecturas;
};
QStringList ValidarCFGS4a20(const ValoresCFGS4a20& v);
QString CodificarCFGS4a20(const ValoresCFGS4a20& v);

// RegistroCFGEAnalogicas, 64 bytes per analog input.
struct ValoresCFGEAnalogicas {
    QString ident;             // 10 characters
    QString units;             // 8
    int64_t hab = 0, prom = 0; // 1 byte each
    int64_t low = 0;           // 2 bytes, 0 to 65535
    int64_t histLow = 0, histHigh = 0;  // 1 byte each
    int64_t high = 0;          // 2 bytes, 0 to 65535
    int64_t temp = 0, decimales = 0;    // 1 byte each
    std::array<int64_t, 9> cta{};       // signed 16-bit
    std::array<int64_t, 9> ui{};        // signed 16-bit
};
// The values of the current row of a RecMembersCFGEAnalogicas (numbers rounded to whole
// numbers, a half to the even neighbour). Raises the record set's errors.
ValoresCFGEAnalogicas LeerCFGEAnalogicas(const RecordsetPtr& fila);
// `canal` names the input in the messages ("Canal 2: ...").
QStringList ValidarCFGEAnalogicas(const ValoresCFGEAnalogicas& v, int canal);
QString CodificarCFGEAnalogicas(const ValoresCFGEAnalogicas& v, int canal);
// The name of an alarm level of an analog input in the messages, by the index of its box in
// the editor: 0 the activation and 2 the deactivation of the high alarm, 1 and 3 those of
// the low alarm.
QString NombreNivelAlarma(int indice);
// The alarm levels of an input (engineering units) that have no count on its curve within
// 16 bits, one line each naming the channel and the level; the counts are formed as the
// write forms them. Other failures of the conversion (a curve without a segment) give their
// own description after the channel.
QStringList ValidarNivelesAlarma(CFGEAnalogicas& entrada, int canal);

// RegistroCFGSalidasDig, 32 bytes per digital output.
struct ValoresCFGSalidasDig {
    QString ident;             // 10 characters
    QString textON, textOFF;   // 8 each
    int64_t logInt = 0, ret = 0;
    std::array<int64_t, 4> aiSwitchStat{};
};
ValoresCFGSalidasDig LeerCFGSalidasDig(const RecordsetPtr& fila);
QStringList ValidarCFGSalidasDig(const ValoresCFGSalidasDig& v, int salida);
QString CodificarCFGSalidasDig(const ValoresCFGSalidasDig& v, int salida);

// TablaLogicaAvanzada, 20 term codes of one digital output.
using CodigosTabla = std::array<int64_t, 20>;
// The codes of positions 0 to 19, each recalculated from its term's parts. Raises error 9
// when a position holds no term (a list that was never loaded).
CodigosTabla LeerTablaLogica(LogicasAvanzadas& lista);
QStringList ValidarTablaLogica(const CodigosTabla& codigos, int salida);
QString CodificarTablaLogica(const CodigosTabla& codigos, int salida);

// Raises the refusal error with the lines given (one per line, CR LF between them).
[[noreturn]] void RechazarRegistro(const QStringList& mensajes);

} // namespace registros
