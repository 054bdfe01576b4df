#pragma once
// One analog input of the RTU (EA1 to EA4) with its alarm levels in counts and in
// engineering units, its nine-point scaling curve and the conversions between the two forms
// of the levels.
//
// The curve points are held twice: in the members behind cta1..cta9 and ui1..ui9 (what the
// read accessors return and the collection exports, 0 on a new object) and in the curve that
// the conversions and the monotony check read (the default curve on a new object). Every
// write accessor stores its member and writes the same value into the curve.
//
// A channel keeps the counts it was read with: CalcularUIAlarmasToShow remembers the levels
// it produced from the counts, and CalcularCuentasAlarmasToSave gives each level that was not
// changed since (on the same curve and decimals) the count it came from, so that writing back
// an unchanged channel does not move its thresholds.

#include "CurvaEscalado.h"

#include <QString>
#include <array>
#include <cstdint>

class CFGEAnalogicas {
public:
    CFGEAnalogicas();

    QString ident;              // channel name
    QString units;              // name of the engineering unit
    int16_t hab = 0;            // input enabled (1) or not (0)
    int16_t prom = 0;           // averaging setting
    double low = 0;             // low-alarm activation level in counts
    int16_t HistLow = 0;        // low-alarm hysteresis in counts
    int16_t HistHigh = 0;       // high-alarm hysteresis in counts
    double high = 0;            // high-alarm activation level in counts
    int16_t temp = 0;           // timer setting
    int16_t Decimales = 0;      // a unit value v stands for v / 10^Decimales units
    QString Key;                // "C" and the index in its collection
    bool Modificado = false;    // set by the analog-input editor after an edit
    double AlarmaAlta = 0;      // high-alarm activation level in engineering units
    double HisterAlta = 0;      // high-alarm deactivation level in engineering units
    double AlarmaBaja = 0;      // low-alarm activation level in engineering units
    double HisterBaja = 0;      // low-alarm deactivation level in engineering units
    int32_t MaximoEscala = 0;   // highest unit value of the usable curve (CurvaEsMonotona)
    int32_t MinimoEscala = 0;   // lowest unit value of the usable curve (CurvaEsMonotona)
    bool CurvaAscendente = false;
    // The input's number on the device (1 to 4), whatever its place in the collection:
    // the registers of a write are addressed by it.
    int16_t NumeroCanal = 0;

    // Curve points 1 to 9: counts and unit value (error 9 for another point number).
    int16_t cta(int punto) const;
    int16_t ui(int punto) const;
    void setCta(int punto, int16_t valor);
    void setUi(int punto, int16_t valor);

#define HV_PUNTO_CURVA(k)                                              \
    int16_t cta##k() const { return cta(k); }                          \
    void setCta##k(int16_t valor) { setCta(k, valor); }                \
    int16_t ui##k() const { return ui(k); }                            \
    void setUi##k(int16_t valor) { setUi(k, valor); }
    HV_PUNTO_CURVA(1) HV_PUNTO_CURVA(2) HV_PUNTO_CURVA(3)
    HV_PUNTO_CURVA(4) HV_PUNTO_CURVA(5) HV_PUNTO_CURVA(6)
    HV_PUNTO_CURVA(7) HV_PUNTO_CURVA(8) HV_PUNTO_CURVA(9)
#undef HV_PUNTO_CURVA

    // Engineering units to counts: sets high, low, HistHigh and HistLow, all four or none.
    // Errors are logged ("CFGEAnalogicas", "CalcularCuentasAlarmasToSave") and raised again.
    bool CalcularCuentasAlarmasToSave();

    // Counts to engineering units: sets AlarmaAlta, AlarmaBaja, HisterAlta and HisterBaja,
    // all four or none. Errors are logged ("CFGEAnalogicas", "CalcularUIAlarmasToShow") and
    // raised again.
    bool CalcularUIAlarmasToShow();

    // True when the unit values of the usable curve strictly rise or strictly fall; then
    // MaximoEscala, MinimoEscala and CurvaAscendente are written.
    bool CurvaEsMonotona();

    // The curve that the conversions use.
    const escalado::Curva& curva() const { return curva_; }

private:
    void ActualizarPuntoCurva(int16_t punto, int16_t valor, bool esCuentas);

    std::array<int16_t, 9> cta_{};
    std::array<int16_t, 9> ui_{};
    escalado::Curva curva_;

    // The four levels in engineering units (alarm and hysteresis, high and low), and the four
    // counts of the same levels.
    struct Niveles {
        double alarmaAlta = 0, alarmaBaja = 0, histerAlta = 0, histerBaja = 0;
    };
    struct Cuentas {
        int16_t cAA = 0, cAB = 0, cHA = 0, cHB = 0;
    };
    // The levels as last shown and the counts they came from.
    struct Mostrado {
        bool hay = false;
        escalado::Curva curva{};
        int16_t decimales = 0;
        Niveles niveles;
        bool conCuentas = false;  // the four counts below could be formed
        Cuentas cuentas;
    };
    Mostrado mostrado_;
};
