#include "frmComm.h"

#include "CodePage.h"
#include "EventPump.h"
#include "QtSerialControl.h"
#include "QtSocketControl.h"
#include "RuntimeError.h"
#include "modTelvia.h"

#include <QMetaMethod>
#include <algorithm>

namespace {
// The modem-answer scan looks at the latest characters only.
constexpr int kLargoTextoModem = 64;
// The modem's answers, in the order the scan looks for them.
constexpr QLatin1StringView kRespuestasModem[] = {
    QLatin1StringView("CONNECT"), QLatin1StringView("NO CARRIER"), QLatin1StringView("ERROR"),
    QLatin1StringView("BUSY"), QLatin1StringView("OK")};
// Longest wait for pending output during a send event.
constexpr qint64 kEsperaSalidaMs = 5000;
} // namespace

frmComm::frmComm(EventPump* pump, QObject* parent)
    : QObject(parent),
      serieInterna_(std::make_unique<QtSerialControl>()),
      winsockInterno_(std::make_unique<QtSocketControl>()),
      pump_(pump)
{
    packetLong_ = 0;
    setStartASCII(QStringLiteral(":"));
    setEndASCII(QStringLiteral("\r\n"));
    tramaTexto_.clear();
    textoModem_.clear();
    LimpiarBuffer();
    modTelvia::IndiceTrama = 0;
    setMedia(nullptr, nullptr);
}

frmComm::~frmComm()
{
    try {
        if (serie_)
            serie_->setPortOpen(false);
    } catch (...) {
    }
}

SerialControl* frmComm::serieInterna() const
{
    return serieInterna_.get();
}

SocketControl* frmComm::winsockInterno() const
{
    return winsockInterno_.get();
}

void frmComm::setMedia(SerialControl* serie, SocketControl* winsock)
{
    if (serie_)
        disconnect(serie_, nullptr, this, nullptr);
    if (winsock_)
        disconnect(winsock_, nullptr, this, nullptr);
    serie_ = serie ? serie : serieInterna_.get();
    winsock_ = winsock ? winsock : winsockInterno_.get();
    connect(serie_, &SerialControl::commEvent, this, &frmComm::Serie_OnComm);
    connect(winsock_, &SocketControl::dataArrival, this, &frmComm::WinsockC_DataArrival);
    connect(winsock_, &SocketControl::error, this, &frmComm::WinsockC_Error);
}

void frmComm::setStartASCII(const QString& text)
{
    startASCII_ = text;
    startBytes_ = modTelvia::StringToBytes(text);
}

void frmComm::setStartBytes(const QByteArray& bytes)
{
    startBytes_ = bytes;
    startASCII_ = modTelvia::BytesToString(bytes);
}

void frmComm::setEndASCII(const QString& text)
{
    endASCII_ = text;
    endBytes_ = modTelvia::StringToBytes(text);
}

void frmComm::setENDBytes(const QByteArray& bytes)
{
    endBytes_ = bytes;
    endASCII_ = modTelvia::BytesToString(bytes);
}

void frmComm::contarReceptores()
{
    avisarCaracter_ = isSignalConnected(QMetaMethod::fromSignal(&frmComm::ReceivedChar));
    avisarByte_ = isSignalConnected(QMetaMethod::fromSignal(&frmComm::ReceivedByte));
}

void frmComm::PreSendReset()
{
    LimpiarBuffer();
    modTelvia::IndiceTrama = 0;
    enTrama_ = false;
}

void frmComm::dejarCorrerEventos()
{
    (pump_ ? *pump_ : EventPump::system()).processPending();
}

void frmComm::LimpiarBuffer()
{
    modTelvia::BufferTrama.fill(0);
}

void frmComm::Serie_OnComm(int evento)
{
    switch (evento) {
    case SerialControl::EvReceive:
        // A receive event raised while the characters of an earlier one are being read is
        // served by the loop below, which reads until the input is empty.
        if (enRecepcion_)
            return;
        enRecepcion_ = true;
        try {
            // Everything that waits is taken with one read and assembled character by
            // character; the event loop that raised the event runs again once it is done,
            // so a reply costs a few wakeups however long it is.
            auto& buffer = modTelvia::BufferTrama;
            int32_t& indice = modTelvia::IndiceTrama;
            contarReceptores();
            do {
                const QString bloque = serie_->inputAll();
                for (qsizetype i = 0; i < bloque.size(); ++i)
                    ProcesarEntrada(QStringView(bloque).sliced(i, 1), buffer, indice);
            } while (serie_->portOpen() && serie_->inBufferCount() >= 1);
        } catch (const RuntimeError&) {
            // The port closed under the loop: what was read is all there is.
        }
        enRecepcion_ = false;
        break;
    case SerialControl::EvSend: {
        // While output is pending nothing received belongs to a frame.
        if (esperandoSalida_)
            return;
        esperandoSalida_ = true;
        EventPump& pump = pump_ ? *pump_ : EventPump::system();
        const qint64 limite = pump.clock().nowMs() + kEsperaSalidaMs;
        while (serie_->outBufferCount() >= 1 && pump.clock().nowMs() < limite) {
            enTrama_ = false;
            pump.waitUntil(limite, [this] { return serie_->outBufferCount() < 1; });
        }
        esperandoSalida_ = false;
        break;
    }
    case SerialControl::EvRing:
        contarReceptores();
        ProcesarEntrada(u"RING");
        break;
    default:
        break;
    }
}

void frmComm::ProcesarEntrada(QStringView received)
{
    ProcesarEntrada(received, modTelvia::BufferTrama, modTelvia::IndiceTrama);
}

void frmComm::ProcesarEntrada(QStringView received, BufferTrama& buffer, int32_t& indice)
{
    if (received.isEmpty())
        return;
    const uint8_t b = cp1252::fromUnicode(received.at(0));
    // The character's text is made only for a receiver that wants it.
    if (avisarCaracter_)
        emit ReceivedChar(received.toString());
    if (avisarByte_)
        emit ReceivedByte(b);

    // The scanned text keeps only its latest characters.
    textoModem_ += received;
    if (textoModem_.size() > kLargoTextoModem)
        textoModem_.remove(0, textoModem_.size() - kLargoTextoModem);
    if (!textoModem_.isEmpty())
        ProcesarRespuestaModem(textoModem_, received.size());

    if (!startBytes_.isEmpty() && b == uint8_t(startBytes_.at(0))) {
        LimpiarBuffer();
        indice = 0;
        enTrama_ = true;
    }
    if (enTrama_) {
        if (indice >= modTelvia::kLargoBufferTrama) {
            // No end marker within the buffer: drop the frame and wait for the next start.
            LimpiarBuffer();
            indice = 0;
            enTrama_ = false;
        } else {
            buffer[size_t(indice)] = b;
            ++indice;
            bool completa = false;
            if (packetLong_ > 0) {
                completa = indice >= packetLong_;
            } else {
                const int largoFin = int(endBytes_.size());
                if (largoFin > 0 && indice >= largoFin + 1) {
                    completa = true;
                    for (int k = 0; k < largoFin; ++k) {
                        if (buffer[size_t(indice - largoFin + k)] != uint8_t(endBytes_.at(k))) {
                            completa = false;
                            break;
                        }
                    }
                }
            }
            if (completa) {
                CopiarTrama(indice - 1);
                LimpiarBuffer();
                indice = 0;
                enTrama_ = false;
                const QString trama = tramaTexto_;
                emit ReceivedString(trama);
                tramaTexto_.clear();
                textoModem_.clear();
            }
        }
    }
}

void frmComm::ProcesarRespuestaModem(const QString& text, qsizetype nuevos)
{
    // The text held no answer before its last `nuevos` characters came (an answer found
    // empties it), so only an answer that ends among them can be new.
    const QStringView t(text);
    // Most characters (every hexadecimal digit of a frame) end no answer.
    bool puedeTerminar = false;
    for (qsizetype i = std::max<qsizetype>(0, t.size() - nuevos); i < t.size(); ++i) {
        for (const QLatin1StringView k : kRespuestasModem)
            puedeTerminar = puedeTerminar || t[i] == QLatin1Char(k.back());
    }
    if (!puedeTerminar)
        return;
    for (const QLatin1StringView k : kRespuestasModem) {
        const QChar ultima = QLatin1Char(k.back());
        bool hallada = false;
        for (qsizetype fin = std::max(k.size(), t.size() - nuevos + 1); fin <= t.size(); ++fin) {
            if (t[fin - 1] == ultima && t.sliced(fin - k.size(), k.size()) == k) {
                hallada = true;
                break;
            }
        }
        if (!hallada)
            continue;
        textoModem_.clear();
        if (k == QLatin1StringView("NO CARRIER") || k == QLatin1StringView("BUSY")
            || k == QLatin1StringView("OK"))
            emit ReceivedString(QString(k));
        return;
    }
}

void frmComm::CopiarTrama(int32_t ultimoIndice)
{
    const int n = std::clamp(ultimoIndice + 1, 0, modTelvia::kLargoBufferTrama);
    tramaBytes_ = QByteArray(reinterpret_cast<const char*>(modTelvia::BufferTrama.data()), n);
    tramaTexto_ = modTelvia::BytesToString(tramaBytes_);
}

void frmComm::WinsockC_DataArrival(int bytesTotal)
{
    const int suma = int(BytesSock) + bytesTotal;
    BytesSock = (suma > 32767 || suma < -32768) ? 0 : int16_t(suma);
    dejarCorrerEventos();
}

void frmComm::WinsockC_Error(int, const QString&)
{
    winsock_->close();
    dejarCorrerEventos();
}
