/*
 * Converts between the logger's units and the system's: date texts to and from day numbers counted
 * from 01/01/2001, times of day to minute counts and back to "hh:mm:ss", numbers to and from
 * "low/high" byte-pair texts with a sign bit in the high byte, and packets to "/"-separated field
 * lists. Every date goes through rt's serial dates with serialInicio as the fixed origin, so a day
 * number is a serial date minus that origin plus one. The Comunicador members below only forward
 * to these routines; three of them log a raised error under their own name before raising it
 * again.
 */
#include "LoggerCalendar.h"

#include "Comunicador.h"
#include "Conversions.h"
#include "Dates.h"
#include "LoggerCommon.h"

#include <cmath>

namespace logger {

namespace {

// The serial dates of 01/01/0100 and 31/12/9999, the range of the system's dates.
constexpr double kSerialMinimo = -657434;
constexpr double kSerialMaximo = 2958465;

// A part of a time text: "0" in front when its value is below 10, blanks removed.
QString rellenar(double numero, const QString& texto)
{
    QString sinBlancos = texto;
    sinBlancos.remove(QLatin1Char(' '));
    if (numero < 10)
        return QStringLiteral("0") + sinBlancos;
    return sinBlancos;
}

// Minutes cut to their first two characters when the text is longer than three.
QString cortarMinutos(const QString& texto)
{
    QString sinBlancos = texto;
    sinBlancos.remove(QLatin1Char(' '));
    if (sinBlancos.size() > 3)
        return sinBlancos.left(2);
    return sinBlancos;
}

// The seconds as "ss", padded from their numeric value.
QString segundos(const QVariant& seg)
{
    return rellenar(rt::toDouble(seg), rt::toText(seg));
}

} // namespace

double serialInicio()
{
    return rt::toSerialDate(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
}

bool leerFecha(const QString& texto, double& serial)
{
    const QDateTime cuando = rt::parseDateTime(texto);
    if (!cuando.isValid())
        return false;
    serial = rt::toSerialDate(cuando);
    return true;
}

int32_t diasDesdeInicio(const QString& fecha)
{
    double serial = 0;
    if (!leerFecha(fecha, serial))
        return -1;
    // Inclusive of the first day: 01/01/2001 gives 1 and 02/01/2001 gives 2.
    return rt::toInt32(serial - serialInicio() + 1);
}

int32_t dias(const QString& fechaI, const QString& fechaF)
{
    double inicio = 0;
    double fin = 0;
    // Equal dates also give -1, because the start must be strictly earlier.
    if (!leerFecha(fechaI, inicio) || !leerFecha(fechaF, fin) || !(inicio < fin))
        return -1;
    // Both ends count: 01/01/2001 to 03/01/2001 gives 3.
    return rt::toInt32(fin - inicio + 1);
}

QString fecha(const QVariant& dias)
{
    const double serial = serialInicio() + rt::toDouble(dias) - 1;
    // The upper bound admits any time on 31/12/9999. Anything outside the system's date range
    // raises overflow (6) rather than producing an invalid date.
    if (!(serial >= kSerialMinimo && serial < kSerialMaximo + 1))
        raiseRuntime(ErrorNumber::Overflow);
    return rt::formatDate(rt::fromSerialDate(serial).date());
}

QVariant diasAMandar(const QString& sFecha)
{
    double serial = 0;
    if (!leerFecha(sFecha, serial))
        raiseRuntime(ErrorNumber::TypeMismatch);
    // The day number of the date: a time of day does not move it to the next day.
    const double dia = std::floor(serial) - serialInicio() + 1;
    // For example, day 300 is 1 x 256 + 44 and is sent as "44/1".
    return QVariant(lowHigh(QVariant(dia)));
}

QVariant horaAMandar(const QDateTime& ahora)
{
    const QTime t = ahora.time();
    // The seconds go unpadded. For 13:05:07 the minutes of the day are 785 = 3 x 256 + 17, so the
    // text starts "7/17/3/".
    const QString s = QString::number(t.second());
    const QString m = lowHigh(QVariant(double(t.hour() * 60 + t.minute())));
    const double dia = std::floor(rt::toSerialDate(ahora)) - serialInicio() + 1;
    const QString d = lowHigh(QVariant(dia));
    return QVariant(s + QStringLiteral("/") + m + QStringLiteral("/") + d);
}

QString hora(const QVariant& valor, const QVariant& seg)
{
    const double minutos = rt::toDouble(valor);
    QString hh;
    QString mm;
    // Under an hour, the hours are "00" and the count itself is the minutes.
    if (minutos < 60) {
        hh = QStringLiteral("00");
        mm = cortarMinutos(rellenar(minutos, rt::str(minutos)));
    } else {
        // The hour count as a decimal text. Its integer part gives the hours and its fraction
        // gives the minutes.
        const QString q = rt::numberText(minutos / 60);
        const qsizetype punto = q.indexOf(QLatin1Char('.'));
        if (punto < 0) {
            hh = rellenar(rt::val(q), q);
            mm = QStringLiteral("00");
        } else {
            QString entero = q.left(punto);
            if (entero.isEmpty())
                entero = QStringLiteral("0");
            hh = rellenar(rt::val(entero), entero);
            // A quarter of a minute more, so that 0.99999 of a minute is the next minute
            // once the text is cut.
            const double fraccion = rt::val(QStringLiteral("0.") + q.mid(punto + 1));
            const double m = fraccion * 60 + 0.25;
            mm = cortarMinutos(rellenar(m, rt::str(m)));
        }
    }
    // The seconds are kept for a whole number of hours too.
    return hh + QStringLiteral(":") + mm + QStringLiteral(":") + segundos(seg);
}

int16_t minutosDatos(uint8_t paqL, uint8_t paqH)
{
    // Only the low three bits of the high byte count, giving 11 bits: paqH 0x0B and paqL 16 give 3
    // x 256 + 16 = 784.
    return int16_t((paqH & 7) * 256 + paqL);
}

QString lowHigh(const QVariant& valor)
{
    const double v = rt::toDouble(valor);
    const double magnitud = std::fabs(v);
    // The limit keeps the high byte below 32768, checked before rounding. A non-finite value also
    // raises overflow (6).
    if (!std::isfinite(magnitud) || magnitud / 256 >= 32768)
        raiseRuntime(ErrorNumber::Overflow);
    // Rounded before it is split, so that the low byte is never 256.
    const int64_t entero = int64_t(rt::roundHalfEven(magnitud));
    // For 255.5, rounding gives 256 and so "0/1"; splitting first would give a low byte of 256.
    int64_t high = entero / 256;
    const int64_t low = entero % 256;
    if (v < 0)
        high += 128;
    return QString::number(low) + QStringLiteral("/") + QString::number(high);
}

QString valor(const QVariant& low, const QVariant& high)
{
    // No sign bit is read here, so "44/129" gives 33068; calcularRM is the signed reading.
    return rt::numberText(rt::toDouble(low) + 256 * rt::toDouble(high));
}

int32_t calcularLong(int32_t low, int32_t high)
{
    // Computed in 64 bits, so the range test sees the true product before it is narrowed.
    const int64_t r = int64_t(high) * 256 + low;
    if (r < INT32_MIN || r > INT32_MAX)
        raiseRuntime(ErrorNumber::Overflow);
    return int32_t(r);
}

double calcularRM(int32_t low, int32_t high)
{
    int64_t r = int64_t(calcularLong(low, high));
    // Inverse of lowHigh's sign bit: low 44 and high 129 give 33068, plus 32768 is 65836, which
    // passes 65536 and becomes -300.
    if (high & 128) {
        r += 32768;
        if (r > INT32_MAX)
            raiseRuntime(ErrorNumber::Overflow);
        // A high byte with only the sign bit and a low part of 0 is minus zero: 0.
        if (r == 65536)
            return 0;
    }
    if (r > 65536)
        r = -(r - 65536);
    return double(r);
}

QString leerPaquete(const QString& datos, int16_t pos, const QString& sep)
{
    QStringList partes;
    // With no separator the whole text is the only part, and an empty text has no parts, so any
    // position then raises 9.
    if (sep.isEmpty()) {
        if (!datos.isEmpty())
            partes << datos;
    } else {
        partes = rt::split(datos, sep);
    }
    if (pos < 1 || pos > partes.size())
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    return rt::trim(partes[pos - 1]);
}

QVariant pedirDatosXDia(const QVariant& argum)
{
    const QStringList partes = rt::split(rt::toText(argum), QStringLiteral("/"));
    if (partes.size() < 4)
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    // Keeps the first four fields and drops the rest: "a/b/c/d/e" gives "a/b/c/d".
    return QVariant(partes.mid(0, 4).join(QLatin1Char('/')));
}

QVariant armarPaqueteBase(const QByteArray& paquete, const QString& forma, int16_t longi,
                          int16_t ini)
{
    if (forma.isEmpty())
        raiseRuntime(ErrorNumber::SubscriptOutOfRange);
    QList<int32_t> anchos;
    for (const QString& parte : rt::split(forma, QStringLiteral("/"))) {
        const int32_t ancho = rt::toInt16(parte);
        // A width below 1 would never move the position on.
        if (ancho < 1)
            raiseRuntime(ErrorNumber::InvalidProcedureCall);
        anchos << ancho;
    }
    QString texto;
    int64_t j = ini;
    // The widths repeat in rounds until the position reaches longi, and each round is followed by
    // one skipped byte. With forma "2/1", ini 13 and longi 20, the fields are bytes 13-14, 15,
    // 17-18 and 19, giving four numbers joined by "/".
    while (j <= longi - 1) {
        for (int32_t ancho : anchos) {
            // A round ends at the end of the packet: a field past it would run its digits
            // into the field before.
            if (j >= longi)
                break;
            double campo = 0;
            double peso = 1;
            // Each field is read little-endian. A field that starts before longi but runs past the
            // packet's end raises 9 through byteAt.
            for (int32_t m = 0; m < ancho; ++m) {
                campo += byteAt(paquete, j + m) * peso;
                peso *= 256;
            }
            j += ancho;
            texto += rt::numberText(campo);
            // No "/" follows the field that reaches longi, so the text does not end in a
            // separator.
            if (j < longi)
                texto += QLatin1Char('/');
        }
        j += 1;
    }
    return QVariant(texto);
}

} // namespace logger

// --- The members of Comunicador --------------------------------------------------------

int32_t Comunicador::CalcularDiasDesdeInicio(const QString& fecha)
{
    return logger::diasDesdeInicio(fecha);
}

int32_t Comunicador::CalcularDias(const QString& FechaI, const QString& FechaF)
{
    return logger::dias(FechaI, FechaF);
}

QString Comunicador::CalcularFecha(const QVariant& dias)
{
    return logger::fecha(dias);
}

QVariant Comunicador::CalcularDiasAMandar(const QString& SFecha)
{
    // A raised error is logged under this member's name and then raised again as it stands, so the
    // caller still receives it.
    try {
        return logger::diasAMandar(SFecha);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("CalcularDiasAMandar"));
        raiseAgain(error);
    }
}

QVariant Comunicador::CalcularHoraAMandar()
{
    return logger::horaAMandar(rt::now());
}

QString Comunicador::CalcularHora(const QVariant& Valor, const QVariant& seg)
{
    return logger::hora(Valor, seg);
}

int16_t Comunicador::CalcularMinutosDatos(uint8_t PaqL, uint8_t PaqH)
{
    return logger::minutosDatos(PaqL, PaqH);
}

QString Comunicador::CalcularLowHigh(const QVariant& Valor)
{
    return logger::lowHigh(Valor);
}

QString Comunicador::CalcularValor(const QVariant& Low, const QVariant& High)
{
    return logger::valor(Low, High);
}

int32_t Comunicador::CalcularLong(int32_t Low, int32_t High)
{
    return logger::calcularLong(Low, High);
}

double Comunicador::CalcularRM(int32_t Low, int32_t High)
{
    return logger::calcularRM(Low, High);
}

QString Comunicador::LeerPaquete(const QString& Datos, int16_t pos, const QString& sep)
{
    return logger::leerPaquete(Datos, pos, sep);
}

QVariant Comunicador::CalculaPedirDatosXDia(const QVariant& Argum)
{
    try {
        return logger::pedirDatosXDia(Argum);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("CalculaPedirDatosXDia"));
        raiseAgain(error);
    }
}

QVariant Comunicador::ArmarPaqueteBase(const QVariant& Paquete, const QString& Forma,
                                       int16_t Longi, int16_t ini)
{
    try {
        // packetBytes sits inside the try block, so a variant that holds no byte array (13) is
        // logged too.
        return logger::armarPaqueteBase(logger::packetBytes(Paquete), Forma, Longi, ini);
    } catch (const RuntimeError& error) {
        RegistrarError(error, QStringLiteral("Comunicador"), QStringLiteral("ArmarPaqueteBase"));
        raiseAgain(error);
    }
}
