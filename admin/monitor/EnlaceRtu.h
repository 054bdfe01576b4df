#pragma once
// The monitoring windows' calls into the program's one Comunicador (oComunicador()), in one
// place: the connection set-up from the settings, the block reads and device commands
// (Llamar), and one request built and sent with ArmarPaqueteModbus, DatosARecibir and
// MandarAlCom.
//
// Every call waits inside the event loop while the RTU answers. `Ocupado()` tells whether a
// call of this module is waiting: the windows refuse a second exchange meanwhile (the link
// and its receive buffer are shared) and refuse to close.

#include "Comunicador.h"
#include "Recordset.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace enlace {

// Marks the module busy while an object of this type lives.
class EnCurso {
public:
    EnCurso();
    ~EnCurso();
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;
};

// ConfigurarPort with the setting "Velocidad" (default 9600) followed by ",n,8,1" and the
// setting "PUERTO" (default 1).
void ConfigurarDesdeAjustes();

// One block read or device command of the Comunicador, with the module busy while it waits:
// Llamar(&Comunicador::RegistrosEnMem, comIdent).
template <class Resultado, class... Parametros, class... Argumentos>
Resultado Llamar(Resultado (Comunicador::*orden)(Parametros...), Argumentos&&... argumentos)
{
    const EnCurso enCurso;
    return (oComunicador().*orden)(std::forward<Argumentos>(argumentos)...);
}

// One request of function `func` to `comIdent` with the address and value (or quantity),
// through MandarAlCom with the wait and retry count given; the verified reply or an empty
// text.
QString Pedir(int16_t func, int16_t comIdent, double direccion, double puntos, double esperar,
              int16_t veces);

// A call of this module is waiting for the RTU.
bool Ocupado();

} // namespace enlace
