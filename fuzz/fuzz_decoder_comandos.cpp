// Fuzz target: the replies of the RTU's own commands (clock, record count, firmware version).
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    try {
        (void)decodificadores::FechaYHoraDeRespuesta(t);
        (void)decodificadores::RegistrosDeRespuesta(t);
        (void)decodificadores::VersionDeRespuesta(t);
    } catch (const RuntimeError&) {
    }
    return 0;
}
