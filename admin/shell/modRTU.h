#pragma once
// modRTU: the program's start-up, its shared state and the routines every window uses
// (settings store and file, error log, whole-file reader, printer choice, help, messages).

#include "CommonDialog.h"
#include "PropertyBag.h"
#include "RuntimeError.h"

#include <QString>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>

class QWidget;

// The shared state of the program: one object for the whole run.
struct EstadoPrograma {
    // The settings store, filled from the settings file at start-up.
    PropertyBag Ajustes;
    // The main window's common dialog while it is loaded (help and printer choice).
    CommonDialog* DialogoComun = nullptr;
    // Device name of the printer chosen in this run.
    QString NombreImpresora;
    // Modbus identifier of the RTU in use (0 to 255).
    int16_t ComIdent = 0;
    int16_t FirmwareMayor = 0;
    int16_t FirmwareMenor = 0;
    int16_t FirmwareRevision = 0;
    // The last connection was made through a telephone modem.
    bool ModoTelefono = false;
};

namespace modRTU {

// The one shared state.
EstadoPrograma& Estado();
// Starts the shared state afresh (tests).
void ReiniciarEstado();

// Keys of the settings and the defaults their readers pass.
inline const QString kClave = QStringLiteral("Clave");
inline const QString kPuerto = QStringLiteral("PUERTO");
inline const QString kVelocidad = QStringLiteral("Velocidad");
inline const QString kComIdent = QStringLiteral("COMIDENT");

// The serial speeds (bit/s) the connection dialogs offer: the only ones the program opens a
// port at, and so the only ones the RTU's own serial speed may be set to.
inline constexpr std::array<int, 6> kVelocidades{300, 1200, 2400, 4800, 9600, 19200};

// --- Files -----------------------------------------------------------------------------
QString ArchivoAjustes();   // <program folder>/<program name>.dll
QString ArchivoErrores();   // <program folder>/<program name>.err
QString ArchivoAyuda();     // <installation folder>/Ayuda/<program name>.html
QString ArchivoInstalacion(); // <installation folder>/<program name>.ini

// --- Start-up --------------------------------------------------------------------------
// Runs the start-up: single-instance check, help file, settings, login, main window.
// True when the main window is shown (the caller then runs the event loop); false when the
// program ends (another copy runs, or access was refused).
bool Main();

// --- Settings store --------------------------------------------------------------------
void EstablecerArchivoAyuda();
// Fills the store from the settings file; a missing, empty or damaged file leaves it empty.
void CargarAjustes();
// The contents of the settings file; raises an error when it cannot be read.
QByteArray LeerArchivoAjustes();
// Writes the whole store to the settings file atomically (mode 0600). A password still in
// clear text is stored hashed. A failure is silent; the result says whether it was saved
// and `motivo`, when given, receives the reason of a failure.
bool GuardarAjustes(PropertyBag& ajustes, QString* motivo = nullptr);
// What every settings writer does after its writes: save, then load the store back from the
// file just written (a failed reload raises to the writer's error handling).
void GuardarYRecargarAjustes();
// The built-in default of the access password: a setting of the installation
// (ClaveInicial in the installation file); nothing when the installation lacks it.
std::optional<QString> ClaveInicial();
// The stored access password (hash, or an old clear text), or the installation default.
QString ClaveGuardada();

// --- Error log and shared routines -----------------------------------------------------
// Appends one record to the error log. Never throws; a log that cannot be written is
// skipped and the caller goes on with its message or raises the error again.
void RegistrarError(const RuntimeError& error, const QString& objeto, const QString& procedimiento);
// The error being handled (inside a catch block) as the system's error type.
RuntimeError ErrorActual();
// The whole file (a name inside the program folder) as text in the system code page;
// empty when nothing could be read.
QString LeerArchivo(const QString& nombre);
// Shows the printer dialog; true when the user confirmed a printer (NombreImpresora then
// holds its device name).
bool SeleccionarImpresora();

// --- Messages --------------------------------------------------------------------------
enum class FormaMensaje {
    Lectura,   // "... no puede ser completada", line break, "[desc]"
    Muestra,   // "... no puede completarse", line break, "[ desc ]"
    EnLinea,   // "... no puede completarse[desc]"
};
QString TextoError(FormaMensaje forma, const QString& descripcion);
// Shows the message with the critical icon and the window's caption as title.
void MostrarError(QWidget* ventana, FormaMensaje forma, const RuntimeError& error);

// --- Help ------------------------------------------------------------------------------
// Gives every control of the window that has a help context the help file.
void AplicarAyuda(QWidget* ventana);
// A window's help button: the topic of its help context, through the common dialog.
void MostrarAyuda(QWidget* ventana, int contexto);

} // namespace modRTU
