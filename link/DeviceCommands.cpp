// The RTU's own commands: restart, clock, record memory and firmware version. Each sends one
// request (function 0x80 to 0x86 without 0x85) through MandarAlCom, one second per attempt,
// and turns the reply into a plain value. They write no log line, leave the busy flag of the
// block readers alone and trap no errors.

#include "Comunicador.h"

#include "Dates.h"
#include "Decoders.h"

namespace {

constexpr int16_t kReiniciar = 0x80;
constexpr int16_t kLeerReloj = 0x81;
constexpr int16_t kGrabarReloj = 0x82;
constexpr int16_t kRegistrosEnMemoria = 0x83;
constexpr int16_t kMemoria = 0x84;
constexpr int16_t kVersionFirmware = 0x86;

constexpr double kEspera = 1.0;  // seconds per attempt

} // namespace

bool Comunicador::ResetHv7203(int16_t COmIdent)
{
    // The RTU restarts without answering: one attempt, and whatever comes back is ignored.
    PedirAlRtu(kReiniciar, COmIdent, 0, 0, kEspera, 0, false);
    return true;
}

QString Comunicador::LeerFechaYHora(int16_t COmIdent)
{
    const QString r = PedirAlRtu(kLeerReloj, COmIdent, 0, 0, kEspera, 3, false);
    // No reply: no date at all, rather than a made-up one that looks like the RTU's.
    if (r.isEmpty())
        return QString();
    return decodificadores::FechaYHoraDeRespuesta(r);
}

bool Comunicador::GrabarFechaYHora(int16_t COmIdent)
{
    const QString datos = decodificadores::DatosReloj(rt::now());
    return !PedirAlRtu(kGrabarReloj, COmIdent, 0, 0, kEspera, 3, false, datos).isEmpty();
}

double Comunicador::RegistrosEnMem(int16_t COmIdent)
{
    const QString r = PedirAlRtu(kRegistrosEnMemoria, COmIdent, 0, 0, kEspera, 3, false);
    // A count of 0 from a silent RTU would read as an empty memory: it is no data.
    if (r.isEmpty())
        raiseError(ErrorNumber::NoData, QStringLiteral("Comunicador"),
                   QStringLiteral("Sin datos en el puerto de comunicación"));
    return decodificadores::RegistrosDeRespuesta(r);
}

bool Comunicador::BorrarMemoria(int16_t COmIdent)
{
    // Quantity 0: the whole memory.
    return !PedirAlRtu(kMemoria, COmIdent, 0, 0, kEspera, 3, false).isEmpty();
}

QString Comunicador::LeerVersionFirmware(int16_t COmIdent)
{
    const QString r = PedirAlRtu(kVersionFirmware, COmIdent, 0, 0, kEspera, 3, false);
    if (r.isEmpty())
        return QStringLiteral("0.0.0");
    return decodificadores::VersionDeRespuesta(r);
}
