#pragma once
// EnlaceUtr: the part of the device link library that the shell's windows use (the link,
// the block readers, the firmware version, the restart, the record count, the modem dial
// and the counters). The program talks to the process's one Comunicador through it; tests
// install a scripted link of their own to reach every failure of the library without a
// device.

#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <cstdint>

class EnlaceUtr {
public:
    virtual ~EnlaceUtr() = default;

    // Link.
    virtual bool ConfigurarPort(const QString& Sett, const QString& Puerto) = 0;
    virtual QVariant CerrarPuerto() = 0;
    virtual bool EstadoPuerto() = 0;
    virtual QVariant ConfiguracionDelPuerto() = 0;
    virtual bool PrenderRTS(bool Prender) = 0;
    virtual void ResetCommCounter() = 0;

    // Block readers.
    virtual RecordsetPtr CargarConfiguracionGeneral(int16_t COmIdent) = 0;
    virtual RecordsetPtr CargarConfiguracionEAnalogicas(int16_t COmIdent, int16_t Cant) = 0;
    virtual RecordsetPtr CargarConfiguracionSDigitales(int16_t COmIdent, int16_t Cant) = 0;
    virtual RecordsetPtr CargarLogAvanzadaSDigitales(int16_t COmIdent, int16_t Cant) = 0;
    virtual RecordsetPtr CargarConfiguracion4a20(int16_t COmIdent, int16_t Cant) = 0;
    virtual RecordsetPtr CargarAlarmas(int16_t COmIdent) = 0;

    // Device commands and modem.
    virtual QString LeerVersionFirmware(int16_t COmIdent) = 0;
    // Restarts the RTU (it does not answer).
    virtual bool ResetHv7203(int16_t COmIdent) = 0;
    // The number of records in the RTU's memory; raises error 1001 when it does not answer.
    virtual double RegistrosEnMem(int16_t COmIdent) = 0;
    virtual bool ComunicarsePorTe(const QString& NTel, const QString& CAT) = 0;

    // The link the windows use: the library's one Comunicador unless a test installed
    // another (not owned; nullptr returns to the library).
    static EnlaceUtr& actual();
    static void instalar(EnlaceUtr* enlace);
};
