// Fuzz target: the 4-20 mA output configuration reply.
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    return fuzzdec::correr([&] { return decodificadores::GuardarCFGS4a20(t, fuzzdec::cantidad(data, size)); });
}
