/*
 * Lets the user choose the printer through the common dialog, and sends print jobs either to an
 * installed output or to the real one, which prints through the list printing's functions.
 */
#include "SalidaImpresion.h"

#include "CommonDialog.h"
#include "EstadoPrograma.h"
#include "ListaExportada.h"
#include "RuntimeError.h"

#include <QApplication>
#include <QPrinter>

namespace modRTU {

bool SeleccionarImpresora(QWidget* ventana)
{
    CommonDialog propio;
    // A local dialog serves while the main window's is not loaded; it lives only for this call.
    CommonDialog* dialogo = Estado().DialogoComun ? Estado().DialogoComun : &propio;
    dialogo->cancelError = true;
    dialogo->flags = 0x18000C;
    try {
        dialogo->showPrinter(ventana ? ventana : QApplication::activeWindow());
    } catch (...) {
        // Since cancelError is set, a cancel raises as well. Any failure reads as no choice and
        // leaves NombreImpresora unchanged.
        return false;
    }
    Estado().NombreImpresora = CommonDialog::printerName();
    return true;
}

} // namespace modRTU

namespace {
SalidaImpresion* g_instalada = nullptr;
}

SalidaImpresion& SalidaImpresion::current()
{
    static QtSalidaImpresion real;
    // An installed output takes precedence; the real one is built at first use.
    return g_instalada ? *g_instalada : real;
}

void SalidaImpresion::install(SalidaImpresion* salida)
{
    g_instalada = salida;
}

void QtSalidaImpresion::imprimir(const QString& impresora, const QString& texto)
{
    std::unique_ptr<QPrinter> printer = listas::ImpresoraInstalada(impresora);
    // With no installed printer of that name, nothing is printed and nothing is raised.
    if (!printer)
        return;
    if (!listas::ImprimirTexto(*printer, texto, 1))
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("Impresora"),
                   QStringLiteral("No se puede imprimir en %1").arg(impresora));
}
