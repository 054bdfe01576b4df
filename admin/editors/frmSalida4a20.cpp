/*
 * Builds and runs the 4-20 mA output dialog. CargarDatos first takes the collection, then fills
 * the three number boxes and the check box from the first row of its record set. "Aceptar" reads
 * the boxes into a ValoresCFGS4a20 and refuses invalid entries. It then asks for confirmation,
 * encodes the values and sends them. Only on success does it copy them into item 1 of the
 * collection and hide the window. "Cancelar" only hides. Any exception is logged under
 * "frmSalida4a20" and shown with its description.
 */
#include "frmSalida4a20.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "CamposRegistro.h"
#include "Controles.h"
#include "Conversions.h"
#include "ErroresPrograma.h"
#include "MessageService.h"
#include "UtilEditores.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kObjeto = QStringLiteral("frmSalida420");
}

frmSalida4a20::frmSalida4a20(QWidget* parent) : VentanaEditor(parent)
{
    prepararVentana(this, "frmSalida4a20", QStringLiteral("Salida 4 a 20 mA"), ContextoAyuda);

    Frame1 = nombrar(new QGroupBox(QStringLiteral("Configuración"), this), "Frame1");
    Entrada = nombrar(new QLineEdit(Frame1), "Entrada");
    LogicaInterna = nombrar(new QCheckBox(QStringLiteral("Habilitar Lógica Interna"), Frame1),
                            "LogicaInterna");
    auto* f1 = new QFormLayout(Frame1);
    f1->addRow(QStringLiteral("Conectada a entrada:"), Entrada);
    f1->addRow(LogicaInterna);

    Frame2 = nombrar(new QGroupBox(QStringLiteral("Escalado"), this), "Frame2");
    Cuenta4 = nombrar(new QLineEdit(Frame2), "Cuenta4");
    Cuenta20 = nombrar(new QLineEdit(Frame2), "Cuenta20");
    auto* f2 = new QFormLayout(Frame2);
    f2->addRow(QStringLiteral("Cuenta a 4 mA:"), Cuenta4);
    f2->addRow(QStringLiteral("Cuenta a 20 mA:"), Cuenta20);
    // All three boxes share the same digit key filter.
    for (QLineEdit* caja : {Entrada, Cuenta4, Cuenta20})
        cajas::FiltrarTeclas(caja, cajas::Teclas::Digitos);

    CrearBotones(this, cmd, cmdAyuda, [this](int i) { cmd_Click(i); }, [this] { cmdAyuda_Click(); });
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {cmd[0], cmd[1], cmdAyuda})
        botones->addWidget(b);

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(Frame1);
    todo->addWidget(Frame2);
    todo->addLayout(botones);
    FijarTamano();
    // The tab order follows the visual order: the configuration frame, then scaling, then the
    // buttons.
    setTabOrder(Entrada, LogicaInterna);
    setTabOrder(LogicaInterna, Cuenta4);
    setTabOrder(Cuenta4, Cuenta20);
    setTabOrder(Cuenta20, cmd[0]);
    setTabOrder(cmd[0], cmd[1]);
    setTabOrder(cmd[1], cmdAyuda);
    modRTU::AplicarAyuda(this);
}

// TomarColeccion comes first, so ColeccionCFG() below already answers with the collection just
// given.
void frmSalida4a20::CargarDatos(std::shared_ptr<CFG4a20Coll> ocV)
{
    TomarColeccion(std::move(ocV));
    RecordsetPtr rs = ColeccionCFG()->GetRecMembers();
    // Only the first row is read. An empty or missing record set leaves the controls as they were.
    if (rs && rs->recordCount() > 0) {
        rs->moveFirst();
        auto texto = [&](const char* campo) {
            // Each field goes through a double and back to text, so the box shows the number's
            // plain form whatever type the field holds.
            return rt::numberText(rt::toDouble(rs->value(QString::fromLatin1(campo))));
        };
        Entrada->setText(texto("aiSetup"));
        Cuenta4->setText(texto("cta4mA"));
        Cuenta20->setText(texto("cta20mA"));
        // The box is checked only when the field is exactly 1.
        LogicaInterna->setChecked(rt::toDouble(rs->value(QStringLiteral("logint"))) == 1);
    }
    // The record set is closed whether or not it had rows. A failure to close is ignored, so the
    // filled controls stay filled.
    if (rs)
        campos::ignorandoErrores([&] { rs->close(); });
}

registros::ValoresCFGS4a20 frmSalida4a20::ValoresControles() const
{
    // The reader gathers the empty boxes and the read lines on the way. They travel in vacios and
    // lecturas for ValidarCFGS4a20 to report.
    cajas::LecturaCajas lectura;
    registros::ValoresCFGS4a20 v;
    v.logInt = LogicaInterna->isChecked() ? 1 : 0;
    // Each box by its field; an empty one is no value (0 is an input the output may follow).
    v.aiSetup = lectura.EnteroRequerido(Entrada->text(), QStringLiteral("Conectada a entrada"));
    v.cta4mA = lectura.EnteroRequerido(Cuenta4->text(), QStringLiteral("Cuenta a 4 mA"));
    v.cta20mA = lectura.EnteroRequerido(Cuenta20->text(), QStringLiteral("Cuenta a 20 mA"));
    v.vacios = lectura.vacias;
    v.lecturas = lectura.lineas;
    return v;
}

bool frmSalida4a20::GrabarCFGSalida4_20()
{
    const QString datos = registros::CodificarCFGS4a20(ValoresControles());
    // The result is exactly EnviarEscritura's answer. The controls are read again here, so they
    // must still hold what was validated.
    return EnviarEscritura(registros::kRegistroCFGS4a20, datos, 2, 3);
}

// Index 0 is "Aceptar" and Index 1 is "Cancelar".
void frmSalida4a20::cmd_Click(int Index)
{
    try {
        if (Index == 0) {
            Acepto = true;
            // Empty entries, and entries that do not fit their byte, are refused before the
            // question.
            const registros::ValoresCFGS4a20 v = ValoresControles();
            // Every problem found is shown at once, one per line. The window stays open and
            // nothing is sent.
            const QStringList mensajes = registros::ValidarCFGS4a20(v);
            if (!mensajes.isEmpty()) {
                MessageService::current().show(this, mensajes.join(QStringLiteral("\r\n")),
                                               MessageButtons::Ok, MessageIcon::Exclamation,
                                               windowTitle());
                return;
            }
            // No is the default answer, so pressing Enter on the question writes nothing. Both
            // early returns also skip ProcesarEventos below.
            if (MessageService::current().show(
                    this,
                    QStringLiteral("En esta acción se va a escribir la configuarción de la salida 4 a "
                                   "20 mA\r\n¿Desea continuar?"),
                    MessageButtons::YesNo, MessageIcon::Question, windowTitle(), MessageAnswer::No)
                != MessageAnswer::Yes)
                return;
            bool escrito = false;
            {
                editores::EsperaEscritura espera(*this);
                escrito = GrabarCFGSalida4_20();
            }
            if (!escrito) {
                // The item keeps its values; the dialog stays open for another try.
                MessageService::current().show(
                    this, QStringLiteral("Error grabando la configuración de la salida 4 a 20 mA"),
                    MessageButtons::Ok, MessageIcon::None, windowTitle());
            } else {
                EscrituraCompleta();
                Grabar = true;
                // The collection's item follows what the RTU now holds (a collection without
                // an item has nothing to follow).
                if (auto item = ColeccionCFG()->Item(1)) {
                    item->aiSetup = int16_t(v.aiSetup);
                    item->logInt = int16_t(v.logInt);
                    item->cta4mA = int16_t(v.cta4mA);
                    item->cta20mA = int16_t(v.cta20mA);
                }
                hide();
            }
        } else if (Index == 1) {
            Grabar = false;
            hide();
        }
        editores::ProcesarEventos();
    } catch (...) {
        // The window is re-enabled so the dialog stays usable after any failure, whichever step
        // raised it.
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("cmd_Click"));
        setEnabled(true);
        MessageService::current().show(
            this,
            QStringLiteral("La operación solicitada no puede ser completada\r\n[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
}

void frmSalida4a20::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmSalida4a20::keyPressEvent(QKeyEvent* evento)
{
    // Ignoring these keys keeps VentanaEditor's handling of them from running. All other keys go
    // to the base class.
    switch (evento->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evento->ignore();
        return;
    default:
        VentanaEditor::keyPressEvent(evento);
    }
}
