// Reply check on arbitrary text and lengths: never fails; what it accepts is a frame that
// starts with ":", holds at least the expected length and carries its own LRC.
#include "Framing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int16_t cant = int16_t(uint16_t(data[0] | (data[1] << 8)) % 700 - 100);
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QString r = framing::VerificarPaqueteModbus(text, cant);
    if (!r.isEmpty()) {
        if (!r.startsWith(u':') || r.size() < cant || !text.contains(r))
            abort();
        if (framing::CalcularLRC(r.mid(1, r.size() - 5)) != r.mid(cant - 4, 2))
            abort();
    }
    // The length measured from the text itself is always a safe expected length.
    const QString r2 = framing::VerificarPaqueteModbus(text, framing::LargoRespuesta(text));
    if (!r2.isEmpty() && !r2.startsWith(u':'))
        abort();
    return 0;
}
