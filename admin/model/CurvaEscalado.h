#pragma once
// The nine-point scaling curve of an analog input and the conversions between A/D counts and
// unit values (engineering units times 10^decimals) along it.
//
// The usable curve is point 1 and each following point as long as its counts are strictly
// greater than those of the point before; the first point whose counts do not rise ends it.
//
// The conversions are exact: every input is a whole number (a level in engineering units is
// taken to the millionth of a unit value, which absorbs the binary noise of a decimal
// fraction such as 0.29 x 100), the intermediates are wide, and only the result is checked
// against the 16-bit range (overflow error 6). Results are rounded towards minus infinity.
// A value beyond the ends of the usable curve extrapolates on the end segment; a level that
// falls on a flat segment (two points with the same unit value) takes the segment's lower
// count; a curve with a single usable point has no segment and raises ErrorCurvaSinTramos.

#include "RuntimeError.h"

#include <array>
#include <cstdint>

namespace escalado {

struct PuntoCurva {
    int16_t cuentas = 0;
    int16_t unidades = 0;
    bool operator==(const PuntoCurva&) const = default;
};

using Curva = std::array<PuntoCurva, 9>;

// The program's own errors of the scaling curve.
constexpr int32_t ErrorCurvaSinTramos = ErrorNumber::ObjectErrorBase + 3001;
constexpr int32_t ErrorNivelFueraDeCurva = ErrorNumber::ObjectErrorBase + 3002;

// The default curve of a new analog input: (0, 0), (1023, 5000), the rest (0, 0).
Curva curvaPorDefecto();

// The number of usable points, 1 to 9.
int puntosUtiles(const Curva& curva);

// The counts of the unit value x (a double: the level times 10^decimals).
int16_t cuentasDeUnidades(double x, const Curva& curva);

// The unit value of a count.
int16_t unidadesDeCuentas(int16_t c, const Curva& curva);

} // namespace escalado
