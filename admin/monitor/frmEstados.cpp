/*
 * Builds the manual output-forcing window and sends its forcing requests to the RTU. The
 * constructor lays out the two relay boxes and the 4-20 mA box, all disabled. Mostrar, called once
 * RecordSD and Record420 are set, enables those whose logint field reads 0. Each OK handler reads
 * its controls and sends one request per output through Forzar. Forzar holds an EsperaRtu for the
 * length of the call and turns any exception into an empty reply, and the handler then reports the
 * outcome in a message box. While EsperaRtu::Activa() is true, every handler, closeEvent and
 * reject return without acting, so no second request or close can start during a wait.
 */
#include "frmEstados.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "Controles.h"
#include "Conversions.h"
#include "EnlaceRtu.h"
#include "EstadoPrograma.h"
#include "MessageService.h"
#include "VentanaRtu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Waits of every forcing request: 1 second per attempt, 3 retries.
constexpr double kEspera = 1.0;
constexpr int16_t kReintentos = 3;
} // namespace

frmEstados::frmEstados(QWidget* parent) : QDialog(parent)
{
    PrepararVentanaRtu(this, "frmEstados", QStringLiteral("Cambio de estados"), ContextoAyuda);


    Frame1 = nombrar(new QGroupBox(QStringLiteral("Salidas Digitales"), this), "Frame1");
    HabilitarSD1 = nombrar(new QCheckBox(QStringLiteral("Habilitar Salida digital 1"), Frame1),
                           "HabilitarSD1");
    // The boxes start disabled; only Mostrar enables them, for the outputs whose configuration
    // allows forcing.
    HabilitarSD1->setEnabled(false);
    HabilitarSD2 = nombrar(new QCheckBox(QStringLiteral("Habilitar Salida digital 2"), Frame1),
                           "HabilitarSD2");
    HabilitarSD2->setEnabled(false);
    cmdOKSD1 = botonNombrado(Frame1, "cmdOKSD1", QStringLiteral("OK"));
    auto* g1 = new QVBoxLayout(Frame1);
    auto* cajas = new QHBoxLayout;
    cajas->addWidget(HabilitarSD1);
    cajas->addWidget(HabilitarSD2);
    g1->addLayout(cajas);
    auto* fila1 = new QHBoxLayout;
    fila1->addStretch();
    fila1->addWidget(cmdOKSD1);
    g1->addLayout(fila1);

    Frame2 = nombrar(new QGroupBox(QStringLiteral("Salida 4 a 20 ma"), this), "Frame2");
    Label1 = nombrar(new QLabel(QStringLiteral("Salida 4 a 20 ma:"), Frame2), "Label1");
    SalidaMA = nombrar(new QLineEdit(QStringLiteral("0"), Frame2), "SalidaMA");
    // A current with its decimals ("12.5"): digits and the decimal separator.
    SalidaMA->setMaxLength(6);
    // Disabled like the relay boxes until Mostrar finds logint 0 in Record420.
    SalidaMA->setEnabled(false);
    cajas::FiltrarTeclas(SalidaMA, cajas::Teclas::DecimalSinSigno);
    cmdOK420 = botonNombrado(Frame2, "cmdOK420", QStringLiteral("OK"));
    auto* g2 = new QHBoxLayout(Frame2);
    g2->addWidget(Label1);
    g2->addWidget(SalidaMA);
    g2->addWidget(cmdOK420);

    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Cerrar"), true);
    auto* botones = new QHBoxLayout;
    FilaAyudaCerrar(botones, cmdAyuda, cmdOK);

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(Frame1);
    raiz->addWidget(Frame2);
    raiz->addLayout(botones);
    // SetFixedSize sizes the window to what the layout asks for and keeps the user from resizing
    // it.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOKSD1, &QPushButton::clicked, this, [this] { cmdOKSD1_Click(); });
    connect(cmdOK420, &QPushButton::clicked, this, [this] { cmdOK420_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    modRTU::AplicarAyuda(this);
}

void frmEstados::Mostrar()
{
    const QString campo = QStringLiteral("logint");
    // A null record set leaves its controls disabled. RecordSD is read as two rows in order, the
    // first for relay 1 and the second for relay 2. Nothing here disables a control, so a later
    // call with a nonzero logint leaves an already enabled control enabled.
    if (RecordSD) {
        RecordSD->moveFirst();
        if (rt::toDouble(RecordSD->value(campo)) == 0)
            HabilitarSD1->setEnabled(true);
        RecordSD->moveNext();
        if (rt::toDouble(RecordSD->value(campo)) == 0)
            HabilitarSD2->setEnabled(true);
    }
    if (Record420) {
        Record420->moveFirst();
        if (rt::toDouble(Record420->value(campo)) == 0)
            SalidaMA->setEnabled(true);
    }
}

int frmEstados::CuentaDeCorriente(double miliamperes)
{
    // Worked values: 4 mA gives 0 and 20 mA gives 255. 12.5 mA gives 8.5 × 255 / 16 = 135.47,
    // count 135. 12 mA gives exactly 127.5, which rounds half to even to 128.
    return int(rt::roundHalfEven((miliamperes - 4.0) * 255.0 / 16.0));
}

QString frmEstados::Forzar(int16_t funcion, double direccion, double valor)
{
    // The EsperaRtu lives until Forzar returns, so the waiting state covers the whole request
    // including its retries.
    EsperaRtu espera(this);
    try {
        return enlace::Pedir(funcion, modRTU::Estado().ComIdent, direccion, valor, kEspera, kReintentos);
    } catch (...) {
        // The library has logged it; here it counts as no reply.
        return QString();
    }
}

void frmEstados::cmdOKSD1_Click()
{
    // A click that arrives during a wait is dropped, not queued.
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    QStringList lineas;
    // What the boxes say when OK is pressed: each forcing request disables the window while
    // it waits.
    const bool habilitado[] = {HabilitarSD1->isEnabledTo(this), HabilitarSD2->isEnabledTo(this)};
    const bool encendido[] = {HabilitarSD1->isChecked(), HabilitarSD2->isChecked()};
    // Relay n is coil n - 1. A box that Mostrar did not enable sends no request, so with both
    // disabled no message appears at all.
    for (int rele = 1; rele <= 2; ++rele) {
        if (!habilitado[rele - 1])
            continue;
        // 65280 is 0xFF00, the on value; 0 switches the relay off.
        const double valor = encendido[rele - 1] ? 65280.0 : 0.0;
        const QString respuesta = Forzar(5, rele - 1, valor);
        // One line per relay sent; all results are shown together in one box after every request
        // has ended.
        lineas << (respuesta.isEmpty()
                       ? QStringLiteral("La operación solicitada no puede completarse para el rele %1").arg(rele)
                       : QStringLiteral("La operación solicitada para el rele %1 fue realizada satisfactoriamente").arg(rele));
    }
    if (!lineas.isEmpty())
        MessageService::current().show(this, lineas.join(QLatin1Char('\n')), MessageButtons::Ok,
                                       MessageIcon::Information, windowTitle());
}

void frmEstados::cmdOK420_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    // The range applies to the current as typed, decimals included; only the count is
    // rounded. A text that is no number is refused by the box's name.
    cajas::LecturaCajas lectura;
    const double v = lectura.Decimal(SalidaMA->text(), QStringLiteral("Salida 4 a 20 ma"));
    if (!lectura.lineas.isEmpty()) {
        MessageService::current().show(this, lectura.lineas.join(QStringLiteral("\r\n")),
                                       MessageButtons::OkCancel, MessageIcon::None, windowTitle());
        return;
    }
    // Checks run in this order: parse errors, then above 20, then below 4. Each shows its own
    // message and sends nothing.
    if (v > 20) {
        MessageService::current().show(this, QStringLiteral("El valor no puede superar 20"),
                                       MessageButtons::OkCancel, MessageIcon::None, windowTitle());
        return;
    }
    if (v < 4) {
        MessageService::current().show(this, QStringLiteral("El valor no puede ser menor a 4"),
                                       MessageButtons::OkCancel, MessageIcon::None, windowTitle());
        return;
    }
    // Holding register 0 receives the rounded count, not the current in mA.
    const QString respuesta = Forzar(6, 0, CuentaDeCorriente(v));
    if (respuesta.isEmpty())
        MessageService::current().show(this, QStringLiteral("La operación solicitada no puede completarse"),
                                       MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    else
        MessageService::current().show(this, QStringLiteral("La operación solicitada fue realizada en forma satisfactoria"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
}

void frmEstados::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmEstados::cmdOK_Click()
{
    if (EsperaRtu::Activa())
        return;
    // Cerrar only hides the window, so the object and its record sets remain for the next showing.
    hide();
}

void frmEstados::closeEvent(QCloseEvent* event)
{
    if (EsperaRtu::Activa()) {
        // Ignoring the event keeps the window open while a request is in progress.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmEstados::reject()
{
    // Escape is swallowed during a wait; otherwise the default reject hides the window and sets
    // the Rejected result.
    if (EsperaRtu::Activa())
        return;
    QDialog::reject();
}
