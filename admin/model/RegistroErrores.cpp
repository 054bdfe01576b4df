#include "RegistroErrores.h"

#include <QDebug>

namespace {
RegistradorErrores& registradorInstalado()
{
    static RegistradorErrores registrador;
    return registrador;
}
} // namespace

void InstalarRegistradorErrores(RegistradorErrores registrador)
{
    registradorInstalado() = std::move(registrador);
}

void RegistrarErrorModelo(const RuntimeError& error, const QString& objeto,
                          const QString& procedimiento)
{
    const RegistradorErrores& registrador = registradorInstalado();
    if (!registrador) {
        qWarning().noquote() << "Error" << error.number() << error.source()
                             << error.description() << objeto << procedimiento;
        return;
    }
    try {
        registrador(error, objeto, procedimiento);
    } catch (...) {
        // The record is lost, the error being logged is not: the caller raises it on.
    }
}
