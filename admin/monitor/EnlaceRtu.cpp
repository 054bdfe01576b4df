#include "EnlaceRtu.h"

#include "Comunicador.h"
#include "EstadoPrograma.h"
#include "RuntimeError.h"

namespace enlace {

namespace {

int g_enCurso = 0;

// Marks the module busy while one call waits.
class EnCurso {
public:
    EnCurso() { ++g_enCurso; }
    ~EnCurso() { --g_enCurso; }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;
};


} // namespace

bool Ocupado() { return g_enCurso > 0; }

void ConfigurarDesdeAjustes()
{
    auto& ajustes = modRTU::Estado().Ajustes;
    const QString velocidad = ajustes.readValue(modRTU::kVelocidad, 9600).toString();
    const QString puerto = ajustes.readValue(modRTU::kPuerto, 1).toString();
    EnCurso enCurso;
    oComunicador().ConfigurarPort(velocidad + QStringLiteral(",n,8,1"), puerto);
}

RecordsetPtr CargarDatosIns(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().CargarDatosIns(comIdent);
}
RecordsetPtr CargarDatosHistoricos(int16_t traerDesde, int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().CargarDatosHistoricos(traerDesde, comIdent);
}
double RegistrosEnMem(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().RegistrosEnMem(comIdent);
}
bool BorrarMemoria(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().BorrarMemoria(comIdent);
}
QString LeerFechaYHora(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().LeerFechaYHora(comIdent);
}
bool GrabarFechaYHora(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().GrabarFechaYHora(comIdent);
}
bool ResetHv7203(int16_t comIdent)
{
    EnCurso enCurso;
    return oComunicador().ResetHv7203(comIdent);
}

QString Pedir(int16_t func, int16_t comIdent, double direccion, double puntos, double esperar,
              int16_t veces)
{
    EnCurso enCurso;
    Comunicador& com = oComunicador();
    const QString peticion = com.ArmarPaqueteModbus(func, comIdent, direccion, puntos, QString()).toString();
    const int16_t largo = com.DatosARecibir(peticion);
    return com.MandarAlCom(peticion, largo, esperar, veces, false).toString();
}

} // namespace enlace
