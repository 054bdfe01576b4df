// Fuzz target: the discrete-input and coil replies of the alarm block.
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    return fuzzdec::correr([&] { return decodificadores::GuardarAlarmas(t); });
}
