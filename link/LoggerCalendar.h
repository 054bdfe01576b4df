#pragma once
// The data logger's units: dates as day numbers (day 1 is 01/01/2001), times of day as
// minutes (11 bits), numbers as byte pairs "low/high" (a negative number as its magnitude
// with 128 added to the high byte), and "/"-separated field lists. Dates are written and
// read in the system's date form, dd/mm/yyyy.
//
// These are the pure routines behind the calendar and number members of Comunicador.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace logger {

// The serial date of 01/01/2001.
double serialInicio();
// The serial date (date and time) of a date text; false when the text is no date.
bool leerFecha(const QString& texto, double& serial);

int32_t diasDesdeInicio(const QString& fecha);                     // -1: no date
int32_t dias(const QString& fechaI, const QString& fechaF);          // -1: no date or not earlier
QString fecha(const QVariant& dias);                                 // day number -> date text
QVariant diasAMandar(const QString& sFecha);                         // byte pair of the day
QVariant horaAMandar(const QDateTime& ahora);                        // "s/mL/mH/dL/dH"
QString hora(const QVariant& valor, const QVariant& seg);            // minutes -> hh:mm:ss
int16_t minutosDatos(uint8_t paqL, uint8_t paqH);
QString lowHigh(const QVariant& valor);
QString valor(const QVariant& low, const QVariant& high);
int32_t calcularLong(int32_t low, int32_t high);
double calcularRM(int32_t low, int32_t high);
QString leerPaquete(const QString& datos, int16_t pos, const QString& sep);
QVariant pedirDatosXDia(const QVariant& argum);
QVariant armarPaqueteBase(const QByteArray& paquete, const QString& forma, int16_t longi,
                          int16_t ini);

} // namespace logger
