/*
 * Maps an index from 0 to 13 both to a field name and to the field itself, in the same order: low,
 * high and failure for inputs 1 to 4, then relays 1 and 2.
 */
#include "Alarmas.h"

#include "RuntimeError.h"

const std::array<const char*, 14>& Alarmas::nombres()
{
    static const std::array<const char*, 14> n = {
        "ABajaEA1", "AAltaEA1", "FallaEA1", "ABajaEA2", "AAltaEA2", "FallaEA2", "ABajaEA3",
        "AAltaEA3", "FallaEA3", "ABajaEA4", "AAltaEA4", "FallaEA4", "Rele1",    "Rele2"};
    return n;
}

bool& Alarmas::estado(int indice)
{
    // The pointers are listed in the same order as nombres(), so index i names and reaches the
    // same state.
    bool* const estados[] = {&ABajaEA1, &AAltaEA1, &FallaEA1, &ABajaEA2, &AAltaEA2,
                             &FallaEA2, &ABajaEA3, &AAltaEA3, &FallaEA3, &ABajaEA4,
                             &AAltaEA4, &FallaEA4, &Rele1,    &Rele2};
    if (indice < 0 || indice >= 14)
        raiseError(ErrorNumber::SubscriptOutOfRange);
    return *estados[indice];
}

bool Alarmas::estado(int indice) const
{
    // The const overload reuses the checked lookup and only reads through it.
    return const_cast<Alarmas*>(this)->estado(indice);
}
