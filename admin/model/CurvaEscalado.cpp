#include "CurvaEscalado.h"

#include <QString>
#include <cmath>

namespace escalado {

namespace {

using Ancho = __int128;

// A unit value is taken in millionths for the level conversion.
constexpr int64_t kMillon = 1000000;
// Beyond this a level has no count in 16 bits whatever the curve.
constexpr double kLimiteNivel = 1e12;

Ancho dividirHaciaAbajo(Ancho a, Ancho b)
{
    Ancho q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

int16_t aEntero16(Ancho valor)
{
    if (valor < INT16_MIN || valor > INT16_MAX)
        raiseError(ErrorNumber::Overflow);
    return int16_t(valor);
}

[[noreturn]] void sinTramos()
{
    raiseError(ErrorCurvaSinTramos, QStringLiteral("CFGEAnalogicas"),
               QStringLiteral("La curva de escalado tiene un solo punto utilizable: "
                              "no se pueden convertir los niveles de alarma"));
}

// The counts of X (in millionths of a unit value) on the line through two points.
int16_t cuentasEnTramo(Ancho X, const PuntoCurva& p1, const PuntoCurva& p2)
{
    const Ancho U1 = Ancho(p1.unidades) * kMillon;
    const Ancho U2 = Ancho(p2.unidades) * kMillon;
    if (U1 == U2)
        return p1.cuentas;  // a flat segment: the lower count
    const Ancho d = Ancho(p2.cuentas) - p1.cuentas;
    return aEntero16(Ancho(p1.cuentas) + dividirHaciaAbajo((X - U1) * d, U2 - U1));
}

} // namespace

Curva curvaPorDefecto()
{
    Curva curva{};
    curva[1] = {1023, 5000};
    return curva;
}

int puntosUtiles(const Curva& curva)
{
    int n = 1;
    int16_t anterior = curva[0].cuentas;
    for (size_t k = 1; k < curva.size(); ++k) {
        if (curva[k].cuentas <= anterior)
            break;
        anterior = curva[k].cuentas;
        ++n;
    }
    return n;
}

int16_t cuentasDeUnidades(double x, const Curva& curva)
{
    if (!std::isfinite(x) || std::fabs(x) > kLimiteNivel)
        raiseError(ErrorNumber::Overflow);
    const int n = puntosUtiles(curva);
    if (n < 2)
        sinTramos();
    const Ancho X = Ancho(std::llround(x * double(kMillon)));
    auto U = [&](int k) { return Ancho(curva[size_t(k)].unidades) * kMillon; };

    // The segments are tried from point 1 upward, both ends inside, rising or falling.
    for (int k = 1; k < n; ++k) {
        const Ancho u1 = U(k - 1), u2 = U(k);
        if ((u1 <= X && X <= u2) || (u2 <= X && X <= u1))
            return cuentasEnTramo(X, curva[size_t(k - 1)], curva[size_t(k)]);
    }

    // Beyond the curve: extrapolate on the end segment that x lies beyond, skipping flat
    // segments, which have no slope to extrapolate on.
    int primero = -1, ultimo = -1;
    for (int k = 1; k < n; ++k) {
        if (U(k - 1) != U(k)) {
            if (primero < 0)
                primero = k;
            ultimo = k;
        }
    }
    if (primero < 0)
        raiseError(ErrorNivelFueraDeCurva, QStringLiteral("CFGEAnalogicas"),
                   QStringLiteral("El nivel de alarma no tiene valor en la curva de escalado"));
    const Ancho pendienteInicio = U(primero) - U(primero - 1);
    const bool antesDelInicio = (X - U(0)) * (pendienteInicio > 0 ? 1 : -1) < 0;
    const int k = antesDelInicio ? primero : ultimo;
    return cuentasEnTramo(X, curva[size_t(k - 1)], curva[size_t(k)]);
}

int16_t unidadesDeCuentas(int16_t c, const Curva& curva)
{
    const int n = puntosUtiles(curva);
    if (n < 2)
        sinTramos();
    // Counts rise along the usable curve: the first segment whose counts hold c, else the
    // end segment on the side of c.
    int k = 1;
    if (c > curva[0].cuentas) {
        k = n - 1;
        for (int j = 1; j < n; ++j) {
            if (c <= curva[size_t(j)].cuentas) {
                k = j;
                break;
            }
        }
    }
    const PuntoCurva& p1 = curva[size_t(k - 1)];
    const PuntoCurva& p2 = curva[size_t(k)];
    const Ancho num = (Ancho(c) - p1.cuentas) * (Ancho(p2.unidades) - p1.unidades);
    const Ancho den = Ancho(p2.cuentas) - p1.cuentas;
    return aEntero16(Ancho(p1.unidades) + dividirHaciaAbajo(num, den));
}

} // namespace escalado
