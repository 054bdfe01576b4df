/*
 * Builds and runs the general configuration dialog. CargarListaParamGral fills the boxes from the
 * current row of a CFGGeneral collection, and the pulse options keep EVoltaje and chkReset in step
 * with each other. cmdOK_Click reads every control into ValoresCFGGeneral, checks it, asks for
 * confirmation and writes the 16-byte record at register 1000 under an EsperaEscritura. The speed
 * read from the RTU is kept in velocidadLeida_, so an unchanged speed goes back as it was read.
 * Acepto and Grabar record how the dialog ended.
 */
#include "frmCfgGeneral.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "CamposRegistro.h"
#include "Controles.h"
#include "Conversions.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "MessageService.h"
#include "UtilEditores.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The source name given to the errors this form raises and logs.
const QString kObjeto = QStringLiteral("frmCfgGeneral");

// The key filter lets only digits through; the text is right-aligned unless `derecha` is false, as
// for RAlarmas.
QLineEdit* cajaNumerica(QWidget* padre, const char* nombre, bool derecha = true)
{
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    if (derecha)
        caja->setAlignment(Qt::AlignRight);
    cajas::FiltrarTeclas(caja, cajas::Teclas::Digitos);
    return caja;
}

// The combo never adds typed text as an entry and starts with nothing selected, so a typed value
// that matches no entry stays only as edit text, and findText then gives -1.
QComboBox* comboEditable(QWidget* padre, const char* nombre, const QStringList& entradas)
{
    auto* combo = new QComboBox(padre);
    combo->setObjectName(QString::fromLatin1(nombre));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(entradas);
    combo->setCurrentIndex(-1);
    return combo;
}

// Selects the entry at a position; a position that no entry has is an error of the fill.
void seleccionarPosicion(QComboBox* combo, int posicion)
{
    // Raises error 380 naming this form. For example, a stored dispVar1 of 7 is refused, because
    // the seven entries EA1 to S4-20 take positions 0 to 6.
    if (posicion < 0 || posicion >= combo->count())
        raiseError(380, kObjeto, QStringLiteral("Valor de propiedad no válido"));
    combo->setCurrentIndex(posicion);
}

} // namespace

frmCfgGeneral::frmCfgGeneral(QWidget* parent) : VentanaEditor(parent)
{
    prepararVentana(this, "frmCfgGeneral", QStringLiteral("Configuración General"), ContextoAyuda);

    NSerie = cajaNumerica(this, "NSerie");
    Identificacion = cajaNumerica(this, "Identificacion");
    BaudRate = comboEditable(this, "BaudRate",
                             {QStringLiteral("1200"), QStringLiteral("9600"), QStringLiteral("19200")});
    Label6 = nombrar(new QLabel(QStringLiteral("Baud Rate:"), this), "Label6");
    RTSTX = cajaNumerica(this, "RTSTX");
    Backlight = comboEditable(this, "Backlight", {QStringLiteral("Si"), QStringLiteral("No")});

    fraPulsos = nombrar(new QGroupBox(QStringLiteral("Entradas de Pulso"), this), "fraPulsos");
    chkReset = nombrar(new QCheckBox(QStringLiteral("Reset Externo de Acumulador (Conectado a EA2)"), fraPulsos),
                       "chkReset");
    const char* const textosPulsos[4] = {"Pulsos de Bajo Nivel (100mV)", "Pulsos de Alto Nivel (5V)",
                                        "Pluviometro", "No posee"};
    grupoPulsos_ = new QButtonGroup(this);
    auto* pulsos = new QVBoxLayout(fraPulsos);
    pulsos->addWidget(chkReset);
    for (int i = 0; i < 4; ++i) {
        optPulsos[size_t(i)] = nombrar(new QRadioButton(QString::fromUtf8(textosPulsos[i]), fraPulsos),
                                       QStringLiteral("optPulsos_%1").arg(i));
        grupoPulsos_->addButton(optPulsos[size_t(i)], i);
        pulsos->addWidget(optPulsos[size_t(i)]);
    }
    // The idToggled connection is made later, so this check runs no rule, and EVoltaje stays empty
    // until a fill.
    optPulsos[3]->setChecked(true);

    EVoltaje = cajaNumerica(this, "EVoltaje");
    // EVoltaje is shown but cannot be typed in: its value comes only from the fill and from the
    // pulse options.
    EVoltaje->setReadOnly(true);
    EVoltaje->setEnabled(false);
    EVoltaje->setBackgroundRole(QPalette::Button);
    const QStringList variables = {QStringLiteral("EA1"), QStringLiteral("EA2"), QStringLiteral("EA3"),
                                   QStringLiteral("EA4"), QStringLiteral("SD1"), QStringLiteral("SD2"),
                                   QStringLiteral("S4-20")};
    VPanel1 = comboEditable(this, "VPanel1", variables);
    VPanel2 = comboEditable(this, "VPanel2", variables);
    CMemoria = comboEditable(this, "CMemoria", {QStringLiteral("Si"), QStringLiteral("No")});
    RAlarmas = cajaNumerica(this, "RAlarmas", false);

    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Aceptar"), true);
    cmdCancel = botonNombrado(this, "cmdCancel", QStringLiteral("&Cancelar"));
    chkVeleta = nombrar(new QCheckBox(QStringLiteral("Veleta conectada en entrada analógica 1"), this),
                        "chkVeleta");
    // Stays hidden until a fill finds firmware major version 2 or more.
    chkVeleta->setVisible(false);

    auto* grid = new QGridLayout(this);
    int fila = 0;
    // Puts a caption and its control on the next grid row and makes the caption the control's
    // buddy. `propia` reuses an existing label instead, as with Label6, which is disabled together
    // with the speed box.
    auto etiqueta = [&](const char* texto, QWidget* control, QLabel* propia = nullptr) {
        QLabel* l = propia ? propia : new QLabel(QString::fromUtf8(texto), this);
        l->setBuddy(control);
        grid->addWidget(l, fila, 0);
        grid->addWidget(control, fila, 1);
        ++fila;
    };
    etiqueta("Número de Serie:", NSerie);
    etiqueta("Identificación:", Identificacion);
    etiqueta("", BaudRate, Label6);
    etiqueta("Delay RTS y TX:", RTSTX);
    etiqueta("Backlight encendido:", Backlight);
    grid->addWidget(fraPulsos, fila++, 0, 1, 2);
    etiqueta("Entradas de Voltaje:", EVoltaje);
    auto* panel = new QHBoxLayout;
    panel->addWidget(VPanel1);
    panel->addWidget(VPanel2);
    auto* lblPanel = new QLabel(QStringLiteral("Variables en panel:"), this);
    grid->addWidget(lblPanel, fila, 0);
    grid->addLayout(panel, fila++, 1);
    etiqueta("Con Memoria:", CMemoria);
    etiqueta("Periodo de registro(min):", RAlarmas);
    grid->addWidget(chkVeleta, fila++, 0, 1, 2);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAyuda);
    botones->addStretch();
    botones->addWidget(cmdOK);
    botones->addWidget(cmdCancel);
    grid->addLayout(botones, fila, 0, 1, 2);
    // Called once the grid is complete, because the size is fixed to that layout.
    FijarTamano();

    // Only optPulsos[0] of the option group is linked into the chain, and chkVeleta comes last,
    // after the buttons.
    setTabOrder(NSerie, Identificacion);
    setTabOrder(Identificacion, BaudRate);
    setTabOrder(BaudRate, RTSTX);
    setTabOrder(RTSTX, Backlight);
    setTabOrder(Backlight, chkReset);
    setTabOrder(chkReset, optPulsos[0]);
    setTabOrder(optPulsos[0], EVoltaje);
    setTabOrder(EVoltaje, VPanel1);
    setTabOrder(VPanel1, VPanel2);
    setTabOrder(VPanel2, CMemoria);
    setTabOrder(CMemoria, RAlarmas);
    setTabOrder(RAlarmas, cmdAyuda);
    setTabOrder(cmdAyuda, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, chkVeleta);

    // An option that becomes selected, by the user or by the fill, applies its rule.
    connect(grupoPulsos_, &QButtonGroup::idToggled, this, [this](int id, bool marcado) {
        if (marcado)
            optPulsos_Click(id);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    modRTU::AplicarAyuda(this);
}

void frmCfgGeneral::Seleccionar(int opcion)
{
    // Checking an option emits idToggled, so optPulsos_Click sets EVoltaje and chkReset for it; an
    // option that is already checked emits nothing, and its rule does not run again.
    optPulsos[size_t(opcion)]->setChecked(true);
}

void frmCfgGeneral::CargarListaParamGral(std::shared_ptr<CFGGeneralColl> ocV)
{
    // The collection is kept before its members are read; a missing record set raises
    // ObjectVariableNotSet.
    TomarColeccion(std::move(ocV));
    const RecordsetPtr rs = ColeccionCFG()->GetRecMembers();
    if (!rs)
        raiseError(ErrorNumber::ObjectVariableNotSet, kObjeto);
    // Each field is read as a double; the boxes show its number text, and the flag and position
    // checks compare the number.
    auto numero = [&](const char* campo) { return rt::toDouble(rs->value(QString::fromLatin1(campo))); };
    auto texto = [&](const char* campo) { return rt::numberText(numero(campo)); };
    NSerie->setText(texto("nroSerie"));
    Identificacion->setText(texto("comIdent"));
    BaudRate->setEditText(texto("comBaud"));
    // Passed on as comBaudLeido, so the check can let an unchanged speed through even when it is
    // none of the listed speeds.
    velocidadLeida_ = int64_t(numero("comBaud"));
    RTSTX->setText(texto("comDelRtsTx"));
    // A stored position outside the seven entries raises error 380, and the fill stops here.
    seleccionarPosicion(VPanel1, int(numero("dispVar1")));
    seleccionarPosicion(VPanel2, int(numero("dispVar2")));
    const double entVoltaje = numero("entVoltaje");
    EVoltaje->setText(rt::numberText(entVoltaje));
    // Only 1 means yes: it selects index 0 ("Si"), and any other value selects "No"; Backlight
    // below follows the same rule.
    CMemoria->setCurrentIndex(numero("memPresente") == 1 ? 0 : 1);
    RAlarmas->setText(texto("memPeriodo"));
    Backlight->setCurrentIndex(numero("dispBack") == 1 ? 0 : 1);

    // From here on a failing step is skipped.
    bool pluviometro = false;
    bool resetExterno = false;
    // Each flag stays false when reading its field fails.
    campos::ignorandoErrores([&] { pluviometro = rt::toBool(rs->value(QStringLiteral("Pluviometro"))); });
    bool veleta = false;
    campos::ignorandoErrores([&] { resetExterno = rt::toBool(rs->value(QStringLiteral("ResetExterno"))); });
    campos::ignorandoErrores([&] { veleta = rt::toBool(rs->value(QStringLiteral("Veleta"))); });

    campos::ignorandoErrores([&] {
        // A port setting of 11 or more, or telephone mode, locks the speed box and its caption, so
        // the read speed is what gets written back; if the setting cannot be read, the box stays
        // enabled.
        const int32_t puerto = rt::toInt32(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1));
        if (puerto >= 11 || modRTU::Estado().ModoTelefono) {
            BaudRate->setEnabled(false);
            Label6->setEnabled(false);
        }
    });

    const int firmware = modRTU::Estado().FirmwareMayor;
    // Major version 0 offers neither a rain gauge nor an external reset. An exclusive group will
    // not uncheck its checked button, so exclusivity is lifted while option 2 is cleared.
    if (firmware == 0) {
        if (optPulsos[2]->isChecked()) {
            grupoPulsos_->setExclusive(false);
            optPulsos[2]->setChecked(false);
            grupoPulsos_->setExclusive(true);
        }
        optPulsos[2]->setEnabled(false);
        chkReset->setEnabled(false);
        // Option by entVoltaje: 2 selects low-level pulses and 3 high-level pulses. Any other
        // value, such as 5, selects "No posee", whose rule rewrites EVoltaje as 4.
        if (entVoltaje == 2)
            Seleccionar(0);
        else if (entVoltaje == 3)
            Seleccionar(1);
        else
            Seleccionar(3);
    } else {
        optPulsos[2]->setEnabled(true);
        chkReset->setEnabled(true);
        if (pluviometro) {
            // Set before the selection; the rule of option 2 sets 3 as well and clears chkReset.
            EVoltaje->setText(QStringLiteral("3"));
            Seleccionar(2);
        } else {
            // A value other than 2 or 3 leaves the current selection and the EVoltaje text that
            // was read as they are.
            if (entVoltaje == 2)
                Seleccionar(0);
            else if (entVoltaje == 3)
                Seleccionar(1);
            // Set after the selection, because the rules of options 2 and 3 clear chkReset.
            chkReset->setChecked(resetExterno);
        }
        // The vane checkbox appears only from major version 2 on; while it stays hidden and
        // unchecked, veleta is written as 0.
        if (firmware >= 2) {
            chkVeleta->setVisible(true);
            chkVeleta->setChecked(veleta);
        }
    }
}

void frmCfgGeneral::optPulsos_Click(int Index)
{
    // Each option sets EVoltaje to its code: 2 for low level, 3 for high level or rain gauge, 4
    // for none. The external reset is offered only with options 0 and 1 and is cleared for the
    // others.
    switch (Index) {
    case 0:
        EVoltaje->setText(QStringLiteral("2"));
        chkReset->setEnabled(true);
        break;
    case 1:
        EVoltaje->setText(QStringLiteral("3"));
        chkReset->setEnabled(true);
        break;
    case 2:
        EVoltaje->setText(QStringLiteral("3"));
        chkReset->setEnabled(false);
        chkReset->setChecked(false);
        break;
    case 3:
        EVoltaje->setText(QStringLiteral("4"));
        chkReset->setEnabled(false);
        chkReset->setChecked(false);
        break;
    default:
        break;
    }
}

registros::ValoresCFGGeneral frmCfgGeneral::ValoresControles() const
{
    // LecturaCajas collects one line per unreadable box and the captions of empty required boxes
    // instead of raising, so a single read gathers every problem.
    cajas::LecturaCajas lectura;
    registros::ValoresCFGGeneral v;
    v.nroSerie = lectura.EnteroRequerido(NSerie->text(), QStringLiteral("Número de Serie"));
    v.comIdent = lectura.EnteroRequerido(Identificacion->text(), QStringLiteral("Identificación"));
    // Entero rather than EnteroRequerido, so an empty speed is not listed among the empty boxes.
    v.comBaud = lectura.Entero(BaudRate->currentText(), QStringLiteral("Baud Rate"));
    v.comBaudLeido = velocidadLeida_;
    v.comDelRtsTx = lectura.EnteroRequerido(RTSTX->text(), QStringLiteral("Delay RTS y TX"));
    // Any text that is not a yes counts as no, including an empty box.
    v.dispBack = editores::EsSi(Backlight->currentText()) ? 1 : 0;
    // The display type has no control, so 0 is always written.
    v.dispTipo = 0;
    // The position of the entry the text names; a text that names none has no position.
    v.dispVar1 = VPanel1->findText(VPanel1->currentText());
    v.dispVar2 = VPanel2->findText(VPanel2->currentText());
    // EVoltaje is not required: an empty box is not listed among the empty ones.
    v.entVoltaje = lectura.Entero(EVoltaje->text(), QStringLiteral("Entradas de Voltaje"));
    v.memPresente = editores::EsSi(CMemoria->currentText()) ? 1 : 0;
    // Only this box is trimmed before it is read.
    v.memPeriodo = lectura.EnteroRequerido(rt::trim(RAlarmas->text()), QStringLiteral("Periodo de registro(min)"));
    // The rain-gauge flag is the state of option 2, not a field of its own.
    v.pluviometro = optPulsos[2]->isChecked() ? 1 : 0;
    v.resetexterno = chkReset->isChecked() ? 1 : 0;
    v.veleta = chkVeleta->isChecked() ? 1 : 0;
    // An empty box is no number (the speed has a rule of its own).
    v.vacios = lectura.vacias;
    v.lecturas = lectura.lineas;
    return v;
}

QStringList frmCfgGeneral::ValidarCFGGeneral() const
{
    // Reads the controls again on each call; an empty list means the record can be encoded.
    return registros::ValidarCFGGeneral(ValoresControles());
}

bool frmCfgGeneral::GrabarCFGGeneral()
{
    // The encoding repeats the checks and raises the refusal error if any field fails, so nothing
    // out of range is sent even without a prior validation.
    const QString datos = registros::CodificarCFGGeneral(ValoresControles());
    // 2 seconds per attempt and 3 retries, with puntos left at 0.
    return EnviarEscritura(registros::kRegistroCFGGeneral, datos, 2, 3);
}

void frmCfgGeneral::cmdOK_Click()
{
    const QStringList mensajes = ValidarCFGGeneral();
    // A refused record shows every line and leaves the dialog open; whether the user answers OK or
    // Cancel makes no difference.
    if (!mensajes.isEmpty()) {
        QString texto;
        for (const QString& m : mensajes)
            texto += m + QStringLiteral("\r\n");
        MessageService::current().show(this, texto, MessageButtons::OkCancel, MessageIcon::None,
                                       windowTitle());
        return;
    }
    // Set before the confirmation, so it stays true even when the user answers No.
    Acepto = true;
    // The default answer is No, so Enter alone does not start the write.
    if (MessageService::current().show(
            this,
            QStringLiteral("En esta acción se va a escribir la configuarción general\r\n¿Desea continuar?"),
            MessageButtons::YesNo, MessageIcon::Question, windowTitle(), MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    try {
        bool escrito = false;
        {
            // The inner block ends the wait before any message is shown; the window is enabled and
            // the cursor restored even when the write raises.
            editores::EsperaEscritura espera(*this);
            escrito = GrabarCFGGeneral();
        }
        if (!escrito) {
            // Nothing is stored as written; the dialog stays open for another try.
            MessageService::current().show(this, QStringLiteral("Error grabando la configuración general"),
                                           MessageButtons::Ok, MessageIcon::None, windowTitle());
            return;
        }
        // Only an answered write clears the touched flag; after a failure EscrituraInterrumpida
        // stays true.
        EscrituraCompleta();
        Grabar = true;
        auto& ajustes = modRTU::Estado().Ajustes;
        // The new speed is stored, with 9600 as the default, only when the port setting is below
        // 11 (the threshold that locks the speed box); the settings are then saved and reloaded.
        if (rt::toInt32(ajustes.readValue(modRTU::kPuerto, 1)) < 11) {
            ajustes.writeValue(modRTU::kVelocidad, QString::number(ValoresControles().comBaud), 9600);
            modRTU::GuardarYRecargarAjustes(this);
        }
        editores::ProcesarEventos();
        hide();
    } catch (...) {
        // Errors from the encoding, the write or the settings are logged under cmdOK_Click and
        // shown, and the dialog stays open.
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("cmdOK_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmCfgGeneral::cmdCancel_Click()
{
    Acepto = false;
    hide();
}

void frmCfgGeneral::reject()
{
    // Esc and the close box count as Cancel, except while a write waits.
    if (editores::EsperaEscritura::Esperando(*this))
        return;
    cmdCancel_Click();
}

void frmCfgGeneral::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
