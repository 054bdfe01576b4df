/*
 * Collects which configuration blocks to read, the link to the RTU and its Modbus identifier, and
 * stores them in the program settings. The serial column can dial a modem first, and the TCP/IP
 * column takes a host and port; the medium buttons switch one column on and the other off.
 * Accepting checks every entry before it stores anything, and then saves and reloads the settings.
 * It hides the dialog, with acepto_ and CambieCOMIdent left for the caller to read. While ocupado_
 * is set, which covers dialling or progress shown through EnProgreso, no button, Esc or close
 * request ends the dialog.
 */
#include "frmPresentacion.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "EnlaceUtr.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "IpAddressEdit.h"
#include "MessageService.h"
#include "PuertoTcp.h"
#include "UiUtil.h"
#include "UtilObjetos.h"
#include "modRTU.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kObjeto = QStringLiteral("frmPresentacion");

// The whole text is digits.
bool soloDigitos(const QString& t)
{
    // Only the ASCII digits 0 to 9 pass, so "-5" or "1.0" fail. An empty text passes, but Aceptar
    // has already replaced it with "0".
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

frmPresentacion::frmPresentacion(QWidget* parent) : QDialog(parent)
{
    prepararVentana(this, "frmPresentacion", QStringLiteral("Configuración"), ContextoAyuda);

    Frame1 = nombrar(new QGroupBox(QStringLiteral("Lectura de configuración"), this), "Frame1");
    CGeneral = nombrar(new QCheckBox(QStringLiteral("General"), Frame1), "CGeneral");
    CSalidas = nombrar(new QCheckBox(QStringLiteral("Salidas"), Frame1), "CSalidas");
    CEntradas = nombrar(new QCheckBox(QStringLiteral("Entradas"), Frame1), "CEntradas");
    // These boxes are checked before their toggled signals are connected, so the CH flags are not
    // set here; Form_Load sets them to true to match.
    for (QCheckBox* c : {CGeneral, CSalidas, CEntradas})
        c->setChecked(true);

    enlace_.CrearSerie(Frame1, QStringLiteral("Serial"), "cboPuertos", QStringLiteral("Puerto de comunicaciones"));
    lblSerie_2 = nombrar(new QLabel(QStringLiteral("Comandos del MODEM"), Frame1), "lblSerie_2");
    chkTelefono = nombrar(new QCheckBox(QStringLiteral("Teléfono"), Frame1), "chkTelefono");
    txtTelefono = nombrar(new QLineEdit(Frame1), "txtTelefono");
    txtComandos = nombrar(new QLineEdit(Frame1), "txtComandos");
    lblSerie_2->setBuddy(txtComandos);
    enlace_.CrearTcpIp(Frame1);

    txtModbus = nombrar(new QLineEdit(QStringLiteral("0"), Frame1), "txtModbus");
    Label3 = nombrar(new QLabel(QStringLiteral("Identificador MODBUS"), Frame1), "Label3");
    Label3->setBuddy(txtModbus);
    // The identifier field takes digits as typed, but a pasted text is checked again by
    // soloDigitos when it is accepted.
    ControlesEnlace::SoloDigitos(txtModbus);

    // The source of the configuration is always the device: these two stay hidden.
    OptionRTU = nombrar(new QRadioButton(QStringLiteral("Desde la UTR"), Frame1), "OptionRTU");
    OptionXML = nombrar(new QRadioButton(QStringLiteral("Desde un archivo de configuración"), Frame1),
                        "OptionXML");
    auto* origenes = new QButtonGroup(this);
    origenes->addButton(OptionRTU);
    origenes->addButton(OptionXML);
    OptionRTU->setChecked(true);
    OptionRTU->hide();
    OptionXML->hide();

    AceptarLecturaCFG = botonNombrado(this, "AceptarLecturaCFG", QStringLiteral("Aceptar"), true);
    CancelarLecturaCFG = botonNombrado(this, "CancelarLecturaCFG", QStringLiteral("Cancelar"));
    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));

    picInfo = nombrar(new QFrame(this), "picInfo");
    static_cast<QFrame*>(picInfo)->setFrameShape(QFrame::StyledPanel);
    Label2 = nombrar(new QLabel(QStringLiteral("Esta operación demorará unos instantes. Por favor espere..."),
                                picInfo),
                     "Label2");
    Label2->setWordWrap(true);
    Progreso = nombrar(new QProgressBar(picInfo), "Progreso");
    Progreso->setRange(0, 100);
    Progreso->reset();
    auto* info = new QVBoxLayout(picInfo);
    info->addWidget(Label2);
    info->addWidget(Progreso);
    picInfo->hide();

    // Layout: blocks on top, then the serial column beside the TCP/IP column, then the
    // identifier.
    auto* bloques = new QHBoxLayout;
    bloques->addWidget(CGeneral);
    bloques->addWidget(CEntradas);
    bloques->addWidget(CSalidas);
    bloques->addStretch(1);

    QGridLayout* serie = enlace_.RejillaSerie();
    serie->addWidget(chkTelefono, 3, 0);
    serie->addWidget(txtTelefono, 3, 1);
    serie->addWidget(lblSerie_2, 4, 0);
    serie->addWidget(txtComandos, 4, 1);

    QGridLayout* lan = enlace_.RejillaTcpIp();
    lan->setRowStretch(3, 1);

    auto* linea = new QFrame(Frame1);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::VLine);
    linea->setFrameShadow(QFrame::Sunken);
    auto* medios = new QHBoxLayout;
    medios->addLayout(serie, 1);
    medios->addWidget(linea);
    medios->addLayout(lan, 1);

    auto* ident = new QHBoxLayout;
    ident->addWidget(Label3);
    ident->addWidget(txtModbus);
    ident->addStretch(1);
    // The field is sized for six zeros plus a 16-pixel margin, which is enough for any identifier
    // up to 255.
    txtModbus->setMaximumWidth(txtModbus->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);

    auto* marco = new QVBoxLayout(Frame1);
    marco->addLayout(bloques);
    marco->addLayout(medios);
    marco->addLayout(ident);
    marco->addWidget(OptionRTU);
    marco->addWidget(OptionXML);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(AceptarLecturaCFG);
    botones->addWidget(CancelarLecturaCFG);
    botones->addWidget(cmdAyuda);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addWidget(picInfo);
    todo->addLayout(botones);

    // idToggled fires for the button turned off as well as the one turned on; only the one turned
    // on runs optMedio_Click, so each change of medium runs it once.
    connect(enlace_.Medios, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            optMedio_Click(id);
    });
    connect(chkTelefono, &QCheckBox::toggled, this, [this] { chkTelefono_Click(); });
    connect(CGeneral, &QCheckBox::toggled, this, [this](bool v) { CHGeneral = v; });
    connect(CSalidas, &QCheckBox::toggled, this, [this](bool v) { CHSalidas = v; });
    connect(CEntradas, &QCheckBox::toggled, this, [this](bool v) { CHEntradas = v; });
    connect(AceptarLecturaCFG, &QPushButton::clicked, this, [this] { AceptarLecturaCFG_Click(); });
    connect(CancelarLecturaCFG, &QPushButton::clicked, this, [this] { CancelarLecturaCFG_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });

    // Form_Load runs after the connections, so the toggles that enlace_.Cargar causes reach
    // optMedio_Click and chkTelefono_Click and keep the enabled states consistent.
    Form_Load();
}

void frmPresentacion::Form_Load()
{
    // Every step with errors ignored: a failing step is skipped and the next one runs. The
    // serial option's handler selects COM 1 and 1200 bit/s; the stored values come after.
    enlace_.Cargar(this);
    try {
        txtModbus->setText(modRTU::Estado().Ajustes.readValue(modRTU::kComIdent, QStringLiteral("0")).toString());
    } catch (...) {
    }
    CHGeneral = true;
    CHSalidas = true;
    CHEntradas = true;
}

bool frmPresentacion::MedioSerie() const
{
    return enlace_.optMedio_0->isChecked();
}

void frmPresentacion::optMedio_Click(int Index)
{
    // Index 0 is the serial medium; any other index means TCP/IP.
    const bool serie = Index == 0;
    enlace_.Habilitar(serie);
    lblSerie_2->setEnabled(serie);
    // Switching medium resets the serial choices to the entries whose data are port 1 and 1200
    // bit/s, and only while those lists are enabled.
    if (enlace_.Puertos->isEnabled())
        UtilControles::SeleccionarItemData(*enlace_.Puertos, 1);
    if (enlace_.CVelocidad->isEnabled())
        UtilControles::SeleccionarItemData(*enlace_.CVelocidad, 1200);
    chkTelefono->setEnabled(serie);
    // The telephone number and modem commands are usable only on a serial link with the telephone
    // box checked.
    txtTelefono->setEnabled(serie && chkTelefono->isChecked());
    txtComandos->setEnabled(serie && chkTelefono->isChecked());
}

void frmPresentacion::chkTelefono_Click()
{
    const bool marcado = chkTelefono->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtTelefono, lblSerie_2, txtComandos})
        w->setEnabled(marcado);
    // A disabled telephone field is emptied, so an unchecked box never leaves a number or modem
    // commands behind.
    if (!txtTelefono->isEnabled())
        txtTelefono->clear();
    if (!txtComandos->isEnabled())
        txtComandos->clear();
}

void frmPresentacion::AceptarLecturaCFG_Click()
{
    // A second click while the modem dials is ignored.
    if (ocupado_)
        return;
    try {
        Aceptar();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("AceptarLecturaCFG"));
        QApplication::processEvents();
        // Aceptar disables the dialog before dialling; a failed dial reaches this point and the
        // dialog is enabled again.
        setEnabled(true);
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
}

void frmPresentacion::Aceptar()
{
    BusyCursor reloj;
    QApplication::processEvents();

    // 2.
    arch = OptionXML->isChecked() ? QString() : QStringLiteral("RTU");
    CambieCOMIdent = false;

    // 3. The TCP/IP link.
    const bool tcp = enlace_.optMedio_1->isChecked();
    if (tcp && !enlace_.ValidarTcpIp(this))
        return;

    // 4. The identifier.
    if (txtModbus->text().isEmpty()) {
        txtModbus->setText(QStringLiteral("0"));
    } else if (PuertoTcp::Numero(txtModbus->text()) > 255) {
        MessageService::current().show(
            this,
            QStringLiteral("El identificador modbus debe estar comprendido entre 0 y 255\r\n"
                           "o bien ser igual a cero (0) si solo tiene un equipo en su red"),
            MessageButtons::Ok, MessageIcon::Critical, windowTitle());
        return;
    }
    // Everything is checked before the first value is stored: a text that is not a whole
    // number, or a list without a selected entry, stores nothing.
    if (!soloDigitos(txtModbus->text()))
        raiseError(ErrorNumber::TypeMismatch, kObjeto,
                   QStringLiteral("El identificador modbus debe ser un número entre 0 y 255"));
    // This is safe to narrow because the text is all digits and no greater than 255 at this point.
    const int16_t identificador = int16_t(txtModbus->text().toInt());
    int puertoSerie = 0;
    int velocidad = 0;
    if (!tcp) {
        puertoSerie = enlace_.PuertoElegido();
        velocidad = enlace_.VelocidadElegida();
    }

    // 5. The telephone link.
    if (!tcp && chkTelefono->isChecked()) {
        if (txtTelefono->text().isEmpty()) {
            MessageService::current().show(this,
                                           QStringLiteral("Debe indicar el numero de teléfono al que desea discar"),
                                           MessageButtons::Ok, MessageIcon::Information, windowTitle());
            return;
        }
        // Disabling the dialog prevents edits during the dial. It stays disabled on success,
        // because the dialog then hides.
        setEnabled(false);
        bool enlazado = false;
        {
            ocupado_ = true;
            // Fin clears ocupado_ on every way out of the block, including an exception from the
            // dial, so the dialog can be closed afterwards.
            struct Fin {
                bool& b;
                ~Fin() { b = false; }
            } fin{ocupado_};
            enlazado = EstablecerLinkTelefonico(txtComandos->text());
        }
        if (!enlazado)
            raiseError(ErrorNumber::ObjectErrorBase, QStringLiteral("Comunicación telefónica"),
                       QStringLiteral("No se puede realizar la conexión telefónica"));
    }

    // 6. and 7. The connection and the identifier.
    PropertyBag& ajustes = modRTU::Estado().Ajustes;
    if (tcp) {
        // On TCP/IP the port key holds the TCP port text, and the speed key holds the host address
        // with its own default.
        ajustes.writeValue(modRTU::kPuerto, enlace_.txtPuertoIP->text());
        ajustes.writeValue(modRTU::kVelocidad, enlace_.DirIP->address(), QStringLiteral("192.168.0.1"));
    } else {
        ajustes.writeValue(modRTU::kPuerto, puertoSerie, 1);
        ajustes.writeValue(modRTU::kVelocidad, velocidad, 9600);
    }
    ajustes.writeValue(modRTU::kComIdent, txtModbus->text(), QStringLiteral("0"));

    // 8.
    CambieCOMIdent = modRTU::Estado().ComIdent != identificador;
    modRTU::Estado().ComIdent = identificador;

    // 9. and 10.
    modRTU::GuardarYRecargarAjustes(this);
    acepto_ = !arch.isEmpty();
    hide();
}

bool frmPresentacion::EstablecerLinkTelefonico(const QString& comandos)
{
    // Any error is logged under this routine and raised again to AceptarLecturaCFG_Click, which
    // logs it, re-enables the dialog and shows it.
    try {
        // 1. The serial port and speed are stored before dialling.
        PropertyBag& ajustes = modRTU::Estado().Ajustes;
        // These writes happen before the link is made, so the chosen serial port and speed stay
        // stored even when the dial then fails.
        ajustes.writeValue(modRTU::kPuerto, enlace_.PuertoElegido(), 1);
        ajustes.writeValue(modRTU::kVelocidad, enlace_.VelocidadElegida(), 9600);
        modRTU::GuardarYRecargarAjustes(this);
        // 2.
        EnlaceUtr::actual().ConfigurarPort(ajustes.readValue(modRTU::kVelocidad, 9600).toString()
                                               + QStringLiteral(",n,8,1"),
                                           ajustes.readValue(modRTU::kPuerto, 1).toString());
        // 3. A line break pasted into the number would end the dial command early.
        telefono_ = txtTelefono->text();
        // Carriage returns and line feeds are removed anywhere in the number, not only at its
        // ends.
        telefono_.remove(QLatin1Char('\r'));
        telefono_.remove(QLatin1Char('\n'));
        // 4. and 5.
        const QString at = comandos.isEmpty() ? modRTU::LeerArchivo(QStringLiteral("comandosAT.dat")) : comandos;
        // An empty command text from both sources stops the dial with an error instead of dialling
        // without initialisation.
        if (at.isEmpty())
            raiseError(ErrorNumber::ObjectErrorBase + 2000, QStringLiteral("Telefono"),
                       QStringLiteral("Debe indicar los comandos de inicialización del modem"));
        // 6.
        if (telefono_.isEmpty())
            return false;
        // The result is whatever the link reports for the dial; false leads Aceptar to raise the
        // telephone error.
        return EnlaceUtr::actual().ComunicarsePorTe(telefono_, at);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto,
                                                            QStringLiteral("EstablecerLinkTelefonico"));
        raiseAgain(e);
    }
}

void frmPresentacion::CancelarLecturaCFG_Click()
{
    // Cancel is ignored while the modem dials.
    if (ocupado_)
        return;
    acepto_ = false;
    hide();
}

void frmPresentacion::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmPresentacion::EnProgreso(bool enProgreso)
{
    // While this is true, Aceptar, Cancelar, Esc and the close box all do nothing, and the link
    // entries cannot be edited.
    ocupado_ = enProgreso;
    Frame1->setEnabled(!enProgreso);
    for (QPushButton* b : {AceptarLecturaCFG, CancelarLecturaCFG, cmdAyuda})
        b->setEnabled(!enProgreso);
}

void frmPresentacion::reject()
{
    // Esc or the close box: not accepted. While the modem dials or the read runs, the
    // dialog stays.
    if (ocupado_)
        return;
    acepto_ = false;
    QDialog::reject();
}

void frmPresentacion::closeEvent(QCloseEvent* event)
{
    if (ocupado_) {
        // An ignored close event leaves the dialog open while it is busy; otherwise closing counts
        // as not accepted.
        event->ignore();
        return;
    }
    acepto_ = false;
    QDialog::closeEvent(event);
}
