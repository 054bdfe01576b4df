#include "frmPuerto.h"

#include "AyudaPrograma.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "IpAddressEdit.h"
#include "MessageService.h"
#include "PuertoTcp.h"
#include "UtilControles.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <class W>
W* nombrar(W* w, const char* nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

} // namespace

frmPuerto::frmPuerto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPuerto"));
    setWindowTitle(QStringLiteral("Configuración de la comunicación"));
    help::setHelpContext(this, ContextoAyuda);

    optMedio_0 = nombrar(new QRadioButton(QStringLiteral("Serie"), this), "optMedio_0");
    optMedio_1 = nombrar(new QRadioButton(QStringLiteral("TCP/IP"), this), "optMedio_1");
    auto* grupo = new QButtonGroup(this);
    grupo->addButton(optMedio_0, 0);
    grupo->addButton(optMedio_1, 1);
    CPuerto = nombrar(new QComboBox(this), "CPuerto");
    CVelocidad = nombrar(new QComboBox(this), "CVelocidad");
    lblSerie_0 = nombrar(new QLabel(QStringLiteral("Puerto:"), this), "lblSerie_0");
    lblSerie_1 = nombrar(new QLabel(QStringLiteral("Velocidad:"), this), "lblSerie_1");
    lblSerie_0->setBuddy(CPuerto);
    lblSerie_1->setBuddy(CVelocidad);
    DirIP = nombrar(new IpAddressEdit(this), "DirIP");
    lblLAN_0 = nombrar(new QLabel(QStringLiteral("Dirección IP"), this), "lblLAN_0");
    lblLAN_1 = nombrar(new QLabel(QStringLiteral("Puerto"), this), "lblLAN_1");
    txtPuertoIP = nombrar(new QLineEdit(QStringLiteral("1000"), this), "txtPuertoIP");
    lblLAN_1->setBuddy(txtPuertoIP);
    UtilControles::SoloDigitos(txtPuertoIP);
    CmdOK = nombrar(new QPushButton(QStringLiteral("Aceptar"), this), "CmdOK");
    CmdCancel = nombrar(new QPushButton(QStringLiteral("Cancelar"), this), "CmdCancel");
    cmdAyuda = nombrar(new QPushButton(QStringLiteral("A&yuda"), this), "cmdAyuda");
    // No default and no cancel button: Enter and Esc press nothing.
    for (QPushButton* b : {CmdOK, CmdCancel, cmdAyuda}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* serie = new QGroupBox(this);
    auto* gs = new QGridLayout(serie);
    gs->addWidget(optMedio_0, 0, 0, 1, 2);
    gs->addWidget(lblSerie_0, 1, 0);
    gs->addWidget(CPuerto, 1, 1);
    gs->addWidget(lblSerie_1, 2, 0);
    gs->addWidget(CVelocidad, 2, 1);
    auto* lan = new QGroupBox(this);
    auto* gl = new QGridLayout(lan);
    gl->addWidget(optMedio_1, 0, 0, 1, 2);
    gl->addWidget(lblLAN_0, 1, 0);
    gl->addWidget(DirIP, 1, 1);
    gl->addWidget(lblLAN_1, 2, 0);
    gl->addWidget(txtPuertoIP, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdOK);
    botones->addWidget(CmdCancel);
    botones->addWidget(cmdAyuda);
    auto* todo = new QGridLayout(this);
    todo->addWidget(serie, 0, 0);
    todo->addWidget(lan, 0, 1);
    todo->addLayout(botones, 1, 0, 1, 2);

    connect(grupo, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            optMedio_Click(id);
    });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    Form_Load();
}

void frmPuerto::Form_Load()
{
    // Every step with errors ignored.
    try {
        modRTU::AplicarAyuda(this);
    } catch (...) {
    }
    try {
        UtilControles::CargarPuertos(CPuerto);
    } catch (...) {
    }
    try {
        UtilControles::CargarVelocidades(CVelocidad);
    } catch (...) {
    }
    try {
        const PropertyBag& ajustes = modRTU::Estado().Ajustes;
        const qint64 puerto = PuertoTcp::Numero(ajustes.readValue(modRTU::kPuerto, 1));
        if (puerto <= 10) {
            optMedio_0->setChecked(true);
            UtilControles::SeleccionarItemData(CPuerto, int(puerto));
            UtilControles::SeleccionarItemData(CVelocidad,
                                               ajustes.readValue(modRTU::kVelocidad, 9600).toInt());
        } else {
            optMedio_1->setChecked(true);
            DirIP->setAddress(ajustes.readValue(modRTU::kVelocidad, QStringLiteral("192.168.0.1")).toString());
            txtPuertoIP->setText(QString::number(puerto));
        }
    } catch (...) {
    }
}

void frmPuerto::optMedio_Click(int Index)
{
    const bool serie = Index == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblSerie_0, lblSerie_1, CPuerto, CVelocidad})
        w->setEnabled(serie);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLAN_0, lblLAN_1, txtPuertoIP})
        w->setEnabled(!serie);
    DirIP->setActive(!serie);
}

void frmPuerto::CmdOK_Click()
{
    // Nothing may leave the handler: a failure is logged and reported.
    try {
        Aceptar();
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, QStringLiteral("frmPuerto"), QStringLiteral("CmdOK_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
}

void frmPuerto::Aceptar()
{
    QString puerto;
    QString settings;
    if (optMedio_0->isChecked()) {
        puerto = QString::number(UtilControles::ItemDataSeleccionado(
            CPuerto, QStringLiteral("Seleccione el puerto de comunicaciones")));
        settings = QString::number(UtilControles::ItemDataSeleccionado(
            CVelocidad, QStringLiteral("Seleccione la velocidad del puerto")));
    } else {
        if (!DirIP->isValid()) {
            MessageService::current().show(this, QStringLiteral("La dirección IP indicada no es válida"),
                                           MessageButtons::Ok, MessageIcon::Information, windowTitle());
            return;
        }
        if (txtPuertoIP->text().isEmpty())
            txtPuertoIP->setText(QStringLiteral("1000"));
        if (!PuertoTcp::Validar(this, txtPuertoIP->text()))
            return;
        puerto = txtPuertoIP->text();
        settings = DirIP->address();
    }
    PropertyBag& ajustes = modRTU::Estado().Ajustes;
    ajustes.writeValue(modRTU::kPuerto, puerto, 1);
    ajustes.writeValue(modRTU::kVelocidad, settings, 9600);
    puerto_ = puerto;
    settings_ = settings;
    modRTU::GuardarYRecargarAjustes();
    configuro_ = true;
    hide();
}

void frmPuerto::CmdCancel_Click()
{
    puerto_ = QStringLiteral("1");
    settings_ = QStringLiteral("9600");
    configuro_ = false;
    hide();
}

void frmPuerto::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmPuerto::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPuerto::closeEvent(QCloseEvent* event)
{
    // Closed from its title bar: not configured, nothing written.
    configuro_ = false;
    QDialog::closeEvent(event);
}
