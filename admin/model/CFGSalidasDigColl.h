#pragma once
// The RTU's digital outputs as a keyed collection of CFGSalidasDig.

#include "CFGSalidasDig.h"
#include "ColeccionClaves.h"

class CFGSalidasDigColl : public ColeccionModelo<CFGSalidasDig> {
public:
    // Copies "ident", "textON", "textOFF" as texts and "logInt", "ret", "aiSwitchStat1" to
    // "aiSwitchStat4" as 16-bit integers, and remembers the row's position as the item's
    // output number.
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});
    // RecMembersCFGSalidasDig: nine fields, one row per output.
    RecordsetPtr GetRecMembers() const;
};
