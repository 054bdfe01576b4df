/*
 * Checks and reads the logger's binary packets: finding the start pair, the additive checksum over
 * the record bytes, cutting a fixed-length packet out of received bytes, fixed-position header
 * fields, and two text checks (a 16-bit pair sum and a Fletcher pair). verificarRespuesta and
 * verificarPaquete both end in verificarCheckSum with longitud 0, so the byte checked against is
 * the last one they pass. Header and record bytes are read through byteAt, so a short packet
 * raises 9.
 */
#include "LoggerPacket.h"

#include "CodePage.h"
#include "Comunicador.h"
#include "Conversions.h"
#include "LoggerCalendar.h"
#include "LoggerCommon.h"

#include <cmath>

namespace logger {

double sumaLowHigh(const QVariant& paquete, int32_t ini, int32_t fin)
{
    if (isPacket(paquete)) {
        const QByteArray bytes = paquete.toByteArray();
        if (bytes.size() >= 4) {
            if (fin > kUltimaPosicionSumable)
                return -1;
            double suma = 0;
            double peso = 1;
            // If ini is past fin the loop does not run and the sum is 0. Bytes 16 and 2 read as 16
            // + 2 x 256 = 528.
            for (int64_t k = ini; k <= fin; ++k) {
                suma += byteAt(bytes, k) * peso;
                peso *= 256;
            }
            return suma;
        }
    }
    // The two-number form: ini 44 and fin 1 give 300.
    return double(fin) * 256 + double(ini);
}

bool verificarCheckSum(const QByteArray& paquete, int16_t longitud, int16_t& inicio)
{
    int32_t ultimo = longitud;
    // An empty packet makes ultimo -1, and the final byteAt then raises 9.
    if (ultimo == 0) {
        ultimo = int32_t(paquete.size()) - 1;
        if (ultimo > INT16_MAX)
            raiseRuntime(ErrorNumber::Overflow);
    }
    // inicio is in and out: callers pass 0, and it stays as given when the checked byte is at 13
    // or earlier.
    if (ultimo > kInicioRegistros)
        inicio = kInicioRegistros;
    int suma = 0;
    for (int32_t i = inicio; i <= ultimo - 1; ++i) {
        suma += byteAt(paquete, i);
        // Bytes 200 and 100 sum to 300 - 256 = 44, so a last byte of 44 passes.
        if (suma > 255)
            suma -= 256;
    }
    return suma == byteAt(paquete, ultimo);
}

int inicioDePaquete(const QByteArray& bytes)
{
    // The p + 1 bound keeps the second mark inside the array.
    for (qsizetype p = 0; p + 1 < bytes.size(); ++p) {
        if (uint8_t(bytes[p]) == kMarcaInicio1 && uint8_t(bytes[p + 1]) == kMarcaInicio2)
            return int(p);
    }
    return -1;
}

bool verificarRespuesta(const QByteArray& bytes, int16_t que)
{
    // The packet starts at its first start pair and is checked from there: a start pair
    // further on may be record data, and bytes received before the packet are no part of it.
    const int p = inicioDePaquete(bytes);
    if (p < 0)
        return false;
    // The type byte is four places past the "*". A packet too short to hold it raises 9 rather
    // than returning false.
    if (byteAt(bytes, int64_t(p) + 4) != que)
        return false;
    int16_t inicio = 0;
    return verificarCheckSum(bytes.mid(p), 0, inicio);
}

QVariant verificarPaquete(const QByteArray& bytes, int16_t cant)
{
    if (cant < 0)
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    // The tail stays zero-filled when fewer bytes arrive, so the check then falls on a zero byte.
    QByteArray salida(qsizetype(cant) + 1, '\0');
    // Only the first "*" is sought here, not the full start pair.
    const qsizetype p = bytes.indexOf(char(kMarcaInicio1));
    if (p >= 0) {
        const qsizetype largo = bytes.size() - p;
        if (largo > salida.size())
            raiseRuntime(ErrorNumber::SubscriptOutOfRange);
        for (qsizetype i = 0; i < largo; ++i)
            salida[i] = bytes[p + i];
    }
    int16_t inicio = 0;
    // With no "*", the output is all zeros and its sum matches, so the test on byte 0 rejects it.
    if (verificarCheckSum(salida, 0, inicio) && salida[0] != '\0')
        return QVariant(salida);
    return QVariant(QString());
}

QString leerConfigDatos(const QByteArray& paquete)
{
    const QString sep = QStringLiteral("#");
    return QString::number(byteAt(paquete, 5)) + sep + QString::number(wordAt(paquete, 6)) + sep
           + QString::number(wordAt(paquete, 8)) + sep + QString::number(byteAt(paquete, 10))
           + sep + QString::number(byteAt(paquete, 11)) + sep;
}

int32_t traerFechaPaq(const QByteArray& paquete)
{
    const int32_t n = byteAt(paquete, 10);
    // With byte 10 at 4, the date word is bytes 19 and 20.
    return wordAt(paquete, 15 + n);
}

bool verificarFechaPedida(const QByteArray& paquete)
{
    return byteAt(paquete, 5) < 128;
}

QString chek16Bits(const QString& dat)
{
    const QStringList partes = rt::split(dat, QStringLiteral("/"));
    int32_t suma = 0;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        suma = rt::toInt32(double(suma) + rt::val(partes[i]) + rt::val(partes[i + 1]) * 256);
        // The modulo keeps the sum within 16 bits: "44/1/10/0" gives 300 + 10 = 310, which is
        // "54/1".
        if (suma > 65535)
            suma %= 65536;
    }
    return lowHigh(QVariant(double(suma)));
}

QByteArray codigosDeTexto(const QVariant& entrada)
{
    if (isPacket(entrada))
        return entrada.toByteArray();
    return cp1252::encode(rt::toText(entrada));
}

bool fletcherDecode(const QByteArray& codigos)
{
    int s1 = 0;
    int s2 = 0;
    for (char c : codigos) {
        s1 = (s1 + uint8_t(c)) % 256;
        s2 = (s2 + s1) % 256;
    }
    return (s1 + s2) % 256 == 0;
}

QString fletcherCodificar(const QString& texto)
{
    int s1 = 0;
    int s2 = 0;
    for (char c : cp1252::encode(texto)) {
        s1 = (s1 + uint8_t(c)) % 256;
        s2 = (s2 + s1) % 256;
    }
    // c1 cancels s1 + s2 and c2 equals s2, so the added sums come to zero. For "A" (65), c1 is 126
    // and c2 is 65, and decoding 65, 126, 65 ends with both sums 0.
    const int t = (s2 + s1) % 256;
    const int c1 = (256 - t) % 256;
    const int u = (c1 + s1) % 256;
    const int c2 = (256 - u) % 256;
    return QString(cp1252::toUnicode(uint8_t(c1))) + cp1252::toUnicode(uint8_t(c2));
}

} // namespace logger

// --- The members of Comunicador --------------------------------------------------------

QVariant Comunicador::CalcularSumaLowHigh(const QVariant& Paquete, int32_t ini, int32_t Fin)
{
    return QVariant(logger::sumaLowHigh(Paquete, ini, Fin));
}

bool Comunicador::VerificarCheckSum(const QVariant& paK, int16_t Longitud, int16_t& IniciO)
{
    return logger::verificarCheckSum(logger::packetBytes(paK), Longitud, IniciO);
}

bool Comunicador::VerificarRespuesta(const QVariant& Paquete, int16_t Que)
{
    return logger::verificarRespuesta(logger::packetBytes(Paquete), Que);
}

QVariant Comunicador::VerificarPaquete(const QVariant& Paquete, int16_t Cant)
{
    return logger::verificarPaquete(logger::packetBytes(Paquete), Cant);
}

QString Comunicador::LeerConfigDatos(const QVariant& Paq)
{
    return logger::leerConfigDatos(logger::packetBytes(Paq));
}

int32_t Comunicador::TraerFechaPaq(const QVariant& Paquetito)
{
    return logger::traerFechaPaq(logger::packetBytes(Paquetito));
}

bool Comunicador::VerificarFechaPedida(const QVariant& paKt)
{
    return logger::verificarFechaPedida(logger::packetBytes(paKt));
}

QString Comunicador::CalcularChek16Bits(const QString& Dat)
{
    try {
        // A raised error is logged under this member's name and raised again unchanged.
        return logger::chek16Bits(Dat);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("CalcularChek16Bits"));
        raiseAgain(error);
    }
}

bool Comunicador::FletcherDecode(QVariant& Entrada)
{
    // Unlike the other packet members, any variant is accepted here: a non-packet is taken as text
    // and encoded.
    return logger::fletcherDecode(logger::codigosDeTexto(Entrada));
}

QString Comunicador::FletcherCodificar(const QString& text)
{
    return logger::fletcherCodificar(text);
}
