// Expected reply length from arbitrary received text: never fails, always a frame length.
#include "Framing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const int16_t n = framing::LargoRespuesta(text);
    if (!text.contains(u':')) {
        if (n != 0)
            abort();
    } else if (n < 9 || n > 13 + 2 * 255) {
        abort();
    }
    return 0;
}
