#pragma once
// Instantaneous values as a keyed collection of CDatosInst.

#include "CDatosInst.h"
#include "ColeccionClaves.h"

class CDatosInstColl : public ColeccionModelo<CDatosInst> {
public:
    // Copies "EA1" ... "EA4E" as doubles.
    ItemPtr Add(int16_t Indice, const RecordsetPtr& oDat, const QString& sKey = {});
    // RecMembersCDatosInst: the eight Double fields of the device's instantaneous record set.
    RecordsetPtr GetRecMembers() const;
};
