// Fuzz target: the joined historical pages with their first page and record total. The
// input is decoded as it comes and again with a well-formed tail ("@@@@" first page "@@@@"
// total) so that the page decoding is reached even when the input holds no separator.
#include "fuzz_guardar_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString t = fuzzdec::texto(data, size);
    fuzzdec::correr([&] { return decodificadores::GuardarDatosHisto(t); });
    const int primera = size > 0 ? data[0] : 0;
    const int total = size > 1 ? data[1] * 256 + data[size - 1] : 0;
    const QString conCola = t + QStringLiteral("@@@@%1@@@@%2").arg(primera).arg(total);
    int porRegistro = 0;
    return fuzzdec::correr(
        [&] { return decodificadores::GuardarDatosHisto(conCola, [&] { ++porRegistro; }); });
}
