/*
 * Fills CFGEAnalogicas items from the current row of a device record set and writes the collection
 * back out as a 28-field record set. Add copies each field with errors ignored and routes the nine
 * curve points through setCta and setUi, so each item's conversion curve matches the points it
 * exports. It then turns the stored counts into engineering units. GetRecMembers can first turn
 * each item's levels back into counts before its row is written, so a save must pass
 * PreparaGrabacion.
 */
#include "CFGEAnalogicasColl.h"

CFGEAnalogicasColl::ItemPtr CFGEAnalogicasColl::Add(int16_t Indice, const RecordsetPtr& oDat,
                                                    const QString& sKey)
{
    // agregar returns an item already held for the same index without calling this lambda, so a
    // second Add for that index does not read the row again.
    return agregar(Indice, sKey, [&](const QString& clave) {
        auto item = std::make_shared<CFGEAnalogicas>();
        campos::copiarTexto(oDat, "ident", item->ident);
        campos::copiarTexto(oDat, "units", item->units);
        campos::copiarEntero(oDat, "hab", item->hab);
        campos::copiarEntero(oDat, "prom", item->prom);
        campos::copiarDoble(oDat, "low", item->low);
        campos::copiarEntero(oDat, "histLow", item->HistLow);
        campos::copiarEntero(oDat, "histHigh", item->HistHigh);
        campos::copiarDoble(oDat, "high", item->high);
        campos::copiarEntero(oDat, "temp", item->temp);
        campos::copiarEntero(oDat, "decimales", item->Decimales);
        // The points go through the write accessors rather than into the arrays, because the
        // accessors also update the curve that the conversion below reads; a missing or Null point
        // leaves 0 in the member and the default point in the curve.
        for (int k = 1; k <= 9; ++k) {
            campos::copiar(oDat, QStringLiteral("cta%1").arg(k),
                           [&](const QVariant& v) { item->setCta(k, rt::toInt16(v)); });
            campos::copiar(oDat, QStringLiteral("ui%1").arg(k),
                           [&](const QVariant& v) { item->setUi(k, rt::toInt16(v)); });
        }
        item->Key = clave;
        const int posicion = campos::posicionActual(oDat);
        // Example: the third row of the set gives NumeroCanal 3 whatever Indice is; with no
        // current row the position is 0 and Indice is used.
        item->NumeroCanal = int16_t(posicion > 0 ? posicion : Indice);
        // Its failure is already in the error log; the levels then stay at 0.
        campos::ignorandoErrores([&] { item->CalcularUIAlarmasToShow(); });
        return item;
    });
}

RecordsetPtr CFGEAnalogicasColl::GetRecMembers(bool PreparaGrabacion)
{
    static const std::vector<CampoModelo> disposicion = [] {
        std::vector<CampoModelo> c = {
            {"ident", FieldType::VarChar, 20},    {"units", FieldType::VarChar, 20},
            {"hab", FieldType::Integer, 5},       {"prom", FieldType::Integer, 10},
            {"low", FieldType::Double, 10},       {"histLow", FieldType::Integer, 10},
            {"histHigh", FieldType::Integer, 10}, {"high", FieldType::Double, 10},
            {"temp", FieldType::Integer, 10},     {"decimales", FieldType::Integer, 10},
        };
        static const char* const puntos[] = {"cta1", "ui1", "cta2", "ui2", "cta3", "ui3",
                                             "cta4", "ui4", "cta5", "ui5", "cta6", "ui6",
                                             "cta7", "ui7", "cta8", "ui8", "cta9", "ui9"};
        for (const char* nombre : puntos)
            c.push_back({nombre, FieldType::Double, 10});
        return c;
    }();
    // Left empty unless saving, so a plain export does not rewrite high, low, HistHigh and HistLow
    // from the engineering-unit levels.
    std::function<void(CFGEAnalogicas&)> convertir;
    if (PreparaGrabacion)
        convertir = [](CFGEAnalogicas& item) { item.CalcularCuentasAlarmasToSave(); };
    return construirRecMembers(disposicion, QStringLiteral("CFGAnalogicasColl"),
                               [](Recordset& rs, const CFGEAnalogicas& e) {
        rs.setValue("ident", e.ident);
        rs.setValue("units", e.units);
        rs.setValue("hab", e.hab);
        rs.setValue("prom", e.prom);
        rs.setValue("low", e.low);
        rs.setValue("histLow", e.HistLow);
        rs.setValue("histHigh", e.HistHigh);
        rs.setValue("high", e.high);
        rs.setValue("temp", e.temp);
        rs.setValue("decimales", e.Decimales);
        for (int k = 1; k <= 9; ++k) {
            // The points are exported as Double to match the field layout, although the members
            // are 16-bit.
            rs.setValue(QStringLiteral("cta%1").arg(k), double(e.cta(k)));
            rs.setValue(QStringLiteral("ui%1").arg(k), double(e.ui(k)));
        }
    }, convertir);
}
