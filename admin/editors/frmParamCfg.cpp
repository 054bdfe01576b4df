/*
 * Builds the editor window for one analog input and moves values between its controls and a shared
 * CFGEAnalogicas object. The constructor lays out the frames and connects the signals.
 * setConfiguracion keeps the object and fills the controls through MostrarConfiguracion.
 * LeerNumeros parses every number box once into a Numeros with its message lines; ValidarNumeros
 * and CargarEntradasAnalogicas both build on it. The three lists never feed the object directly:
 * each writes its number into a hidden box, and LeerNumeros reads those boxes. cmd_Click on
 * "Aceptar" validates, copies and hides, and the opener then reads Acepto().
 */
#include "frmParamCfg.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "CodePage.h"
#include "Controles.h"
#include "ErroresPrograma.h"
#include "HelpService.h"
#include "MessageService.h"
#include "RegistrosEscritura.h"
#include "UtilEditores.h"
#include "UtilObjetos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The box is owned by padre, so Qt deletes it together with its parent.
QLineEdit* caja(QWidget* padre, const QString& nombre)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    return c;
}

// The width of the widest text of `caracteres` characters of the device's code page in the
// widget's font: a label of that width holds any such text without growing its window.
int AnchoTextoMasAncho(const QWidget& w, int caracteres)
{
    // Only the codes 0x20 to 0xFF are measured, each mapped through cp1252; codes whose character
    // is not printable are skipped. For example, if the widest glyph is 9 px and caracteres is 8,
    // the result is 72 px.
    const QFontMetrics medidas(w.font());
    int mayor = 0;
    for (int codigo = 0x20; codigo <= 0xFF; ++codigo) {
        const QChar c = cp1252::toUnicode(uint8_t(codigo));
        if (c.isPrint())
            mayor = std::max(mayor, medidas.horizontalAdvance(c));
    }
    return mayor * caracteres;
}

// Each item shows the number and carries it as item data; for example, lista(p, "x", 0, 3) gives
// "0" to "3" with data 0 to 3. Adding the first item would select it, so signals are blocked
// during the fill and the index is reset to -1 at the end. The list therefore shows nothing until
// a value is selected.
QComboBox* lista(QWidget* padre, const char* nombre, int desde, int hasta)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->blockSignals(true);
    for (int i = desde; i <= hasta; ++i)
        c->addItem(QString::number(i), i);
    c->setCurrentIndex(-1);
    c->blockSignals(false);
    return c;
}

} // namespace

frmParamCfg::frmParamCfg(QWidget* parent) : VentanaEditor(parent)
{
    setObjectName(QStringLiteral("frmParamCfg"));
    help::setHelpContext(this, ContextoAyuda);

    FramePPal = nombrar(new QGroupBox(this), "FramePPal");
    Habilitado = nombrar(new QCheckBox(QStringLiteral("Habilitado"), FramePPal), "Habilitado");
    lblCanal = nombrar(new QLabel(QStringLiteral("Canal:"), FramePPal), "lblCanal");
    Canal = caja(FramePPal, QStringLiteral("Canal"));
    // Canal only displays the channel. Habilitado_Click skips it, so it stays disabled whatever
    // the checkbox holds.
    Canal->setEnabled(false);
    auto* ppal = new QHBoxLayout(FramePPal);
    ppal->addWidget(Habilitado);
    ppal->addStretch();
    ppal->addWidget(lblCanal);
    ppal->addWidget(Canal);

    Frame16 = nombrar(new QGroupBox(QStringLiteral("Configuración"), this), "Frame16");
    Identificacion = caja(Frame16, QStringLiteral("Identificacion"));
    Identificacion->setMaxLength(10);
    Unidades = caja(Frame16, QStringLiteral("Unidades"));
    Unidades->setMaxLength(8);
    // Promedio and Temporizador offer 1 to 20 and Decimales offers 0 to 3. These are the only
    // values the user can pick.
    cboPromedios = lista(Frame16, "cboPromedios", 1, 20);
    cboTemporizador = lista(Frame16, "cboTemporizador", 1, 20);
    cboDecimales = lista(Frame16, "cboDecimales", 0, 3);
    Promedio = caja(Frame16, QStringLiteral("Promedio"));
    Temporizado = caja(Frame16, QStringLiteral("Temporizado"));
    Decimales = caja(Frame16, QStringLiteral("Decimales"));
    // The object's numbers travel through these hidden boxes: the lists write into them and
    // LeerNumeros reads from them.
    for (QLineEdit* oculta : {Promedio, Temporizado, Decimales})
        oculta->setVisible(false);
    auto* g16 = new QGridLayout(Frame16);
    g16->addWidget(new QLabel(QStringLiteral("Identificación:"), Frame16), 0, 0);
    g16->addWidget(Identificacion, 0, 1);
    g16->addWidget(new QLabel(QStringLiteral("Unidades:"), Frame16), 0, 2);
    g16->addWidget(Unidades, 0, 3);
    g16->addWidget(new QLabel(QStringLiteral("Promedio:"), Frame16), 1, 0);
    g16->addWidget(cboPromedios, 1, 1);
    g16->addWidget(new QLabel(QStringLiteral("Temporizador:"), Frame16), 1, 2);
    g16->addWidget(cboTemporizador, 1, 3);
    g16->addWidget(new QLabel(QStringLiteral("Decimales:"), Frame16), 2, 0);
    g16->addWidget(cboDecimales, 2, 1);

    Frame9 = new QGroupBox(
        QStringLiteral("Alarmas  (expresadas en UI - evaluadas sobre la medición en bornera)"), this);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    Frame1 = nombrar(new QGroupBox(QStringLiteral("Máxima"), Frame9), "Frame1");
    Frame2 = nombrar(new QGroupBox(QStringLiteral("Mínima"), Frame9), "Frame2");
    auto* g1 = new QGridLayout(Frame1);
    auto* g2 = new QGridLayout(Frame2);
    // Room for any unit text (8 characters), so that the window keeps its size whatever the
    // unit and stays within a 1024 x 768 screen.
    const int anchoUnidad = AnchoTextoMasAncho(*Frame1, 8);
    // The row is i / 2, so boxes 0 and 1 are "Activación" (row 0) and boxes 2 and 3 are
    // "Desactivación" (row 1). MostrarConfiguracion and CargarEntradasAnalogicas use the same
    // order: AlarmaAlta, AlarmaBaja, HisterAlta, HisterBaja.
    for (int i = 0; i < 4; ++i) {
        // Boxes 0 and 2 are the high alarm, 1 and 3 the low alarm.
        QGroupBox* marco = (i % 2 == 0) ? Frame1 : Frame2;
        QGridLayout* g = (i % 2 == 0) ? g1 : g2;
        Alarmas[size_t(i)] = caja(marco, QStringLiteral("Alarmas_%1").arg(i));
        lblAlarmas[size_t(i)] =
            new QLabel(i < 2 ? QStringLiteral("Activación") : QStringLiteral("Desactivación"), marco);
        lblAlarmas[size_t(i)]->setObjectName(QStringLiteral("lblAlarmas_%1").arg(i));
        lblUnidad[size_t(i)] = nombrar(new QLabel(marco), QStringLiteral("lblUnidad_%1").arg(i));
        // The fixed width comes from AnchoTextoMasAncho for 8 characters, matching the 8-character
        // limit of Unidades.
        lblUnidad[size_t(i)]->setFixedWidth(anchoUnidad);
        const int fila = i / 2;
        g->addWidget(lblAlarmas[size_t(i)], fila, 0);
        g->addWidget(Alarmas[size_t(i)], fila, 1);
        g->addWidget(lblUnidad[size_t(i)], fila, 2);
        cajas::FiltrarTeclas(Alarmas[size_t(i)], cajas::Teclas::Decimal);
        cajas::SeleccionarAlEnfocar(Alarmas[size_t(i)]);
    }
    // "Máxima" above "Mínima": side by side, the two unit labels would make the window wider
    // than the screen.
    auto* g9 = new QVBoxLayout(Frame9);
    g9->addWidget(Frame1);
    g9->addWidget(Frame2);

    FrameCFG = nombrar(new QGroupBox(QStringLiteral("Puntos de escalado"), this), "FrameCFG");
    auto* gc = new QGridLayout(FrameCFG);
    for (int k = 1; k <= 9; ++k) {
        // These are references into the arrays, so assigning c and u below fills Cuenta[k-1] and
        // Unidad[k-1].
        QLineEdit*& c = Cuenta[size_t(k - 1)];
        QLineEdit*& u = Unidad[size_t(k - 1)];
        c = caja(FrameCFG, QStringLiteral("Cuenta%1").arg(k));
        u = caja(FrameCFG, QStringLiteral("Unidad%1").arg(k));
        // Curve points are signed 16-bit numbers: a minus may stand in front.
        for (QLineEdit* x : {c, u}) {
            cajas::FiltrarTeclas(x, cajas::Teclas::EnteroConSigno);
            cajas::SeleccionarAlEnfocar(x);
        }
        gc->addWidget(new QLabel(QStringLiteral("Cuenta %1:").arg(k), FrameCFG), k - 1, 0);
        gc->addWidget(c, k - 1, 1);
        gc->addWidget(new QLabel(QStringLiteral("Unidad %1:").arg(k), FrameCFG), k - 1, 2);
        gc->addWidget(u, k - 1, 3);
    }

    auto* botones = new QHBoxLayout;
    // CrearBotones fills cmd and cmdAyuda. A click on cmd[i] reaches cmd_Click(i), where index 0
    // accepts and any other index just hides.
    CrearBotones(this, cmd, cmdAyuda, [this](int i) { cmd_Click(i); }, [this] { cmdAyuda_Click(); });
    botones->addWidget(cmd[0]);
    botones->addWidget(cmd[1]);
    botones->addStretch();
    botones->addWidget(cmdAyuda);

    auto* todo = new QGridLayout(this);
    todo->addWidget(FramePPal, 0, 0);
    todo->addWidget(Frame16, 1, 0);
    todo->addWidget(Frame9, 2, 0);
    // The curve frame spans rows 0 to 2 of the second column, and the buttons span both columns
    // below it.
    todo->addWidget(FrameCFG, 0, 1, 3, 1);
    todo->addLayout(botones, 3, 0, 1, 2);
    FijarTamano();

    // toggled fires only when the state changes, which is why MostrarConfiguracion also calls
    // Habilitado_Click itself.
    connect(Habilitado, &QCheckBox::toggled, this, [this] { Habilitado_Click(); });
    connect(Identificacion, &QLineEdit::textChanged, this,
            [this](const QString& t) { setWindowTitle(t); });
    connect(Unidades, &QLineEdit::textChanged, this, [this](const QString& t) {
        for (QLabel* l : lblUnidad)
            l->setText(t);
        editores::ProcesarEventos();
    });
    // A list writes the number chosen into its hidden box.
    const std::array<std::pair<QComboBox*, QLineEdit*>, 3> pares = {
        {{cboPromedios, Promedio}, {cboTemporizador, Temporizado}, {cboDecimales, Decimales}}};
    for (const auto& [combo, oculta] : pares) {
        // The init-captures copy the two pointers for each pair. An index of -1, such as the one a
        // list starts with, leaves the hidden box untouched.
        connect(combo, &QComboBox::currentIndexChanged, this, [combo = combo, oculta = oculta](int i) {
            if (i >= 0)
                oculta->setText(QString::number(combo->itemData(i).toInt()));
        });
    }

    // Load: the decimal separator of the user's regional format.
    decimalEsPunto_ = cajas::DecimalEsPunto();
    modRTU::AplicarAyuda(this);
}

// The pointer is shared, not copied. Edits made by CargarEntradasAnalogicas therefore land in the
// same object the caller holds.
void frmParamCfg::setConfiguracion(std::shared_ptr<CFGEAnalogicas> objeto)
{
    Configuracion_ = std::move(objeto);
    MostrarConfiguracion();
}

void frmParamCfg::MostrarConfiguracion()
{
    // A missing object raises ObjectVariableNotSet instead of dereferencing null.
    if (!Configuracion_)
        raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmParamCfg"));
    const CFGEAnalogicas& c = *Configuracion_;
    Canal->setText(CanalM);
    Habilitado->setChecked(c.hab == 1);
    // Trailing blanks of the stored texts are stripped before display.
    Identificacion->setText(editores::SinBlancosFinales(c.ident));
    Unidades->setText(editores::SinBlancosFinales(c.units));
    // The caption follows the name even when the text did not change.
    setWindowTitle(Identificacion->text());
    for (QLabel* l : lblUnidad)
        l->setText(Unidades->text());
    Alarmas[0]->setText(cajas::TextoRegional(c.AlarmaAlta));
    Alarmas[1]->setText(cajas::TextoRegional(c.AlarmaBaja));
    Alarmas[2]->setText(cajas::TextoRegional(c.HisterAlta));
    Alarmas[3]->setText(cajas::TextoRegional(c.HisterBaja));
    // Each hidden box gets the object's number directly. Selecting the matching list item then
    // writes the same number back through its connection.
    Temporizado->setText(QString::number(c.temp));
    UtilControles::SeleccionarItemData(*cboTemporizador, c.temp);
    Promedio->setText(QString::number(c.prom));
    UtilControles::SeleccionarItemData(*cboPromedios, c.prom);
    Decimales->setText(QString::number(c.Decimales));
    UtilControles::SeleccionarItemData(*cboDecimales, c.Decimales);
    for (int k = 1; k <= 9; ++k) {
        Cuenta[size_t(k - 1)]->setText(QString::number(c.cta(k)));
        Unidad[size_t(k - 1)]->setText(QString::number(c.ui(k)));
    }
    // setChecked above emits toggled only on a change. This explicit call applies the enable state
    // even when the checkbox already held it.
    Habilitado_Click();
}

// findChildren returns every descendant, not just direct children, so each control inside the
// frames is switched on its own. The header, its frame and the three buttons are skipped and keep
// their state.
void frmParamCfg::Habilitado_Click()
{
    const bool habilitado = Habilitado->isChecked();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == Habilitado || w == FramePPal || w == Canal || w == lblCanal || w == cmdAyuda
            || w == cmd[0] || w == cmd[1])
            continue;
        w->setEnabled(habilitado);
    }
}

// All boxes are read through one LecturaCajas, which gathers the empty required fields in vacias
// and the other problems in lineas. The lines are merged only at the end.
frmParamCfg::Numeros frmParamCfg::LeerNumeros() const
{
    cajas::LecturaCajas lectura;
    Numeros n;
    // Each box by the one rule; a whole number beyond 16 bits does not fit the object.
    auto de16Bits = [&](int64_t v, const QString& campo) {
        if (v < INT16_MIN || v > INT16_MAX)
            lectura.lineas << QStringLiteral("El valor de %1 debe estar entre -32768 y 32767").arg(campo);
        // The clamp gives the struct a value even when the line above refused the number. For
        // example, 40000 adds the message and is stored as 32767.
        return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
    };
    // The boxes the user can empty are required: an empty level or point holds no value and
    // would reach the RTU as 0.
    for (size_t i = 0; i < Alarmas.size(); ++i)
        n.alarmas[i] = lectura.DecimalRequerido(Alarmas[i]->text(), registros::NombreNivelAlarma(int(i)));
    // The curve boxes must be whole numbers and may not be empty, while the alarm boxes accept
    // decimals.
    for (size_t k = 0; k < 9; ++k) {
        const QString cuenta = QStringLiteral("Cuenta %1").arg(k + 1);
        const QString unidad = QStringLiteral("Unidad %1").arg(k + 1);
        n.cta[k] = de16Bits(lectura.EnteroRequerido(Cuenta[k]->text(), cuenta), cuenta);
        n.ui[k] = de16Bits(lectura.EnteroRequerido(Unidad[k]->text(), unidad), unidad);
    }
    // The hidden boxes are read with Entero, not the Requerido form used for the visible boxes.
    const auto oculta = [&](const QLineEdit* caja, const QString& campo) {
        return de16Bits(lectura.Entero(caja->text(), campo), campo);
    };
    n.prom = oculta(Promedio, QStringLiteral("Promedio"));
    n.temp = oculta(Temporizado, QStringLiteral("Temporizador"));
    n.decimales = oculta(Decimales, QStringLiteral("Decimales"));
    // The empty boxes first, as every editor tells them, then the texts that are no number.
    for (const QString& campo : lectura.vacias)
        n.lineas << registros::FaltaValor(campo);
    n.lineas += lectura.lineas;
    return n;
}

// The boxes are parsed afresh on each call; nothing is cached between calls.
QStringList frmParamCfg::ValidarNumeros() const
{
    return LeerNumeros().lineas;
}

bool frmParamCfg::CargarEntradasAnalogicas()
{
    // Without an object there is nothing to copy into, so the method returns false silently.
    if (!Configuracion_)
        return false;
    const Numeros n = LeerNumeros();
    // The lines are joined with CRLF into one message. Nothing has been copied yet when this
    // returns false.
    if (!n.lineas.isEmpty()) {
        MessageService::current().show(this, n.lineas.join(QStringLiteral("\r\n")), MessageButtons::Ok,
                                       MessageIcon::Exclamation, windowTitle());
        return false;
    }
    CFGEAnalogicas& c = *Configuracion_;
    c.ident = Identificacion->text();
    c.units = Unidades->text();
    c.hab = Habilitado->isChecked() ? 1 : 0;
    c.prom = n.prom;
    // Same index order as MostrarConfiguracion: 0 is AlarmaAlta, 1 is AlarmaBaja, 2 is HisterAlta
    // and 3 is HisterBaja.
    c.AlarmaBaja = n.alarmas[1];
    c.AlarmaAlta = n.alarmas[0];
    c.HisterAlta = n.alarmas[2];
    c.HisterBaja = n.alarmas[3];
    c.temp = n.temp;
    c.Decimales = n.decimales;
    for (int k = 1; k <= 9; ++k) {
        c.setCta(k, n.cta[size_t(k - 1)]);
        c.setUi(k, n.ui[size_t(k - 1)]);
    }
    // The copy and the Modificado flag come before the curve check. A false from that check
    // therefore leaves the new values in the object.
    c.Modificado = true;
    if (!c.CurvaEsMonotona()) {
        MessageService::current().show(this,
                                       QStringLiteral("Controle los valores de la curva de escalado\r\n"
                                                      "de manera que la misma sea una curva monótona"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
        return false;
    }
    return true;
}

void frmParamCfg::cmd_Click(int Index)
{
    try {
        // Index 0 is "Aceptar". When any number is refused, the call below only shows the message
        // (it copies nothing), and the window stays open with Acepto_ unchanged.
        if (Index == 0) {
            // Empty boxes and values that do not fit the object are refused and the dialog
            // stays open.
            if (!ValidarNumeros().isEmpty()) {
                CargarEntradasAnalogicas();
                return;
            }
            // With every number valid, the controls are copied into the object, Acepto_ is set and
            // the window is hidden.
            CargarEntradasAnalogicas();
            Acepto_ = true;
            hide();
        } else {
            hide();
        }
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParamCfg"),
                                                            QStringLiteral("cmd_Click"));
        MessageService::current().show(
            this,
            QStringLiteral("La operación solicitada no puede ser completada\r\n[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
}

void frmParamCfg::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
