/*
 * Maps indices 0 to 3 to the raw counts EA1 to EA4 and indices 4 to 7 to the scaled values EA1E to
 * EA4E, by name and by reference in the same order.
 */
#include "CDatosInst.h"

#include "RuntimeError.h"

const std::array<const char*, 8>& CDatosInst::nombres()
{
    static const std::array<const char*, 8> n = {"EA1",  "EA2",  "EA3",  "EA4",
                                                 "EA1E", "EA2E", "EA3E", "EA4E"};
    return n;
}

double& CDatosInst::valor(int indice)
{
    double* const valores[] = {&EA1, &EA2, &EA3, &EA4, &EA1E, &EA2E, &EA3E, &EA4E};
    // Any index outside 0 to 7 raises SubscriptOutOfRange.
    if (indice < 0 || indice >= 8)
        raiseError(ErrorNumber::SubscriptOutOfRange);
    return *valores[indice];
}

double CDatosInst::valor(int indice) const
{
    return const_cast<CDatosInst*>(this)->valor(indice);
}
