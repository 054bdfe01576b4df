#pragma once
// The RTU's alarm states: low alarm, high alarm and sensor failure of each analog input, and
// the states of the two relays. A new object holds false everywhere.

#include <QString>
#include <array>

class Alarmas {
public:
    bool ABajaEA1 = false, AAltaEA1 = false, FallaEA1 = false;
    bool ABajaEA2 = false, AAltaEA2 = false, FallaEA2 = false;
    bool ABajaEA3 = false, AAltaEA3 = false, FallaEA3 = false;
    bool ABajaEA4 = false, AAltaEA4 = false, FallaEA4 = false;
    bool Rele1 = false, Rele2 = false;
    QString Key;  // "C" and the index in its collection

    // The fourteen states by their field names, in device order.
    static const std::array<const char*, 14>& nombres();
    bool& estado(int indice);
    bool estado(int indice) const;
};
