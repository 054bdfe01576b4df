#include "EnlaceUtr.h"

#include "Comunicador.h"
#include "RuntimeError.h"

namespace {

EnlaceUtr* instalado = nullptr;

// A function of the library that this build does not carry yet.
[[noreturn, maybe_unused]] void noDisponible()
{
    raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("Telvia20"),
               QStringLiteral("La función no está disponible en esta versión de la biblioteca"));
}

// The library's one Comunicador.
class EnlaceComunicador final : public EnlaceUtr {
public:
    bool ConfigurarPort(const QString& Sett, const QString& Puerto) override
    {
        return oComunicador().ConfigurarPort(Sett, Puerto);
    }
    QVariant CerrarPuerto() override { return oComunicador().CerrarPuerto(); }
    bool EstadoPuerto() override { return oComunicador().EstadoPuerto(); }
    QVariant ConfiguracionDelPuerto() override { return oComunicador().ConfiguracionDelPuerto(); }
    bool PrenderRTS(bool Prender) override { return oComunicador().PrenderRTS(Prender); }
    void ResetCommCounter() override { oComunicador().ResetCommCounter(); }

#ifndef HV_SIN_LECTORES
    RecordsetPtr CargarConfiguracionGeneral(int16_t id) override
    {
        return oComunicador().CargarConfiguracionGeneral(id);
    }
    RecordsetPtr CargarConfiguracionEAnalogicas(int16_t id, int16_t cant) override
    {
        return oComunicador().CargarConfiguracionEAnalogicas(id, cant);
    }
    RecordsetPtr CargarConfiguracionSDigitales(int16_t id, int16_t cant) override
    {
        return oComunicador().CargarConfiguracionSDigitales(id, cant);
    }
    RecordsetPtr CargarLogAvanzadaSDigitales(int16_t id, int16_t cant) override
    {
        return oComunicador().CargarLogAvanzadaSDigitales(id, cant);
    }
    RecordsetPtr CargarConfiguracion4a20(int16_t id, int16_t cant) override
    {
        return oComunicador().CargarConfiguracion4a20(id, cant);
    }
    RecordsetPtr CargarAlarmas(int16_t id) override { return oComunicador().CargarAlarmas(id); }
    QString LeerVersionFirmware(int16_t id) override
    {
        return oComunicador().LeerVersionFirmware(id);
    }
#else
    RecordsetPtr CargarConfiguracionGeneral(int16_t) override { noDisponible(); }
    RecordsetPtr CargarConfiguracionEAnalogicas(int16_t, int16_t) override { noDisponible(); }
    RecordsetPtr CargarConfiguracionSDigitales(int16_t, int16_t) override { noDisponible(); }
    RecordsetPtr CargarLogAvanzadaSDigitales(int16_t, int16_t) override { noDisponible(); }
    RecordsetPtr CargarConfiguracion4a20(int16_t, int16_t) override { noDisponible(); }
    RecordsetPtr CargarAlarmas(int16_t) override { noDisponible(); }
    QString LeerVersionFirmware(int16_t) override { noDisponible(); }
#endif

#ifndef HV_SIN_MODEM
    bool ComunicarsePorTe(const QString& NTel, const QString& CAT) override
    {
        return oComunicador().ComunicarsePorTe(NTel, CAT);
    }
#else
    bool ComunicarsePorTe(const QString&, const QString&) override { noDisponible(); }
#endif
};

} // namespace

EnlaceUtr& EnlaceUtr::actual()
{
    static EnlaceComunicador biblioteca;
    return instalado ? *instalado : biblioteca;
}

void EnlaceUtr::instalar(EnlaceUtr* enlace)
{
    instalado = enlace;
}
