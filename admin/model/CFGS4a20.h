#pragma once
// The RTU's 4-20 mA analog output.

#include <QString>
#include <cstdint>

class CFGS4a20 {
public:
    int16_t logInt = 0;    // internal logic enabled (1) or not (0)
    int16_t aiSetup = 0;   // analog input whose measurement the output follows
    int16_t cta4mA = 0;    // output counts that give 4 mA
    int16_t cta20mA = 0;   // output counts that give 20 mA
    QString Key;           // "C" and the index in its collection
};
