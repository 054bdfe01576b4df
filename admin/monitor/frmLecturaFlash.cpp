/*
 * Builds the window that reads the RTU's record count and sends the memory request with a typed
 * quantity. Datos Actuales asks for the count through RegistrosEnMem and shows it in a label. OK
 * validates the number typed in Registros, sends function 0x84 with it as the quantity, and
 * reports success or failure. Both requests hold an EsperaRtu while they run. While
 * EsperaRtu::Activa() is true, the handlers, closeEvent and reject do nothing.
 */
#include "frmLecturaFlash.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "Controles.h"
#include "Conversions.h"
#include "EnlaceRtu.h"
#include "EstadoPrograma.h"
#include "MessageService.h"
#include "VentanaRtu.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLecturaFlash::frmLecturaFlash(QWidget* parent) : QDialog(parent)
{
    PrepararVentanaRtu(this, "frmLecturaFlash", QStringLiteral("Recuperar Datos"), ContextoAyuda);


    Frame1 = nombrar(new QGroupBox(this), "Frame1");
    Label1 = nombrar(new QLabel(QStringLiteral("Buscar hacia atras la cantidad de:"), Frame1), "Label1");
    // Starts at 1, the smallest quantity cmdForzar accepts.
    Registros = nombrar(new QLineEdit(QStringLiteral("1"), Frame1), "Registros");
    FiltroDigitos::Instalar(Registros);
    Label2 = nombrar(new QLabel(QStringLiteral("registros"), Frame1), "Label2");
    cmdForzar = botonNombrado(Frame1, "cmdForzar", QStringLiteral("OK"));
    cmdActuales = botonNombrado(Frame1, "cmdActuales", QStringLiteral("Datos Actuales"));
    DatosActuales = nombrar(new QLabel(QStringLiteral("...."), Frame1), "DatosActuales");
    auto* g = new QGridLayout(Frame1);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Registros, 0, 1);
    g->addWidget(Label2, 0, 2);
    g->addWidget(cmdForzar, 0, 3);
    g->addWidget(cmdActuales, 1, 0);
    // The count label spans the three columns to the right of its button, so a long count text
    // does not widen the first column.
    g->addWidget(DatosActuales, 1, 1, 1, 3);

    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdCancel = botonNombrado(this, "cmdCancel", QStringLiteral("&Cerrar"));
    auto* botones = new QHBoxLayout;
    FilaAyudaCerrar(botones, cmdAyuda, cmdCancel);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame1);
    raiz->addLayout(botones);
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdActuales, &QPushButton::clicked, this, [this] { cmdActuales_Click(); });
    connect(cmdForzar, &QPushButton::clicked, this, [this] { cmdForzar_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    modRTU::AplicarAyuda(this);
}

void frmLecturaFlash::cmdActuales_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    double cuenta = 0;
    {
        EsperaRtu espera(this);
        try {
            cuenta = enlace::Llamar(&Comunicador::RegistrosEnMem, modRTU::Estado().ComIdent);
        } catch (...) {
            // No answer or no link: the label keeps what it showed.
            return;
        }
    }
    DatosActuales->setText(QStringLiteral(" Datos disponibles: ") + rt::numberText(cuenta));
}

void frmLecturaFlash::cmdForzar_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    auto mensaje = [this](const QString& texto) {
        MessageService::current().show(this, texto, MessageButtons::OkCancel, MessageIcon::None,
                                       windowTitle());
    };
    cajas::LecturaCajas lectura;
    // A text that is not an integer is reported under the name la cantidad de registros and stops
    // the handler before any range check.
    const double n = double(lectura.Entero(Registros->text(), QStringLiteral("la cantidad de registros")));
    if (!lectura.lineas.isEmpty()) {
        mensaje(lectura.lineas.join(QStringLiteral("\r\n")));
        return;
    }
    // The same request with 0 erases the whole memory; the 16-bit quantity ends at 65535.
    if (n < 1) {
        mensaje(QStringLiteral("La cantidad de registros debe ser mayor que 0"));
        return;
    }
    // Example: 70000 is refused here, 65535 is sent as is.
    if (n > 65535) {
        mensaje(QStringLiteral("La cantidad de registros no puede superar 65535"));
        return;
    }
    QString respuesta;
    {
        EsperaRtu espera(this);
        try {
            // Address 0 and the quantity n, with 1 second per attempt and 3 retries, the same
            // waits frmEstados uses. An exception counts as no reply.
            respuesta = enlace::Pedir(0x84, modRTU::Estado().ComIdent, 0, n, 1.0, 3);
        } catch (...) {
            respuesta.clear();
        }
    }
    // An empty reply, whether from the RTU or from the catch, is reported as an error.
    mensaje(respuesta.isEmpty() ? QStringLiteral("Error realizando la opración solicitada")
                                : QStringLiteral("La operación solicitada se realizo correctamente"));
}

void frmLecturaFlash::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmLecturaFlash::cmdCancel_Click()
{
    if (EsperaRtu::Activa())
        return;
    hide();
}

void frmLecturaFlash::closeEvent(QCloseEvent* event)
{
    if (EsperaRtu::Activa()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLecturaFlash::reject()
{
    if (EsperaRtu::Activa())
        return;
    // Escape goes through cmdCancel_Click, so it hides the window like Cerrar and never sets the
    // Rejected result that QDialog::reject would set.
    cmdCancel_Click();
}
