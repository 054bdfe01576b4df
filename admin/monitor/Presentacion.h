#pragma once
// The display record sets of the data window: the library's instantaneous values and
// historical records joined with the analog-input configuration (name, unit, decimals of
// each channel) into one table of texts, one row per value:
//   Fecha (20), Hora (15), Canal (10), Unidad (10), TipoDato (30), Valor (50),
//   Descripcion (50), all adVarChar with the attribute "may be null".
// The configuration record set has one row per analog input in channel order (row 1 is EA1).
//
// Each builder returns a new record set that the caller owns, or nothing when the data
// record set is absent. An error is logged (object "modRTU", the builder's name) and raised
// again; no record set is returned then.

#include "Recordset.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace modRTU {

// One row per configuration row, dated with the PC's clock; `escalados` takes the scaled
// values (fields 4 to 7, signed and divided by ten to the power of the decimals), otherwise
// the raw counts (fields 0 to 3, as they come).
RecordsetPtr PresentacionDatosInstantaneos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                           bool escalados);
// One row per record numbered from `desde` on, for channel `canal` (1 to 4).
RecordsetPtr PresentacionDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                         int16_t canal, int32_t desde);
// `canales` rows per record numbered from `desde` on, channels in order within a record.
RecordsetPtr PresentacionTodosDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                              int16_t canales, int32_t desde);

// The same historical rows as plain rows: the records shown, with their date and time as
// the numbers the library decoded, the channels shown, and one row per record and channel
// in display order. The data window lists these without a display record set in between.
struct TablaHistorica {
    struct Registro {
        double dia = 0, mes = 0, anio = 0, hora = 0, minutos = 0;
    };
    struct Canal {
        QString canal;        // "EA" and the channel number
        QString descripcion;  // the channel's ident
        QString unidad;       // the channel's units
    };
    struct Fila {
        QString valor;
        uint32_t registro = 0;  // index into registros
        uint32_t canal = 0;     // index into canales
    };
    std::vector<Registro> registros;
    std::vector<Canal> canales;
    std::vector<Fila> filas;
};
// The rows of PresentacionDatosHistoricos and PresentacionTodosDatosHistoricos, with the same
// records, values, cursor moves and failures (logged under those names); an empty table when
// the data record set is absent.
TablaHistorica FilasDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg, int16_t canal,
                                    int32_t desde);
TablaHistorica FilasTodosDatosHistoricos(const RecordsetPtr& datos, const RecordsetPtr& cfg,
                                         int16_t canales, int32_t desde);
// A record's date, day/month/year without leading zeros ("5/3/2026"), and its time, hours and
// minutes of two digits ("07:05"), as the display record set holds them.
QString TextoFechaRegistro(const TablaHistorica::Registro& r);
QString TextoHoraRegistro(const TablaHistorica::Registro& r);

// The text of a 16-bit register value: above 32767 it is negative (two's complement), then
// divided by ten to the power of `decimales`; shortest form up to 15 significant digits,
// the regional decimal separator, no thousands separator.
QString TextoValorEscalado(double registro, int decimales);
// A number as the user interface shows it (the regional decimal separator, no grouping).
QString TextoNumero(double valor);

// The name of a channel type: 0 "Limnimetro", 1 "Meteorologico", 2 "VelocidadViento",
// 3 "DireccionViento", 4 "SupervisionAnalogica", 5 "Pluviometro", 7 "SupervisionDigital",
// any other value an empty text.
QString NombreTipoCanal(int tipo);

} // namespace modRTU
