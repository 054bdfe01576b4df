#pragma once
// The program's help: its help file and the help calls of every window.

class QWidget;

namespace modRTU {

// Gives the help service the program's help file.
void EstablecerArchivoAyuda();
// Gives every control of the window that has a help context the help file.
void AplicarAyuda(QWidget* ventana);
// A window's help button: the topic of its help context, through the common dialog.
void MostrarAyuda(QWidget* ventana, int contexto);

} // namespace modRTU
