#pragma once
// The data logger's binary packet: "*" and the byte 170 as start marks, a 13-byte header,
// measurement records from byte 13 on, and a last byte that is the sum of the record bytes
// modulo 256. These are the pure routines behind the packet members of Comunicador: the
// byte sum, the additive check, cutting a packet out of received bytes, the header readers,
// the 16-bit word sum of a number list and the Fletcher pair of check characters.
//
// Errors: a position outside a packet raises 9, a variant that holds no packet raises 13
// (LoggerCommon.h); a 16-bit sum that passes 32767 raises 6.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace logger {

// The highest position the byte sum reads: a field that ends at 77 or later sums to -1.
constexpr int32_t kUltimaPosicionSumable = 76;
constexpr uint8_t kMarcaInicio1 = 42;   // "*"
constexpr uint8_t kMarcaInicio2 = 170;  // 0xAA
constexpr int kInicioRegistros = 13;    // first byte of the measurement records

// A packet of four or more bytes: the little-endian number of bytes ini..fin (0 when ini is
// past fin, -1 when fin is 77 or more). Any other value: fin * 256 + ini.
double sumaLowHigh(const QVariant& paquete, int32_t ini, int32_t fin);

// The additive check of bytes inicio..longitud-1 against byte longitud (longitud 0: the
// last byte). A longitud above 13 sets inicio to 13 (the header is not covered).
bool verificarCheckSum(const QByteArray& paquete, int16_t longitud, int16_t& inicio);

// Position of the first "*" 170 pair, -1 when there is none.
int inicioDePaquete(const QByteArray& bytes);

// Whether received bytes hold a packet of type `que` that passes its check. The packet
// starts at its first start pair; the type and the check are read from there.
bool verificarRespuesta(const QByteArray& bytes, int16_t que);

// Cuts the packet out of received bytes: from the first "*" into `cant` + 1 zero-filled
// bytes. The packet as a byte array when it passes its check, otherwise an empty text.
// More than `cant` + 1 bytes from the "*" on, or a negative `cant`, raise 9.
QVariant verificarPaquete(const QByteArray& bytes, int16_t cant);

// "b5#w6#w8#b10#b11#": the header fields in decimal, each followed by "#".
QString leerConfigDatos(const QByteArray& paquete);
// The date word at bytes 15 + n and 16 + n, n being byte 10.
int32_t traerFechaPaq(const QByteArray& paquete);
// False when bit 7 of the header configuration byte (byte 5) is set.
bool verificarFechaPedida(const QByteArray& paquete);

// The 16-bit sum of a "/"-separated number list taken in pairs (a + 256 b), as the byte
// pair text "low/high". An odd last number is not used.
QString chek16Bits(const QString& dat);

// The 8-bit codes of a text (a byte array as it stands; any other value as the system's
// code page characters of its text).
QByteArray codigosDeTexto(const QVariant& entrada);
// Whether the two running sums of the codes, added, are a multiple of 256. The sums are
// kept modulo 256, so a text of any length is checked (a 16-bit sum would overflow at
// about 15 characters).
bool fletcherDecode(const QByteArray& codigos);
// The two check characters that make fletcherDecode of the text followed by them true.
QString fletcherCodificar(const QString& texto);

} // namespace logger
