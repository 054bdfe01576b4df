#pragma once
// The library's hidden window: it owns the serial control and the socket control, handles
// their events, assembles the characters received on the serial port into frames between
// the start marker ":" and the end marker CR LF, scans them for a modem's answers, and
// hands each complete frame or answer to the library object (ReceivedString). For the
// socket it only counts the announced bytes (BytesSock). Never shown: a plain QObject.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "modTelvia.h"

class SerialControl;
class SocketControl;
class EventPump;

class frmComm : public QObject {
    Q_OBJECT
public:
    // Loading the window: markers ":" and CR LF, fixed length 0, empty frame buffer.
    explicit frmComm(EventPump* pump = nullptr, QObject* parent = nullptr);
    // Unloading closes the serial port, ignoring errors.
    ~frmComm() override;

    // The controls whose events this window handles (its own by default).
    SerialControl* Serie() const { return serie_; }
    SocketControl* WinsockC() const { return winsock_; }
    SerialControl* serieInterna() const;
    SocketControl* winsockInterno() const;
    // Handles the events of other controls in place of its own (nullptr: its own).
    void setMedia(SerialControl* serie, SocketControl* winsock);
    // The pump that "lets pending events run" (the process's by default).
    void setPump(EventPump* pump) { pump_ = pump; }

    // Bytes announced by the socket since MandarAlCom last set it to 0 (0 when the sum
    // would not fit 16 bits).
    int16_t BytesSock = 0;

    int32_t PacketLong() const { return packetLong_; }
    void setPacketLong(int32_t largo) { packetLong_ = largo; }
    QString StartASCII() const { return startASCII_; }
    void setStartASCII(const QString& text);
    QByteArray StartBytes() const { return startBytes_; }
    void setStartBytes(const QByteArray& bytes);
    QString EndASCII() const { return endASCII_; }
    void setEndASCII(const QString& text);
    QByteArray ENDBytes() const { return endBytes_; }
    void setENDBytes(const QByteArray& bytes);

    // The last complete frame (emptied once it has been handed on) and the text scanned for
    // modem answers, as it is kept: at most its last 64 characters.
    QByteArray TramaBytes() const { return tramaBytes_; }
    QString TramaTexto() const { return tramaTexto_; }
    QString TextoModem() const { return textoModem_; }
    bool EnTrama() const { return enTrama_; }

    // Empties the frame buffer and returns to idle (before every serial send).
    void PreSendReset();

signals:
    void ReceivedChar(const QString& chareceived);
    void ReceivedByte(quint8 bytereceived);
    void receivedBytes(QByteArray& bytesreceived);
    void ReceivedString(const QString& stringreceived);

private:
    void Serie_OnComm(int evento);
    void WinsockC_DataArrival(int bytesTotal);
    void WinsockC_Error(int numero, const QString& descripcion);
    // One received character (or the ring text "RING") through frame assembly and the
    // modem scan; `buffer` and `indice` are the module's frame buffer and index of this
    // thread, looked up once for a whole chunk of input.
    using BufferTrama = std::array<uint8_t, modTelvia::kLargoBufferTrama>;
    void ProcesarEntrada(QStringView received);
    void ProcesarEntrada(QStringView received, BufferTrama& buffer, int32_t& indice);
    // Looks for a modem answer in `text`, whose last `nuevos` characters are new.
    void ProcesarRespuestaModem(const QString& text, qsizetype nuevos);
    void CopiarTrama(int32_t ultimoIndice);
    void LimpiarBuffer();
    void dejarCorrerEventos();
    // Notes whether ReceivedChar and ReceivedByte have receivers, once per receive event: a
    // character costs nothing for a signal that nobody takes.
    void contarReceptores();

    std::unique_ptr<SerialControl> serieInterna_;
    std::unique_ptr<SocketControl> winsockInterno_;
    SerialControl* serie_ = nullptr;
    SocketControl* winsock_ = nullptr;
    EventPump* pump_ = nullptr;

    int32_t packetLong_ = 0;
    QString startASCII_;
    QByteArray startBytes_;
    QString endASCII_;
    QByteArray endBytes_;
    QByteArray tramaBytes_;
    QString tramaTexto_;
    QString textoModem_;
    bool enTrama_ = false;
    bool enRecepcion_ = false;
    bool esperandoSalida_ = false;
    bool avisarCaracter_ = false; // ReceivedChar has a receiver
    bool avisarByte_ = false;     // ReceivedByte has a receiver
};
