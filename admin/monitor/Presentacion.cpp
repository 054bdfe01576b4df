#include "Presentacion.h"

#include "Conversions.h"
#include "Dates.h"
#include "RuntimeError.h"
#include "modRTU.h"

#include <QLocale>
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

// "d/m/yyyy" and "hh:mm" of a historical record.
QString FechaRegistro(const RecordsetPtr& datos)
{
    return rt::numberText(rt::toDouble(datos->value(QStringLiteral("dia")))) + QLatin1Char('/')
         + rt::numberText(rt::toDouble(datos->value(QStringLiteral("mes")))) + QLatin1Char('/')
         + rt::numberText(rt::toDouble(datos->value(QStringLiteral("anio"))) + 2000);
}

QString HoraRegistro(const RecordsetPtr& datos)
{
    auto dosCifras = [](double v) {
        const double r = rt::roundHalfEven(v);
        QString t = rt::numberText(std::fabs(r));
        if (t.size() < 2)
            t.prepend(QLatin1Char('0'));
        return r < 0 ? QStringLiteral("-") + t : t;
    };
    return dosCifras(rt::toDouble(datos->value(QStringLiteral("hora")))) + QLatin1Char(':')
         + dosCifras(rt::toDouble(datos->value(QStringLiteral("minutos"))));
}

// One historical display row for channel `canal` from the configuration row under the cursor.
void AgregarHistorico(const RecordsetPtr& rs, const RecordsetPtr& datos, const RecordsetPtr& cfg,
                      int canal, const QString& fecha, const QString& hora)
{
    const QString campo = QStringLiteral("EA") + QString::number(canal);
    // Everything is read before the row is appended, so that a failing read leaves no
    // half-filled row behind.
    const QString ident = rt::toText(cfg->value(QStringLiteral("ident")));
    const QString units = rt::toText(cfg->value(QStringLiteral("units")));
    const int decimales = rt::toInt16(cfg->value(QStringLiteral("decimales")));
    const QString valor = TextoValorEscalado(rt::toDouble(datos->value(campo)), decimales);
    rs->addNew();
    rs->setValue(QStringLiteral("Fecha"), fecha);
    rs->setValue(QStringLiteral("Hora"), hora);
    rs->setValue(QStringLiteral("Descripcion"), ident);
    rs->setValue(QStringLiteral("TipoDato"), QStringLiteral("Dato Histórico"));
    rs->setValue(QStringLiteral("Canal"), campo);
    rs->setValue(QStringLiteral("Valor"), valor);
    rs->setValue(QStringLiteral("unidad"), units);
}

int32_t NumeroRegistro(const RecordsetPtr& datos, const char* campo)
{
    return rt::toInt32(datos->value(QString::fromLatin1(campo)));
}

[[noreturn]] void RegistrarYRelanzar(const char* procedimiento)
{
    const RuntimeError e = ErrorActual();
    RegistrarError(e, kObjeto, QString::fromLatin1(procedimiento));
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

QString TextoNumero(double valor)
{
    QString t = rt::numberText(valor);
    const QString sep = QLocale().decimalPoint();
    if (sep != QStringLiteral("."))
        t.replace(QLatin1Char('.'), sep);
    return t.trimmed();
}

QString TextoValorEscalado(double registro, int decimales)
{
    double v = registro;
    if (v > 32767)
        v -= 65536;
    // Dividing by an exact power of ten gives the nearest double to the decimal value.
    v /= std::pow(10.0, decimales);
    return TextoNumero(v);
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

RecordsetPtr PresentacionDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                         int16_t canal, int32_t desde)
{
    if (!datos)
        return nullptr;
    try {
        RequerirCfg(cfg);
        RecordsetPtr rs = NuevaPresentacion();
        cfg->moveFirst();
        for (int i = 1; i < canal; ++i)
            cfg->moveNext();
        if (datos->recordCount() > 0) {
            datos->moveFirst();
            const int32_t total = NumeroRegistro(datos, "TotalReg");
            while (!datos->eof()) {
                const int32_t nro = NumeroRegistro(datos, "nroReg");
                // Records numbered from the memory's count on are not in the memory any
                // more (erased, or never written): none of them is shown, the first
                // included.
                if (nro >= total)
                    break;
                if (nro >= desde)
                    AgregarHistorico(rs, datos, cfg, canal, FechaRegistro(datos), HoraRegistro(datos));
                datos->moveNext();
            }
            if (!datos->eof()) {
                datos->moveLast();
                datos->moveNext();
            }
        }
        Terminar(rs, cfg);
        return rs;
    } catch (...) {
        RegistrarYRelanzar("PresentacionDatosHistoricos");
    }
}

RecordsetPtr PresentacionTodosDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                              int16_t canales, int32_t desde)
{
    if (!datos)
        return nullptr;
    try {
        RequerirCfg(cfg);
        RecordsetPtr rs = NuevaPresentacion();
        cfg->moveFirst();
        if (datos->recordCount() > 0) {
            datos->moveFirst();
            while (!datos->eof()) {
                const int32_t nro = NumeroRegistro(datos, "nroReg");
                if (nro >= NumeroRegistro(datos, "TotalReg"))
                    break;
                if (nro >= desde) {
                    const QString fecha = FechaRegistro(datos);
                    const QString hora = HoraRegistro(datos);
                    for (int k = 1; k <= canales; ++k) {
                        AgregarHistorico(rs, datos, cfg, k, fecha, hora);
                        cfg->moveNext();
                    }
                }
                datos->moveNext();
                cfg->moveFirst();
            }
            if (!datos->eof()) {
                datos->moveLast();
                datos->moveNext();
            }
        }
        Terminar(rs, cfg);
        return rs;
    } catch (...) {
        RegistrarYRelanzar("PresentacionTodosDatosHistoricos");
    }
}

} // namespace modRTU
