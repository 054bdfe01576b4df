#pragma once
// The program's shared state: one object for the whole run, the keys of its settings, the
// program's files and the settings store with its file.

#include "CommonDialog.h"
#include "PropertyBag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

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
    // Settings files passed over at start because they could not be read or failed their
    // check; the next successful save writes over them too.
    QStringList AjustesDanados;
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
QString ArchivoAjustes();   // <program folder>/<program name>.dll: where a save goes
QString ArchivoErrores();   // <program folder>/<program name>.err
QString ArchivoAyuda();     // <installation folder>/Ayuda/<program name>.html
QString ArchivoInstalacion(); // <installation folder>/<program name>.ini

// --- Settings store --------------------------------------------------------------------
// Fills the store from the settings file in effect: of the executable's folder's and the
// user's folder's, the one written last (a save goes to the user's folder while the
// executable's folder cannot be written) that can be read and passes its check. A missing
// file is passed over silently; one that cannot be read or fails its check (an empty one
// too) is passed over, logged and told once in a message that names it, and the other
// folder's file is read when it is good. With no good file the store stays empty. The
// files passed over are kept in `AjustesDanados` for the next save to replace.
void CargarAjustes();
// The contents of the settings file in effect; raises an error when no file can be read.
QByteArray LeerArchivoAjustes();
// Writes the whole store to the settings file atomically (mode 0600). A password still in
// clear text is stored hashed. After a successful save, the damaged files passed over at
// start that are still damaged are written over with the same record. A failure is logged
// in the error log; the result says whether it was saved and `motivo`, when given, receives
// the reason of a failure ("No se pudo guardar el archivo <ruta>: <motivo>"). The caller
// tells the user.
bool GuardarAjustes(PropertyBag& ajustes, QString* motivo = nullptr);
// Saves the shared store; a failure is logged and told in a message ("No se pudieron guardar
// los ajustes." and the reason) with the window's caption as title.
bool GuardarAjustesAvisando(QWidget* ventana);
// What every settings writer does after its writes: save, then load the store back from the
// file just written (a failed reload raises to the writer's error handling). A failed save is
// logged and told as by `GuardarAjustesAvisando`, and the store keeps the new values.
void GuardarYRecargarAjustes(QWidget* ventana = nullptr);

} // namespace modRTU
