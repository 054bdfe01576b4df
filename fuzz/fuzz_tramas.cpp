// Frame assembly of the receive window on arbitrary serial input: every delivered text is a
// modem answer or a frame from ":" to CR LF that fits the buffer; the buffer index stays in
// bounds and the modem text stays short.
#include "EventPump.h"
#include "SerialControl.h"
#include "frmComm.h"
#include "modTelvia.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

class Entrada : public SerialControl {
public:
    int commPort() const override { return 1; }
    void setCommPort(int) override {}
    QString settings() const override { return QStringLiteral("9600,n,8,1"); }
    void setSettings(const QString&) override {}
    bool portOpen() const override { return true; }
    void setPortOpen(bool) override {}
    bool rtsEnable() const override { return false; }
    void setRtsEnable(bool) override {}
    bool cdHolding() const override { return false; }
    int inBufferCount() const override { return int(in.size() - pos); }
    int outBufferCount() const override { return 0; }
    QString input() override
    {
        if (pos >= in.size())
            return QString();
        return QString(QChar(uchar(in[pos++])));
    }
    void output(const QString&) override {}
    void clearInput() override { pos = in.size(); }
    void llegan(const QByteArray& b)
    {
        in += b;
        emit commEvent(EvReceive);
    }
    QByteArray in;
    qsizetype pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ManualClock clock;
    static VirtualEventPump pump(clock);
    Entrada serie;
    frmComm ventana(&pump);
    ventana.setMedia(&serie, nullptr);
    bool mal = false;
    QObject::connect(&ventana, &frmComm::ReceivedString, [&](const QString& s) {
        const bool respuesta = s == QLatin1String("OK") || s == QLatin1String("BUSY")
                               || s == QLatin1String("NO CARRIER");
        const bool trama = s.startsWith(u':') && s.endsWith(QLatin1String("\r\n")) && s.size() <= 1001;
        if (!respuesta && !trama)
            mal = true;
    });
    // The input arrives in chunks whose sizes come from the data itself.
    size_t i = 0;
    while (i < size) {
        const size_t n = std::min<size_t>(size - i, 1 + data[i] % 64);
        serie.llegan(QByteArray(reinterpret_cast<const char*>(data + i), qsizetype(n)));
        i += n;
        if (modTelvia::IndiceTrama < 0 || modTelvia::IndiceTrama > modTelvia::kLargoBufferTrama
            || ventana.TextoModem().size() > 64)
            abort();
    }
    if (mal)
        abort();
    ventana.PreSendReset();
    return 0;
}
