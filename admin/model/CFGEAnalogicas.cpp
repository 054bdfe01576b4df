/*
 * Holds one analog input's nine-point scaling curve, mirrored from the cta_ and ui_ arrays into
 * curva_ by the setters. It also holds the alarm and hysteresis levels in engineering units.
 * CalcularUIAlarmasToShow turns the device counts into levels and records what it showed.
 * CalcularCuentasAlarmasToSave later turns the levels back into counts, keeping the read counts
 * for any level left unchanged on the same curve. For counts to be kept, the show step must run
 * before the save step.
 */
#include "CFGEAnalogicas.h"

#include "Conversions.h"
#include "RegistroErrores.h"

#include <cmath>
#include <cstdlib>

namespace {

const QString kObjeto = QStringLiteral("CFGEAnalogicas");

// Point numbers from 1 to 9 map to array slots 0 to 8; anything else raises SubscriptOutOfRange.
size_t indicePunto(int punto)
{
    if (punto < 1 || punto > 9)
        raiseError(ErrorNumber::SubscriptOutOfRange);
    return size_t(punto - 1);
}

// Whether a level is the one shown, allowing for the round trip of its decimal text.
bool mismoNivel(double a, double b)
{
    // The tolerance is relative, with a floor of 1. For b = 0.5 it is 1e-9; for b = 2000 it is
    // 2e-6.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

int16_t diferenciaAbsoluta(int16_t a, int16_t b)
{
    // Subtracting in 32 bits cannot overflow. For example, 30000 - (-10000) = 40000 is above
    // INT16_MAX and raises Overflow.
    const int32_t d = std::abs(int32_t(a) - int32_t(b));
    if (d > INT16_MAX)
        raiseError(ErrorNumber::Overflow);
    return int16_t(d);
}

} // namespace

CFGEAnalogicas::CFGEAnalogicas() : curva_(escalado::curvaPorDefecto()) {}

int16_t CFGEAnalogicas::cta(int punto) const { return cta_[indicePunto(punto)]; }
int16_t CFGEAnalogicas::ui(int punto) const { return ui_[indicePunto(punto)]; }

void CFGEAnalogicas::setCta(int punto, int16_t valor)
{
    cta_[indicePunto(punto)] = valor;
    // The curve follows every point change, so the conversions use what was set.
    ActualizarPuntoCurva(int16_t(punto), valor, true);
}

void CFGEAnalogicas::setUi(int punto, int16_t valor)
{
    ui_[indicePunto(punto)] = valor;
    ActualizarPuntoCurva(int16_t(punto), valor, false);
}

void CFGEAnalogicas::ActualizarPuntoCurva(int16_t punto, int16_t valor, bool esCuentas)
{
    if (punto < 1 || punto > 9)
        return;  // no such point: nothing is written
    escalado::PuntoCurva& p = curva_[size_t(punto - 1)];
    (esCuentas ? p.cuentas : p.unidades) = valor;
}

bool CFGEAnalogicas::CurvaEsMonotona()
{
    try {
        // Only the points puntosUtiles counts take part. Equal neighbours make the curve neither
        // rising nor falling, so the function returns false. With a single point the loop never
        // runs and the curve counts as rising.
        const int n = escalado::puntosUtiles(curva_);
        bool sube = true, baja = true;
        for (int k = 1; k < n; ++k) {
            sube = sube && curva_[size_t(k)].unidades > curva_[size_t(k - 1)].unidades;
            baja = baja && curva_[size_t(k)].unidades < curva_[size_t(k - 1)].unidades;
        }
        const int32_t primero = curva_[0].unidades;
        const int32_t ultimo = curva_[size_t(n - 1)].unidades;
        if (sube) {
            MinimoEscala = primero;
            MaximoEscala = ultimo;
            CurvaAscendente = true;
            return true;
        }
        if (baja) {
            MaximoEscala = primero;
            MinimoEscala = ultimo;
            CurvaAscendente = false;
            return true;
        }
        return false;
    } catch (const RuntimeError& e) {
        RegistrarErrorModelo(e, kObjeto, QStringLiteral("CurvaEsMonotona"));
        raiseAgain(e);
    }
}

bool CFGEAnalogicas::CalcularCuentasAlarmasToSave()
{
    try {
        // The call refreshes MinimoEscala, MaximoEscala and CurvaAscendente; its result is not
        // used here.
        CurvaEsMonotona();
        const double escala = std::pow(10.0, double(Decimales));
        // Shown counts are only worth keeping when the curve and the decimals are still those the
        // levels were shown with.
        const bool mismaCurva = mostrado_.hay && mostrado_.curva == curva_
                                && mostrado_.decimales == Decimales;
        const Niveles& visto = mostrado_.niveles;
        const bool aaIgual = mismaCurva && mismoNivel(AlarmaAlta, visto.alarmaAlta);
        const bool abIgual = mismaCurva && mismoNivel(AlarmaBaja, visto.alarmaBaja);
        const bool haIgual = mismaCurva && mismoNivel(HisterAlta, visto.histerAlta);
        const bool hbIgual = mismaCurva && mismoNivel(HisterBaja, visto.histerBaja);
        // In that case high, low, HistHigh and HistLow keep their values untouched.
        if (aaIgual && abIgual && haIgual && hbIgual)
            return true;  // nothing changed since the levels were shown: the counts stay

        const bool conservar = mostrado_.conCuentas;
        auto cuentas = [&](double nivel, bool igual, int16_t cuentaMostrada) {
            // A changed level is converted from engineering units: with Decimales = 1, an
            // AlarmaAlta of 12.5 goes to the curve as 125.
            return igual && conservar ? cuentaMostrada
                                      : escalado::cuentasDeUnidades(nivel * escala, curva_);
        };
        const Cuentas& vistas = mostrado_.cuentas;
        const int16_t cAA = cuentas(AlarmaAlta, aaIgual, vistas.cAA);
        const int16_t cAB = cuentas(AlarmaBaja, abIgual, vistas.cAB);
        const int16_t cHA = cuentas(HisterAlta, haIgual, vistas.cHA);
        const int16_t cHB = cuentas(HisterBaja, hbIgual, vistas.cHB);
        // Hysteresis is stored as a distance in counts. For example, cHA 900 and cAA 1000 give
        // HistHigh 100.
        const int16_t histHigh = diferenciaAbsoluta(cHA, cAA);
        const int16_t histLow = diferenciaAbsoluta(cHB, cAB);

        // The fields are written only after all four counts and both distances have been formed,
        // so a failure leaves them as they were.
        high = cAA;
        low = cAB;
        HistHigh = histHigh;
        HistLow = histLow;
        return true;
    } catch (const RuntimeError& e) {
        RegistrarErrorModelo(e, kObjeto, QStringLiteral("CalcularCuentasAlarmasToSave"));
        raiseAgain(e);
    }
}

bool CFGEAnalogicas::CalcularUIAlarmasToShow()
{
    // Whatever happens below, the levels now shown belong to the counts as read: a channel
    // whose levels are not changed keeps those counts when it is written back.
    mostrado_ = Mostrado{};
    mostrado_.hay = true;
    mostrado_.curva = curva_;
    mostrado_.decimales = Decimales;
    mostrado_.niveles = Niveles{AlarmaAlta, AlarmaBaja, HisterAlta, HisterBaja};
    try {
        // Each conversion may overflow; nothing is set until all four are formed.
        const Cuentas c{rt::toInt16(high), rt::toInt16(low), rt::toInt16(high - HistHigh),
                        rt::toInt16(low + HistLow)};
        const double escala = std::pow(10.0, double(Decimales));
        // Curve units are divided by 10^Decimales: 125 with Decimales = 1 shows as 12.5.
        auto unidades = [&](int16_t cuentas) { return escalado::unidadesDeCuentas(cuentas, curva_) / escala; };
        const Niveles n{unidades(c.cAA), unidades(c.cAB), unidades(c.cHA), unidades(c.cHB)};

        AlarmaAlta = n.alarmaAlta;
        AlarmaBaja = n.alarmaBaja;
        HisterAlta = n.histerAlta;
        HisterBaja = n.histerBaja;

        // The levels now held are recorded, so the save step compares against exactly what was
        // shown.
        mostrado_.niveles = n;
        mostrado_.conCuentas = true;
        mostrado_.cuentas = c;
        return true;
    } catch (const RuntimeError& e) {
        RegistrarErrorModelo(e, kObjeto, QStringLiteral("CalcularUIAlarmasToShow"));
        raiseAgain(e);
    }
}
