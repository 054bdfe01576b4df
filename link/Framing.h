#pragma once
// Modbus ASCII frames as text: building requests, expected reply lengths, cutting a reply
// out of received text and checking its LRC, and the hexadecimal conversions. Pure
// functions (no I/O); the Comunicador members of the same names call them.
//
// Everything that reads received text is tolerant: a malformed reply never raises, it only
// fails the length or LRC check.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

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

// How one received frame (":" ... CR LF, nothing before or after) stands to the request it
// should answer. A request to address 0 goes to the RTU alone on its line, which may answer
// with its own identifier: for it the reply's address may be any; every other check holds.
enum class Respuesta {
    // It answers the request: upper-case hexadecimal with a correct LRC, the request's device
    // address and function code, exactly the length the request asks for, and the request's
    // own fields where the reply repeats them (the byte count of a read, the echo of a write).
    Responde,
    // The RTU refused the request: its address, the function code + 0x80 (standard codes
    // below 0x80 only) and an exception code, correct LRC.
    Excepcion,
    // Anything else: damaged, another device's, another request's, another length.
    Ajena,
};
Respuesta CompararRespuesta(const QString& pedido, const QString& trama);

// Frame assembly of received bytes, bounded as on the serial port: ":" starts (or restarts)
// a frame, CR LF ends it, and more than 1001 bytes after ":" without CR LF drop the frame.
// Bytes outside a frame are not kept; only the fact that some arrived is.
class Ensamblador {
public:
    static constexpr int kLargoMaximo = 1001;

    // Takes received bytes; every frame they complete is appended to `tramas`.
    void agregar(const QByteArray& bytes, QList<QByteArray>& tramas);
    // The frame begun and not ended yet (at most kLargoMaximo bytes).
    const QByteArray& pendiente() const { return trama_; }
    // Some byte arrived outside any frame (noise, a modem text, a dropped frame).
    bool huboRuido() const { return ruido_; }
    // Bytes taken since the start.
    qint64 recibidos() const { return recibidos_; }

private:
    QByteArray trama_;
    bool enTrama_ = false;
    bool ruido_ = false;
    qint64 recibidos_ = 0;
};

// What one attempt heard, frame by frame in the order they came, against its request; and
// how the attempt counts when it ends.
class Escucha {
public:
    enum class Veredicto {
        Valida,       // a frame answered the request
        Invalida,     // an exception reply, or a reply that fails a check
        Corta,        // a reply shorter than its own header says: counted in nothing
        SinRespuesta, // nothing arrived
    };

    explicit Escucha(QString pedido) : pedido_(std::move(pedido)) {}

    // A complete frame, or another text delivered as one (a modem answer).
    void oir(const QString& texto);
    // Some text has been heard.
    bool oyoAlgo() const { return oida_; }
    // The attempt need not wait any longer: its reply came, or the RTU refused the request.
    bool concluyente() const { return !valida_.isEmpty() || excepcion_; }
    // The frame that answered the request (empty when none did).
    const QString& valida() const { return valida_; }

    // How the attempt counts. `resto` is an unfinished frame left at its end and `ruido`
    // whether bytes came outside any frame. When the heard reply measures itself (its
    // header's length is at most its own length), `control` takes that length.
    Veredicto veredicto(const QString& resto, bool ruido, int16_t& control) const;

private:
    QString pedido_;
    QString valida_;
    QString ajena_;     // the last heard text that does not answer the request
    bool excepcion_ = false;
    bool oida_ = false;
};

} // namespace framing
