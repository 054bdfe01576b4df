/*
 * Builds in-memory record sets shaped like the device library's decoders, so model code can be
 * tested without a device. Each Rec* function lists field names, types and sizes, turns its struct
 * values into one row per entry, and passes both to construir. construir appends every field
 * before open, fills each row between addNew and updateBatch, and finally moves to the first row.
 * filaLibre instead gives every field the Variant type, so a test can put any value into a field,
 * including Null or a text that does not convert.
 */
#include "RegistrosDispositivo.h"

namespace registros {

// Values are matched to fields by position. Values beyond the field list are dropped, and a short
// row leaves its remaining fields unset. Each row is committed by its own updateBatch.
RecordsetPtr construir(const std::vector<Campo>& campos,
                       const std::vector<std::vector<QVariant>>& filas)
{
    RecordsetPtr rs = Recordset::create();
    for (const Campo& c : campos)
        rs->appendField(c.nombre, c.tipo, c.tamano, c.atributos);
    rs->open();
    for (const std::vector<QVariant>& fila : filas) {
        rs->addNew();
        for (size_t i = 0; i < fila.size() && i < campos.size(); ++i)
            rs->setValue(campos[i].nombre, fila[i]);
        rs->updateBatch();
    }
    // Moves to the first row only when rows exist, so an empty set, such as RecCFGEAnalogicas({}),
    // is returned without moving.
    if (rs->recordCount() > 0)
        rs->moveFirst();
    return rs;
}

RecordsetPtr filaLibre(const std::vector<std::pair<QString, QVariant>>& valores)
{
    std::vector<Campo> campos;
    std::vector<QVariant> fila;
    for (const auto& [nombre, valor] : valores) {
        // Type Variant with size 0 and the default MayBeNull attribute, so the field takes the
        // value as given.
        campos.push_back({nombre, FieldType::Variant, 0});
        fila.push_back(valor);
    }
    // The braces make a single row from all the values.
    return construir(campos, {fila});
}

RecordsetPtr RecCFGGral(const General& g)
{
    return construir(
        {{"nroSerie", FieldType::Double, 3},      {"comIdent", FieldType::Integer, 10},
         {"comBaud", FieldType::Double, 20},      {"comDelRtsTx", FieldType::Integer, 15},
         {"dispBack", FieldType::Integer, 10},    {"dispTipo", FieldType::Integer, 10},
         {"dispVar1", FieldType::Integer, 20},    {"dispVar2", FieldType::Integer, 20},
         {"entVoltaje", FieldType::Integer, 15},  {"memPresente", FieldType::Integer, 10},
         {"memPeriodo", FieldType::Integer, 10},  {"Pluviometro", FieldType::Integer, 10},
         {"ResetExterno", FieldType::Integer, 10}, {"Veleta", FieldType::Integer, 10}},
        {{g.nroSerie, g.comIdent, g.comBaud, g.comDelRtsTx, g.dispBack, g.dispTipo, g.dispVar1,
          g.dispVar2, g.entVoltaje, g.memPresente, g.memPeriodo, g.Pluviometro, g.ResetExterno,
          g.Veleta}});
}

RecordsetPtr RecCFGEAnalogicas(const std::vector<Entrada>& entradas)
{
    std::vector<Campo> campos = {
        {"ident", FieldType::VarChar, 20},   {"units", FieldType::VarChar, 20},
        {"prom", FieldType::Integer, 20},    {"hab", FieldType::Integer, 20},
        {"low", FieldType::Integer, 15},     {"histLow", FieldType::Integer, 10},
        {"histHigh", FieldType::Integer, 10}, {"high", FieldType::Integer, 20},
        {"temp", FieldType::Integer, 15},    {"decimales", FieldType::Integer, 10}};
    // Adds 18 Double fields, interleaved as cta1, ui1, cta2, ui2 … cta9, ui9. The loop below must
    // push each pair in the same order, counts first.
    for (int k = 1; k <= 9; ++k) {
        campos.push_back({QStringLiteral("cta%1").arg(k), FieldType::Double, 10});
        campos.push_back({QStringLiteral("ui%1").arg(k), FieldType::Double, 10});
    }
    std::vector<std::vector<QVariant>> filas;
    for (const Entrada& e : entradas) {
        std::vector<QVariant> fila = {e.ident, e.units, e.prom,     e.hab,  e.low,
                                      e.histLow, e.histHigh, e.high, e.temp, e.decimales};
        // The default curva has {0,0} and {1023,5000} followed by seven value-initialized {0,0}
        // pairs. Each entry therefore yields 10 + 18 = 28 values.
        for (const auto& [cuentas, unidades] : e.curva) {
            fila.push_back(cuentas);
            fila.push_back(unidades);
        }
        filas.push_back(fila);
    }
    return construir(campos, filas);
}

RecordsetPtr RecCFGSDigitales(const std::vector<Salida>& salidas)
{
    std::vector<std::vector<QVariant>> filas;
    for (const Salida& s : salidas)
        filas.push_back({s.ident, s.textON, s.textOFF, s.logInt, s.ret, s.aiSwitchStat[0],
                         s.aiSwitchStat[1], s.aiSwitchStat[2], s.aiSwitchStat[3]});
    return construir(
        {{"ident", FieldType::VarChar, 20},         {"textON", FieldType::VarChar, 20},
         {"textOFF", FieldType::VarChar, 20},       {"logInt", FieldType::Integer, 20},
         {"ret", FieldType::Integer, 15},           {"aiSwitchStat1", FieldType::Integer, 10},
         {"aiSwitchStat2", FieldType::Integer, 10}, {"aiSwitchStat3", FieldType::Integer, 10},
         {"aiSwitchStat4", FieldType::Integer, 10}},
        filas);
}

RecordsetPtr RecCFGS4a20(double logInt, double aiSetup, double cta4mA, double cta20mA)
{
    // One row, with the four arguments in field order.
    return construir({{"logInt", FieldType::Integer, 20},
                      {"aiSetup", FieldType::Integer, 20},
                      {"cta4mA", FieldType::Integer, 20},
                      {"cta20mA", FieldType::Integer, 20}},
                     {{logInt, aiSetup, cta4mA, cta20mA}});
}

RecordsetPtr RecAlarmas(const std::array<bool, 14>& estados)
{
    // Names are in the same order as estados: estados[i] fills nombres[i]. For example,
    // estados[12] fills Rele1 and estados[13] fills Rele2.
    static const char* const nombres[] = {"ABajaEA1", "AAltaEA1", "FallaEA1", "ABajaEA2",
                                          "AAltaEA2", "FallaEA2", "ABajaEA3", "AAltaEA3",
                                          "FallaEA3", "ABajaEA4", "AAltaEA4", "FallaEA4",
                                          "Rele1",    "Rele2"};
    std::vector<Campo> campos;
    std::vector<QVariant> fila;
    for (size_t i = 0; i < 14; ++i) {
        campos.push_back({QString::fromLatin1(nombres[i]), FieldType::Boolean, 15});
        fila.push_back(estados[i]);
    }
    return construir(campos, {fila});
}

RecordsetPtr RecDatosIns(const std::array<double, 8>& valores)
{
    // The four plain registers come first, then the four E registers: valores[4] fills EA1E.
    static const char* const nombres[] = {"EA1", "EA2", "EA3", "EA4",
                                          "EA1E", "EA2E", "EA3E", "EA4E"};
    std::vector<Campo> campos;
    std::vector<QVariant> fila;
    for (size_t i = 0; i < 8; ++i) {
        campos.push_back({QString::fromLatin1(nombres[i]), FieldType::Double, 15});
        fila.push_back(valores[i]);
    }
    return construir(campos, {fila});
}

RecordsetPtr RecLogAvanzadaDigitales(const std::vector<Termino>& terminos)
{
    std::vector<std::vector<QVariant>> filas;
    for (const Termino& t : terminos)
        filas.push_back({t.numero, t.orden, t.valor});
    // Orden alone has size 0 and IsNullable, where the other two fields have MayBeNull. A
    // default-constructed Termino member is an invalid QVariant and is passed to setValue as it
    // is.
    return construir({{"Numero", FieldType::Integer, 20, FieldAttribute::MayBeNull},
                      {"Orden", FieldType::Integer, 0, FieldAttribute::IsNullable},
                      {"Valor", FieldType::Integer, 10, FieldAttribute::MayBeNull}},
                     filas);
}

} // namespace registros
