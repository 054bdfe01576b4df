// Medium selection and the request engine: one request, its retries, its waits and the
// counters, on the serial port or on TCP/IP.
#include "Comunicador.h"

#include "CodePage.h"
#include "Conversions.h"
#include "EventPump.h"
#include "Framing.h"
#include "SerialControl.h"
#include "SocketControl.h"
#include "frmComm.h"

#include <cmath>

namespace {

const QString kObjeto = QStringLiteral("Comunicador");
const QString kCeros = QString(32, u'0');

// Whether a reply's function code answers a request's: the same code, or its exception
// form (code + 0x80) for the standard codes below 0x80.
bool funcionCoincide(int pedida, int recibida)
{
    if (pedida < 0)
        return true; // a request without a readable code is not compared
    if (recibida == pedida)
        return true;
    return pedida < 0x80 && recibida == pedida + 0x80;
}

// A complete frame (":" ... CR LF) of at least `control` characters has arrived.
bool tramaCompleta(const QByteArray& recibido, int control)
{
    int desde = 0;
    while (true) {
        const int dosPuntos = recibido.indexOf(':', desde);
        if (dosPuntos < 0)
            return false;
        const int fin = recibido.indexOf("\r\n", dosPuntos + 1);
        if (fin < 0)
            return false;
        if (fin + 2 - dosPuntos >= control)
            return true;
        desde = dosPuntos + 1;
    }
}

// Milliseconds of a wait given in seconds (negative or not-a-number: no wait).
qint64 aMs(double segundos)
{
    if (!(segundos > 0))
        return 0;
    return qint64(std::llround(std::min(segundos, 1e7) * 1000.0));
}

// Resets a flag when the scope ends, however it ends.
struct Bandera {
    bool& b;
    explicit Bandera(bool& f) : b(f) { b = true; }
    ~Bandera() { b = false; }
};

} // namespace

void Comunicador::EsperarSeg(int16_t segundos)
{
    pump().waitFor(segundos > 0 ? qint64(segundos) * 1000 : 0);
}

void Comunicador::EsperarMSeg(int16_t MSegundos)
{
    pump().waitFor(MSegundos > 0 ? MSegundos : 0);
}

bool Comunicador::ConfigurarPort(const QString& Sett, const QString& Puerto)
{
    try {
        const double numero = rt::toDouble(Puerto);
        if (numero != 0 && numero <= 10) {
            // Serial port.
            ModoTCP = false;
            IniciarComunicador();
            try {
                WinsockC->close();
            } catch (...) {
            }
            const int com = rt::toInt16(numero);
            if (!Serie->portOpen() || Serie->commPort() != com || Serie->settings() != Sett) {
                if (Serie->portOpen())
                    Serie->setPortOpen(false);
                Serie->setCommPort(com);
                Serie->setSettings(Sett);
                Serie->setPortOpen(true);
            }
        } else {
            // TCP/IP: the host is the settings text without the serial suffix.
            ModoTCP = true;
            QString host = Sett;
            host.remove(QStringLiteral(",n,8,1"));
            if (!HostTCP.isEmpty() && (HostTCP != host || PuertoTCP != Puerto)) {
                try {
                    WinsockC->close();
                } catch (...) {
                }
            }
            HostTCP = host;
            PuertoTCP = Puerto;
            try {
                if (Serie->portOpen())
                    Serie->setPortOpen(false);
            } catch (...) {
            }
        }
        return true;
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QStringLiteral("ConfigurarPort"));
        raiseAgain(e);
    }
}

bool Comunicador::ConectarTCP(const QString& host, const QString& port, bool conectar)
{
    if (!conectar) {
        WinsockC->close();
        return true;
    }
    if (WinsockC->state() == SocketControl::Connected)
        return true;
    const bool estabaCerrado = WinsockC->state() == SocketControl::Closed;
    WinsockC->close();
    if (!estabaCerrado)
        EsperarSeg(1); // let the peer see the old connection go
    if (WinsockC->state() == SocketControl::Connected)
        return true;
    // TCP ports are whole numbers from 11 to 65535; any other value is never connected to.
    bool ok = false;
    const int numero = port.trimmed().toInt(&ok);
    if (!ok || numero < 11 || numero > 65535 || host.trimmed().isEmpty())
        return true;
    WinsockC->connectTo(host.trimmed(), numero);
    // Up to two seconds for the connection; the wait ends as soon as it is up or refused.
    pump().waitFor(2000, [this] {
        const int s = WinsockC->state();
        return s == SocketControl::Connected || s == SocketControl::Error
               || s == SocketControl::Closed;
    });
    return true;
}

QString Comunicador::leerRespuestaTCP(int16_t Control, double Esperar)
{
    QByteArray recibido;
    const qint64 limite = pump().clock().nowMs() + aMs(Esperar);
    pump().waitUntil(limite, [&] {
        if (WinsockC->bytesReceived() > 0)
            recibido += WinsockC->getData();
        return tramaCompleta(recibido, Control);
    });
    if (WinsockC->bytesReceived() > 0)
        recibido += WinsockC->getData();
    // As on the serial port, characters before the frame's ":" are no part of it.
    const int dosPuntos = recibido.indexOf(':');
    if (dosPuntos > 0)
        recibido.remove(0, dosPuntos);
    return cp1252::decode(recibido);
}

QVariant Comunicador::MandarAlCom(const QString& salidA, int16_t Control, double Esperar,
                                  int16_t Veces, bool VerificarDatos)
{
    // A call made from an event handler while another call waits sends nothing.
    if (enviando_)
        return QString();
    Bandera enCurso(enviando_);
    QString resultado;
    try {
        const int funcionPedida = framing::funcionDeTrama(salidA);
        int16_t control = Control;
        int reinicios = 0;
        for (int intento = 0; intento <= Veces; ++intento) {
            countUp(PaquetesEnviados_);
            pump().processPending();
            QString respuesta;
            if (!ModoTCP) {
                if (!Serie->portOpen())
                    Serie->setPortOpen(true);
                oF->PreSendReset();
                Serie->clearInput(); // what is left of an earlier reply is not this one's
                pump().processPending();
                BufferRecepcion = QString();
                const qint64 limite = pump().clock().nowMs() + aMs(Esperar);
                Serie->output(salidA);
                pump().processPending();
                pump().waitUntil(limite, [this] { return !BufferRecepcion.toString().isEmpty(); });
                respuesta = BufferRecepcion.toString();
            } else {
                ConectarTCP(HostTCP, PuertoTCP, true);
                if (WinsockC->state() == SocketControl::Connected) {
                    oF->BytesSock = 0;
                    WinsockC->getData(); // late bytes of an earlier exchange are dropped
                    pump().processPending();
                    WinsockC->sendData(cp1252::encode(salidA));
                    respuesta = leerRespuestaTCP(control, Esperar);
                }
            }

            if (!respuesta.isEmpty()) {
                const int16_t largo = LargoRespuesta(respuesta);
                if (largo <= respuesta.size()) {
                    control = largo;
                    resultado = VerificarPaqueteModbus(respuesta, largo).toString();
                    if (!resultado.isEmpty()
                        && !funcionCoincide(funcionPedida, framing::funcionDeTrama(resultado)))
                        resultado.clear(); // the reply of another request
                    if (VerificarDatos && resultado.contains(kCeros) && reinicios < 3) {
                        ++reinicios;
                        pump().processPending();
                        intento = -1;
                        continue;
                    }
                    if (!resultado.isEmpty()) {
                        countUp(RespuestasValidas_);
                        break;
                    }
                    countUp(RespuestasInvalidas_);
                }
            } else {
                countUp(PaquetesSinRespuesta_);
            }
            EsperarMSeg(100);
        }
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QStringLiteral("MandarAlCom"));
        raiseAgain(e);
    }
    return resultado;
}

QString Comunicador::PrenderApagarPort(const QString& Prender)
{
    try {
        QString estado;
        if (Prender == QLatin1String("Apagado")) {
            if (!Serie->portOpen())
                Serie->setPortOpen(true);
            estado = QStringLiteral("Prendido");
        } else {
            if (Serie->portOpen())
                Serie->setPortOpen(false);
            estado = QStringLiteral("Apagado");
        }
        Ocupado = false;
        return estado;
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QStringLiteral("PrenderApagarPort"));
        raiseAgain(e);
    }
}

bool Comunicador::PrenderRTS(bool Prender)
{
    try {
        if (!ModoTCP) {
            if (Serie->portOpen())
                Serie->setPortOpen(false);
            Serie->setPortOpen(true);
            Serie->setRtsEnable(Prender);
        }
        return true;
    } catch (const RuntimeError& e) {
        RegistrarError(e, kObjeto, QStringLiteral("Prender RTS"));
        Ocupado = false;
        raiseAgain(e);
    }
}

QVariant Comunicador::ConfiguracionDelPuerto()
{
    return Serie->settings();
}

QVariant Comunicador::CerrarPuerto()
{
    try {
        if (Serie->portOpen())
            Serie->setPortOpen(false);
    } catch (...) {
    }
    try {
        WinsockC->close();
    } catch (...) {
    }
    return QVariant();
}

bool Comunicador::EstadoPuerto()
{
    if (ModoTCP)
        return WinsockC->state() != SocketControl::Closed;
    return Serie->portOpen();
}
