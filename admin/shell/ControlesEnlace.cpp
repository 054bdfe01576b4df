/*
 * Builds and drives the serial and TCP/IP link controls that two dialogs share. CrearSerie and
 * then CrearTcpIp create the widgets; RejillaSerie and RejillaTcpIp lay them out; Cargar fills the
 * lists and restores the stored link; Habilitar follows the selected medium; and on accept
 * ValidarTcpIp or PuertoElegido and VelocidadElegida check and read the values back. Every member
 * function except SoloDigitos works on the widget pointers the two Crear calls set, so those calls
 * must come first.
 */
#include "ControlesEnlace.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "EstadoPrograma.h"
#include "IpAddressEdit.h"
#include "MessageService.h"
#include "PuertoTcp.h"
#include "RuntimeError.h"
#include "UiUtil.h"
#include "UtilObjetos.h"
#include "modCOM.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The key filter of the number boxes.
class FiltroDigitos : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on a box, this filter sees each key event before the box does. Returning true
    // swallows the key; returning false lets the box handle it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* tecla = static_cast<QKeyEvent*>(event);
        const QString texto = tecla->text();
        // Keys without a character (arrows, Home, ...) and control characters pass.
        if (texto.isEmpty())
            return false;
        const char16_t c = texto.at(0).unicode();
        // Backspace, Tab and Enter produce characters below 32, so they pass like the digits do.
        if (c < 32 || (c >= u'0' && c <= u'9'))
            return false;
        ui::beep();
        return true;
    }
};

// The item data of the selected entry; raises a clear error when nothing is selected.
int itemDataSeleccionado(QComboBox* combo, const QString& queFalta)
{
    // With no selection, raiseError gets the combo's object name and the text saying what to
    // choose, before any item data is read.
    if (combo->currentIndex() < 0)
        raiseError(ErrorNumber::InvalidProcedureCall, combo->objectName(), queFalta);
    return combo->currentData().toInt();
}

// The serial ports the computer has, or "COM 1" to "COM 4" when it has none; nothing
// selected.
void cargarPuertos(QComboBox* combo)
{
    // Each port added here carries its number as item data. Cargar depends on that when it selects
    // the stored port by number.
    modCOM::CargarPuertosCOM(combo);
    if (combo->count() == 0) {
        combo->clear();
        for (int n = 1; n <= 4; ++n)
            combo->addItem(QStringLiteral("COM %1").arg(n), n);
    }
    // Leaving nothing selected makes PuertoElegido raise until the user or Cargar picks a port.
    combo->setCurrentIndex(-1);
}

// "300" to "19200", each with its rate as item data, nothing selected.
void cargarVelocidades(QComboBox* combo)
{
    combo->clear();
    // Each entry's item data is its rate, so VelocidadElegida returns 9600 for the "9600" entry.
    for (int v : modRTU::kVelocidades)
        combo->addItem(QString::number(v), v);
    combo->setCurrentIndex(-1);
}

QGridLayout* rejilla(QWidget* boton, QWidget* rotulo0, QWidget* control0, QWidget* rotulo1, QWidget* control1)
{
    auto* g = new QGridLayout;
    // The medium button spans both columns of row 0. Labels go in column 0 and their controls in
    // column 1.
    g->addWidget(boton, 0, 0, 1, 2);
    g->addWidget(rotulo0, 1, 0);
    g->addWidget(control0, 1, 1);
    g->addWidget(rotulo1, 2, 0);
    g->addWidget(control1, 2, 1);
    return g;
}

} // namespace

void ControlesEnlace::CrearSerie(QWidget* padre, const QString& textoSerie, const char* nombrePuertos,
                                 const QString& textoPuertos)
{
    optMedio_0 = nombrar(new QRadioButton(textoSerie, padre), "optMedio_0");
    optMedio_1 = nombrar(new QRadioButton(QStringLiteral("TCP/IP"), padre), "optMedio_1");
    // Both buttons share one group with ids 0 (serial) and 1 (TCP/IP), so checking one clears the
    // other.
    Medios = new QButtonGroup(padre);
    Medios->addButton(optMedio_0, 0);
    Medios->addButton(optMedio_1, 1);
    Puertos = nombrar(new QComboBox(padre), nombrePuertos);
    CVelocidad = nombrar(new QComboBox(padre), "CVelocidad");
    lblSerie_0 = nombrar(new QLabel(textoPuertos, padre), "lblSerie_0");
    lblSerie_1 = nombrar(new QLabel(QStringLiteral("Velocidad:"), padre), "lblSerie_1");
    // With a buddy set, the label's mnemonic moves focus to its list.
    lblSerie_0->setBuddy(Puertos);
    lblSerie_1->setBuddy(CVelocidad);
}

void ControlesEnlace::CrearTcpIp(QWidget* padre)
{
    DirIP = nombrar(new IpAddressEdit(padre), "DirIP");
    lblLAN_0 = nombrar(new QLabel(QStringLiteral("Dirección IP"), padre), "lblLAN_0");
    lblLAN_1 = nombrar(new QLabel(QStringLiteral("Puerto"), padre), "lblLAN_1");
    // A new box starts at port 1000, the same value ValidarTcpIp puts in an empty box.
    txtPuertoIP = nombrar(new QLineEdit(QStringLiteral("1000"), padre), "txtPuertoIP");
    lblLAN_1->setBuddy(txtPuertoIP);
    SoloDigitos(txtPuertoIP);
}

QGridLayout* ControlesEnlace::RejillaSerie() const
{
    return rejilla(optMedio_0, lblSerie_0, Puertos, lblSerie_1, CVelocidad);
}

QGridLayout* ControlesEnlace::RejillaTcpIp() const
{
    return rejilla(optMedio_1, lblLAN_0, DirIP, lblLAN_1, txtPuertoIP);
}

void ControlesEnlace::Cargar(QWidget* dialogo)
{
    // Each step has its own try, so a failure in one step still lets the following steps run.
    try {
        modRTU::AplicarAyuda(dialogo);
    } catch (...) {
    }
    try {
        cargarPuertos(Puertos);
    } catch (...) {
    }
    try {
        cargarVelocidades(CVelocidad);
    } catch (...) {
    }
    try {
        const PropertyBag& ajustes = modRTU::Estado().Ajustes;
        // With nothing stored the default is 1, which selects serial. A stored 3 selects COM 3 at
        // the stored speed; a stored 1000 selects TCP/IP with port 1000.
        const qint64 puerto = PuertoTcp::Numero(ajustes.readValue(modRTU::kPuerto, 1));
        if (puerto <= 10) {
            optMedio_0->setChecked(true);
            UtilControles::SeleccionarItemData(*CVelocidad, ajustes.readValue(modRTU::kVelocidad, 9600).toInt());
            UtilControles::SeleccionarItemData(*Puertos, int(puerto));
        } else {
            optMedio_1->setChecked(true);
            // In TCP/IP mode the address is read from the kVelocidad setting, the same key that
            // holds the serial speed in serial mode.
            DirIP->setAddress(ajustes.readValue(modRTU::kVelocidad, QStringLiteral("192.168.0.1")).toString());
            // The stored TCP port, so that accepting does not replace it.
            txtPuertoIP->setText(QString::number(puerto));
        }
    } catch (...) {
    }
}

void ControlesEnlace::Habilitar(bool serie)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblSerie_0, lblSerie_1, Puertos, CVelocidad})
        w->setEnabled(serie);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLAN_0, lblLAN_1, txtPuertoIP})
        w->setEnabled(!serie);
    // The address control is switched through setActive, not setEnabled.
    DirIP->setActive(!serie);
}

bool ControlesEnlace::ValidarTcpIp(QWidget* dialogo)
{
    // The address is checked before the port, so a bad address is reported first.
    if (!DirIP->isValid()) {
        MessageService::current().show(dialogo, QStringLiteral("La dirección IP indicada no es válida"),
                                       MessageButtons::Ok, MessageIcon::Information, dialogo->windowTitle());
        return false;
    }
    // An empty box is filled before the check, so PuertoTcp::Validar sees "1000" and not an empty
    // string.
    if (txtPuertoIP->text().isEmpty())
        txtPuertoIP->setText(QStringLiteral("1000"));
    return PuertoTcp::Validar(dialogo, txtPuertoIP->text());
}

int ControlesEnlace::PuertoElegido() const
{
    return itemDataSeleccionado(Puertos, QStringLiteral("Seleccione el puerto de comunicaciones"));
}

int ControlesEnlace::VelocidadElegida() const
{
    return itemDataSeleccionado(CVelocidad, QStringLiteral("Seleccione la velocidad del puerto"));
}

void ControlesEnlace::SoloDigitos(QLineEdit* caja)
{
    // The filter and the validator are both parented to the box, so they are deleted with it. The
    // validator catches pasted or dropped text, which bypasses the key filter.
    caja->installEventFilter(new FiltroDigitos(caja));
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caja));
}
