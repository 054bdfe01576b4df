/*
 * Edits one advanced-logic term. PersonalizarNombre gives the operand texts the analog inputs'
 * names. Cargar fills the operand and operator lists once, using each code as its item's data.
 * setLogica selects the term's codes. "Aceptar" writes the selection back into that same shared
 * term and sets Acepto_.
 */
#include "frmlogAvanzada.h"

#include "AyudaPrograma.h"
#include "CamposRegistro.h"
#include "Controles.h"
#include "Conversions.h"
#include "ErroresPrograma.h"
#include "MessageService.h"
#include "TextosLogica.h"
#include "UtilObjetos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// For example, with inputs named "Tanque" and "Pozo", the text "Alta EA2" does not contain "EA1"
// at n = 1, matches at n = 2 and becomes "Alta Pozo".
QString PersonalizarNombre(const QString& texto, const RecordsetPtr& entradas)
{
    if (!entradas)
        return texto;
    QString resultado = texto;
    campos::ignorandoErrores([&] {
        // A cursor of its own: the caller's record set keeps its position.
        RecordsetPtr rs = entradas->clone();
        if (rs->recordCount() == 0)
            return;
        int n = 1;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++n) {
            const QString pieza = QStringLiteral("EA") + QString::number(n);
            if (resultado.contains(pieza)) {
                resultado.replace(pieza, rt::toText(rs->value(QStringLiteral("Ident"))));
                // This return leaves only the lambda; resultado keeps the replacement.
                return;
            }
        }
    });
    return resultado;
}

frmlogAvanzada::frmlogAvanzada(QWidget* parent) : VentanaEditor(parent)
{
    prepararVentana(this, "frmlogAvanzada", QStringLiteral("Logica Avanzada"), ContextoAyuda);

    Label1 = nombrar(new QLabel(QStringLiteral("Operando"), this), "Label1");
    cboOperando = nombrar(new QComboBox(this), "cboOperando");
    Label2 = nombrar(new QLabel(QStringLiteral("Operador"), this), "Label2");
    cboOperador = nombrar(new QComboBox(this), "cboOperador");
    chkNegacion = nombrar(new QCheckBox(QStringLiteral("Negación (NOT)"), this), "chkNegación");

    auto* botones = new QHBoxLayout;
    CrearBotones(this, cmd, cmdAyuda, [this](int i) { cmd_Click(i); }, [this] { cmdAyuda_Click(); });
    for (QPushButton* b : {cmd[0], cmd[1], cmdAyuda})
        botones->addWidget(b);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cboOperando, 1, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(cboOperador, 1, 1);
    grid->addWidget(chkNegacion, 2, 0, 1, 2);
    grid->addLayout(botones, 3, 0, 1, 2);
    FijarTamano();
}

void frmlogAvanzada::Cargar()
{
    // Later calls reuse the lists, so a record set set after the first call no longer renames the
    // operands.
    if (cargado_)
        return;
    cargado_ = true;
    campos::ignorandoErrores([&] { modRTU::AplicarAyuda(this); });
    cboOperando->clear();
    for (int c = 0; c <= CodigoTerminoLogica::UltimoOperando; ++c)
        cboOperando->addItem(PersonalizarNombre(TextoTerminoLogica(c), RecordEAs_), c);
    cboOperador->clear();
    // Only these three operators are offered.
    for (int c : {CodigoTerminoLogica::Fin, CodigoTerminoLogica::Y, CodigoTerminoLogica::O})
        cboOperador->addItem(TextoOperadorLogica(c, false), c);
    // Nothing is selected at first, so an untouched list is caught by the check in cmd_Click.
    cboOperando->setCurrentIndex(-1);
    cboOperador->setCurrentIndex(-1);
}

void frmlogAvanzada::setLogica(std::shared_ptr<LogicaAvanzada> termino)
{
    Cargar();
    Logica_ = std::move(termino);
    // Without a term the controls keep their previous state.
    if (!Logica_)
        return;
    UtilControles::SeleccionarItemData(*cboOperando, Logica_->EsteOperando);
    UtilControles::SeleccionarItemData(*cboOperador, Logica_->EsteOperador);
    chkNegacion->setChecked(Logica_->Negado == CodigoTerminoLogica::Negado);
}

void frmlogAvanzada::cmd_Click(int Index)
{
    try {
        if (Index == 0) {
            // raiseError ends in the catch below: the message is shown and the window stays open
            // with the term unchanged.
            if (!Logica_)
                raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmLogAvanzada"));
            if (cboOperando->currentIndex() < 0 || cboOperador->currentIndex() < 0)
                raiseError(381, QStringLiteral("frmLogAvanzada"),
                           QStringLiteral("Seleccione un operando y un operador de las listas"));
            Logica_->EsteOperando = cboOperando->currentData().toInt();
            Logica_->EsteOperador = cboOperador->currentData().toInt();
            // The term stores either the Negado code or 0.
            Logica_->Negado = chkNegacion->isChecked() ? CodigoTerminoLogica::Negado : 0;
            Acepto_ = true;
            hide();
        } else if (Index == 1) {
            // "Cancelar" hides without touching the term.
            hide();
        }
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmLogAvanzada"),
                                                            QStringLiteral("cmd_Click %1").arg(Index));
        MessageService::current().show(
            this, QStringLiteral("La operación solicitada no puede ser completada\r\n[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::None, QString());
    }
}

void frmlogAvanzada::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
