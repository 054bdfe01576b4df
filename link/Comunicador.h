#pragma once
// Telvia20: the device link library. Its one public class, Comunicador, frames and checks
// the Modbus ASCII messages, drives the serial, TCP/IP and modem transport, and hands the
// RTU's data blocks back as record sets. The program keeps one instance for its whole run
// (oComunicador()).
//
// Types: Integer is int16_t, Long int32_t, Byte uint8_t, Double double, String QString,
// Variant QVariant, Recordset RecordsetPtr (null for none). Errors are RuntimeError.

#include "Recordset.h"
#include "RuntimeError.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

class frmComm;
namespace framing {
class Escucha;
class Ensamblador;
} // namespace framing
class SerialControl;
class SocketControl;
class Clock;
class EventPump;

class Comunicador {
public:
    Comunicador();
    ~Comunicador();
    Comunicador(const Comunicador&) = delete;
    Comunicador& operator=(const Comunicador&) = delete;

    // --- Modbus ASCII framing ---------------------------------------------------------
    QVariant ArmarPaqueteModbus(int16_t func, int16_t Equipo, double Direccion, double Puntos,
                                const QString& Paquet = QString());
    int16_t DatosARecibir(const QString& Paq);
    QVariant VerificarPaqueteModbus(const QVariant& Paquete, int16_t Cant);
    QString LongToHexStr(int32_t vlLong, int32_t vlBytes = 0);
    QString LongToHexStr_LH(int32_t vlLong, int32_t vlBytes = 0);
    QString LongToHexStr_LHNegativos(int32_t vlLong, int32_t vlBytes = 0);
    QString StringToHexStr_LH(const QString& vlLong, int32_t vlBytes = 0);
    QString LongToHexChr(int32_t vlLong, int32_t vlBytes = 0);

    // --- Data-logger packets ------------------------------------------------------------
    QString CalcularChek16Bits(const QString& Dat);
    bool VerificarRespuesta(const QVariant& Paquete, int16_t Que);
    QVariant VerificarPaquete(const QVariant& Paquete, int16_t Cant);
    bool FletcherDecode(QVariant& Entrada);
    QVariant CalculaPedirDatosXDia(const QVariant& Argum);
    int32_t TraerFechaPaq(const QVariant& Paquetito);
    QString LeerConfigDatos(const QVariant& Paq);
    bool VerificarFechaPedida(const QVariant& paKt);
    bool VerificarCheckSum(const QVariant& paK, int16_t Longitud, int16_t& IniciO);
    RecordsetPtr GuardarDatos(const QVariant& Paquet, const QString& DatCfg, const QString& fecha);
    QString BuscarFormato(int16_t tiPo);
    double CalcularRM(int32_t Low, int32_t High);
    QString LeerPaquete(const QString& Datos, int16_t pos, const QString& sep);
    int16_t CalcularMinutosDatos(uint8_t PaqL, uint8_t PaqH);
    QVariant ArmarPaqueteBase(const QVariant& Paquete, const QString& Forma, int16_t Longi,
                              int16_t ini);
    QVariant CalcularSumaLowHigh(const QVariant& Paquete, int32_t ini, int32_t Fin);
    QString CalcularValor(const QVariant& Low, const QVariant& High);
    int32_t CalcularLong(int32_t Low, int32_t High);
    QVariant CalcularHoraAMandar();
    QVariant CalcularDiasAMandar(const QString& SFecha);
    QString CalcularHora(const QVariant& Valor, const QVariant& seg);
    QString CalcularFecha(const QVariant& dias);
    QString CalcularLowHigh(const QVariant& Valor);
    uint8_t ArmarConfig(bool Evento, bool ColaTx, bool fecha, bool PaqueteLargo, bool DatoInvalido);
    bool EsDatoValido(int16_t Config);
    bool EsPaqueteLargo(int16_t Config);
    bool EsFecha(int16_t Flag1, int16_t Flag2);
    bool EsPilaDeTransmicion(int16_t Config);
    bool EsEvento(int16_t Config);
    int32_t CalcularDiasDesdeInicio(const QString& fecha);
    int32_t CalcularDias(const QString& FechaI, const QString& FechaF);
    QString ArmarCadenaDeRelacion(const QString& Dat);

    // --- Block readers and decoders -------------------------------------------------------
    RecordsetPtr Procesar(const QVariant& Paquete, const QString& FechaPedida = QString(),
                          int16_t TipoPak = 0);
    RecordsetPtr GuardarCFGGral(const QString& Paquete);
    RecordsetPtr GuardarCFGEAnalogicas(const QString& Paq, int16_t Cant);
    RecordsetPtr GuardarCFGSDigitales(const QString& Paq, int16_t Cant);
    RecordsetPtr GuardarCFGS4a20(const QString& Paq, int16_t Cant);
    RecordsetPtr GuardarLogAvanzadaDigitales(const QString& Paq, int16_t Cant);
    RecordsetPtr GuardarAlarmas(const QString& Paq);
    RecordsetPtr GuardarDatosIns(const QString& Paq);
    RecordsetPtr GuardarDatosHisto(const QString& Paq);
    RecordsetPtr ErrorProcesando(const QString& Paquet);
    RecordsetPtr CargarAlarmas(int16_t COmIdent = 0);
    RecordsetPtr CargarDatosIns(int16_t COmIdent = 0);
    RecordsetPtr CargarDatosHistoricos(int16_t TraerDesde = 0, int16_t COmIdent = 0);
    RecordsetPtr CargarConfiguracionGeneral(int16_t COmIdent = 0);
    RecordsetPtr CargarConfiguracionEAnalogicas(int16_t COmIdent = 0, int16_t Cant = 0);
    RecordsetPtr CargarConfiguracionSDigitales(int16_t COmIdent = 0, int16_t Cant = 0);
    RecordsetPtr CargarConfiguracion4a20(int16_t COmIdent = 0, int16_t Cant = 0);
    RecordsetPtr CargarLogAvanzadaSDigitales(int16_t COmIdent = 0, int16_t Cant = 0);
    void CopiarDatosCFG(const RecordsetPtr& Origen, int16_t canal = 0);

    // --- Device commands ------------------------------------------------------------------
    bool ResetHv7203(int16_t COmIdent = 0);
    QString LeerFechaYHora(int16_t COmIdent = 0);
    bool GrabarFechaYHora(int16_t COmIdent = 0);
    double RegistrosEnMem(int16_t COmIdent = 0);
    bool BorrarMemoria(int16_t COmIdent = 0);
    QString LeerVersionFirmware(int16_t COmIdent = 0);

    // --- Modem dial-up --------------------------------------------------------------------
    bool ComunicarsePorTe(const QString& NTel, const QString& CAT = QStringLiteral("ATZ0E0V1"));

    // --- Medium selection and request transfer --------------------------------------------
    QVariant MandarAlCom(const QString& salidA, int16_t Control, double Esperar,
                         int16_t Veces = 3, bool VerificarDatos = false);
    void EsperarSeg(int16_t segundos);
    void EsperarMSeg(int16_t MSegundos);
    bool ConfigurarPort(const QString& Sett, const QString& Puerto);
    QString PrenderApagarPort(const QString& Prender);
    bool PrenderRTS(bool Prender);
    QVariant ConfiguracionDelPuerto();
    QVariant CerrarPuerto();
    bool EstadoPuerto();

    // --- Logs and counters ----------------------------------------------------------------
    void Bitacora(QString& linea);
    void ResetCommCounter();
    int32_t PaquetesEnviados() const { return PaquetesEnviados_; }
    int32_t RespuestasValidas() const { return RespuestasValidas_; }
    int32_t RespuestasInvalidas() const { return RespuestasInvalidas_; }
    int32_t PaquetesSinRespuesta() const { return PaquetesSinRespuesta_; }

    // --- Outside the device interface: set-up for this platform --------------------------
    // Paths of the error log and the event log (beside the library by default).
    QString ArchivoErrores() const;
    QString ArchivoBitacora() const;
    void setLogFolder(const QString& folder);
    // The clock and event pump behind every wait (the real ones by default); tests pass
    // virtual ones so that retries and long waits run in virtual time.
    void setTiming(const Clock* clock, EventPump* pump);
    // The serial and socket controls of every exchange: the hidden window's own (over the
    // real serial port and TCP socket) by default; tests pass scripted ones. Not owned: the
    // caller keeps them alive while this object uses them. nullptr returns to the window's
    // own control.
    void setMedia(SerialControl* serial, SocketControl* socket);
    // The hidden window, for tests that watch its events.
    frmComm* ventana() const { return oF.get(); }

private:
    friend struct ComunicadorPrueba; // tests reach the counters and the busy flag

    // Creation and logging (Comunicador.cpp).
    void IniciarComunicador();
    void RegistrarError(const RuntimeError& error, const QString& objectName,
                        const QString& procedureName);
    void oF_ReceivedString(const QString& stringreceived);
    EventPump& pump() const;
    void countUp(int32_t& counter);

    // Framing helpers (Framing.cpp).
    int16_t LargoRespuesta(const QString& reply);
    QString CalcularLRC(const QString& hexText);

    // Transfer (Transfer.cpp).
    // `esperaMaxMs` bounds the wait for the connection (two seconds at most).
    bool ConectarTCP(const QString& host, const QString& port, bool conectar,
                     qint64 esperaMaxMs = 2000);
    // One TCP attempt: sends the request and hears what comes until its answer, the RTU's
    // refusal, a complete frame of at least `control` characters, or the deadline.
    void intentoTCP(const QString& salidA, int16_t control, double Esperar,
                    framing::Escucha& escucha, framing::Ensamblador& ensamblador);

    int32_t PaquetesEnviados_ = 0;
    int32_t RespuestasValidas_ = 0;
    int32_t RespuestasInvalidas_ = 0;
    int32_t PaquetesSinRespuesta_ = 0;
    bool Ocupado = false;
    bool ModoTCP = false;
    QString HostTCP;
    QString PuertoTCP;
    QVariant BufferRecepcion;
    std::unique_ptr<frmComm> oF;
    SerialControl* Serie = nullptr;
    SocketControl* WinsockC = nullptr;
    RecordsetPtr RecordsetCFG;
    bool Inicializado = false;
    QString logFolder_;
    const Clock* clock_ = nullptr;
    EventPump* pump_ = nullptr;
    std::unique_ptr<EventPump> ownPump_; // a real pump on a clock given without a pump

    // Transfer state (Transfer.cpp).
    bool enviando_ = false;          // a MandarAlCom call is waiting (a nested call is refused)
    // While a serial attempt waits: hears each text the hidden window delivers.
    std::function<void(const QString&)> alRecibir_;

    // Block-reader state (Readers.cpp).
    // The one reader behind the eight block readers; `lector` numbers its table row.
    RecordsetPtr LeerBloque(int lector, int16_t COmIdent, int16_t Cant, int16_t TraerDesde);
    // One request through MandarAlCom (readers and device commands): the reply or "".
    QString PedirAlRtu(int16_t funcion, int16_t COmIdent, int32_t direccion, int32_t puntos,
                       double espera, int16_t veces, bool verificarDatos,
                       const QString& datos = QString());
    // Writes the no-data line to the log and raises error 1001.
    [[noreturn]] void SinDatos(QString linea);
    RecordsetPtr ClonarRecordset(const RecordsetPtr& origen, bool conFilas);

    // Modem state (Modem.cpp).
    // The modem dialogue keeps no state; its private routines.
    QString MandarAlComModem(const QString& command, int16_t wait, int16_t tries,
                             const QString& expected);
    QString ConectarPorTe(const QString& command, int16_t wait, int16_t tries);
    QString AnalizarRespuestaModem(const QString& received, const QString& expected);
    // Private routines of the data-logger family (Logger*.cpp); nothing calls them.
    QString FletcherCodificar(const QString& text);
    int16_t ResolucionAFormato(const QString& text);
    QString CodigoDeTipo(const QString& name);
    QString BuscarTipo(const QString& code);
    bool AsignarPila(const QString& code);
    bool TipoConPila(const QString& code);
    QString CodigoPorTipo(const QString& code);
    bool NoEstaEnLista(int16_t n, const QString& list);
};

// The process's one Comunicador, created at its first use.
Comunicador& oComunicador();
// Destroys the process's Comunicador (the program calls it before its Qt application object
// goes away); a later oComunicador() creates a new one.
void releaseComunicador();
