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

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kObjeto = QStringLiteral("Comunicador");
const QString kCeros = QString(32, u'0');

// What one attempt takes from the socket at most: far beyond any reply (the longest is 269
// characters). Past it the rest of a flood stays in the connection, whose buffer is bounded,
// until it is dropped before the next send. (The socket's own bound holds only what is
// unread: a flood refills it as soon as it is taken, so without this one an attempt would
// read a flood for as long as it waits.)
constexpr qint64 kLecturaPorIntento = 256 * 1024;
// Bytes taken from the socket at a time.
constexpr int kTrozo = 16 * 1024;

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

// Empties a hook when the scope ends, however it ends.
struct Gancho {
    std::function<void(const QString&)>& g;
    Gancho(std::function<void(const QString&)>& gancho, std::function<void(const QString&)> f)
        : g(gancho)
    {
        g = std::move(f);
    }
    ~Gancho() { g = nullptr; }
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

bool Comunicador::ConectarTCP(const QString& host, const QString& port, bool conectar,
                              qint64 esperaMaxMs)
{
    if (!conectar) {
        WinsockC->close();
        return true;
    }
    if (WinsockC->state() == SocketControl::Connected)
        return true;
    const int antes = WinsockC->state();
    WinsockC->close();
    // A connection still being made is given up: let the peer see it go. One that the peer
    // closed, or that broke, is gone already.
    if (antes != SocketControl::Closed && antes != SocketControl::Closing
        && antes != SocketControl::Error)
        EsperarSeg(1);
    if (WinsockC->state() == SocketControl::Connected)
        return true;
    // TCP ports are whole numbers from 11 to 65535; any other value is never connected to.
    bool ok = false;
    const int numero = port.trimmed().toInt(&ok);
    if (!ok || numero < 11 || numero > 65535 || host.trimmed().isEmpty())
        return true;
    WinsockC->connectTo(host.trimmed(), numero);
    // Up to two seconds for the connection; the wait ends as soon as it is up or refused.
    pump().waitFor(std::clamp<qint64>(esperaMaxMs, 0, 2000), [this] {
        const int s = WinsockC->state();
        return s == SocketControl::Connected || s == SocketControl::Error
               || s == SocketControl::Closed;
    });
    return true;
}

void Comunicador::intentoTCP(const QString& salidA, int16_t control, double Esperar,
                             framing::Escucha& escucha, framing::Ensamblador& ensamblador)
{
    // The link, opened again when it is down; a close of the peer that the pending events
    // bring is seen before the send, and the link is opened once more.
    for (int vez = 0; vez < 2; ++vez) {
        ConectarTCP(HostTCP, PuertoTCP, true);
        if (WinsockC->state() != SocketControl::Connected)
            return; // nothing is sent in this attempt
        oF->BytesSock = 0;
        WinsockC->getData(); // late bytes of an earlier exchange are dropped
        pump().processPending();
        if (WinsockC->state() == SocketControl::Connected)
            break;
    }
    if (WinsockC->state() != SocketControl::Connected)
        return;
    const QByteArray pedido = cp1252::encode(salidA);
    WinsockC->sendData(pedido);
    const qint64 limite = pump().clock().nowMs() + aMs(Esperar);

    // Takes what has arrived, frame by frame. The wait ends at the request's answer, at the
    // RTU's refusal, or at any complete frame of at least `control` characters.
    bool completa = false;
    const auto leer = [&] {
        while (ensamblador.recibidos() < kLecturaPorIntento && WinsockC->bytesReceived() > 0) {
            QList<QByteArray> tramas;
            ensamblador.agregar(WinsockC->getData(kTrozo), tramas);
            for (const QByteArray& t : tramas) {
                escucha.oir(cp1252::decode(t));
                if (t.size() >= control)
                    completa = true;
            }
        }
    };
    bool reenviado = false;
    while (true) {
        pump().waitUntil(limite, [&] {
            leer();
            return completa || escucha.concluyente()
                   || WinsockC->state() != SocketControl::Connected;
        });
        leer();
        // The peer closed the connection before anything of the reply came (an RTU or a
        // gateway that closes after each reply, its close not seen at the send): the link
        // opens again and the request goes once more, within this attempt's time.
        const qint64 resta = limite - pump().clock().nowMs();
        if (WinsockC->state() != SocketControl::Connected && !reenviado && resta > 0
            && ensamblador.recibidos() == 0 && !escucha.oyoAlgo()) {
            reenviado = true;
            ConectarTCP(HostTCP, PuertoTCP, true, resta);
            if (WinsockC->state() == SocketControl::Connected) {
                WinsockC->sendData(pedido);
                continue;
            }
        }
        break;
    }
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
        int16_t control = Control;
        int reinicios = 0;
        for (int intento = 0; intento <= Veces; ++intento) {
            countUp(PaquetesEnviados_);
            pump().processPending();
            // Every frame that comes is held against the request: only its answer is believed.
            framing::Escucha escucha(salidA);
            framing::Ensamblador ensamblador;
            if (!ModoTCP) {
                if (!Serie->portOpen())
                    Serie->setPortOpen(true);
                oF->PreSendReset();
                Serie->clearInput(); // what is left of an earlier reply is not this one's
                pump().processPending();
                BufferRecepcion = QString();
                Gancho oido(alRecibir_, [&escucha](const QString& t) { escucha.oir(t); });
                const qint64 limite = pump().clock().nowMs() + aMs(Esperar);
                Serie->output(salidA);
                pump().processPending();
                // Every frame of what has come is heard before the wait looks again.
                pump().waitUntil(limite, [&escucha] { return escucha.oyoAlgo(); });
            } else {
                intentoTCP(salidA, control, Esperar, escucha, ensamblador);
            }

            using V = framing::Escucha::Veredicto;
            switch (escucha.veredicto(cp1252::decode(ensamblador.pendiente()),
                                      ensamblador.huboRuido(), control)) {
            case V::Valida:
                resultado = escucha.valida();
                if (VerificarDatos && resultado.contains(kCeros) && reinicios < 3) {
                    ++reinicios;
                    pump().processPending();
                    intento = -1;
                    continue;
                }
                countUp(RespuestasValidas_);
                return resultado;
            case V::Invalida:
                resultado.clear(); // nothing of it is believed
                countUp(RespuestasInvalidas_);
                break;
            case V::Corta:
                break; // shorter than it says it is: counted in nothing, sent again
            case V::SinRespuesta:
                countUp(PaquetesSinRespuesta_);
                break;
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
