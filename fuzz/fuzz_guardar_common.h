#pragma once
// Shared by the decoder fuzz targets: the input bytes as reply text (one character per byte,
// as the link delivers them) and a guard that lets the decoders' own runtime errors pass;
// anything else (a crash, a read out of bounds, another exception) stops the fuzzer.

#include "Decoders.h"
#include "RuntimeError.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzdec {

inline QString texto(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Reads every field of every row, so that a value the decoder stored badly is touched too.
inline void recorrer(const RecordsetPtr& rs)
{
    if (!rs || !rs->isOpen())
        return;
    if (rs->recordCount() == 0)
        return;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        for (int i = 0; i < rs->fieldCount(); ++i)
            (void)rs->value(i).toString();
}

template <typename F>
int correr(F&& f)
{
    try {
        recorrer(f());
    } catch (const RuntimeError&) {
        // A reply the decoder cannot take is reported as an error: that is its contract.
    }
    return 0;
}

// The record count of the decoders that take one: the first byte picks -1 to 5.
inline int16_t cantidad(const uint8_t* data, size_t size)
{
    return size == 0 ? int16_t(1) : int16_t(int(data[0] % 7) - 1);
}

} // namespace fuzzdec
