/*
 * Shows the communication library's packet counters in read-only boxes, with each kind of reply as
 * a share of the packets sent. The constructor binds com_ to the given Comunicador or to the
 * program's one, builds and lays out the widgets, and ends with Form_Load, which reads the
 * counters once. The counters are read again only after a confirmed reset, so the window does not
 * follow later traffic.
 */
#include "frmCommStats.h"

#include "AyudaPrograma.h"
#include "Comunicador.h"
#include "Controles.h"
#include "ErroresPrograma.h"
#include "MessageService.h"
#include "Porcentaje.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

frmCommStats::frmCommStats(QWidget* parent, Comunicador* comunicador)
    : QDialog(parent), com_(comunicador ? *comunicador : oComunicador())
{
    prepararVentana(this, "frmCommStats", QStringLiteral("Estadísticas de comunicación"), ContextoAyuda);

    // Each counter box is read-only, right-aligned and painted with the button colour as its base,
    // so it looks like a display rather than an input.
    auto caja = [this](const char* nombre) {
        auto* t = nombrar(new QLineEdit(this), nombre);
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        t->setPalette(p);
        return t;
    };
    Label1 = nombrar(new QLabel(QStringLiteral("Nº de paquetes enviados:"), this), "Label1");
    Label2 = nombrar(new QLabel(QStringLiteral("Nº de respuesta válidas:"), this), "Label2");
    Label3 = nombrar(new QLabel(QStringLiteral("Nº de respuestas inválidas:"), this), "Label3");
    Label4 = nombrar(new QLabel(QStringLiteral("Nº de paquetes sin respuesta:"), this), "Label4");
    txtPaquetesEnv = caja("txtPaquetesEnv");
    txtRtaValidas = caja("txtRtaValidas");
    txtRtaInvalidas = caja("txtRtaInvalidas");
    txtSinRta = caja("txtSinRta");
    lblRtaValidas = nombrar(new QLabel(QStringLiteral("%"), this), "lblRtaValidas");
    lblRtasInvalidas = nombrar(new QLabel(QStringLiteral("%"), this), "lblRtasInvalidas");
    lblSinRtas = nombrar(new QLabel(QStringLiteral("%"), this), "lblSinRtas");
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Cerrar"), true);
    cmdResetCounter = botonNombrado(this, "cmdResetCounter", QStringLiteral("Resetear contadores"));

    // The last row of the list holds only the reset button; cmdOK is then added to that same row,
    // 4, across columns 1 and 2.
    QGridLayout* grid = rejilla({{Label1, txtPaquetesEnv},
                                 {Label2, txtRtaValidas, lblRtaValidas},
                                 {Label3, txtRtaInvalidas, lblRtasInvalidas},
                                 {Label4, txtSinRta, lblSinRtas},
                                 {cmdResetCounter}},
                                this);
    grid->addWidget(cmdOK, 4, 1, 1, 2);
    // Column 2 holds the percentage labels, and this keeps it at least 60 pixels wide even while
    // the labels show only "%".
    grid->setColumnMinimumWidth(2, 60);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdResetCounter, &QPushButton::clicked, this, [this] { cmdResetCounter_Click(); });
    Form_Load();
}

void frmCommStats::Form_Load()
{
    modRTU::AplicarAyuda(this);
    try {
        // Any exception is dropped here, so a failed read is neither shown nor logged, unlike a
        // failed reset.
        MostrarContadores();
    } catch (...) {
        // The window opens with what was written so far.
    }
}

void frmCommStats::MostrarContadores()
{
    // All four counters are read before any box is written, so a read that throws leaves every box
    // as it was.
    const int32_t invalidas = com_.RespuestasInvalidas();
    const int32_t validas = com_.RespuestasValidas();
    const int32_t sinRespuesta = com_.PaquetesSinRespuesta();
    const int32_t enviados = com_.PaquetesEnviados();
    txtRtaInvalidas->setText(QString::number(invalidas));
    txtRtaValidas->setText(QString::number(validas));
    txtSinRta->setText(QString::number(sinRespuesta));
    txtPaquetesEnv->setText(QString::number(enviados));
    // Each share is taken of the packets sent. For example, 3 valid of 8 sent gives 3000 / 8 = 375
    // tenths with no remainder, shown as 37.5 %; 1 of 3 gives 333 tenths with remainder 1, which
    // is less than half, so 33.3 %. With nothing sent all three labels read "0 %".
    lblRtaValidas->setText(PorcentajeDe(validas, enviados));
    lblRtasInvalidas->setText(PorcentajeDe(invalidas, enviados));
    lblSinRtas->setText(PorcentajeDe(sinRespuesta, enviados));
}

void frmCommStats::cmdOK_Click()
{
    hide();
}

void frmCommStats::cmdResetCounter_Click()
{
    const MessageAnswer r = MessageService::current().show(
        this,
        QStringLiteral("Esta acción volverá a cero todos los contadores del\n"
                       "puerto de comunicaciones.\n¿Desea continuar?"),
        MessageButtons::YesNo, MessageIcon::Question, windowTitle());
    // Any answer other than Yes leaves the counters untouched.
    if (r != MessageAnswer::Yes)
        return;
    try {
        // The boxes are refreshed only after the reset succeeds. If either call throws, the error
        // is recorded under this form and method and shown, and the boxes keep the counts they
        // had.
        com_.ResetCommCounter();
        MostrarContadores();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmCommStats"),
                                                            QStringLiteral("cmdResetCounter_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}
