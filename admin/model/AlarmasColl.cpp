/*
 * Builds each item by walking Alarmas::nombres(), so the record set's field names and the item's
 * states match one to one.
 */
#include "AlarmasColl.h"

AlarmasColl::ItemPtr AlarmasColl::Add(int16_t Indice, const RecordsetPtr& oDat,
                                      const QString& sKey)
{
    // agregar supplies the key the item stores, and the lambda builds the item under it.
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<Alarmas>();
        for (int i = 0; i < 14; ++i)
            campos::copiarIndicador(oDat, QString::fromLatin1(Alarmas::nombres()[size_t(i)]),
                                    item->estado(i));
        item->Key = clave;
        return item;
    });
}

RecordsetPtr AlarmasColl::GetRecMembers() const
{
    // The field layout is built once, on the first call, from the same fourteen names.
    static const std::vector<CampoModelo> disposicion = [] {
        std::vector<CampoModelo> c;
        for (const char* nombre : Alarmas::nombres())
            c.push_back({nombre, FieldType::Boolean, 15});
        return c;
    }();
    return construirRecMembers(disposicion, QStringLiteral("AlarmasColl"),
                               [](Recordset& rs, const Alarmas& a) {
        for (int i = 0; i < 14; ++i)
            rs.setValue(QString::fromLatin1(Alarmas::nombres()[size_t(i)]), a.estado(i));
    });
}
