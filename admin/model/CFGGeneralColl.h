#pragma once
// The general configuration as a keyed collection (one item, "C1", from the one row of the
// device's general-configuration record set).

#include "CFGGeneral.h"
#include "ColeccionClaves.h"

class CFGGeneralColl : public ColeccionModelo<CFGGeneral> {
public:
    // Copies the current row of `oDat` (fields "nroSerie" ... "Veleta") into a new item.
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});

    // RecMembersCFGGeneral: one row per item; serial number and baud rate as 32-bit
    // integers, the three connection flags as Booleans.
    RecordsetPtr GetRecMembers() const;
};
