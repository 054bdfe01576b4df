#pragma once
// Printing: the printer choice of the program and the print jobs of the data window. The
// real print job prints on the installed printer of the given device name (the printer
// finder of the list printing); tests install one that records the jobs.

#include <QString>

class QWidget;

namespace modRTU {
// Shows the printer dialog over the window `ventana` (the active window when none is given);
// true when the user confirmed a printer (NombreImpresora then holds its device name). The
// dialog's messages are centred on that window and take its caption as their title.
bool SeleccionarImpresora(QWidget* ventana = nullptr);
} // namespace modRTU

class SalidaImpresion {
public:
    virtual ~SalidaImpresion() = default;
    // One print job of the text on the installed printer with that device name. Nothing is
    // printed when no installed printer has the name; an error is raised when the printer
    // cannot start the job.
    virtual void imprimir(const QString& impresora, const QString& texto) = 0;

    static SalidaImpresion& current();
    static void install(SalidaImpresion* salida); // not owned; nullptr: the real printers
};

class QtSalidaImpresion : public SalidaImpresion {
public:
    void imprimir(const QString& impresora, const QString& texto) override;
};
