// Modbus ASCII framing: the members of Comunicador and their pure forms.
#include "Framing.h"

#include "CodePage.h"
#include "Comunicador.h"
#include "Conversions.h"
#include "RuntimeError.h"

#include <cmath>

namespace {

const QString kFuente = QStringLiteral("Telvia20");

// Reads hexadecimal digits; false when the text is empty or holds anything else.
bool leerHex(const QString& text, int64_t& value)
{
    // At most 15 digits, so v stays within 60 bits and cannot overflow; on false `value` is left
    // as it was.
    if (text.isEmpty() || text.size() > 15)
        return false;
    int64_t v = 0;
    for (QChar c : text) {
        int d;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else
            return false;
        v = v * 16 + d;
    }
    value = v;
    return true;
}

// Hexadecimal value of up to two or four digits at a 1-based position, 0 when unreadable.
int64_t hexEn(const QString& text, int pos1, int len)
{
    int64_t v = 0;
    if (pos1 < 1)
        return 0;
    // A position past the end gives an empty piece, which leerHex refuses, so the result is 0.
    return leerHex(text.mid(pos1 - 1, len), v) ? v : 0;
}

int32_t aLong(double value)
{
    return rt::toInt32(value);
}

} // namespace

namespace framing {

QString LongToHexStr(int32_t value, int32_t bytes)
{
    // Negative values print as their 32-bit two's complement (-1 gives "FFFFFFFF"). Padding only
    // lengthens, never cuts: 10 with 2 bytes gives "000A", 0x1234 with 1 byte stays "1234".
    QString s = QString::number(uint32_t(value), 16).toUpper();
    if (bytes > 0 && s.size() < 2 * bytes)
        s = QString(2 * bytes - s.size(), u'0') + s;
    return s;
}

QString LongToHexStr_LH(int32_t value, int32_t bytes)
{
    QString s = LongToHexStr(value, bytes);
    if (s.size() % 2)
        s.prepend(u'0'); // an odd digit count is completed to whole bytes
    QString out;
    out.reserve(s.size());
    // Byte pairs are taken from the right, so the low byte comes first: 0x1234 with 2 bytes gives
    // "1234", then "3412"; 0x123 with 1 byte gives "123", "0123", then "2301".
    for (int i = s.size() - 2; i >= 0; i -= 2)
        out += s.mid(i, 2);
    return out;
}

QString LongToHexStr_LHNegativos(int32_t value, int32_t bytes)
{
    // Negatives become their 16-bit two's complement before the swap: -2 with 2 bytes gives 65534,
    // "FFFE", then "FEFF".
    return LongToHexStr_LH(value < 0 ? value + 65536 : value, bytes);
}

QString StringToHexStr_LH(const QString& text, int32_t words)
{
    QString out;
    int escritos = 0;
    // One Windows-1252 byte per character, then "20" (a blank) until 2 * words bytes; a longer
    // text is not cut. "AB" with 2 words gives "41422020".
    for (QChar c : text) {
        out += LongToHexStr(cp1252::fromUnicode(c), 1);
        ++escritos;
    }
    while (escritos < 2 * words) {
        out += QStringLiteral("20");
        ++escritos;
    }
    return out;
}

QString LongToHexChr(int32_t value, int32_t bytes)
{
    const QString s = LongToHexStr(value, bytes);
    QString out;
    // Each digit pair becomes one Windows-1252 character: 0x4142 with 2 bytes gives "AB".
    for (int i = 0; i < s.size(); i += 2) {
        int64_t v = 0;
        if (!leerHex(s.mid(i, 2), v))
            break;
        out += cp1252::toUnicode(uint8_t(v));
    }
    return out;
}

QString CalcularLRC(const QString& hexText)
{
    int sum = 0;
    // The LRC is the two's complement of the byte sum modulo 256: "01030000000A" sums to 0x0E, and
    // 256 - 14 = 242 gives "F2". An empty text gives "00".
    for (int i = 0; i < hexText.size(); i += 2) {
        int64_t v = 0;
        if (!leerHex(hexText.mid(i, 2), v))
            return QString();
        sum = int((sum + v) % 256);
    }
    return LongToHexStr((256 - sum) % 256, 1);
}

int16_t LargoRespuesta(const QString& reply)
{
    int primero = -1;
    int64_t funcion = 0;
    // Every ":" is visited. `primero` keeps the first one, 1-based, while `funcion` is overwritten
    // from the function pair of each ":", so the last frame's function wins. Meanwhile, the byte
    // count is read from the first frame.
    for (int i = 0; i < reply.size(); ++i) {
        if (reply.at(i) != u':')
            continue;
        if (primero < 0)
            primero = i + 1;
        funcion = hexEn(reply, i + 1 + 3, 2);
    }
    // Text without ":" measures 0.
    if (primero < 0)
        return 0;
    const int64_t b = hexEn(reply, primero + 5, 2);
    // The result is the whole frame length, CR LF included. The default is ":" + address +
    // function + count + 2b data characters + LRC + CR LF = 11 + 2b, so b = 4 gives 19. The 17 of
    // the echo replies is 1 + 2 + 2 + 4 + 4 + 2 + 2. The fixed RTU lengths carry 5, 0, 2 and 3
    // data bytes.
    switch (funcion) {
    case 5:
    case 6:
    case 16:
        return 17;
    case 0x81:
        return 19;
    case 0x82:
    case 0x84:
        return 9;
    case 0x83:
        return 13;
    case 0x85:
        return int16_t(13 + 2 * b);
    case 0x86:
        return 15;
    default:
        return int16_t(11 + 2 * b);
    }
}

QString VerificarPaqueteModbus(const QString& text, int16_t cant)
{
    // A frame holds at least ":" , the LRC and CR LF.
    if (cant < 5)
        return QString();
    // The frame is sought from the first ":" within the first n + 1 characters. It is refused when
    // fewer than `cant` characters follow it, or when the two characters where a `cant`-long frame
    // keeps its LRC differ from the LRC computed. For `cant` 17, those are characters 14-15,
    // before CR LF.
    const int n = std::min<int>(text.size(), cant);
    int inicio = -1; // 1-based
    for (int p = 1; p <= n + 1 && p <= text.size(); ++p) {
        if (text.at(p - 1) == u':') {
            inicio = p;
            break;
        }
    }
    if (inicio < 0)
        return QString();
    const QString candidato = text.mid(inicio - 1, n + 1 - inicio + 1);
    if (candidato.size() < cant)
        return QString();
    const QString lrc = CalcularLRC(candidato.mid(1, candidato.size() - 5));
    if (lrc.isEmpty() || lrc != candidato.mid(cant - 4, 2))
        return QString();
    return candidato;
}

QString ArmarPaqueteModbus(int16_t func, int16_t equipo, double direccion, double puntos,
                           const QString& paquet)
{
    // Address and function are written as two digits each.
    QString s = QStringLiteral(":") + LongToHexStr(equipo, 1) + LongToHexStr(func, 1);
    switch (func) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 0x85:
        // For functions 5 and 6, `puntos` carries the value written rather than a quantity.
        s += LongToHexStr(aLong(direccion), 2) + LongToHexStr(aLong(puntos), 2);
        break;
    case 16: {
        const int l = paquet.size();
        // Characters become bytes and registers: 8 characters give 4 bytes and (8 + 3) / 4 = 2
        // registers.
        const int32_t bytes = aLong(rt::roundHalfEven(l / 2.0));
        const int32_t registros = (l + 3) / 4;
        s += LongToHexStr(aLong(direccion), 2) + LongToHexStr(registros, 2)
             + LongToHexStr(bytes, 1) + paquet;
        break;
    }
    case 0x82:
        // Each pair of characters is read as a decimal number and written as one hexadecimal byte:
        // "24" gives "18". A pair that is no number raises a type mismatch.
        for (int i = 0; i < paquet.size(); i += 2) {
            const QString par = paquet.mid(i, 2);
            if (!rt::isNumeric(par))
                raiseError(ErrorNumber::TypeMismatch, kFuente);
            s += LongToHexStr(aLong(rt::toDouble(par)), 1);
        }
        break;
    case 0x84:
        s += LongToHexStr(aLong(puntos), 2);
        break;
    default:
        break;
    }
    // The LRC covers everything after ":": ":01030000000A" gets "F2" and then CR LF.
    s += CalcularLRC(s.mid(1)) + QStringLiteral("\r\n");
    return s;
}

int16_t DatosARecibir(const QString& request)
{
    // The function is at characters 4-5 and the quantity at 10-13, read as a signed 16-bit number.
    const int64_t funcion = hexEn(request, 4, 2);
    const int16_t p = int16_t(uint16_t(hexEn(request, 10, 4)));
    double largo = 0;
    switch (funcion) {
    case 1:
    case 2:
        // Bits are packed 8 per byte and each byte takes 2 characters: 10 coils give ceil(1.25) =
        // 2 bytes, so 15.
        largo = 11 + 2 * std::ceil(p / 8.0);
        break;
    case 3:
    case 4:
        // Each register takes 2 bytes, or 4 characters: 10 registers give 51.
        largo = 11 + 4.0 * p;
        break;
    case 5:
    case 6:
        largo = request.size();
        break;
    case 15:
    case 16:
        largo = 17;
        break;
    case 0x81:
        largo = 19;
        break;
    case 0x82:
    case 0x84:
        largo = 9;
        break;
    case 0x83:
        largo = 13;
        break;
    case 0x85:
        // Each unit takes 16 bytes. A quantity of 1024 gives 32781, which raises the overflow
        // below; 1023 gives 32749 and passes.
        largo = 13 + 32.0 * p;
        break;
    case 0x86:
        largo = 15;
        break;
    default:
        // An unknown function expects 0. CompararRespuesta then measures the reply itself.
        largo = 0;
        break;
    }
    if (largo > 32767 || largo < -32768)
        raiseError(ErrorNumber::Overflow, kFuente);
    return int16_t(largo);
}

int funcionDeTrama(const QString& frame)
{
    const int p = frame.indexOf(u':');
    if (p < 0)
        return -1;
    int64_t v = 0;
    // `p` is the 0-based index of ":", so the function pair sits 3 characters after it, past the
    // address.
    return leerHex(frame.mid(p + 3, 2), v) ? int(v) : -1;
}

Respuesta CompararRespuesta(const QString& pedido, const QString& trama)
{
    const int n = int(trama.size());
    // ":" + address + function + LRC + CR LF at the least, upper-case hexadecimal pairs only.
    if (n < 9 || trama.at(0) != u':' || !trama.endsWith(QLatin1String("\r\n")))
        return Respuesta::Ajena;
    // The body is the text between ":" and CR LF. Its last pair is the LRC.
    const QString cuerpo = trama.mid(1, n - 3);
    if (cuerpo.size() % 2 != 0)
        return Respuesta::Ajena;
    for (QChar c : cuerpo) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return Respuesta::Ajena;
    }
    if (CalcularLRC(cuerpo.left(cuerpo.size() - 2)) != cuerpo.right(2))
        return Respuesta::Ajena;

    int64_t direccionPedida = 0;
    int64_t funcionPedida = 0;
    if (pedido.size() < 5 || pedido.at(0) != u':' || !leerHex(pedido.mid(1, 2), direccionPedida)
        || !leerHex(pedido.mid(3, 2), funcionPedida))
        return Respuesta::Ajena; // a request without address and function: nothing answers it
    // A request to 0 goes to the RTU alone on its line, which may answer with its own
    // identifier: any address answers it. Any other request wants its own device's reply.
    if (direccionPedida != 0 && hexEn(trama, 2, 2) != direccionPedida)
        return Respuesta::Ajena; // another device on the same line
    const int64_t funcion = hexEn(trama, 4, 2);
    // An exception reply is ":" + address + (function + 0x80) + code + LRC + CR LF, 11 characters.
    // Only functions below 0x80 can have one, since the RTU's own codes already lie from 0x80 up.
    if (funcionPedida < 0x80 && funcion == funcionPedida + 0x80)
        return n == 11 ? Respuesta::Excepcion : Respuesta::Ajena;
    if (funcion != funcionPedida)
        return Respuesta::Ajena;

    int largo = 0;
    try {
        // An overflowing request length means no reply can match it.
        largo = DatosARecibir(pedido);
    } catch (const RuntimeError&) {
        return Respuesta::Ajena;
    }
    if (largo <= 0)
        largo = LargoRespuesta(trama); // a code without a reply of its own length
    if (n != largo)
        return Respuesta::Ajena;
    switch (funcion) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The byte count announces exactly the quantity asked for.
        return hexEn(trama, 6, 2) == (largo - 11) / 2 ? Respuesta::Responde : Respuesta::Ajena;
    case 0x85:
        return hexEn(trama, 6, 2) == (largo - 13) / 2 ? Respuesta::Responde : Respuesta::Ajena;
    case 5:
    case 6:
        // The echo repeats the register or coil address and the value (the device address
        // was weighed above).
        return trama.mid(3, n - 7) == pedido.mid(3, n - 7) ? Respuesta::Responde : Respuesta::Ajena;
    case 15:
    case 16:
        // The echo repeats the address and the quantity.
        return trama.mid(5, 8) == pedido.mid(5, 8) ? Respuesta::Responde : Respuesta::Ajena;
    default:
        return Respuesta::Responde; // the RTU's own codes: their fixed length says it all
    }
}

void Ensamblador::agregar(const QByteArray& bytes, QList<QByteArray>& tramas)
{
    // The bytes stay in `trama_` between calls, so a frame split over several reads is still
    // assembled.
    recibidos_ += bytes.size();
    for (const char c : bytes) {
        if (c == ':') {
            if (enTrama_)
                ruido_ = true; // the unfinished frame is dropped
            trama_.clear();
            trama_.append(c);
            enTrama_ = true;
            continue;
        }
        if (!enTrama_) {
            ruido_ = true;
            continue;
        }
        // The size is tested before appending, so `trama_` holds at most kLargoMaximo bytes.
        if (trama_.size() >= kLargoMaximo) {
            // No end marker within the buffer: drop the frame and wait for the next start.
            trama_.clear();
            enTrama_ = false;
            ruido_ = true;
            continue;
        }
        trama_.append(c);
        // At least ":" plus CR LF is needed before an end can be recognised.
        if (trama_.size() >= 3 && trama_.endsWith("\r\n")) {
            tramas.append(trama_);
            trama_.clear();
            enTrama_ = false;
        }
    }
}

void Escucha::oir(const QString& texto)
{
    // Any text heard is recorded, even text that arrives after a valid reply.
    oida_ = true;
    if (!valida_.isEmpty())
        return; // answered already: what follows changes nothing
    switch (CompararRespuesta(pedido_, texto)) {
    case Respuesta::Responde:
        valida_ = texto;
        break;
    case Respuesta::Excepcion:
        excepcion_ = true;
        break;
    case Respuesta::Ajena:
        // Only the last foreign text is kept.
        ajena_ = texto;
        break;
    }
}

Escucha::Veredicto Escucha::veredicto(const QString& resto, bool ruido, int16_t& control) const
{
    // Precedence runs: valid reply, then exception, then foreign text, then leftover text, then
    // noise. `control` is set only on Valida, or on an Invalida that was measured.
    if (!valida_.isEmpty()) {
        control = int16_t(valida_.size());
        return Veredicto::Valida;
    }
    if (excepcion_)
        return Veredicto::Invalida;
    // Text shorter than the length its header announces is Corta. Otherwise `control` takes the
    // announced length and the verdict is Invalida.
    const auto medir = [&control](const QString& texto) {
        const int16_t largo = LargoRespuesta(texto);
        if (largo > texto.size())
            return Veredicto::Corta;
        control = largo;
        return Veredicto::Invalida;
    };
    if (!ajena_.isEmpty())
        return medir(ajena_);
    if (!resto.isEmpty())
        return medir(resto);
    if (ruido)
        return medir(QString()); // text without ":" measures 0: a reply that fails its check
    return Veredicto::SinRespuesta;
}

} // namespace framing

// --- Comunicador members -------------------------------------------------------------------

QVariant Comunicador::ArmarPaqueteModbus(int16_t func, int16_t Equipo, double Direccion,
                                         double Puntos, const QString& Paquet)
{
    // Errors are logged under this member's name and raised again.
    try {
        return framing::ArmarPaqueteModbus(func, Equipo, Direccion, Puntos, Paquet);
    } catch (const RuntimeError& e) {
        RegistrarError(e, QStringLiteral("Comunicador"), QStringLiteral("ArmarPaqueteModbus"));
        raiseAgain(e);
    }
}

int16_t Comunicador::DatosARecibir(const QString& Paq)
{
    try {
        return framing::DatosARecibir(Paq);
    } catch (const RuntimeError& e) {
        RegistrarError(e, QStringLiteral("Comunicador"), QStringLiteral("DatosARecibir"));
        raiseAgain(e);
    }
}

QVariant Comunicador::VerificarPaqueteModbus(const QVariant& Paquete, int16_t Cant)
{
    // The variant is read as text.
    return framing::VerificarPaqueteModbus(Paquete.toString(), Cant);
}

QString Comunicador::LongToHexStr(int32_t vlLong, int32_t vlBytes)
{
    return framing::LongToHexStr(vlLong, vlBytes);
}

QString Comunicador::LongToHexStr_LH(int32_t vlLong, int32_t vlBytes)
{
    return framing::LongToHexStr_LH(vlLong, vlBytes);
}

QString Comunicador::LongToHexStr_LHNegativos(int32_t vlLong, int32_t vlBytes)
{
    return framing::LongToHexStr_LHNegativos(vlLong, vlBytes);
}

QString Comunicador::StringToHexStr_LH(const QString& vlLong, int32_t vlBytes)
{
    return framing::StringToHexStr_LH(vlLong, vlBytes);
}

QString Comunicador::LongToHexChr(int32_t vlLong, int32_t vlBytes)
{
    return framing::LongToHexChr(vlLong, vlBytes);
}

int16_t Comunicador::LargoRespuesta(const QString& reply)
{
    return framing::LargoRespuesta(reply);
}

QString Comunicador::CalcularLRC(const QString& hexText)
{
    return framing::CalcularLRC(hexText);
}
