#include "Presentacion.h"

#include "Conversions.h"
#include "Dates.h"
#include "ErroresPrograma.h"
#include "RuntimeError.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace modRTU {

namespace {

const QString kObjeto = QStringLiteral("modRTU");

RecordsetPtr NuevaPresentacion()
{
    RecordsetPtr rs = Recordset::create();
    const int attr = FieldAttribute::MayBeNull;
    rs->appendField(QStringLiteral("Fecha"), FieldType::VarChar, 20, attr);
    rs->appendField(QStringLiteral("Hora"), FieldType::VarChar, 15, attr);
    rs->appendField(QStringLiteral("Canal"), FieldType::VarChar, 10, attr);
    rs->appendField(QStringLiteral("Unidad"), FieldType::VarChar, 10, attr);
    rs->appendField(QStringLiteral("TipoDato"), FieldType::VarChar, 30, attr);
    rs->appendField(QStringLiteral("Valor"), FieldType::VarChar, 50, attr);
    rs->appendField(QStringLiteral("Descripcion"), FieldType::VarChar, 50, attr);
    rs->open();
    return rs;
}

void RequerirCfg(const RecordsetPtr& cfg)
{
    if (!cfg)
        raiseError(ErrorNumber::ObjectVariableNotSet, kObjeto,
                   QStringLiteral("No se cuenta con la configuración de las entradas analógicas"));
}

// A number as text with the given decimal separator (TextoNumero).
QString NumeroConSeparador(double valor, const QString& separador)
{
    QString t = rt::numberText(valor);
    if (separador != QStringLiteral("."))
        t.replace(QLatin1Char('.'), separador);
    return t.trimmed();
}

// TextoValorEscalado with ten to the power of the decimals and the separator at hand.
QString ValorEscalado(double registro, double potencia, const QString& separador)
{
    double v = registro;
    if (v > 32767)
        v -= 65536;
    // Dividing by an exact power of ten gives the nearest double to the decimal value.
    v /= potencia;
    return NumeroConSeparador(v, separador);
}

// The field positions of the historical record set, looked up once. A missing field keeps
// -1, which fails (3265) only where the field is read, as a lookup by name would.
struct CamposHistoricos {
    int dia, mes, anio, hora, minutos, nroReg, totalReg;
    std::vector<int> ea;  // "EA" and the channel number, from the first channel shown on
    CamposHistoricos(const RecordsetPtr& datos, int primerCanal, int ultimoCanal)
        : dia(datos->fieldIndex(QStringLiteral("dia"))), mes(datos->fieldIndex(QStringLiteral("mes"))),
          anio(datos->fieldIndex(QStringLiteral("anio"))), hora(datos->fieldIndex(QStringLiteral("hora"))),
          minutos(datos->fieldIndex(QStringLiteral("minutos"))),
          nroReg(datos->fieldIndex(QStringLiteral("nroReg"))),
          totalReg(datos->fieldIndex(QStringLiteral("TotalReg")))
    {
        for (int k = primerCanal; k <= ultimoCanal; ++k)
            ea.push_back(datos->fieldIndex(QStringLiteral("EA") + QString::number(k)));
    }
};

double Numero(const RecordsetPtr& rs, int campo) { return rt::toDouble(rs->value(campo)); }

// The channel under the configuration's cursor, for channel number `canal`.
struct CanalLeido {
    TablaHistorica::Canal textos;
    int decimales = 0;
};
CanalLeido LeerCanal(const RecordsetPtr& cfg, int canal)
{
    CanalLeido c;
    c.textos.canal = QStringLiteral("EA") + QString::number(canal);
    c.textos.descripcion = rt::toText(cfg->value(QStringLiteral("ident")));
    c.textos.unidad = rt::toText(cfg->value(QStringLiteral("units")));
    c.decimales = rt::toInt16(cfg->value(QStringLiteral("decimales")));
    return c;
}

// The walk of both historical builders. One channel (`todos` false): the configuration row
// of `primerCanal` and the memory count of the first record. All channels: channels 1 to
// `canales`, from the configuration's rows in order, and each record's own memory count.
// The configuration is read at the first record shown, as the builders have always read it.
TablaHistorica Recorrer(const RecordsetPtr& datos, const RecordsetPtr& cfg, int primerCanal, int canales,
                        bool todos, int32_t desde)
{
    TablaHistorica t;
    RequerirCfg(cfg);
    cfg->moveFirst();
    if (!todos)
        for (int i = 1; i < primerCanal; ++i)
            cfg->moveNext();
    const int primero = todos ? 1 : primerCanal;
    const int ultimoCanal = todos ? canales : primerCanal;
    const CamposHistoricos campos(datos, primero, ultimoCanal);
    std::vector<double> potencias;  // ten to the power of each channel's decimals
    const QString separador = QLocale().decimalPoint();
    if (datos->recordCount() > 0) {
        t.registros.reserve(size_t(datos->recordCount()));
        // Room for the rows of the four inputs at most: a record has no more values.
        t.filas.reserve(size_t(datos->recordCount()) * size_t(std::clamp(ultimoCanal - primero + 1, 0, 4)));
        datos->moveFirst();
        const int32_t totalPrimero = todos ? 0 : rt::toInt32(datos->value(campos.totalReg));
        while (!datos->eof()) {
            const int32_t nro = rt::toInt32(datos->value(campos.nroReg));
            const int32_t total = todos ? rt::toInt32(datos->value(campos.totalReg)) : totalPrimero;
            // Records numbered from the memory's count on are not in the memory any more
            // (erased, or never written): none of them is shown, the first included.
            if (nro >= total)
                break;
            if (nro >= desde) {
                TablaHistorica::Registro r;
                r.dia = Numero(datos, campos.dia);
                r.mes = Numero(datos, campos.mes);
                r.anio = Numero(datos, campos.anio);
                r.hora = Numero(datos, campos.hora);
                r.minutos = Numero(datos, campos.minutos);
                const auto registro = uint32_t(t.registros.size());
                t.registros.push_back(r);
                for (int k = primero; k <= ultimoCanal; ++k) {
                    const auto canal = uint32_t(k - primero);
                    if (canal == t.canales.size()) {
                        const CanalLeido leido = LeerCanal(cfg, k);
                        t.canales.push_back(leido.textos);
                        potencias.push_back(std::pow(10.0, leido.decimales));
                        if (todos)
                            cfg->moveNext();
                    }
                    const double valor = Numero(datos, campos.ea[canal]);
                    t.filas.push_back({ValorEscalado(valor, potencias[canal], separador), registro, canal});
                }
            }
            datos->moveNext();
        }
        if (!datos->eof()) {
            datos->moveLast();
            datos->moveNext();
        }
    }
    if (cfg->recordCount() > 0)
        cfg->moveFirst();
    return t;
}

// A display record set with the rows of a historical table.
RecordsetPtr PresentacionDeTabla(const TablaHistorica& t)
{
    RecordsetPtr rs = NuevaPresentacion();
    enum { Fecha, Hora, Canal, Unidad, TipoDato, Valor, Descripcion };
    const QString tipo = QStringLiteral("Dato Histórico");
    uint32_t ultimo = UINT32_MAX;
    QString fecha, hora;
    for (const TablaHistorica::Fila& f : t.filas) {
        if (f.registro != ultimo) {
            ultimo = f.registro;
            fecha = TextoFechaRegistro(t.registros[f.registro]);
            hora = TextoHoraRegistro(t.registros[f.registro]);
        }
        const TablaHistorica::Canal& c = t.canales[f.canal];
        rs->addNew();
        rs->setValue(Fecha, fecha);
        rs->setValue(Hora, hora);
        rs->setValue(Descripcion, c.descripcion);
        rs->setValue(TipoDato, tipo);
        rs->setValue(Canal, c.canal);
        rs->setValue(Valor, f.valor);
        rs->setValue(Unidad, c.unidad);
    }
    if (rs->recordCount() > 0)
        rs->moveFirst();
    return rs;
}

[[noreturn]] void RegistrarYRelanzar(const char* procedimiento)
{
    const RuntimeError e = RegistrarErrorActual(kObjeto, QString::fromLatin1(procedimiento));
    raiseAgain(e);
}

void Terminar(const RecordsetPtr& rs, const RecordsetPtr& cfg)
{
    if (cfg->recordCount() > 0)
        cfg->moveFirst();
    if (rs->recordCount() > 0)
        rs->moveFirst();
}

} // namespace

QString TextoNumero(double valor) { return NumeroConSeparador(valor, QLocale().decimalPoint()); }

QString TextoValorEscalado(double registro, int decimales)
{
    return ValorEscalado(registro, std::pow(10.0, decimales), QLocale().decimalPoint());
}

QString NombreTipoCanal(int tipo)
{
    switch (tipo) {
    case 0: return QStringLiteral("Limnimetro");
    case 1: return QStringLiteral("Meteorologico");
    case 2: return QStringLiteral("VelocidadViento");
    case 3: return QStringLiteral("DireccionViento");
    case 4: return QStringLiteral("SupervisionAnalogica");
    case 5: return QStringLiteral("Pluviometro");
    case 7: return QStringLiteral("SupervisionDigital");
    default: return QString();
    }
}

RecordsetPtr PresentacionDatosInstantaneos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                           bool escalados)
{
    if (!datos)
        return nullptr;
    try {
        RequerirCfg(cfg);
        RecordsetPtr rs = NuevaPresentacion();
        int canal = 1;
        int posicion = escalados ? 4 : 0;
        if (cfg->recordCount() > 0) {
            cfg->moveFirst();
            while (!cfg->eof()) {
                const QString ident = rt::toText(cfg->value(QStringLiteral("ident")));
                const QString units = rt::toText(cfg->value(QStringLiteral("units")));
                const double registro = rt::toDouble(datos->value(posicion));
                const QString valor = escalados
                    ? TextoValorEscalado(registro, rt::toInt16(cfg->value(QStringLiteral("Decimales"))))
                    : TextoNumero(registro);
                rs->addNew();
                rs->setValue(QStringLiteral("Fecha"), rt::formatDate(rt::now().date()));
                rs->setValue(QStringLiteral("Hora"), rt::formatTime(rt::now().time()));
                rs->setValue(QStringLiteral("Descripcion"), ident);
                rs->setValue(QStringLiteral("TipoDato"), QStringLiteral("Dato instantaneo"));
                rs->setValue(QStringLiteral("Canal"), QStringLiteral("EA ") + QString::number(canal));
                rs->setValue(QStringLiteral("Valor"), valor);
                rs->setValue(QStringLiteral("unidad"), units);
                cfg->moveNext();
                ++canal;
                ++posicion;
            }
        }
        Terminar(rs, cfg);
        return rs;
    } catch (...) {
        RegistrarYRelanzar("PresentacionDatosInstantaneos");
    }
}

namespace {

// The historical rows of the channels `canal` to `canal` + `canales` - 1 (every channel of a
// record when `todos`), with an error logged under the procedure's name and raised again.
TablaHistorica FilasHistoricas(const char* procedimiento, const RecordsetPtr& datos, const RecordsetPtr& cfg,
                               int16_t canal, int16_t canales, bool todos, int32_t desde)
{
    if (!datos)
        return {};
    try {
        return Recorrer(datos, cfg, canal, canales, todos, desde);
    } catch (...) {
        RegistrarYRelanzar(procedimiento);
    }
}

// The display record set of historical rows (none without a record set of data), with an
// error logged in the same way.
RecordsetPtr PresentacionHistorica(const char* procedimiento, const RecordsetPtr& datos, const TablaHistorica& t)
{
    if (!datos)
        return nullptr;
    try {
        return PresentacionDeTabla(t);
    } catch (...) {
        RegistrarYRelanzar(procedimiento);
    }
}

} // namespace

TablaHistorica FilasDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg, int16_t canal,
                                    int32_t desde)
{
    return FilasHistoricas("PresentacionDatosHistoricos", datos, cfg, canal, 1, false, desde);
}

TablaHistorica FilasTodosDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                         int16_t canales, int32_t desde)
{
    return FilasHistoricas("PresentacionTodosDatosHistoricos", datos, cfg, 1, canales, true, desde);
}

RecordsetPtr PresentacionDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                         int16_t canal, int32_t desde)
{
    // Without data the rows are none and nothing is logged.
    return PresentacionHistorica("PresentacionDatosHistoricos", datos, FilasDatosHistoricos(datos, cfg, canal, desde));
}

RecordsetPtr PresentacionTodosDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                              int16_t canales, int32_t desde)
{
    return PresentacionHistorica("PresentacionTodosDatosHistoricos", datos,
                                 FilasTodosDatosHistoricos(datos, cfg, canales, desde));
}

QString TextoFechaRegistro(const TablaHistorica::Registro& r)
{
    return rt::numberText(r.dia) + QLatin1Char('/') + rt::numberText(r.mes) + QLatin1Char('/')
         + rt::numberText(r.anio + 2000);
}

QString TextoHoraRegistro(const TablaHistorica::Registro& r)
{
    // Hours and minutes of 0 to 99, as they always come from the RTU.
    if (r.hora >= 0 && r.hora <= 99 && r.minutos >= 0 && r.minutos <= 99 && std::floor(r.hora) == r.hora
        && std::floor(r.minutos) == r.minutos) {
        const int h = int(r.hora), m = int(r.minutos);
        const QChar t[5] = {QLatin1Char(char('0' + h / 10)), QLatin1Char(char('0' + h % 10)), QLatin1Char(':'),
                            QLatin1Char(char('0' + m / 10)), QLatin1Char(char('0' + m % 10))};
        return QString(t, 5);
    }
    auto dosCifras = [](double v) {
        const double redondeado = rt::roundHalfEven(v);
        QString t = rt::numberText(std::fabs(redondeado));
        if (t.size() < 2)
            t.prepend(QLatin1Char('0'));
        return redondeado < 0 ? QStringLiteral("-") + t : t;
    };
    return dosCifras(r.hora) + QLatin1Char(':') + dosCifras(r.minutos);
}

} // namespace modRTU
