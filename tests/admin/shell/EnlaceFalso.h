#pragma once
// A scripted link to the RTU for the shell's window tests: it records every call with its
// arguments, answers the readers with record sets of a given number of rows, and raises a
// scripted error from any call. A hook runs inside each call, where the library would
// wait for the RTU while events run.

#include "EnlaceUtr.h"
#include "RuntimeError.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>

class EnlaceFalso : public EnlaceUtr {
public:
    EnlaceFalso() { instalar(this); }
    ~EnlaceFalso() override { instalar(nullptr); }

    QStringList llamadas;
    // Scripted state and answers.
    bool puertoAbierto = false;
    QString configuracion = QStringLiteral("9600,n,8,1");
    QString version = QStringLiteral(" 1. 0. 0");
    bool telefonoEnlazado = true;
    // The answer of the record count.
    double registros = 0;
    std::map<QString, int> filas{{QStringLiteral("CargarLogAvanzadaSDigitales"), 40},
                                 {QStringLiteral("CargarConfiguracionEAnalogicas"), 4},
                                 {QStringLiteral("CargarConfiguracionSDigitales"), 2}};
    // Record sets answered by the named reader in place of the generated ones.
    std::map<QString, RecordsetPtr> tablas;
    // Errors raised by the named call (once per entry, in order).
    std::multimap<QString, RuntimeError> errores;
    // Runs inside every call (by its name), before it answers: where the library would
    // wait for the RTU while events run.
    std::function<void(const QString&)> alLlamar;

    bool ConfigurarPort(const QString& Sett, const QString& Puerto) override
    {
        anotar(QStringLiteral("ConfigurarPort(%1|%2)").arg(Sett, Puerto), QStringLiteral("ConfigurarPort"));
        if (!PuertoTcpEs(Puerto))
            puertoAbierto = true;
        configuracion = Sett;
        return true;
    }
    QVariant CerrarPuerto() override
    {
        anotar(QStringLiteral("CerrarPuerto"), QStringLiteral("CerrarPuerto"));
        puertoAbierto = false;
        return {};
    }
    bool EstadoPuerto() override { return puertoAbierto; }
    QVariant ConfiguracionDelPuerto() override { return configuracion; }
    bool PrenderRTS(bool Prender) override
    {
        anotar(QStringLiteral("PrenderRTS(%1)").arg(Prender), QStringLiteral("PrenderRTS"));
        return true;
    }
    void ResetCommCounter() override { anotar(QStringLiteral("ResetCommCounter"), QStringLiteral("ResetCommCounter")); }

    RecordsetPtr CargarConfiguracionGeneral(int16_t id) override
    {
        return leer(QStringLiteral("CargarConfiguracionGeneral"), QStringLiteral("(%1)").arg(id));
    }
    RecordsetPtr CargarConfiguracionEAnalogicas(int16_t id, int16_t cant) override
    {
        return leer(QStringLiteral("CargarConfiguracionEAnalogicas"), QStringLiteral("(%1,%2)").arg(id).arg(cant));
    }
    RecordsetPtr CargarConfiguracionSDigitales(int16_t id, int16_t cant) override
    {
        return leer(QStringLiteral("CargarConfiguracionSDigitales"), QStringLiteral("(%1,%2)").arg(id).arg(cant));
    }
    RecordsetPtr CargarLogAvanzadaSDigitales(int16_t id, int16_t cant) override
    {
        return leer(QStringLiteral("CargarLogAvanzadaSDigitales"), QStringLiteral("(%1,%2)").arg(id).arg(cant));
    }
    RecordsetPtr CargarConfiguracion4a20(int16_t id, int16_t cant) override
    {
        return leer(QStringLiteral("CargarConfiguracion4a20"), QStringLiteral("(%1,%2)").arg(id).arg(cant));
    }
    RecordsetPtr CargarAlarmas(int16_t id) override
    {
        return leer(QStringLiteral("CargarAlarmas"), QStringLiteral("(%1)").arg(id));
    }
    QString LeerVersionFirmware(int16_t id) override
    {
        anotar(QStringLiteral("LeerVersionFirmware(%1)").arg(id), QStringLiteral("LeerVersionFirmware"));
        return version;
    }
    bool ResetHv7203(int16_t id) override
    {
        anotar(QStringLiteral("ResetHv7203(%1)").arg(id), QStringLiteral("ResetHv7203"));
        return true;
    }
    double RegistrosEnMem(int16_t id) override
    {
        anotar(QStringLiteral("RegistrosEnMem(%1)").arg(id), QStringLiteral("RegistrosEnMem"));
        return registros;
    }
    bool ComunicarsePorTe(const QString& NTel, const QString& CAT) override
    {
        anotar(QStringLiteral("ComunicarsePorTe(%1|%2)").arg(NTel, CAT), QStringLiteral("ComunicarsePorTe"));
        return telefonoEnlazado;
    }

    // Calls of one kind only (the text before "(").
    QStringList de(const QString& nombre) const
    {
        QStringList out;
        for (const QString& l : llamadas)
            if (l.section(QLatin1Char('('), 0, 0) == nombre)
                out << l;
        return out;
    }
    // The calls without the link set-up and the counters' reset.
    QStringList lecturas() const
    {
        QStringList out;
        for (const QString& l : llamadas)
            if (!l.startsWith(QStringLiteral("ConfigurarPort")) && l != QStringLiteral("ResetCommCounter"))
                out << l;
        return out;
    }

private:
    static bool PuertoTcpEs(const QString& puerto) { return puerto.toLongLong() > 10; }

    void anotar(const QString& llamada, const QString& nombre)
    {
        if (alLlamar)
            alLlamar(nombre);
        llamadas << llamada;
        auto it = errores.find(nombre);
        if (it != errores.end()) {
            const RuntimeError e = it->second;
            errores.erase(it);
            throw e;
        }
    }

    RecordsetPtr leer(const QString& nombre, const QString& args)
    {
        anotar(nombre + args, nombre);
        if (auto t = tablas.find(nombre); t != tablas.end())
            return t->second;
        auto it = filas.find(nombre);
        const int n = it == filas.end() ? 1 : it->second;
        if (n < 0)
            return nullptr; // the library was busy
        RecordsetPtr r = Recordset::create();
        r->appendField(QStringLiteral("Numero"), FieldType::Integer);
        r->open();
        for (int i = 0; i < n; ++i) {
            r->addNew();
            r->setValue(0, i + 1);
        }
        r->updateBatch();
        if (n > 0)
            r->moveFirst();
        return r;
    }
};
