/*
 * Helpers shared by the connection dialogs for filling and reading combo boxes and for digits-only
 * text boxes. Each Cargar function ends with no entry selected, so the dialog must pick one, for
 * example with SeleccionarItemData, before ItemDataSeleccionado can read it without raising.
 * SoloDigitos pairs a key filter, which beeps on refused keys, with a validator that covers text
 * arriving other ways.
 */
#include "UtilControles.h"

#include "EstadoPrograma.h"
#include "RuntimeError.h"
#include "UiUtil.h"
#include "modCOM.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace UtilControles {

namespace {

// The key filter of the number boxes.
class FiltroDigitos : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press and false lets the box handle it; events other than
    // key presses go to the base class filter.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString texto = tecla->text();
        // Keys without a character (arrows, Home, ...) and control characters pass.
        if (texto.isEmpty())
            return false;
        // Only the first character is checked. Codes below 32 are control characters such as
        // Backspace or Enter, and they pass.
        const char16_t c = texto.at(0).unicode();
        if (c < 32 || (c >= u'0' && c <= u'9'))
            return false;
        ui::beep();
        return true;
    }
};

} // namespace

void SeleccionarItemData(QComboBox* combo, int valor)
{
    // When several entries share the value, findData gives the first one, so that entry is
    // selected.
    combo->setCurrentIndex(combo->findData(valor));
}

void PuertosPorOmision(QComboBox* combo)
{
    combo->clear();
    for (int n = 1; n <= 4; ++n)
        combo->addItem(QStringLiteral("COM %1").arg(n), n);
    combo->setCurrentIndex(-1);
}

void CargarPuertos(QComboBox* combo)
{
    // The selection is cleared after both the computer's list and the fallback list, so only the
    // caller's later choice selects an entry.
    modCOM::CargarPuertosCOM(combo);
    if (combo->count() == 0)
        PuertosPorOmision(combo);
    combo->setCurrentIndex(-1);
}

void CargarVelocidades(QComboBox* combo)
{
    combo->clear();
    // Each entry's item data is its rate from kVelocidades as an int, and ItemDataSeleccionado
    // later returns that int.
    for (int v : modRTU::kVelocidades)
        combo->addItem(QString::number(v), v);
    combo->setCurrentIndex(-1);
}

int ItemDataSeleccionado(QComboBox* combo, const QString& queFalta)
{
    // With no entry selected this raises InvalidProcedureCall, naming the combo and what is
    // missing, instead of returning a value.
    if (combo->currentIndex() < 0)
        raiseError(ErrorNumber::InvalidProcedureCall, combo->objectName(), queFalta);
    return combo->currentData().toInt();
}

void SoloDigitos(QLineEdit* caja)
{
    // The filter and the validator are both created with the box as parent, so they are deleted
    // along with it.
    caja->installEventFilter(new FiltroDigitos(caja));
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
}

} // namespace UtilControles
