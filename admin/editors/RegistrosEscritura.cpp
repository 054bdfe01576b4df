/*
 * Checks the RTU's configuration records and encodes them as hex text. Each Codificar function
 * first runs its Validar function; if that returns any lines, RechazarRegistro raises them
 * together as one error. Only then are the fields joined in the record's order through the byte,
 * palabra and cadena helpers, and exacto checks the total length. The Leer functions fill the
 * value sets from a recordset row or from the advanced-logic list, and the Registro functions give
 * each channel's first register number. ValidarNivelesAlarma stands apart: it explains why an
 * analog input's alarm counts overflow.
 */
#include "RegistrosEscritura.h"

#include "CFGEAnalogicas.h"
#include "CajasTexto.h"
#include "CodePage.h"
#include "Conversions.h"
#include "CurvaEscalado.h"
#include "EstadoPrograma.h"
#include "Framing.h"
#include "LogicasAvanzadas.h"
#include "RuntimeError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace registros {

namespace {

const QString kFuente = QStringLiteral("AdminHv7203");

// The checks of one record: each check that fails adds a line that starts with the
// record's prefix ("Canal 2: ", or nothing) and names the field.
class Revision {
public:
    // prefijo_ starts every line; the default empty prefix suits the general record.
    explicit Revision(QString prefijo = QString()) : prefijo_(std::move(prefijo)) {}

    // A number against its range; the line names the field and the value.
    void rango(const QString& campo, int64_t valor, int64_t minimo, int64_t maximo)
    {
        // Both bounds are inclusive: with 0 to 1, a value of 1 passes, while 2 adds a line naming
        // 0, 1 and the value.
        if (valor < minimo || valor > maximo)
            lineas << QStringLiteral("%1El valor de %2 debe estar entre %3 y %4 (es %5)")
                          .arg(prefijo_, campo)
                          .arg(minimo)
                          .arg(maximo)
                          .arg(valor);
    }

    // A text must fit its width and be made of characters of the device's code page that
    // the program reads back as written: the reading of a device text turns every code up to
    // 0x21 into a blank, so a control character or a "!" would come back as a blank and
    // would then replace the character in the RTU at the next write.
    void texto(const QString& campo, const QString& t, int ancho)
    {
        // Each rule adds its own line, so one text can get up to three.
        if (t.size() > ancho)
            lineas << QStringLiteral("%1El texto de %2 no puede tener más de %3 caracteres")
                          .arg(prefijo_, campo)
                          .arg(ancho);
        if (t.contains(u'!'))
            lineas << QStringLiteral("%1El texto de %2 no puede llevar el carácter \"!\"").arg(prefijo_, campo);
        for (QChar c : t) {
            // Only one line per text is added, however many characters fail, hence the break.
            if (!cp1252::canEncode(c) || c.unicode() < 0x20) {
                lineas << QStringLiteral("%1El texto de %2 tiene caracteres que la UTR no admite")
                              .arg(prefijo_, campo);
                break;
            }
        }
    }

    // The lines appear in the order the checks ran; the list is empty when the record passes.
    QStringList lineas;

private:
    QString prefijo_;
};

// A record whose checks failed is refused before anything is encoded.
void RechazarSiFalla(const QStringList& mensajes)
{
    // RechazarRegistro raises, so a refused record never reaches its encoding.
    if (!mensajes.isEmpty())
        RechazarRegistro(mensajes);
}

QString byte(int64_t v)
{
    // One byte takes two hex characters; the value has already passed its range check before the
    // int32 cast.
    return framing::LongToHexStr_LH(int32_t(v), 1);
}

QString palabra(int64_t v)
{
    return framing::LongToHexStr_LH(int32_t(v), 2);
}

QString palabraConSigno(int64_t v)
{
    // The signed form is used for the counts and units, which may be negative.
    return framing::LongToHexStr_LHNegativos(int32_t(v), 2);
}

QString cadena(const QString& t, int caracteres)
{
    // The width in characters is passed halved, so a 10-character field asks for 5.
    return framing::StringToHexStr_LH(t, caracteres / 2);
}

// The record must have exactly its length; anything else is a fault of this program.
QString exacto(const QString& datos, int bytes, const char* registro)
{
    // There are two hex characters per byte, so a 4-byte record must be 8 characters long.
    if (datos.size() != 2 * bytes)
        raiseError(ErrorNumber::InvalidProcedureCall, kFuente,
                   QStringLiteral("El registro %1 tiene %2 caracteres en lugar de %3")
                       .arg(QString::fromLatin1(registro))
                       .arg(datos.size())
                       .arg(2 * bytes));
    return datos;
}

int64_t entero(const RecordsetPtr& fila, const char* campo)
{
    return rt::toInt32(fila->value(QString::fromLatin1(campo)));
}

} // namespace

// Each input takes 32 registers: input 1 starts at 1008 and input 3 at 1072.
int RegistroCFGEAnalogicas(int entrada)
{
    return 1008 + 32 * (entrada - 1);
}

int RegistroCFGSalidasDig(int salida)
{
    // Each output takes 16 registers: output 2 starts at 1152.
    return 1136 + 16 * (salida - 1);
}

int RegistroTablaLogica(int salida)
{
    // Each output takes 10 registers: output 3 starts at 1276.
    return 1256 + 10 * (salida - 1);
}

void RechazarRegistro(const QStringList& mensajes)
{
    // Every failed check goes into one error, one line each, joined by CR LF.
    raiseError(kErrorCampoFueraDeRango, kFuente, mensajes.join(QStringLiteral("\r\n")));
}

QString FaltaValor(const QString& campo)
{
    return QStringLiteral("Debe indicar el valor de %1").arg(campo);
}

// --- General configuration ------------------------------------------------------------

QStringList ValidarCFGGeneral(const ValoresCFGGeneral& v)
{
    Revision r;
    for (const QString& campo : v.vacios)
        r.lineas << FaltaValor(campo);
    // When some box could not be read, the ranges are skipped and only the missing and unreadable
    // values are reported. A missing value alone does not stop the checks.
    if (!v.lecturas.isEmpty())
        return r.lineas + v.lecturas;
    // The three checks the technician knows, in their order, then the widths of the rest.
    if (v.nroSerie > 65535)
        r.lineas << QStringLiteral("El número de serie no puede ser mayor a 65535");
    else if (v.nroSerie < 0)
        r.lineas << QStringLiteral("El número de serie no puede ser negativo");
    // Each of the three checks gives at most one line, with the upper bound tested first.
    if (v.comIdent > 255)
        r.lineas << QStringLiteral("El número de identificación no puede ser mayor a 255");
    else if (v.comIdent < 0)
        r.lineas << QStringLiteral("El número de identificación no puede ser negativo");
    if (v.entVoltaje > 4)
        r.lineas << QStringLiteral("El número de entradas no puede ser mayor a 4");
    else if (v.entVoltaje < 0)
        r.lineas << QStringLiteral("El número de entradas no puede ser negativo");
    // A speed the program cannot open a port at would cut the RTU off its serial line, when
    // typed; the speed the RTU already holds goes back as it was read.
    if (v.comBaud == v.comBaudLeido) {
        // When the speed is unchanged, only the word range applies, so a speed outside the list
        // that the RTU already holds is kept.
        r.rango(QStringLiteral("Baud Rate"), v.comBaud, 0, 65535);
    } else if (!EsVelocidad(v.comBaud)) {
        QStringList velocidades;
        for (int b : modRTU::kVelocidades)
            velocidades << QString::number(b);
        // The message then reads "… debe ser 300, 1200, 2400, 4800, 9600 o 19200".
        const QString ultima = velocidades.takeLast();
        r.lineas << QStringLiteral("El valor de Baud Rate debe ser %1 o %2")
                        .arg(velocidades.join(QStringLiteral(", ")), ultima);
    }
    r.rango(QStringLiteral("Delay RTS y TX"), v.comDelRtsTx, 0, 255);
    r.rango(QStringLiteral("Backlight encendido"), v.dispBack, 0, 1);
    r.rango(QStringLiteral("tipo de display"), v.dispTipo, 0, 255);
    // Values 0 to 6 are accepted, and a failure is reported as a choice from the list rather than
    // as a range.
    if (v.dispVar1 < 0 || v.dispVar1 > 6)
        r.lineas << QStringLiteral("La primera variable en panel debe ser una de la lista");
    if (v.dispVar2 < 0 || v.dispVar2 > 6)
        r.lineas << QStringLiteral("La segunda variable en panel debe ser una de la lista");
    r.rango(QStringLiteral("Con Memoria"), v.memPresente, 0, 1);
    r.rango(QStringLiteral("Periodo de registro(min)"), v.memPeriodo, 0, 255);
    r.rango(QStringLiteral("Pluviometro"), v.pluviometro, 0, 1);
    r.rango(QStringLiteral("Reset Externo"), v.resetexterno, 0, 1);
    r.rango(QStringLiteral("Veleta"), v.veleta, 0, 1);
    return r.lineas;
}

bool EsVelocidad(int64_t baudios)
{
    return std::find(modRTU::kVelocidades.begin(), modRTU::kVelocidades.end(), baudios)
        != modRTU::kVelocidades.end();
}

QString CodificarCFGGeneral(const ValoresCFGGeneral& v)
{
    RechazarSiFalla(ValidarCFGGeneral(v));
    // The record is 2 + 1 + 2 bytes followed by eleven single bytes: 16 bytes, or 32 hex
    // characters.
    const QString datos = palabra(v.nroSerie) + byte(v.comIdent) + palabra(v.comBaud)
        + byte(v.comDelRtsTx) + byte(v.dispBack) + byte(v.dispTipo) + byte(v.dispVar1)
        + byte(v.dispVar2) + byte(v.entVoltaje) + byte(v.memPresente) + byte(v.memPeriodo)
        + byte(v.pluviometro) + byte(v.resetexterno) + byte(v.veleta);
    return exacto(datos, kBytesCFGGeneral, "RegistroCFGGeneral");
}

// --- 4-20 mA output -------------------------------------------------------------------

QStringList ValidarCFGS4a20(const ValoresCFGS4a20& v)
{
    // An empty box reads 0, which would pass the ranges below: it is refused first.
    QStringList faltan;
    for (const QString& campo : v.vacios)
        faltan << FaltaValor(campo);
    // Missing and unreadable values are reported on their own; the ranges run only on a full set.
    if (!faltan.isEmpty() || !v.lecturas.isEmpty())
        return faltan + v.lecturas;
    Revision r;
    r.rango(QStringLiteral("Habilitar Lógica Interna"), v.logInt, 0, 1);
    // The output follows one of the four analog inputs, or none (0), as the RTU may hold.
    r.rango(QStringLiteral("Conectada a entrada"), v.aiSetup, 0, 4);
    r.rango(QStringLiteral("Cuenta a 4 mA"), v.cta4mA, 0, 255);
    r.rango(QStringLiteral("Cuenta a 20 mA"), v.cta20mA, 0, 255);
    return r.lineas;
}

QString CodificarCFGS4a20(const ValoresCFGS4a20& v)
{
    RechazarSiFalla(ValidarCFGS4a20(v));
    // Four bytes, in this order.
    return exacto(byte(v.logInt) + byte(v.aiSetup) + byte(v.cta4mA) + byte(v.cta20mA),
                  kBytesCFGS4a20, "RegistroCFGS4a20");
}

// --- Analog inputs --------------------------------------------------------------------

ValoresCFGEAnalogicas LeerCFGEAnalogicas(const RecordsetPtr& fila)
{
    ValoresCFGEAnalogicas v;
    v.ident = rt::toText(fila->value(QStringLiteral("ident")));
    v.units = rt::toText(fila->value(QStringLiteral("units")));
    v.hab = entero(fila, "hab");
    v.prom = entero(fila, "prom");
    v.low = entero(fila, "low");
    v.histLow = entero(fila, "histlow");
    v.histHigh = entero(fila, "histhigh");
    v.high = entero(fila, "high");
    v.temp = entero(fila, "temp");
    v.decimales = entero(fila, "decimales");
    // The fields cta1..cta9 and ui1..ui9 fill the arrays from index 0.
    for (int k = 1; k <= 9; ++k) {
        v.cta[size_t(k - 1)] = rt::toInt32(fila->value(QStringLiteral("cta%1").arg(k)));
        v.ui[size_t(k - 1)] = rt::toInt32(fila->value(QStringLiteral("ui%1").arg(k)));
    }
    return v;
}

QStringList ValidarCFGEAnalogicas(const ValoresCFGEAnalogicas& v, int canal)
{
    // Each line begins with "Canal n: " so that the channels can be told apart in a joined error.
    Revision r(QStringLiteral("Canal %1: ").arg(canal));
    r.texto(QStringLiteral("Identificación"), v.ident, 10);
    r.texto(QStringLiteral("Unidades"), v.units, 8);
    r.rango(QStringLiteral("Habilitado"), v.hab, 0, 255);
    r.rango(QStringLiteral("Promedio"), v.prom, 0, 255);
    r.rango(QStringLiteral("la alarma mínima (cuentas)"), v.low, 0, 65535);
    r.rango(QStringLiteral("la histéresis de la alarma mínima (cuentas)"), v.histLow, 0, 255);
    r.rango(QStringLiteral("la histéresis de la alarma máxima (cuentas)"), v.histHigh, 0, 255);
    r.rango(QStringLiteral("la alarma máxima (cuentas)"), v.high, 0, 65535);
    r.rango(QStringLiteral("Temporizador"), v.temp, 0, 255);
    r.rango(QStringLiteral("Decimales"), v.decimales, 0, 255);
    // Counts and units are signed 16-bit values.
    for (int k = 1; k <= 9; ++k) {
        r.rango(QStringLiteral("Cuenta %1").arg(k), v.cta[size_t(k - 1)], -32768, 32767);
        r.rango(QStringLiteral("Unidad %1").arg(k), v.ui[size_t(k - 1)], -32768, 32767);
    }
    return r.lineas;
}

QString CodificarCFGEAnalogicas(const ValoresCFGEAnalogicas& v, int canal)
{
    RechazarSiFalla(ValidarCFGEAnalogicas(v, canal));
    // The two texts come first, then the single bytes and the two unsigned words.
    QString datos = cadena(v.ident, 10) + cadena(v.units, 8) + byte(v.hab) + byte(v.prom)
        + palabra(v.low) + byte(v.histLow) + byte(v.histHigh) + palabra(v.high) + byte(v.temp)
        + byte(v.decimales);
    // Nine pairs follow, each a count and then its unit, both signed words.
    for (size_t k = 0; k < 9; ++k)
        datos += palabraConSigno(v.cta[k]) + palabraConSigno(v.ui[k]);
    return exacto(datos, kBytesCFGEAnalogicas, "RegistroCFGEAnalogicas");
}

QString NombreNivelAlarma(int indice)
{
    // The indexes follow the order of niveles in ValidarNivelesAlarma; any index above 2 names the
    // deactivation of the minimum alarm.
    switch (indice) {
    case 0:
        return QStringLiteral("la activación de la alarma máxima");
    case 1:
        return QStringLiteral("la activación de la alarma mínima");
    case 2:
        return QStringLiteral("la desactivación de la alarma máxima");
    default:
        return QStringLiteral("la desactivación de la alarma mínima");
    }
}

QStringList ValidarNivelesAlarma(CFGEAnalogicas& entrada, int canal)
{
    const QString prefijo = QStringLiteral("Canal %1: ").arg(canal);
    // The real computation decides. Success gives no lines, an error other than Overflow is
    // reported as it stands, and only an overflow is looked into below.
    try {
        entrada.CalcularCuentasAlarmasToSave();
        return {};
    } catch (const RuntimeError& e) {
        if (e.number() != ErrorNumber::Overflow)
            return {prefijo + e.description()};
    }
    // Some count does not fit 16 bits: the level that has none, or the hysteresis width
    // between two levels.
    QStringList lineas;
    // Levels are in units with Decimales places: with 2 decimals, a level of 12.5 becomes 1250
    // before conversion.
    const double escala = std::pow(10.0, double(entrada.Decimales));
    const std::array<double, 4> niveles = {entrada.AlarmaAlta, entrada.AlarmaBaja, entrada.HisterAlta,
                                           entrada.HisterBaja};
    std::array<int32_t, 4> cuentas{};
    for (size_t i = 0; i < niveles.size(); ++i) {
        // Each level is converted on its own, so every level that overflows gets a line naming it.
        try {
            cuentas[i] = escalado::cuentasDeUnidades(niveles[i] * escala, entrada.curva());
        } catch (const RuntimeError& e) {
            lineas << prefijo
                    + (e.number() == ErrorNumber::Overflow ? cajas::FueraDeRango(NombreNivelAlarma(int(i)))
                                                           : e.description());
        }
    }
    if (lineas.isEmpty()) {
        // Each hysteresis level is compared with its alarm: counts of 30000 and -5000 differ by
        // 35000, which is above 32767.
        if (std::abs(cuentas[2] - cuentas[0]) > INT16_MAX)
            lineas << prefijo + cajas::FueraDeRango(QStringLiteral("la histéresis de la alarma máxima"));
        if (std::abs(cuentas[3] - cuentas[1]) > INT16_MAX)
            lineas << prefijo + cajas::FueraDeRango(QStringLiteral("la histéresis de la alarma mínima"));
    }
    // When no cause is found, a general line keeps the result from being empty after an overflow.
    if (lineas.isEmpty())
        lineas << prefijo + cajas::FueraDeRango(QStringLiteral("los niveles de alarma"));
    return lineas;
}

// --- Digital outputs ------------------------------------------------------------------

ValoresCFGSalidasDig LeerCFGSalidasDig(const RecordsetPtr& fila)
{
    ValoresCFGSalidasDig v;
    v.ident = rt::toText(fila->value(QStringLiteral("ident")));
    v.textON = rt::toText(fila->value(QStringLiteral("textON")));
    v.textOFF = rt::toText(fila->value(QStringLiteral("textOFF")));
    v.logInt = entero(fila, "logint");
    v.ret = entero(fila, "ret");
    // The fields aiSwitchStat1..4 fill indexes 0 to 3.
    for (int k = 1; k <= 4; ++k)
        v.aiSwitchStat[size_t(k - 1)] = rt::toInt32(fila->value(QStringLiteral("aiSwitchStat%1").arg(k)));
    return v;
}

QStringList ValidarCFGSalidasDig(const ValoresCFGSalidasDig& v, int salida)
{
    Revision r(QStringLiteral("Salida %1: ").arg(salida));
    r.texto(QStringLiteral("Nombre"), v.ident, 10);
    r.texto(QStringLiteral("Text ON"), v.textON, 8);
    r.texto(QStringLiteral("Text OFF"), v.textOFF, 8);
    // Internal logic takes 0 to 2, and each input's conditions take 0 to 7.
    r.rango(QStringLiteral("la lógica interna"), v.logInt, 0, 2);
    r.rango(QStringLiteral("Retiene Conmutación"), v.ret, 0, 1);
    for (int k = 1; k <= 4; ++k)
        r.rango(QStringLiteral("las condiciones de EA%1").arg(k), v.aiSwitchStat[size_t(k - 1)],
              0, 7);
    return r.lineas;
}

QString CodificarCFGSalidasDig(const ValoresCFGSalidasDig& v, int salida)
{
    RechazarSiFalla(ValidarCFGSalidasDig(v, salida));
    // The name and the two state texts come first, then the logic byte, the retention byte and the
    // four condition bytes.
    QString datos = cadena(v.ident, 10) + cadena(v.textON, 8) + cadena(v.textOFF, 8)
        + byte(v.logInt) + byte(v.ret);
    for (int64_t s : v.aiSwitchStat)
        datos += byte(s);
    return exacto(datos, kBytesCFGSalidasDig, "RegistroCFGSalidasDig");
}

// --- Advanced-logic table -------------------------------------------------------------

CodigosTabla LeerTablaLogica(LogicasAvanzadas& lista)
{
    CodigosTabla codigos{};
    // Terms are taken by their order, from 0 up to the table's length; a missing term raises an
    // error with its 1-based number.
    for (int p = 0; p < kBytesTablaLogica; ++p) {
        auto termino = lista.ItemByOrden(int16_t(p));
        if (!termino)
            raiseError(ErrorNumber::SubscriptOutOfRange, kFuente,
                       QStringLiteral("La lógica avanzada no tiene el término %1").arg(p + 1));
        termino->RecalcularValorNumerico();
        codigos[size_t(p)] = termino->ValorNumerico;
    }
    return codigos;
}

QStringList ValidarTablaLogica(const CodigosTabla& codigos, int salida)
{
    Revision r(QStringLiteral("Salida %1: ").arg(salida));
    // Every code must fit in one byte, and each failure names its 1-based term.
    for (size_t i = 0; i < codigos.size(); ++i)
        r.rango(QStringLiteral("el término %1 de la lógica avanzada").arg(i + 1), codigos[i],
              0, 255);
    return r.lineas;
}

QString CodificarTablaLogica(const CodigosTabla& codigos, int salida)
{
    RechazarSiFalla(ValidarTablaLogica(codigos, salida));
    QString datos;
    // One byte per code, in table order.
    for (int64_t c : codigos)
        datos += byte(c);
    return exacto(datos, kBytesTablaLogica, "TablaLogicaAvanzada");
}

} // namespace registros
