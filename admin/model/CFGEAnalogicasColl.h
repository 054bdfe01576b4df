#pragma once
// The RTU's analog inputs as a keyed collection of CFGEAnalogicas, one item per row of the
// device's analog-input record set.

#include "CFGEAnalogicas.h"
#include "ColeccionClaves.h"

class CFGEAnalogicasColl : public ColeccionModelo<CFGEAnalogicas> {
public:
    // Copies the current row of `oDat` into a new item (the curve points through the write
    // accessors, so the item's curve holds the device's points), remembers the row's
    // position as the item's input number and turns the alarm counts into engineering units.
    // A failed conversion is ignored here (it is already in the error log).
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});

    // RecMembersCFGEAnalogicas: 28 fields, one row per input. With PreparaGrabacion each
    // item's levels are first turned into counts (CalcularCuentasAlarmasToSave).
    RecordsetPtr GetRecMembers(bool PreparaGrabacion = false);
};
