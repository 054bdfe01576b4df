#pragma once
// One set of instantaneous values of the four analog inputs: the raw counts and the scaled
// values as the RTU sends them (engineering value times 10^decimals).

#include <QString>
#include <array>

class CDatosInst {
public:
    double EA1 = 0, EA2 = 0, EA3 = 0, EA4 = 0;
    double EA1E = 0, EA2E = 0, EA3E = 0, EA4E = 0;
    QString Key;  // "C" and the index in its collection

    // The eight values by their field names, in device order.
    static const std::array<const char*, 8>& nombres();
    double& valor(int indice);
    double valor(int indice) const;
};
