// The TCP receive path of the request engine on arbitrary bytes, arriving in pieces whose
// sizes come from the data, with or without the peer closing the connection afterwards.
// Whatever arrives: every attempt ends by its deadline and counts as sent, at most one
// outcome each; the result is empty or a frame that came in the input and answers the
// request.
#include "Comunicador.h"
#include "EventPump.h"
#include "Framing.h"
#include "SocketControl.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

// A connection whose peer sends what the test schedules.
class Conexion : public SocketControl {
public:
    int state() const override { return estado; }
    void connectTo(const QString&, int) override { estado = Connected; }
    void sendData(const QByteArray&) override
    {
        if (alEnviar)
            alEnviar();
    }
    QByteArray getData(int maxBytes) override
    {
        const QByteArray d = maxBytes < 0 ? entrada : entrada.left(maxBytes);
        entrada.remove(0, d.size());
        return d;
    }
    int bytesReceived() const override { return int(entrada.size()); }
    void close() override
    {
        estado = Closed;
        entrada.clear();
    }
    void llegan(const QByteArray& b)
    {
        if (estado != Connected)
            return;
        entrada += b;
        emit dataArrival(int(b.size()));
    }
    void cierraElOtro()
    {
        if (estado != Connected)
            return;
        estado = Closing;
        emit closed();
    }

    int estado = Closed;
    QByteArray entrada;
    std::function<void()> alEnviar;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ManualClock reloj;
    static VirtualEventPump pump(reloj);
    static Conexion conexion;
    static QTemporaryDir logs;
    static Comunicador* com = [] {
        auto* c = new Comunicador;
        c->setLogFolder(logs.path());
        c->setTiming(&reloj, &pump);
        c->setMedia(nullptr, &conexion);
        c->ConfigurarPort(QStringLiteral("127.0.0.1,n,8,1"), QStringLiteral("1000"));
        return c;
    }();
    static const QString pedidos[] = {
        framing::ArmarPaqueteModbus(3, 1, 1000, 8),
        framing::ArmarPaqueteModbus(16, 1, 1040, 0, QString(128, u'4')),
        framing::ArmarPaqueteModbus(5, 1, 0, 65280),
        framing::ArmarPaqueteModbus(2, 1, 0, 12),
        framing::ArmarPaqueteModbus(129, 1, 0, 0),
        framing::ArmarPaqueteModbus(133, 1, 16, 8),
    };
    if (size < 2)
        return 0;
    const QString& pedido = pedidos[data[0] % std::size(pedidos)];
    const int paso = 1 + data[1] / 2;        // bytes per piece
    const bool cierra = (data[1] & 1) != 0;  // the peer closes after its bytes
    const QByteArray entrada(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    conexion.alEnviar = [&] {
        qint64 t = 1;
        for (qsizetype i = 0; i < entrada.size(); i += paso, t += 3) {
            const QByteArray trozo = entrada.mid(i, paso);
            pump.scheduleIn(t, [trozo] { conexion.llegan(trozo); });
        }
        if (cierra)
            pump.scheduleIn(t, [] { conexion.cierraElOtro(); });
    };
    com->ResetCommCounter();
    const qint64 inicio = reloj.nowMs();
    const QString r = com->MandarAlCom(pedido, framing::DatosARecibir(pedido), 1.0, 1).toString();
    const qint64 duracion = reloj.nowMs() - inicio;

    if (!r.isEmpty()
        && (framing::CompararRespuesta(pedido, r) != framing::Respuesta::Responde
            || !entrada.contains(r.toLatin1())))
        abort();
    const int enviados = com->PaquetesEnviados();
    if (enviados < 1 || enviados > 2)
        abort();
    if (com->RespuestasValidas() + com->RespuestasInvalidas() + com->PaquetesSinRespuesta()
        > enviados)
        abort();
    if (r.isEmpty() == (com->RespuestasValidas() == 1))
        abort();
    // Two attempts of one second, each with its pause.
    if (duracion > 2 * (1000 + 100))
        abort();

    // Nothing of this input is left for the next one.
    conexion.alEnviar = nullptr;
    pump.waitFor(100000);
    conexion.close();
    return 0;
}
