// Fuzz target: the digital-output configuration replies.
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    return fuzzdec::correr([&] { return decodificadores::GuardarCFGSDigitales(t, fuzzdec::cantidad(data, size)); });
}
