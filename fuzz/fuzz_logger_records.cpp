// Received bytes through the decoding of logger measurement records into a record set, and
// through the header text that feeds it. Malformed input may raise the system's runtime
// error; anything else is a fault.
#include "LoggerPacket.h"
#include "LoggerRecords.h"
#include "LoggerSensors.h"
#include "Recordset.h"
#include "RuntimeError.h"

#include <QByteArray>
#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString cfg = QStringLiteral("3#260#15#0#7#");
    try {
        cfg = logger::leerConfigDatos(bytes);
    } catch (const RuntimeError&) {
    }
    try {
        const RecordsetPtr rs = logger::guardarDatos(QVariant(bytes), cfg);
        // One row per record, at most one per four record bytes.
        if (!rs || rs->fieldCount() != 9 || (size > 14 && rs->recordCount() > int(size - 13) / 4 + 1))
            std::abort();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const bool fecha = !rs->value(QStringLiteral("Fecha")).isNull();
            const bool hora = !rs->value(QStringLiteral("Hora")).isNull();
            if (fecha == hora)
                std::abort();
        }
    } catch (const RuntimeError&) {
    }
    try {
        // The same bytes as a text: the relation string of a "$" list.
        QString dat = QString::fromLatin1(bytes.left(64));
        logger::armarCadenaDeRelacion(dat);
    } catch (const RuntimeError&) {
    }
    return 0;
}
