// Received bytes through the logger packet routines: cutting a packet out, the type and
// check test, the header readers, the byte sum and the field-width reader. Malformed input
// may raise the system's runtime error; anything else (a crash, another exception, a read
// outside a buffer) is a fault.
#include "LoggerCalendar.h"
#include "LoggerPacket.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>

namespace {

template <typename F>
void guarded(F&& call)
{
    try {
        call();
    } catch (const RuntimeError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int16_t cant = size > 0 ? int16_t(data[0]) : 0;

    guarded([&] {
        const QVariant cut = logger::verificarPaquete(bytes, cant);
        // A packet that comes out passes its own check and starts with "*".
        if (cut.typeId() == QMetaType::QByteArray) {
            const QByteArray p = cut.toByteArray();
            int16_t inicio = 0;
            if (p.size() != cant + 1 || p[0] != '*' || !logger::verificarCheckSum(p, 0, inicio))
                std::abort();
        }
    });
    guarded([&] { logger::verificarRespuesta(bytes, size > 1 ? data[1] : 0); });
    guarded([&] {
        int16_t inicio = size > 2 ? int16_t(data[2] % 20) : 0;
        logger::verificarCheckSum(bytes, size > 3 ? int16_t(data[3]) : 0, inicio);
    });
    guarded([&] { logger::leerConfigDatos(bytes); });
    guarded([&] { logger::traerFechaPaq(bytes); });
    guarded([&] { logger::verificarFechaPedida(bytes); });
    guarded([&] {
        const int32_t ini = size > 4 ? int32_t(data[4]) - 8 : 0;
        const int32_t fin = size > 5 ? int32_t(data[5]) - 8 : 0;
        logger::sumaLowHigh(QVariant(bytes), ini, fin);
    });
    guarded([&] {
        // The widths come from the first bytes, the packet is the rest.
        QString forma;
        for (size_t i = 0; i < size && i < 4; ++i)
            forma += (i ? QStringLiteral("/") : QString()) + QString::number(int(data[i] % 12) - 1);
        const int16_t longi = size > 6 ? int16_t(data[6]) : 0;
        logger::armarPaqueteBase(bytes, forma, longi, size > 7 ? int16_t(data[7] % 16) : 0);
    });
    guarded([&] {
        const QString text = QString::fromLatin1(bytes);
        logger::fletcherDecode(logger::codigosDeTexto(QVariant(text)));
        logger::chek16Bits(text);
    });
    return 0;
}
