// The block readers of Comunicador: each asks the RTU for one data block (page by page where
// the block has several items), joins the verified replies, hands them to Procesar and
// returns the record set that the decoder built. One reader, driven by a table, does the
// work of all eight; the busy flag Ocupado keeps a reader that is called while another one
// exchanges frames from sending anything.

#include "Comunicador.h"

#include "Conversions.h"
#include "Dates.h"
#include "Decoders.h"
#include "EventPump.h"
#include "SerialControl.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kObjeto = QStringLiteral("Comunicador");
const QString kSinDatos = QStringLiteral("Sin datos en el puerto de comunicación");
const QString kErrorComunicacion = QStringLiteral(" Error de comunicación");

// How a reader asks for its block.
enum class Forma {
    Unica,      // one request, one reply
    Alarmas,    // discrete inputs, then coils
    Paginas,    // Cant pages, one item each
    Historico,  // pages of eight records, from the record count of the RTU
};

struct LectorBloque {
    const char* inicio;         // text of the start line of the log
    const char* procedimiento;  // procedure text of the error log
    Forma forma;
    int16_t funcion;
    int32_t direccion;          // address of the first item
    int32_t paso;               // address step from one item to the next
    int32_t puntos;             // quantity of each request
    double espera;              // seconds per attempt
    int16_t veces;              // further attempts after the first
    bool verificarDatos;        // retry an all-zero page
    int16_t tipoPak;            // decoder of Procesar
    bool soloConRegistros;      // return the record set only when it holds a row
    // The no-data line of the log for item i (from 1) whose request went to `direccion`.
    QString (*lineaSinDatos)(int i, int32_t direccion);
};

QString lineaAlarmas(int, int32_t)
{
    return QStringLiteral("Pagina de alarmas") + kErrorComunicacion;
}

using Lector = LectorBloque;

// The numbers of the paged no-data lines keep the place of the sign (a blank in front).
const Lector kAlarmas{" Leyendo alarmas", "Cargando alarmas", Forma::Alarmas,
                      2, 0, 0, 12, 2, 3, false, 5, false, lineaAlarmas};
const Lector kDatosIns{" Leyendo datos instantaneos", "Cargando datos instantaneos",
                       Forma::Unica, 4, 0, 0, 8, 2, 3, false, 6, true, lineaAlarmas};
const Lector kDatosHistoricos{" Leyendo datos historicos", "Cargando datos historicos",
                              Forma::Historico, 0x85, 0, 8, 8, 5, 5, true, 7, true,
                              lineaAlarmas};
const Lector kConfiguracionGeneral{
    " Leyendo configuración General", "Cargando Configuracion", Forma::Unica, 3, 1000, 0, 8, 5,
    3, false, 1, false,
    [](int, int32_t) { return QStringLiteral("Pagina 1000 a 1008") + kErrorComunicacion; }};
const Lector kConfiguracionEAnalogicas{
    " Leyendo configuración EAnalogicas", "Cargando Configuracion", Forma::Paginas, 3, 1008, 32,
    32, 3, 3, false, 2, false, [](int i, int32_t) {
        return QStringLiteral("Pagina 1008 a ") + rt::str(1000 + 32 * i) + kErrorComunicacion;
    }};
const Lector kConfiguracionSDigitales{
    " Leyendo configuración SDigitales", "CargarConfiguracionDDigitales", Forma::Paginas, 3,
    1136, 16, 16, 2, 3, false, 3, false, [](int i, int32_t) {
        return QStringLiteral("Pagina 1136 a ") + rt::str(1000 + 16 * i) + kErrorComunicacion;
    }};
const Lector kConfiguracion4a20{
    " Leyendo configuración S4a20", "CargarConfiguracion4a20", Forma::Paginas, 3, 1168, 2, 2, 2,
    3, false, 4, false, [](int i, int32_t) {
        return QStringLiteral("Pagina 1168 a ") + rt::str(1000 + 16 * i) + kErrorComunicacion;
    }};
const Lector kLogAvanzadaSDigitales{
    " Leyendo logica avanzada Digitales", "CargarLogAvanzadaSDigitales", Forma::Paginas, 3, 1256,
    10, 10, 2, 3, false, 8, false, [](int, int32_t direccion) {
        return QStringLiteral("Pagina ") + rt::str(direccion) + kErrorComunicacion;
    }};

// In the order of the reader numbers that LeerBloque takes.
const Lector* const kLectores[] = {&kAlarmas, &kDatosIns, &kDatosHistoricos,
                                   &kConfiguracionGeneral, &kConfiguracionEAnalogicas,
                                   &kConfiguracionSDigitales, &kConfiguracion4a20,
                                   &kLogAvanzadaSDigitales};
enum NumeroLector { Alarmas, DatosIns, DatosHistoricos, ConfiguracionGeneral,
                    ConfiguracionEAnalogicas, ConfiguracionSDigitales, Configuracion4a20,
                    LogAvanzadaSDigitales };

// The highest page of eight records whose first record number fits the 16-bit address field.
constexpr int32_t kUltimaPaginaDireccionable = 65535 / 8;

} // namespace

// --- Reply dispatch ----------------------------------------------------------------------

RecordsetPtr Comunicador::Procesar(const QVariant& Paquete, const QString& /*FechaPedida*/,
                                   int16_t TipoPak)
{
    try {
        RecordsetPtr rs = Recordset::create();
        const QString texto = rt::toText(Paquete);
        switch (TipoPak) {
        case 1: rs = GuardarCFGGral(texto); break;
        case 2: rs = GuardarCFGEAnalogicas(texto, 4); break;
        case 3: rs = GuardarCFGSDigitales(texto, 2); break;
        case 4: rs = GuardarCFGS4a20(texto, 1); break;
        case 5: rs = GuardarAlarmas(texto); break;
        case 6: rs = GuardarDatosIns(texto); break;
        case 7:
            rs = GuardarDatosHisto(texto);
            rs->updateBatch();
            break;
        case 8: rs = GuardarLogAvanzadaDigitales(texto, 2); break;
        default: break;  // nothing to decode: a record set without fields, not open
        }
        return rs;
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QStringLiteral("Procesar"));
        raiseAgain(e);
    }
}

// --- Decoders ------------------------------------------------------------------------------

RecordsetPtr Comunicador::GuardarCFGGral(const QString& Paquete)
{
    return decodificadores::GuardarCFGGral(Paquete);
}

RecordsetPtr Comunicador::GuardarCFGEAnalogicas(const QString& Paq, int16_t Cant)
{
    return decodificadores::GuardarCFGEAnalogicas(Paq, Cant);
}

RecordsetPtr Comunicador::GuardarCFGSDigitales(const QString& Paq, int16_t Cant)
{
    return decodificadores::GuardarCFGSDigitales(Paq, Cant);
}

RecordsetPtr Comunicador::GuardarCFGS4a20(const QString& Paq, int16_t Cant)
{
    return decodificadores::GuardarCFGS4a20(Paq, Cant);
}

RecordsetPtr Comunicador::GuardarLogAvanzadaDigitales(const QString& Paq, int16_t Cant)
{
    return decodificadores::GuardarLogAvanzadaDigitales(Paq, Cant);
}

RecordsetPtr Comunicador::GuardarAlarmas(const QString& Paq)
{
    return decodificadores::GuardarAlarmas(Paq);
}

RecordsetPtr Comunicador::GuardarDatosIns(const QString& Paq)
{
    return decodificadores::GuardarDatosIns(Paq);
}

RecordsetPtr Comunicador::GuardarDatosHisto(const QString& Paq)
{
    // A long memory gives tens of thousands of rows: the user interface stays alive. Pending
    // events run when the decode starts and then after every 50 ms of work; a turn of the
    // event loop per row would cost more than the row itself.
    constexpr qint64 kTrabajoEntreEventosMs = 50;
    EventPump& bomba = pump();
    bool primera = true;
    qint64 siguiente = 0;
    return decodificadores::GuardarDatosHisto(Paq, [&] {
        if (!primera && bomba.clock().nowMs() < siguiente)
            return;
        primera = false;
        bomba.processPending();
        siguiente = bomba.clock().nowMs() + kTrabajoEntreEventosMs;
    });
}

RecordsetPtr Comunicador::ErrorProcesando(const QString& Paquet)
{
    return decodificadores::ErrorProcesando(Paquet);
}

void Comunicador::CopiarDatosCFG(const RecordsetPtr& Origen, int16_t /*canal*/)
{
    decodificadores::CopiarDatosCFG(RecordsetCFG, Origen);
}

RecordsetPtr Comunicador::ClonarRecordset(const RecordsetPtr& origen, bool conFilas)
{
    return decodificadores::ClonarRecordset(origen, conFilas);
}

// --- The block readers ----------------------------------------------------------------------

RecordsetPtr Comunicador::CargarAlarmas(int16_t COmIdent)
{
    return LeerBloque(Alarmas, COmIdent, 0, 0);
}

RecordsetPtr Comunicador::CargarDatosIns(int16_t COmIdent)
{
    return LeerBloque(DatosIns, COmIdent, 0, 0);
}

RecordsetPtr Comunicador::CargarDatosHistoricos(int16_t TraerDesde, int16_t COmIdent)
{
    return LeerBloque(DatosHistoricos, COmIdent, 0, TraerDesde);
}

RecordsetPtr Comunicador::CargarConfiguracionGeneral(int16_t COmIdent)
{
    return LeerBloque(ConfiguracionGeneral, COmIdent, 0, 0);
}

RecordsetPtr Comunicador::CargarConfiguracionEAnalogicas(int16_t COmIdent, int16_t Cant)
{
    return LeerBloque(ConfiguracionEAnalogicas, COmIdent, Cant, 0);
}

RecordsetPtr Comunicador::CargarConfiguracionSDigitales(int16_t COmIdent, int16_t Cant)
{
    return LeerBloque(ConfiguracionSDigitales, COmIdent, Cant, 0);
}

RecordsetPtr Comunicador::CargarConfiguracion4a20(int16_t COmIdent, int16_t Cant)
{
    return LeerBloque(Configuracion4a20, COmIdent, Cant, 0);
}

RecordsetPtr Comunicador::CargarLogAvanzadaSDigitales(int16_t COmIdent, int16_t Cant)
{
    return LeerBloque(LogAvanzadaSDigitales, COmIdent, Cant, 0);
}

QString Comunicador::PedirAlRtu(int16_t funcion, int16_t COmIdent, int32_t direccion,
                                int32_t puntos, double espera, int16_t veces,
                                bool verificarDatos, const QString& datos)
{
    const QString pedido = rt::toText(
        ArmarPaqueteModbus(funcion, COmIdent, double(direccion), double(puntos), datos));
    const int16_t largo = DatosARecibir(pedido);
    return rt::toText(MandarAlCom(pedido, largo, espera, veces, verificarDatos));
}

void Comunicador::SinDatos(QString linea)
{
    Bitacora(linea);
    raiseError(ErrorNumber::NoData, kObjeto, kSinDatos);
}

RecordsetPtr Comunicador::LeerBloque(int lector, int16_t COmIdent, int16_t Cant,
                                     int16_t TraerDesde)
{
    const LectorBloque& l = *kLectores[lector];
    auto pedir = [&](int16_t funcion, int32_t direccion, int32_t puntos) {
        return PedirAlRtu(funcion, COmIdent, direccion, puntos, l.espera, l.veces,
                          l.verificarDatos);
    };
    auto sinDatos = [&](int item, int32_t direccion) {
        SinDatos(l.lineaSinDatos(item, direccion));
    };
    RecordsetPtr trabajo = Recordset::create();
    RecordsetPtr resultado;
    bool marcoOcupado = false;  // this reader set Ocupado, so this reader clears it
    std::optional<RuntimeError> error;

    {
        QString linea = rt::formatDateTime(rt::now()) + QString::fromUtf8(l.inicio);
        Bitacora(linea);
    }

    auto marcarOcupado = [&] {
        Ocupado = true;
        marcoOcupado = true;
        pump().processPending();
    };

    try {
        bool ocupadoPorOtro = false;
        if (!ModoTCP && Serie && !Serie->portOpen()) {
            Serie->setPortOpen(true);
            Ocupado = false;
        }
        if (Ocupado)
            ocupadoPorOtro = true;

        if (!ocupadoPorOtro) {
            QString texto;
            switch (l.forma) {
            case Forma::Unica: {
                marcarOcupado();
                texto = pedir(l.funcion, l.direccion, l.puntos);
                if (texto.size() < 2)
                    sinDatos(1, l.direccion);
                break;
            }
            case Forma::Alarmas: {
                marcarOcupado();
                // Without the discrete-input reply the alarm states are unknown, without the
                // coil reply the relay states: either way the block has no data.
                const QString discretas = pedir(l.funcion, 0, l.puntos);
                if (discretas.size() < 2)
                    sinDatos(1, 0);
                const QString reles = pedir(1, 0, 2);
                if (reles.size() < 2)
                    sinDatos(1, 0);
                texto = discretas + reles;
                break;
            }
            case Forma::Paginas: {
                for (int i = 1; i <= Cant; ++i) {
                    marcarOcupado();
                    const int32_t direccion = l.direccion + l.paso * (i - 1);
                    const QString respuesta = pedir(l.funcion, direccion, l.puntos);
                    if (respuesta.size() < 2)
                        sinDatos(i, direccion);  // the pages already read are dropped
                    texto += respuesta;
                }
                break;
            }
            case Forma::Historico: {
                marcarOcupado();
                const double total = RegistrosEnMem(COmIdent);
                const int32_t primera =
                    TraerDesde <= 0 ? 0 : int32_t(std::floor(double(TraerDesde) / 8.0));
                const int32_t ultima = std::min<int32_t>(
                    int32_t(std::floor(total / 8.0 + 0.9)), kUltimaPaginaDireccionable);
                for (int32_t p = primera; p <= ultima; ++p) {
                    pump().processPending();
                    const int32_t direccion = p * l.paso;
                    const QString respuesta = pedir(l.funcion, direccion, l.puntos);
                    // A page left out would put every later record under another number.
                    if (respuesta.size() < 2)
                        sinDatos(int(p - primera + 1), direccion);
                    texto += respuesta;
                }
                if (texto.size() < 2)
                    sinDatos(1, primera * l.paso);
                texto += QStringLiteral("@@@@") + QString::number(primera)
                         + QStringLiteral("@@@@") + QString::number(qint64(total));
                break;
            }
            }

            trabajo = Procesar(texto, QString(), l.tipoPak);
            if (!l.soloConRegistros || (trabajo && trabajo->isOpen() && trabajo->recordCount() > 0))
                resultado = trabajo;
        }
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QString::fromUtf8(l.procedimiento));
        error = e;
    } catch (...) {
        if (marcoOcupado)
            Ocupado = false;
        throw;
    }

    trabajo.reset();
    if (marcoOcupado)
        Ocupado = false;
    if (error)
        raiseAgain(*error);
    return resultado;
}
