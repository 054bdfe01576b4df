/*
 * Turns the exception being handled into a RuntimeError, appends it to the error log, and shows it
 * in one of three message shapes. RegistrarErrorActual and ErrorActual must run inside a catch
 * block; MostrarError wraps the description with TextoError and shows it through the message
 * service.
 */
#include "ErroresPrograma.h"

#include "ErrorLog.h"
#include "EstadoPrograma.h"
#include "MessageService.h"

#include <QWidget>

#include <exception>

namespace modRTU {

void RegistrarError(const RuntimeError& error, const QString& objeto, const QString& procedimiento)
{
    errorlog::appendRecord(ArchivoErrores(), error, objeto, procedimiento);
}

RuntimeError ErrorActual()
{
    try {
        // Rethrows the exception now being handled; called outside a catch block this calls
        // std::terminate.
        throw;
    } catch (const RuntimeError& e) {
        return e;
    } catch (const std::exception& e) {
        // Any other standard exception becomes error 51, its what() text decoded from the local
        // 8-bit encoding.
        return RuntimeError(51, QStringLiteral("AdminHv7203"),
                            QStringLiteral("Error interno: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return RuntimeError(51, QStringLiteral("AdminHv7203"), QStringLiteral("Error interno"));
    }
}

RuntimeError RegistrarErrorActual(const QString& objeto, const QString& procedimiento)
{
    const RuntimeError e = ErrorActual();
    RegistrarError(e, objeto, procedimiento);
    return e;
}

QString TextoError(FormaMensaje forma, const QString& descripcion)
{
    switch (forma) {
    case FormaMensaje::Lectura:
        return QStringLiteral("La operación solicitada no puede ser completada\n[%1]").arg(descripcion);
    case FormaMensaje::Muestra:
        return QStringLiteral("La operación solicitada no puede completarse\n[ %1 ]").arg(descripcion);
    case FormaMensaje::EnLinea:
        return QStringLiteral("La operación solicitada no puede completarse[%1]").arg(descripcion);
    }
    // Reached only for a value outside the three enumerators: the description is returned with no
    // wrapping.
    return descripcion;
}

void MostrarError(QWidget* ventana, FormaMensaje forma, const RuntimeError& error)
{
    // With no window the title is empty.
    MessageService::current().show(ventana, TextoError(forma, error.description()),
                                   MessageButtons::Ok, MessageIcon::Critical,
                                   ventana ? ventana->windowTitle() : QString());
}

} // namespace modRTU
