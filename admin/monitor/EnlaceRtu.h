#pragma once
// The monitoring windows' calls into the program's one Comunicador (oComunicador()), in one
// place: the connection set-up from the settings, the block reads and device commands, and
// one request built and sent with ArmarPaqueteModbus, DatosARecibir and MandarAlCom.
//
// Every call waits inside the event loop while the RTU answers. `Ocupado()` tells whether a
// call of this module is waiting: the windows refuse a second exchange meanwhile (the link
// and its receive buffer are shared) and refuse to close.

#include "Recordset.h"

#include <QString>
#include <cstdint>

namespace enlace {

// ConfigurarPort with the setting "Velocidad" (default 9600) followed by ",n,8,1" and the
// setting "PUERTO" (default 1).
void ConfigurarDesdeAjustes();

RecordsetPtr CargarDatosIns(int16_t comIdent);
RecordsetPtr CargarDatosHistoricos(int16_t traerDesde, int16_t comIdent);
double RegistrosEnMem(int16_t comIdent);
bool BorrarMemoria(int16_t comIdent);
QString LeerFechaYHora(int16_t comIdent);
bool GrabarFechaYHora(int16_t comIdent);
bool ResetHv7203(int16_t comIdent);

// One request of function `func` to `comIdent` with the address and value (or quantity),
// through MandarAlCom with the wait and retry count given; the verified reply or an empty
// text.
QString Pedir(int16_t func, int16_t comIdent, double direccion, double puntos, double esperar,
              int16_t veces);

// A call of this module is waiting for the RTU.
bool Ocupado();

} // namespace enlace
