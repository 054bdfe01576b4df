#pragma once
// The 4-20 mA output as a keyed collection (one item from the one row of the device's
// 4-20 mA record set).

#include "CFGS4a20.h"
#include "ColeccionClaves.h"

class CFG4a20Coll : public ColeccionModelo<CFGS4a20> {
public:
    // Copies "logInt", "aiSetup", "cta4mA" and "cta20mA" as 16-bit integers.
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});
    // RecMembersCFGS4a20.
    RecordsetPtr GetRecMembers() const;
};
