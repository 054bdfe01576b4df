/*
 * Copies a digital-output row into a CFGSalidasDig item and exports the outputs as a nine-field
 * record set. The four switch conditions are read and written through aiSwitchStat(i), so the loop
 * over 1 to 4 reaches aiSwitchStat1 to aiSwitchStat4.
 */
#include "CFGSalidasDigColl.h"

CFGSalidasDigColl::ItemPtr CFGSalidasDigColl::Add(int16_t Indice, const RecordsetPtr& oDat,
                                                  const QString& sKey)
{
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<CFGSalidasDig>();
        campos::copiarTexto(oDat, "ident", item->ident);
        campos::copiarTexto(oDat, "textON", item->TextON);
        campos::copiarTexto(oDat, "textOFF", item->TextOFF);
        campos::copiarEntero(oDat, "logInt", item->logInt);
        campos::copiarEntero(oDat, "ret", item->ret);
        // The non-const aiSwitchStat returns a reference, so copiarEntero writes straight into the
        // member; a field that fails leaves that member at 0.
        for (int i = 1; i <= 4; ++i)
            campos::copiarEntero(oDat, QStringLiteral("aiSwitchStat%1").arg(i),
                                 item->aiSwitchStat(i));
        item->Key = clave;
        const int posicion = campos::posicionActual(oDat);
        // Example: the second row gives NumeroCanal 2; without a current row the position is 0 and
        // Indice is used.
        item->NumeroCanal = int16_t(posicion > 0 ? posicion : Indice);
        return item;
    });
}

RecordsetPtr CFGSalidasDigColl::GetRecMembers() const
{
    // The advanced-logic term list is not part of this layout; only the nine plain fields are
    // exported.
    static const std::vector<CampoModelo> disposicion = {
        {"ident", FieldType::VarChar, 15},          {"textON", FieldType::VarChar, 15},
        {"textOFF", FieldType::VarChar, 15},        {"logInt", FieldType::Integer, 10},
        {"ret", FieldType::Integer, 10},            {"aiSwitchStat1", FieldType::Integer, 10},
        {"aiSwitchStat2", FieldType::Integer, 10},  {"aiSwitchStat3", FieldType::Integer, 10},
        {"aiSwitchStat4", FieldType::Integer, 10},
    };
    // The object text logged on error is "cfgsalidasdigColl", in lower case as written.
    return construirRecMembers(disposicion, QStringLiteral("cfgsalidasdigColl"),
                               [](Recordset& rs, const CFGSalidasDig& s) {
        rs.setValue("ident", s.ident);
        rs.setValue("textON", s.TextON);
        rs.setValue("textOFF", s.TextOFF);
        rs.setValue("logInt", s.logInt);
        rs.setValue("ret", s.ret);
        for (int i = 1; i <= 4; ++i)
            rs.setValue(QStringLiteral("aiSwitchStat%1").arg(i), s.aiSwitchStat(i));
    });
}
