/*
 * Sends four housekeeping commands to the RTU through the link module: read its clock, write the
 * PC's clock to it, erase its memory and restart it. Each button handler follows one order. It
 * returns if a wait on the RTU is already active, holds an OrdenEnCurso for the whole command, and
 * asks for confirmation where the RTU is changed. It then makes the call inside an EsperaRtu scope
 * and reports the result only after that scope ends. The close button, the window's close box and
 * Escape are all refused while a wait is active.
 */
#include "frmComandos.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "Dates.h"
#include "EnlaceRtu.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "MessageService.h"
#include "VentanaRtu.h"

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Object name given with each logged error from this window.
const QString kObjeto = QStringLiteral("frmComandos");
const QString kVerifique = QStringLiteral("Verifique el conexionado");
} // namespace

frmComandos::frmComandos(QWidget* parent) : QDialog(parent)
{
    PrepararVentanaRtu(this, "frmComandos", QStringLiteral("Comandos al HV7203"), ContextoAyuda);


    Frame12 = nombrar(new QGroupBox(QStringLiteral("Fecha y Hora del equipo"), this), "Frame12");
    // Shown by the pickers until the first successful read.
    const QDateTime inicial(QDate(2000, 1, 1), QTime(0, 0));
    // The RTU's date and time as last read: shown, not edited.
    auto reloj = [&](const char* nombre, const QString& formato) {
        auto* caja = nombrar(new QDateTimeEdit(inicial, Frame12), nombre);
        caja->setDisplayFormat(formato);
        caja->setReadOnly(true);
        caja->setButtonSymbols(QAbstractSpinBox::NoButtons);
        return caja;
    };
    FechaRemota = reloj("FechaRemota", QStringLiteral("dd/MM/yyyy"));
    HoraRemota = reloj("HoraRemota", QStringLiteral("HH:mm:ss"));
    ActualizarHora = botonNombrado(Frame12, "ActualizarHora", QStringLiteral("Leer"));
    GrabarHoraB = botonNombrado(Frame12, "GrabarHoraB", QStringLiteral("Grabar"));
    rejilla({{FechaRemota, HoraRemota}, {ActualizarHora, GrabarHoraB}}, Frame12);

    Frame14 = nombrar(new QGroupBox(QStringLiteral("Acciones sobre la Unidad"), this), "Frame14");
    BorradoFlash = botonNombrado(Frame14, "BorradoFlash", QStringLiteral("Borrar Memoria"));
    RiniciarRTU = botonNombrado(Frame14, "RiniciarRTU", QStringLiteral("Reiniciar Equipo"));
    auto* g14 = new QHBoxLayout(Frame14);
    g14->addWidget(BorradoFlash);
    g14->addWidget(RiniciarRTU);

    picBotones = nombrar(new QWidget(this), "picBotones");
    cmdAyuda = botonNombrado(picBotones, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdCerrar = botonNombrado(picBotones, "cmdCerrar", QStringLiteral("&Cerrar"));
    auto* pb = new QHBoxLayout(picBotones);
    pb->setContentsMargins(0, 0, 0, 0);
    FilaAyudaCerrar(pb, cmdAyuda, cmdCerrar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame12);
    raiz->addWidget(Frame14);
    raiz->addWidget(picBotones);
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(ActualizarHora, &QPushButton::clicked, this, [this] { ActualizarHora_Click(); });
    connect(GrabarHoraB, &QPushButton::clicked, this, [this] { GrabarHoraB_Click(); });
    connect(BorradoFlash, &QPushButton::clicked, this, [this] { BorradoFlash_Click(); });
    connect(RiniciarRTU, &QPushButton::clicked, this, [this] { RiniciarRTU_Click(); });
    connect(cmdCerrar, &QPushButton::clicked, this, [this] { cmdCerrar_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    Form_Load();
}

void frmComandos::Form_Load()
{
    modRTU::AplicarAyuda(this);
}

// True only for an explicit Yes; any other answer cancels the command.
bool frmComandos::Confirmar(const QString& texto)
{
    // Every question here erases, restarts or overwrites the RTU: Enter answers "No".
    return MessageService::current().show(this, texto, MessageButtons::YesNo, MessageIcon::Question,
                                          windowTitle(), MessageAnswer::No)
        == MessageAnswer::Yes;
}

// The icon comes in as an int and is cast back, so callers pass int(MessageIcon::...).
void frmComandos::Informar(const QString& texto, int icono)
{
    MessageService::current().show(this, texto, MessageButtons::Ok, MessageIcon(icono), windowTitle());
}

void frmComandos::ActualizarHora_Click()
{
    // A click during another RTU call is dropped, so calls are never nested.
    if (EsperaRtu::Activa())
        return;
    // Held across Leer and released on every exit from the handler.
    const OrdenEnCurso orden;
    Leer();
}

void frmComandos::Leer()
{
    QString texto;
    {
        // The braces end the wait before any message box appears.
        EsperaRtu espera(this);
        try {
            texto = enlace::Llamar(&Comunicador::LeerFechaYHora, modRTU::Estado().ComIdent);
        } catch (...) {
            // The link failed (a port that does not open, a refused connection): logged, and
            // handled below like an RTU that did not answer.
            modRTU::RegistrarError(modRTU::ErrorActual(), kObjeto, QStringLiteral("ActualizarHora_Click"));
            texto.clear();
        }
    }
    // An empty text, as left by a link failure, gives an invalid date and falls through to the
    // notice.
    const QDateTime fecha = rt::parseDateTime(texto);
    if (fecha.isValid()) {
        HoraRemota->setDateTime(fecha);
        // Both pickers get the full date and time; each shows only the part its display format
        // selects.
        FechaRemota->setDateTime(rt::parseDateTime(texto.trimmed()));
        return;
    }
    // No answer: the user is told, and the pickers keep what they showed; they never show a
    // made-up date that could be taken for the RTU's clock.
    Informar(QStringLiteral("No pudo leer la fecha y hora\n") + kVerifique, int(MessageIcon::Information));
}

void frmComandos::GrabarHoraB_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    if (!Confirmar(QStringLiteral("Esta acción va escribir la hora de la PC al equipo\n¿Desea continuar?")))
        return;
    // Starts false, so a thrown failure and a refused write end in the same critical notice.
    bool grabado = false;
    {
        EsperaRtu espera(this);
        try {
            grabado = enlace::Llamar(&Comunicador::GrabarFechaYHora, modRTU::Estado().ComIdent);
        } catch (...) {
            const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("GrabarHoraB_Click"));
            grabado = false;
        }
    }
    if (grabado)
        Leer();
    else
        Informar(QStringLiteral("No se pudo grabar la hora de la PC a la UTR\n") + kVerifique,
                 int(MessageIcon::Critical));
}

void frmComandos::BorradoFlash_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    if (!Confirmar(QStringLiteral("Esta acción borrará todos los datos del equipo\n¿Desea continuar?")))
        return;
    bool borrado = false;
    {
        EsperaRtu espera(this);
        try {
            // Returns whether the RTU reported the erase as done; a throw is logged and counts as
            // not erased.
            borrado = enlace::Llamar(&Comunicador::BorrarMemoria, modRTU::Estado().ComIdent);
        } catch (...) {
            modRTU::RegistrarError(modRTU::ErrorActual(), kObjeto, QStringLiteral("BorradoFlash_Click"));
            borrado = false;
        }
    }
    if (borrado)
        Informar(QStringLiteral("Memoria borrada"), int(MessageIcon::Exclamation));
    else
        Informar(QStringLiteral("Error borrando memoria\n") + kVerifique, int(MessageIcon::Critical));
}

void frmComandos::RiniciarRTU_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    if (!Confirmar(QStringLiteral("¿Desea verificar el reinicio del equipo?")))
        return;
    bool iniciado = false;
    {
        EsperaRtu espera(this);
        try {
            // A thrown failure is treated like a false result and ends in the same error notice;
            // it is not logged here.
            iniciado = enlace::Llamar(&Comunicador::ResetHv7203, modRTU::Estado().ComIdent);
        } catch (...) {
            iniciado = false;
        }
    }
    if (iniciado)
        Informar(QStringLiteral("Equipo iniciado"), int(MessageIcon::Exclamation));
    else
        Informar(QStringLiteral("Error iniciando Equipo"), int(MessageIcon::Critical));
}

void frmComandos::cmdCerrar_Click()
{
    if (EsperaRtu::Activa())
        return;
    // Hides rather than closes, so the dialog and its last clock reading survive for the next
    // show.
    hide();
}

void frmComandos::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmComandos::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while the RTU call runs.
    if (EsperaRtu::Activa()) {
        event->ignore();
        return;
    }
    // Hides through the close button's path first, then lets the base class finish the close.
    cmdCerrar_Click();
    QDialog::closeEvent(event);
}

void frmComandos::reject()
{
    if (EsperaRtu::Activa())
        return;
    // Escape ends here. It hides through cmdCerrar_Click instead of QDialog::reject, so the
    // dialog's result code is not set.
    cmdCerrar_Click();
}
