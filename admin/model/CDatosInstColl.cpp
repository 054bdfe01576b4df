/*
 * Builds each item and its record set through CDatosInst::nombres(), so the field names and the
 * item's values match one to one.
 */
#include "CDatosInstColl.h"

CDatosInstColl::ItemPtr CDatosInstColl::Add(int16_t Indice, const RecordsetPtr& oDat,
                                            const QString& sKey)
{
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<CDatosInst>();
        // Each of the eight fields is copied as a double into the value at the same index.
        for (int i = 0; i < 8; ++i)
            campos::copiarDoble(oDat, QString::fromLatin1(CDatosInst::nombres()[size_t(i)]),
                                item->valor(i));
        item->Key = clave;
        return item;
    });
}

RecordsetPtr CDatosInstColl::GetRecMembers() const
{
    // The eight Double fields are laid out once, on the first call, in device order.
    static const std::vector<CampoModelo> disposicion = [] {
        std::vector<CampoModelo> c;
        for (const char* nombre : CDatosInst::nombres())
            c.push_back({nombre, FieldType::Double, 15});
        return c;
    }();
    return construirRecMembers(disposicion, QStringLiteral("CDatosInstColl"),
                               [](Recordset& rs, const CDatosInst& d) {
        // Each item writes its eight values under the same names they were read from.
        for (int i = 0; i < 8; ++i)
            rs.setValue(QString::fromLatin1(CDatosInst::nombres()[size_t(i)]), d.valor(i));
    });
}
