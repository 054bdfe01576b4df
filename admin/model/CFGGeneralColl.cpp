/*
 * Copies the general-configuration row into a CFGGeneral item and exports the collection's items
 * as a 14-field record set, one row per item. Each field is read on its own with errors ignored,
 * so a missing, Null or unconvertible field leaves its member at 0, empty text or false.
 */
#include "CFGGeneralColl.h"

CFGGeneralColl::ItemPtr CFGGeneralColl::Add(int16_t Indice, const RecordsetPtr& oDat,
                                            const QString& sKey)
{
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<CFGGeneral>();
        // The serial number and baud rate are held as double members but declared as Integer
        // fields on export.
        campos::copiarDoble(oDat, "nroSerie", item->nroSerie);
        campos::copiarEntero(oDat, "comIdent", item->comIdent);
        campos::copiarDoble(oDat, "comBaud", item->comBaud);
        campos::copiarEntero(oDat, "comDelRtsTx", item->comDelRtsTx);
        campos::copiarEntero(oDat, "dispBack", item->dispBack);
        campos::copiarEntero(oDat, "dispTipo", item->dispTipo);
        campos::copiarEntero(oDat, "dispVar1", item->dispVar1);
        campos::copiarEntero(oDat, "dispVar2", item->dispVar2);
        // The field is named "entVoltaje" while the member is EntVoltaje; leer matches field names
        // without regard to case.
        campos::copiarEntero(oDat, "entVoltaje", item->EntVoltaje);
        campos::copiarEntero(oDat, "memPresente", item->memPresente);
        campos::copiarEntero(oDat, "memPeriodo", item->memPeriodo);
        // For these three flags any nonzero value gives true.
        campos::copiarIndicador(oDat, "Pluviometro", item->pluviometro);
        campos::copiarIndicador(oDat, "ResetExterno", item->resetexterno);
        campos::copiarIndicador(oDat, "Veleta", item->veleta);
        item->Key = clave;
        return item;
    });
}

RecordsetPtr CFGGeneralColl::GetRecMembers() const
{
    // Built once at the first call and shared by every later call; its order is the field order of
    // the exported record set.
    static const std::vector<CampoModelo> disposicion = {
        {"nroSerie", FieldType::Integer, 5},     {"comIdent", FieldType::Integer, 5},
        {"comBaud", FieldType::Integer, 5},      {"comDelRtsTx", FieldType::Integer, 10},
        {"dispBack", FieldType::Integer, 10},    {"dispTipo", FieldType::Integer, 10},
        {"dispVar1", FieldType::Integer, 10},    {"dispVar2", FieldType::Integer, 10},
        {"entVoltaje", FieldType::Integer, 10},  {"memPresente", FieldType::Integer, 10},
        {"memPeriodo", FieldType::Integer, 10},  {"Pluviometro", FieldType::Boolean, 0},
        {"ResetExterno", FieldType::Boolean, 0}, {"Veleta", FieldType::Boolean, 0},
    };
    // "CFGGeneralColl" is the object text that goes into the error log if building the set fails.
    return construirRecMembers(disposicion, QStringLiteral("CFGGeneralColl"),
                               [](Recordset& rs, const CFGGeneral& c) {
        rs.setValue("nroSerie", c.nroSerie);
        rs.setValue("comIdent", c.comIdent);
        rs.setValue("comBaud", c.comBaud);
        rs.setValue("comDelRtsTx", c.comDelRtsTx);
        rs.setValue("dispBack", c.dispBack);
        rs.setValue("dispTipo", c.dispTipo);
        rs.setValue("dispVar1", c.dispVar1);
        rs.setValue("dispVar2", c.dispVar2);
        rs.setValue("entVoltaje", c.EntVoltaje);
        rs.setValue("memPresente", c.memPresente);
        rs.setValue("memPeriodo", c.memPeriodo);
        rs.setValue("Pluviometro", c.pluviometro);
        rs.setValue("ResetExterno", c.resetexterno);
        rs.setValue("Veleta", c.veleta);
    });
}
