#include "AyudaPrograma.h"

#include "CommonDialog.h"
#include "EstadoPrograma.h"
#include "HelpService.h"

namespace modRTU {

void EstablecerArchivoAyuda()
{
    HelpService::current().setHelpFile(ArchivoAyuda());
}

void AplicarAyuda(QWidget* ventana)
{
    try {
        HelpService::current().applyHelpFile(ventana);
    } catch (...) {
    }
}

void MostrarAyuda(QWidget* ventana, int contexto)
{
    // Before the main window loads (the login at start-up) a dialog of its own serves.
    CommonDialog propio;
    CommonDialog* dialogo = Estado().DialogoComun ? Estado().DialogoComun : &propio;
    try {
        dialogo->flags = 1;
        dialogo->helpFile = ArchivoAyuda();
        dialogo->helpCommand = CommonDialog::HelpContext;
        dialogo->helpContext = contexto;
        dialogo->showHelp(ventana);
    } catch (...) {
    }
}

} // namespace modRTU
