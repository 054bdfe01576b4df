/*
 * Maps the 4-20 mA output between a device row and a CFGS4a20 item. Add copies the four fields
 * into a new item. GetRecMembers builds a record set named "cfgs4a20Coll" with the same four
 * Integer fields and fills it from each item.
 */
#include "CFG4a20Coll.h"

CFG4a20Coll::ItemPtr CFG4a20Coll::Add(int16_t Indice, const RecordsetPtr& oDat,
                                      const QString& sKey)
{
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<CFGS4a20>();
        // A field missing from oDat is passed to copiarEntero like any other; the item starts from
        // CFGS4a20's own values.
        campos::copiarEntero(oDat, "logInt", item->logInt);
        campos::copiarEntero(oDat, "aiSetup", item->aiSetup);
        campos::copiarEntero(oDat, "cta4mA", item->cta4mA);
        campos::copiarEntero(oDat, "cta20mA", item->cta20mA);
        item->Key = clave;
        return item;
    });
}

RecordsetPtr CFG4a20Coll::GetRecMembers() const
{
    // The two counts get a field size of 10, the other two 15.
    static const std::vector<CampoModelo> disposicion = {
        {"logInt", FieldType::Integer, 15},
        {"aiSetup", FieldType::Integer, 15},
        {"cta4mA", FieldType::Integer, 10},
        {"cta20mA", FieldType::Integer, 10},
    };
    return construirRecMembers(disposicion, QStringLiteral("cfgs4a20Coll"),
                               [](Recordset& rs, const CFGS4a20& s) {
        rs.setValue("logInt", s.logInt);
        rs.setValue("aiSetup", s.aiSetup);
        rs.setValue("cta4mA", s.cta4mA);
        rs.setValue("cta20mA", s.cta20mA);
    });
}
