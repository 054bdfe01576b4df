// The telephone link: initialising a modem on the serial port with AT commands, dialling
// the RTU's number and waiting for the carrier. Afterwards the ordinary Modbus exchange
// runs over the same serial port.
//
// The modem's answers reach BufferRecepcion through the hidden window's modem scan: "OK",
// "BUSY" and "NO CARRIER" are delivered, "CONNECT" and "ERROR" are not (an "ERROR" leaves
// the buffer empty, so its try runs to its deadline). The connection itself is seen on the
// carrier-detect line.
#include "Comunicador.h"

#include "Conversions.h"
#include "EventPump.h"
#include "SerialControl.h"

namespace {

const QString kObjeto = QStringLiteral("Comunicador");
const QString kOK = QStringLiteral("OK");
const QString kCR = QStringLiteral("\r");

// Seconds of the initialisation and of the dial, and their tries.
constexpr int16_t kEsperaInicio = 2;
constexpr int16_t kIntentosInicio = 3;
constexpr int16_t kEsperaDiscado = 90;
constexpr int16_t kIntentosDiscado = 3;

} // namespace

bool Comunicador::ComunicarsePorTe(const QString& NTel, const QString& CAT)
{
    try {
        if (Serie->portOpen()) {
            Serie->setPortOpen(false);
            EsperarSeg(1);
        }
        // Only blanks are removed: the line breaks of a command file go out as they stand.
        const QString inicio = rt::trim(CAT) + kCR;
        if (MandarAlComModem(inicio, kEsperaInicio, kIntentosInicio, kOK) != kOK)
            return false;
        QString linea = QStringLiteral("Modem mando OK");
        Bitacora(linea);
        PrenderRTS(true);
        EsperarSeg(1);
        return ConectarPorTe(QStringLiteral("atdt") + NTel + kCR, kEsperaDiscado,
                             kIntentosDiscado) == kOK;
    } catch (const RuntimeError& error) {
        RegistrarError(error, kObjeto, QStringLiteral("ComunicarsePorTe"));
        raiseAgain(error);
    }
}

QString Comunicador::MandarAlComModem(const QString& command, int16_t wait, int16_t tries,
                                      const QString& expected)
{
    try {
        if (!Serie->portOpen())
            Serie->setPortOpen(true);
        QString respuesta;
        for (int16_t intento = 1; intento <= tries; ++intento) {
            // Whatever the modem said before this command is not its answer.
            Serie->clearInput();
            BufferRecepcion = QString();
            pump().processPending();
            const qint64 limite = pump().clock().nowMs() + qint64(wait) * 1000;
            Serie->output(command);
            pump().waitUntil(limite, [this] { return !BufferRecepcion.toString().isEmpty(); });
            respuesta = AnalizarRespuestaModem(BufferRecepcion.toString(), expected);
            if (!respuesta.isEmpty())
                break;
        }
        return respuesta;
    } catch (const RuntimeError& error) {
        RegistrarError(error, kObjeto, QStringLiteral("MandarAlComModem"));
        raiseAgain(error);
    }
}

QString Comunicador::ConectarPorTe(const QString& command, int16_t wait, int16_t tries)
{
    try {
        if (!Serie->portOpen())
            Serie->setPortOpen(true);
        for (int16_t intento = 1; intento <= tries; ++intento) {
            const qint64 limite = pump().clock().nowMs() + qint64(wait) * 1000;
            // Sent again on every try, without hanging up in between.
            Serie->output(command);
            pump().waitUntil(limite, [this] { return Serie->cdHolding(); });
            if (Serie->cdHolding()) {
                Serie->clearInput();
                return kOK;
            }
        }
        return QString();
    } catch (const RuntimeError& error) {
        RegistrarError(error, kObjeto, QStringLiteral("ConectarPorTe"));
        raiseAgain(error);
    }
}

QString Comunicador::AnalizarRespuestaModem(const QString& received, const QString& expected)
{
    return received.contains(expected, Qt::CaseSensitive) ? kOK : QString();
}
