// Fuzz target: the analog-input configuration replies.
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    return fuzzdec::correr([&] { return decodificadores::GuardarCFGEAnalogicas(t, fuzzdec::cantidad(data, size)); });
}
