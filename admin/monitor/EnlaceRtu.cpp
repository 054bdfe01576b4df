/*
 * Wraps each exchange with the shared Comunicador in an EnCurso guard, so a module-wide counter
 * shows whether any call is waiting for the RTU.
 */
#include "EnlaceRtu.h"

#include "EstadoPrograma.h"
#include "RuntimeError.h"

namespace enlace {

namespace {
// A count rather than a flag, so overlapping guards leave Ocupado true until the last of them
// ends.
int g_enCurso = 0;
} // namespace

EnCurso::EnCurso() { ++g_enCurso; }
EnCurso::~EnCurso() { --g_enCurso; }

bool Ocupado() { return g_enCurso > 0; }

void ConfigurarDesdeAjustes()
{
    auto& ajustes = modRTU::Estado().Ajustes;
    const QString velocidad = ajustes.readValue(modRTU::kVelocidad, 9600).toString();
    const QString puerto = ajustes.readValue(modRTU::kPuerto, 1).toString();
    EnCurso enCurso;
    oComunicador().ConfigurarPort(velocidad + QStringLiteral(",n,8,1"), puerto);
}

QString Pedir(int16_t func, int16_t comIdent, double direccion, double puntos, double esperar,
              int16_t veces)
{
    EnCurso enCurso;
    Comunicador& com = oComunicador();
    const QString peticion = com.ArmarPaqueteModbus(func, comIdent, direccion, puntos, QString()).toString();
    // The expected reply length is worked out from the request itself before sending.
    const int16_t largo = com.DatosARecibir(peticion);
    return com.MandarAlCom(peticion, largo, esperar, veces, false).toString();
}

} // namespace enlace
