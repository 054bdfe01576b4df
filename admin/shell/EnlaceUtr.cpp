/*
 * Routes every EnlaceUtr call to the process's Comunicador, unless a test has installed another
 * link. EnlaceComunicador forwards each call to oComunicador() with the same arguments and returns
 * its result unchanged. actual() picks the installed link when there is one and this forwarder
 * otherwise. instalar only stores the pointer, so the caller keeps ownership and must reset it to
 * nullptr before that link is destroyed.
 */
#include "EnlaceUtr.h"

#include "Comunicador.h"

namespace {

// When this is null, actual() returns the library forwarder.
EnlaceUtr* instalado = nullptr;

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
    bool ResetHv7203(int16_t id) override { return oComunicador().ResetHv7203(id); }
    double RegistrosEnMem(int16_t id) override { return oComunicador().RegistrosEnMem(id); }

    bool ComunicarsePorTe(const QString& NTel, const QString& CAT) override
    {
        return oComunicador().ComunicarsePorTe(NTel, CAT);
    }
};

} // namespace

EnlaceUtr& EnlaceUtr::actual()
{
    // The forwarder is a function-local static, built on the first call to actual(). It keeps no
    // state of its own.
    static EnlaceComunicador biblioteca;
    return instalado ? *instalado : biblioteca;
}

void EnlaceUtr::instalar(EnlaceUtr* enlace)
{
    instalado = enlace;
}
