#pragma once
// The library's four communication counters as one value, for comparing them in one check.

#include "Comunicador.h"

#include <ostream>

struct Contadores {
    int enviados, validas, invalidas, sinRespuesta;
    bool operator==(const Contadores&) const = default;

    static Contadores de(const Comunicador& c)
    {
        return {c.PaquetesEnviados(), c.RespuestasValidas(), c.RespuestasInvalidas(),
                c.PaquetesSinRespuesta()};
    }
};

inline std::ostream& operator<<(std::ostream& os, const Contadores& c)
{
    return os << "{" << c.enviados << "," << c.validas << "," << c.invalidas << ","
              << c.sinRespuesta << "}";
}
