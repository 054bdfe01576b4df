#pragma once
// The alarm states as a keyed collection (one item from the one row of the device's alarm
// record set).

#include "Alarmas.h"
#include "ColeccionClaves.h"

class AlarmasColl : public ColeccionModelo<Alarmas> {
public:
    // Copies the fourteen states (0 is false, any other number true; a missing field or
    // Null leaves false).
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});
    // RecMembersAlarmas: the fourteen Boolean fields of the device's alarm record set.
    RecordsetPtr GetRecMembers() const;
};
