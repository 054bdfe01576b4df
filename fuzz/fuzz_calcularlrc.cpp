// LRC of arbitrary text: empty for text that is not hexadecimal, else two digits that bring
// the byte sum to 0 modulo 256.
#include "Framing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString lrc = framing::CalcularLRC(text);
    if (lrc.isEmpty())
        return 0;
    if (lrc.size() != 2)
        abort();
    bool ok = false;
    const int v = lrc.toInt(&ok, 16);
    if (!ok)
        abort();
    if (text.size() % 2 == 0) {
        int sum = v;
        for (int i = 0; i < text.size(); i += 2)
            sum += text.mid(i, 2).toInt(nullptr, 16);
        if (sum % 256 != 0)
            abort();
        // A frame built from it passes the check.
        const QString frame = QStringLiteral(":") + text + lrc + QStringLiteral("\r\n");
        if (text.size() <= 2000
            && framing::VerificarPaqueteModbus(frame, int16_t(frame.size())) != frame)
            abort();
    }
    return 0;
}
