#pragma once
// Helpers shared by the data-logger tests: packets built from byte lists, and checks of the
// runtime error a call raises.

#include "RuntimeError.h"

#include <QByteArray>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>

namespace loggertest {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(uint8_t(v)));
    return b;
}

inline QVariant packet(std::initializer_list<int> values) { return QVariant(bytes(values)); }

// A packet of type 1 with header bytes 5-11 = 3, 4, 1, 15, 0, 0, 7, a date record for day
// 517 (01/06/2002) and a time record for 10:12 with value 10, and its check byte 183.
inline QByteArray samplePacket()
{
    return bytes({42, 170, 0, 0, 1, 3, 4, 1, 15, 0, 0, 7, 0,   // header
                  0, 64, 5, 2,                                  // date record, day 517
                  100, 2, 10, 0,                                // 10:12, value 10
                  183});                                        // check byte
}

// A header of 13 bytes, then the records, then their check byte.
inline QByteArray packetWithRecords(const QByteArray& records)
{
    QByteArray b = bytes({42, 170, 0, 0, 1, 3, 4, 1, 15, 0, 0, 7, 0});
    b += records;
    int sum = 0;
    for (char c : records)
        sum += uint8_t(c);
    b.append(char(uint8_t(sum % 256)));
    return b;
}

// Runs `call` and returns the number of the RuntimeError it raised (0 when none).
template <typename F>
int32_t errorOf(F&& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace loggertest
