/*
 * Builds and tests the flag byte of logger measurement records, and decodes a packet's records
 * into a record set of texts. guardarDatos reads the channel from the header text and walks the
 * packet bytes record by record. The flag tests decide each record's length and kind. Each record
 * fills one row of the set that nuevoRecDatos creates and opens. Comunicador's members only
 * forward to these functions.
 */
#include "LoggerRecords.h"

#include "Comunicador.h"
#include "Conversions.h"
#include "LoggerCalendar.h"
#include "LoggerCommon.h"
#include "LoggerPacket.h"

namespace logger {

// Returns a single flag, chosen by priority from invalid down to event. With colaTx and evento
// both true the result is 64; with datoInvalido true the other arguments are ignored.
uint8_t armarConfig(bool evento, bool colaTx, bool fecha, bool paqueteLargo, bool datoInvalido)
{
    if (datoInvalido)
        return kFlagInvalido;
    if (paqueteLargo)
        return kFlagLargo;
    if (fecha)
        return 32;
    if (colaTx)
        return 64;
    if (evento)
        return kFlagEvento;
    return 0;
}

bool esDatoValido(int16_t config) { return (config & kFlagInvalido) == 0; }
bool esPaqueteLargo(int16_t config) { return (config & kFlagLargo) != 0; }
// True only for exactly byte 0 = 0 and byte 1 = 64. A date mark combined with any other bit of
// byte 1 is read as a time record.
bool esFecha(int16_t flag1, int16_t flag2) { return flag1 == 0 && flag2 == kFlagFecha; }
bool esPilaDeTransmicion(int16_t config) { return (config & kFlagCola) != 0; }
bool esEvento(int16_t config) { return (config & kFlagEvento) != 0; }

namespace {

RecordsetPtr nuevoRecDatos()
{
    struct Campo {
        const char* nombre;
        int largo;
    };
    // Every field is text and may stay null, so a date row leaves Hora null and a time row leaves
    // Fecha null.
    static const Campo campos[] = {
        {"Id", 3},     {"Fecha", 20},  {"Hora", 15},       {"Canal", 10}, {"Valor", 20},
        {"Maximo", 20}, {"Minimo", 20}, {"Validacion", 3}, {"ColaTX", 3},
    };
    RecordsetPtr rs = Recordset::create();
    for (const Campo& c : campos)
        rs->appendField(QString::fromLatin1(c.nombre), FieldType::VarChar, c.largo,
                        FieldAttribute::MayBeNull);
    rs->open();
    return rs;
}

// The little-endian word of two record bytes, through the byte sum's two-number form.
QString palabra(uint8_t low, uint8_t high)
{
    return rt::numberText(sumaLowHigh(QVariant(QString()), low, high));
}

} // namespace

RecordsetPtr guardarDatos(const QVariant& paquet, const QString& datCfg)
{
    const QString sep = QStringLiteral("#");
    const int16_t canal = rt::toInt16(leerPaquete(datCfg, 1, sep));
    // Fields 2 to 5 are converted only so that a missing or non-numeric field raises its error;
    // their values are discarded.
    for (int16_t k = 2; k <= 5; ++k)
        rt::toInt16(leerPaquete(datCfg, k, sep));

    const QByteArray bytes = packetBytes(paquet);
    RecordsetPtr rs = nuevoRecDatos();
    const QString textoCanal = rt::str(canal);
    const int64_t ultimo = int64_t(bytes.size()) - 1;
    int64_t i = kInicioRegistros;
    // Runs while i is below the last index, the check byte: with 18 bytes a record may start at
    // index 16 at most.
    while (i <= ultimo - 1) {
        const uint8_t b0 = byteAt(bytes, i);
        const uint8_t b1 = byteAt(bytes, i + 1);
        const uint8_t b2 = byteAt(bytes, i + 2);
        const uint8_t b3 = byteAt(bytes, i + 3);
        const bool largo = esPaqueteLargo(b1);
        uint8_t b4 = 0, b5 = 0, b6 = 0, b7 = 0;
        if (largo) {
            b4 = byteAt(bytes, i + 4);
            b5 = byteAt(bytes, i + 5);
            b6 = byteAt(bytes, i + 6);
            b7 = byteAt(bytes, i + 7);
        }
        // Validacion and ColaTX start at "0" and become "1" below only through their flag bits.
        rs->addNew();
        rs->setValue(QStringLiteral("Id"), QStringLiteral("1"));
        rs->setValue(QStringLiteral("Canal"), textoCanal);
        rs->setValue(QStringLiteral("Validacion"), QStringLiteral("0"));
        rs->setValue(QStringLiteral("ColaTX"), QStringLiteral("0"));
        // Example: bytes 0, 64, 10, 1 form a date record with day 10 + 256 × 1 = 266. Bits 3 and 4
        // of byte 1 are clear, so the row gets Validacion "1" and Maximo and Minimo "N/D", and the
        // next record starts four bytes on.
        if (esFecha(b0, b1))
            rs->setValue(QStringLiteral("Fecha"), fecha(QVariant(double(b2 + 256 * b3))));
        else
            rs->setValue(QStringLiteral("Hora"), hora(QVariant(double(minutosDatos(b0, b1))),
                                                      QVariant(0)));
        if (esDatoValido(b1))
            rs->setValue(QStringLiteral("Validacion"), QStringLiteral("1"));
        rs->setValue(QStringLiteral("Valor"), palabra(b2, b3));
        if (largo) {
            rs->setValue(QStringLiteral("Maximo"), palabra(b4, b5));
            rs->setValue(QStringLiteral("Minimo"), palabra(b6, b7));
        } else {
            rs->setValue(QStringLiteral("Maximo"), QStringLiteral("N/D"));
            rs->setValue(QStringLiteral("Minimo"), QStringLiteral("N/D"));
        }
        if (esPilaDeTransmicion(b1))
            rs->setValue(QStringLiteral("ColaTX"), QStringLiteral("1"));
        // The step follows the long flag, so a wrong flag shifts every later record.
        i += largo ? 8 : 4;
    }
    rs->updateBatch();
    // The cursor moves to the first row only when a row exists; an empty packet returns an open,
    // empty set.
    if (rs->recordCount() > 0)
        rs->moveFirst();
    return rs;
}

} // namespace logger

// --- The members of Comunicador --------------------------------------------------------

uint8_t Comunicador::ArmarConfig(bool Evento, bool ColaTx, bool fecha, bool PaqueteLargo,
                                 bool DatoInvalido)
{
    return logger::armarConfig(Evento, ColaTx, fecha, PaqueteLargo, DatoInvalido);
}

bool Comunicador::EsDatoValido(int16_t Config) { return logger::esDatoValido(Config); }
bool Comunicador::EsPaqueteLargo(int16_t Config) { return logger::esPaqueteLargo(Config); }
bool Comunicador::EsFecha(int16_t Flag1, int16_t Flag2) { return logger::esFecha(Flag1, Flag2); }
bool Comunicador::EsPilaDeTransmicion(int16_t Config) { return logger::esPilaDeTransmicion(Config); }
bool Comunicador::EsEvento(int16_t Config) { return logger::esEvento(Config); }

RecordsetPtr Comunicador::GuardarDatos(const QVariant& Paquet, const QString& DatCfg,
                                       const QString& fecha)
{
    // The date argument is part of the interface and not used.
    return logger::guardarDatos(Paquet, DatCfg);
}
