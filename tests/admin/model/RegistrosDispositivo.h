#pragma once
// Fixtures of the model tests: the device record sets as the device link library builds
// them (field names, types and sizes of its decoders), and a recording error logger.

#include "RegistroErrores.h"
#include "Recordset.h"

#include <QString>
#include <QVariant>
#include <array>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace registros {

struct Campo {
    QString nombre;
    FieldType tipo;
    int tamano;
    int atributos = FieldAttribute::MayBeNull;
};

// An open record set with the fields and rows given (values in field order), committed
// and left on its first row.
RecordsetPtr construir(const std::vector<Campo>& campos,
                       const std::vector<std::vector<QVariant>>& filas);

// One row of fields that take any value as it is (for missing fields, Null and values
// that do not convert).
RecordsetPtr filaLibre(const std::vector<std::pair<QString, QVariant>>& valores);

// The general configuration: one row.
struct General {
    double nroSerie = 4660;
    double comIdent = 5;
    double comBaud = 9600;
    double comDelRtsTx = 1, dispBack = 1, dispTipo = 1, dispVar1 = 1, dispVar2 = 1;
    double entVoltaje = 1, memPresente = 1, memPeriodo = 1;
    double Pluviometro = 1, ResetExterno = 1, Veleta = 1;
};
RecordsetPtr RecCFGGral(const General& g = {});

// One analog input.
struct Entrada {
    QString ident = QStringLiteral("EA1       ");
    QString units = QStringLiteral("mts     ");
    double prom = 1, hab = 1, low = 204, histLow = 41, histHigh = 41, high = 818, temp = 3;
    double decimales = 2;
    // (counts, unit value) of the nine points.
    std::array<std::pair<double, double>, 9> curva{{{0, 0}, {1023, 5000}}};
};
RecordsetPtr RecCFGEAnalogicas(const std::vector<Entrada>& entradas);

// One digital output.
struct Salida {
    QString ident = QStringLiteral("SD1       ");
    QString textON = QStringLiteral("Abierto ");
    QString textOFF = QStringLiteral("Cerrado ");
    double logInt = 1, ret = 0;
    std::array<double, 4> aiSwitchStat{1, 2, 4, 7};
};
RecordsetPtr RecCFGSDigitales(const std::vector<Salida>& salidas);

RecordsetPtr RecCFGS4a20(double logInt, double aiSetup, double cta4mA, double cta20mA);
RecordsetPtr RecAlarmas(const std::array<bool, 14>& estados);
RecordsetPtr RecDatosIns(const std::array<double, 8>& valores);

// Advanced logic: rows (Numero, Orden, Valor) in the order given.
struct Termino {
    QVariant numero, orden, valor;
};
RecordsetPtr RecLogAvanzadaDigitales(const std::vector<Termino>& terminos);

} // namespace registros

// A test fixture whose error logger records every entry instead of writing a file.
class ConRegistroDeErrores : public ::testing::Test {
protected:
    struct Entrada {
        int32_t numero;
        QString fuente, descripcion, objeto, procedimiento;
    };

    void SetUp() override
    {
        InstalarRegistradorErrores([this](const RuntimeError& e, const QString& objeto,
                                          const QString& procedimiento) {
            registrados.push_back({e.number(), e.source(), e.description(), objeto,
                                   procedimiento});
        });
    }
    void TearDown() override { InstalarRegistradorErrores({}); }

    std::vector<Entrada> registrados;
};
