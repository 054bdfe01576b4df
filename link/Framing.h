#pragma once
// Modbus ASCII frames as text: building requests, expected reply lengths, cutting a reply
// out of received text and checking its LRC, and the hexadecimal conversions. Pure
// functions (no I/O); the Comunicador members of the same names call them.
//
// Everything that reads received text is tolerant: a malformed reply never raises, it only
// fails the length or LRC check.

#include <QString>
#include <cstdint>

namespace framing {

// "FF", "00FF" with bytes 2, "11170" for 70000 with bytes 2; a negative value gives its
// 32-bit two's complement (8 digits).
QString LongToHexStr(int32_t value, int32_t bytes = 0);
// The same digits, least significant byte first ("004B" for 19200 with 2 bytes).
QString LongToHexStr_LH(int32_t value, int32_t bytes = 0);
// As LongToHexStr_LH after adding 65536 to a negative value (16-bit two's complement).
QString LongToHexStr_LHNegativos(int32_t value, int32_t bytes = 0);
// Each character's 8-bit code as two digits, padded with "20" to 2 x words bytes.
QString StringToHexStr_LH(const QString& text, int32_t words = 0);
// One character per pair of digits of the padded digit text, pairs from the left.
QString LongToHexChr(int32_t value, int32_t bytes = 0);

// Two's complement of the 8-bit sum of the hexadecimal pairs of the text, two digits.
// A text that is not hexadecimal gives an empty text.
QString CalcularLRC(const QString& hexText);

// Expected length of a reply from its own header (the last ":" gives the function code, the
// first ":" the byte count); 0 when the text has no ":".
int16_t LargoRespuesta(const QString& reply);

// The checked reply frame cut out of `text` for the expected length `cant`, or an empty
// text when there is no frame, it is too short or its LRC is wrong.
QString VerificarPaqueteModbus(const QString& text, int16_t cant);

// The request frame. Raises RuntimeError (overflow 6 for values beyond 32 bits, type
// mismatch 13 for a clock payload that is not decimal).
QString ArmarPaqueteModbus(int16_t func, int16_t equipo, double direccion, double puntos,
                           const QString& paquet = QString());
// Expected reply length of a request. Raises overflow (6) when it passes 32767.
int16_t DatosARecibir(const QString& request);

// The function code of a frame (two hex digits after the address), -1 when unreadable.
int funcionDeTrama(const QString& frame);

} // namespace framing
