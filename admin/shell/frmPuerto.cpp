/*
 * Collects a serial port and speed, or an IP address and TCP port, and keeps the choice for its
 * caller. The constructor builds both groups of link controls from ControlesEnlace, lays them out
 * side by side and loads the stored choice. "Aceptar" writes the choice to the shared settings,
 * saves them, fills puerto_ and settings_ and sets configuro_ before hiding. "Cancelar" and the
 * title bar leave configuro_ false; Cancelar also resets the strings to "1" and "9600".
 */
#include "frmPuerto.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "IpAddressEdit.h"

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

frmPuerto::frmPuerto(QWidget* parent) : QDialog(parent)
{
    prepararVentana(this, "frmPuerto", QStringLiteral("Configuración de la comunicación"), ContextoAyuda);

    enlace_.CrearSerie(this, QStringLiteral("Serie"), "CPuerto", QStringLiteral("Puerto:"));
    enlace_.CrearTcpIp(this);
    CmdOK = nombrar(new QPushButton(QStringLiteral("Aceptar"), this), "CmdOK");
    CmdCancel = nombrar(new QPushButton(QStringLiteral("Cancelar"), this), "CmdCancel");
    cmdAyuda = nombrar(new QPushButton(QStringLiteral("A&yuda"), this), "cmdAyuda");
    // No default and no cancel button: Enter and Esc press nothing.
    for (QPushButton* b : {CmdOK, CmdCancel, cmdAyuda}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Serial group in column 0 and TCP/IP group in column 1; the button row spans both columns.
    auto* serie = new QGroupBox(this);
    serie->setLayout(enlace_.RejillaSerie());
    auto* lan = new QGroupBox(this);
    lan->setLayout(enlace_.RejillaTcpIp());
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(CmdOK);
    botones->addWidget(CmdCancel);
    botones->addWidget(cmdAyuda);
    auto* todo = new QGridLayout(this);
    todo->addWidget(serie, 0, 0);
    todo->addWidget(lan, 0, 1);
    todo->addLayout(botones, 1, 0, 1, 2);

    // idToggled fires for the button being unchecked as well as the one being checked, so only the
    // checked id is passed on.
    connect(enlace_.Medios, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            optMedio_Click(id);
    });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    // Every step of the loading with errors ignored.
    enlace_.Cargar(this);
}

void frmPuerto::optMedio_Click(int Index)
{
    // Id 0 is the serial medium; any other id enables the TCP/IP side.
    enlace_.Habilitar(Index == 0);
}

void frmPuerto::CmdOK_Click()
{
    // Nothing may leave the handler: a failure is logged and reported.
    try {
        Aceptar();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmPuerto"),
                                                            QStringLiteral("CmdOK_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
}

// On a failed TCP/IP check it returns with nothing written and the dialog still shown. For TCP/IP
// the address goes into settings_, so PSettings then gives the address followed by ",n,8,1".
void frmPuerto::Aceptar()
{
    QString puerto;
    QString settings;
    if (enlace_.optMedio_0->isChecked()) {
        puerto = QString::number(enlace_.PuertoElegido());
        settings = QString::number(enlace_.VelocidadElegida());
    } else {
        if (!enlace_.ValidarTcpIp(this))
            return;
        puerto = enlace_.txtPuertoIP->text();
        settings = enlace_.DirIP->address();
    }
    PropertyBag& ajustes = modRTU::Estado().Ajustes;
    ajustes.writeValue(modRTU::kPuerto, puerto, 1);
    ajustes.writeValue(modRTU::kVelocidad, settings, 9600);
    puerto_ = puerto;
    settings_ = settings;
    // If this throws, CmdOK_Click reports it; the values are already in the settings, but
    // configuro_ is not set and the dialog stays open.
    modRTU::GuardarYRecargarAjustes(this);
    configuro_ = true;
    // hide() sends no close event, so closeEvent does not clear configuro_ here.
    hide();
}

// "1" and "9600" match the defaults passed to writeValue in Aceptar.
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
    // Escape is intercepted above because QDialog would otherwise reject on it.
    QDialog::keyPressEvent(event);
}

void frmPuerto::closeEvent(QCloseEvent* event)
{
    // Closed from its title bar: not configured, nothing written.
    configuro_ = false;
    QDialog::closeEvent(event);
}
