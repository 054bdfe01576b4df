/*
 * Builds and drives the main window of a tool that reads and edits an RTU's configuration over a
 * serial or TCP link: an action list in the centre, the "Acciones", "Ver" and "?" menus, a toolbar
 * and a seven-panel status bar. Every action starts either from a menu entry or from a
 * double-click on the list; both reach mnuAcciones_Click with the entry's index into kAcciones.
 * The Preparar* methods load the device's configuration blocks into the Record* fields through
 * EnlaceUtr::actual(). A string naming the link in use (enlaceLeido_) decides when those cached
 * blocks and the firmware version are dropped. A nesting busy counter disables the UI during
 * device work, and a close requested meanwhile is delayed until that work ends.
 */
#include "frmPpal.h"

#include "AyudaPrograma.h"
#include "Controles.h"
#include "Conversions.h"
#include "Dates.h"
#include "DialogRunner.h"
#include "EnlaceUtr.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "Iconos.h"
#include "KeyboardIndicators.h"
#include "ListaAcciones.h"
#include "MessageService.h"
#include "PuertoTcp.h"
#include "frmAbout.h"
#include "frmCommStats.h"
#include "frmConfirmPass.h"
#include "frmLogin.h"
#include "frmPresentacion.h"
#include "frmPuerto.h"
#include "modRTU.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <memory>
#include <optional>

namespace {

// One menu caption. An entry's position in kAcciones is the index passed to mnuAcciones_Click and
// stored as the list row's tag, so the switch there depends on this order: 0 general, 1 inputs, 2
// digital outputs, 3 4-20 mA, 4 full read, 6 forcing, 7 alarms, 9 data, 11 password, 12 port, with
// separators at 5, 8 and 10.
struct Entrada {
    const char* texto; // "-" for a separator
};

// The "Acciones" menu, element by element.
const Entrada kAcciones[] = {
    {"&Configuración General"},
    {"Configuración &Entradas"},
    {"Configuración &Salidas Digitales"},
    {"Configuración Salidas 4-20 &mA"},
    {"&Leer Configuracion"},
    {"-"},
    {"Forzar Sali&das"},
    {"Alar&mas"},
    {"-"},
    {"&Datos"},
    {"-"},
    {"Co&ntraseña"},
    {"P&uerto"},
};

// The toolbar: eleven keyed buttons with their tooltips, and five without key (separators);
// the sixteenth, beside the connect pair, is shown and hidden with it.
struct BotonBarra {
    // The key is the action's object name, its data, its entry in botones_ and the string that
    // Toolbar1_ButtonClick compares. Its prefix ("View ", "Sort ") or its exact value ("Conected",
    // "Disconected") places the button in its action group.
    const char* clave; // nullptr: a button without key
    const char* ayuda;
};
// The order here is the order on the toolbar. CrearBarra assigns each separator to boton16_ in
// turn, so the last entry, the separator after the connect pair, is the one kept.
const BotonBarra kBarra[] = {
    {"Open", "Abrir"},
    {nullptr, nullptr},
    {"Sort Ascending", "Orden Ascendente"},
    {"Sort Descending", "Orden Descendente"},
    {nullptr, nullptr},
    {"View Large Icons", "Iconos Grandes"},
    {"View Small Icons", "Iconos Pequeños"},
    {"View List", "Ver Lista"},
    {"View Details", "Ver Detalles"},
    {nullptr, nullptr},
    {"Help", "Ayuda"},
    {"Help What's This", "¿Qué es Esto?"},
    {nullptr, nullptr},
    {"Conected", "Conectar el puerto COM"},
    {"Disconected", "Desconectar el puerto COM"},
    {nullptr, nullptr},
};

// kFrmPPal is the name logged by the preparar helper. kFrmPpal is the name logged by the window's
// own handlers.
const QString kFrmPPal = QStringLiteral("frmPPal"); // as the block preparations log it
const QString kFrmPpal = QStringLiteral("frmPpal");

// Drops every mnemonic marker, so "&Configuración General" becomes "Configuración General". The
// result serves both as the list caption and as the key for Iconos::Accion, so a menu entry and
// its list row get the same icon.
QString sinAmpersand(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// 2500 twips at 15 twips per pixel.
constexpr int kAnchoColumna = 167;

} // namespace

// The list exists before the menus are built, and CargarListaAcciones later copies its rows from
// the menu actions. The toolbar's action groups and buttons exist before any Boton() lookup,
// because Boton() returns null for a key it does not hold.
frmPpal::frmPpal(QWidget* parent) : QMainWindow(parent)
{
    prepararVentana(this, "frmPpal", QStringLiteral("HV7203"), ContextoAyuda);
    resize(640, 480);

    // nombrar gets the new list and the name "Lista", and its result is stored in Lista.
    Lista = nombrar(new ListaAcciones(this), "Lista");
    setCentralWidget(Lista);
    // The signal carries the row's tag, which is the kAcciones index. Double-clicks while the
    // window is busy are dropped.
    connect(Lista, &ListaAcciones::ItemDobleClic, this, [this](int tag) {
        if (!Ocupado())
            mnuAcciones_Click(tag);
    });

    // The menus, then the toolbar, then the status bar are built in that order.
    CrearMenus();
    CrearBarra();
    CrearBarraEstado();
    // Nothing is cached yet: the cache belongs to the link the settings give.
    enlaceLeido_ = EnlaceEnUso();
}

frmPpal::~frmPpal()
{
    // Form_Unload returns at once if closeEvent has already run it, so its steps run once.
    Form_Unload();
}

// --- Construction -----------------------------------------------------------------------

void frmPpal::CrearMenus()
{
    // Every entry gets an object name, separators included. The returned action is the separator
    // itself for a "-" entry.
    auto accion = [this](QMenu* menu, const QString& nombre, const QString& texto) {
        // A "-" entry is a separator line; it keeps no caption, since the menu style would
        // draw a separator's caption as a stray "-" beside the line.
        const bool separador = texto == QStringLiteral("-");
        QAction* a = separador ? menu->addSeparator() : menu->addAction(texto);
        a->setObjectName(nombre);
        return a;
    };

    QMenu* mnuAcc = menuBar()->addMenu(QStringLiteral("&Acciones"));
    mnuAcc->setObjectName(QStringLiteral("mnuAcc"));
    // Separators are stored in mnuAcciones too, so the vector's index always matches the kAcciones
    // index that the handlers and list tags use.
    for (int i = 0; i < int(std::size(kAcciones)); ++i) {
        const QString texto = QString::fromUtf8(kAcciones[i].texto);
        QAction* a = accion(mnuAcc, QStringLiteral("mnuAcciones_%1").arg(i), texto);
        if (!a->isSeparator()) {
            a->setIcon(Iconos::Accion(sinAmpersand(texto)));
        }
        // The index is captured by value, so each entry triggers its own case in
        // mnuAcciones_Click.
        connect(a, &QAction::triggered, this, [this, i] { mnuAcciones_Click(i); });
        mnuAcciones.push_back(a);
    }
    // Separators added from here on are not in mnuAcciones, so they never reach the list or the
    // index switch.
    accion(mnuAcc, QStringLiteral("mnuAccSep"), QStringLiteral("-"));
    QMenu* mnuAvanzadas = mnuAcc->addMenu(QStringLiteral("Avan&zadas"));
    mnuAvanzadas->setObjectName(QStringLiteral("mnuAvanzadas"));
    const char* const avanzadas[] = {"&Comandos", "&Recuperar Datos"};
    // Index 0 opens the commands view and index 1 the flash read, as chosen in
    // mnuAccAvanzadas_Click.
    for (int i = 0; i < 2; ++i) {
        mnuAccAvanzadas[i] = accion(mnuAvanzadas, QStringLiteral("mnuAccAvanzadas_%1").arg(i),
                                    QString::fromUtf8(avanzadas[i]));
        mnuAccAvanzadas[i]->setIcon(Iconos::Accion(sinAmpersand(QString::fromUtf8(avanzadas[i]))));
        connect(mnuAccAvanzadas[i], &QAction::triggered, this, [this, i] { mnuAccAvanzadas_Click(i); });
    }
    accion(mnuAcc, QStringLiteral("mnuSep2"), QStringLiteral("-"));
    mnuSalir = accion(mnuAcc, QStringLiteral("mnuSalir"), QStringLiteral("&Salir"));
    connect(mnuSalir, &QAction::triggered, this, [this] { mnuSalir_Click(); });

    QMenu* mnuVer = menuBar()->addMenu(QStringLiteral("&Ver"));
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    mnuViewStatusBar = accion(mnuVer, QStringLiteral("mnuViewStatusBar"), QStringLiteral("Barra de &Estado"));
    // Starts checked because the status bar starts visible. mnuViewStatusBar_Click keeps the check
    // in step with the bar.
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    connect(mnuViewStatusBar, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
    accion(mnuVer, QStringLiteral("mnuViewSep"), QStringLiteral("-"));
    mnuViewLargeIcons = accion(mnuVer, QStringLiteral("mnuViewLargeIcons"), QStringLiteral("Iconos Grandes"));
    mnuViewSmallIcons = accion(mnuVer, QStringLiteral("mnuViewSmallIcons"), QStringLiteral("Iconos Pequeños"));
    mnuViewList = accion(mnuVer, QStringLiteral("mnuViewList"), QStringLiteral("Lista"));
    mnuViewDetails = accion(mnuVer, QStringLiteral("mnuViewDetails"), QStringLiteral("Detalles"));
    // These four are checkable but belong to no action group. DesmarcarVistas keeps exactly one of
    // them checked.
    for (QAction* a : {mnuViewLargeIcons, mnuViewSmallIcons, mnuViewList, mnuViewDetails})
        a->setCheckable(true);
    mnuViewDetails->setChecked(true);
    connect(mnuViewLargeIcons, &QAction::triggered, this, [this] { mnuViewLargeIcons_Click(); });
    connect(mnuViewSmallIcons, &QAction::triggered, this, [this] { mnuViewSmallIcons_Click(); });
    connect(mnuViewList, &QAction::triggered, this, [this] { mnuViewList_Click(); });
    connect(mnuViewDetails, &QAction::triggered, this, [this] { mnuViewDetails_Click(); });
    accion(mnuVer, QStringLiteral("mnuViewSep2"), QStringLiteral("-"));
    mnuEstadisticas = accion(mnuVer, QStringLiteral("mnuEstadisticas"),
                             QStringLiteral("Estadísticas de comunicación"));
    connect(mnuEstadisticas, &QAction::triggered, this, [this] { mnuEstadisticas_Click(); });

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&?"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contenido = accion(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contenido"));
    // F1 opens the help contents from anywhere in the window.
    contenido->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contenido, &QAction::triggered, this, [this] { mnuHelpContents_Click(); });
    QAction* buscar = accion(mnuHelp, QStringLiteral("mnuHelpSearch"),
                             QStringLiteral("&Buscar ayuda a cerca de..."));
    connect(buscar, &QAction::triggered, this, [this] { mnuHelpSearch_Click(); });
    QAction* que = accion(mnuHelp, QStringLiteral("mnuHelpQue"), QStringLiteral("¿Qué es &esto ?"));
    connect(que, &QAction::triggered, this, [this] { mnuHelpQue_Click(); });
    accion(mnuHelp, QStringLiteral("mnuHelpSep"), QStringLiteral("-"));
    QAction* acerca = accion(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&Acerca de la aplicación"));
    connect(acerca, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
}

void frmPpal::CrearBarra()
{
    Toolbar1 = addToolBar(QStringLiteral("Herramientas"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    // Action groups are exclusive by default, so checking one view, sort order or connect button
    // unchecks the others in its group.
    grupoVistas_ = new QActionGroup(this);
    grupoOrden_ = new QActionGroup(this);
    grupoConexion_ = new QActionGroup(this);
    // Numbers the five separators Toolbar1_1 to Toolbar1_5.
    int sinClave = 0;
    for (const BotonBarra& b : kBarra) {
        if (!b.clave) {
            QAction* s = Toolbar1->addSeparator();
            s->setObjectName(QStringLiteral("Toolbar1_%1").arg(++sinClave));
            boton16_ = s;
            continue;
        }
        const QString clave = QString::fromLatin1(b.clave);
        // The tooltip text doubles as the button's text.
        QAction* a = Toolbar1->addAction(Iconos::Barra(clave), QString::fromUtf8(b.ayuda));
        a->setObjectName(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        a->setData(clave);
        if (clave.startsWith(QStringLiteral("View ")))
            grupoVistas_->addAction(a);
        else if (clave.startsWith(QStringLiteral("Sort ")))
            grupoOrden_->addAction(a);
        else if (clave == QStringLiteral("Conected") || clave == QStringLiteral("Disconected"))
            grupoConexion_->addAction(a);
        // Only grouped buttons are checkable. The two help buttons act as plain push buttons.
        if (a->actionGroup())
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
        botones_[clave] = a;
    }
    // Sets the initial state: details view, ascending order, link shown as up. CargarListaAcciones
    // sets these again after each load.
    Boton(QStringLiteral("View Details"))->setChecked(true);
    Boton(QStringLiteral("Sort Ascending"))->setChecked(true);
    Boton(QStringLiteral("Conected"))->setChecked(true);
}

void frmPpal::CrearBarraEstado()
{
    // nombrar gets the new status bar and the name "BarraEstado", and its result is stored in
    // BarraEstado.
    BarraEstado = nombrar(new QStatusBar(this), "BarraEstado");
    setStatusBar(BarraEstado);
    const char* const nombres[] = {"Panel_1", "PUERTO", "Velocidad", "Mayusculas", "NumLock",
                                   "Insertar", "Fecha"};
    // The panel indices are fixed and used elsewhere: 0 information, 1 port, 2 speed or IP, 3 Caps
    // Lock, 4 Num Lock, 5 Insert, 6 date.
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(nombres[i])));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        paneles_[i] = panel;
        if (i == 0) {
            // The information panel takes the room the others leave; its texts (the reads'
            // progress) never widen the window, they are cut at its edge.
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            BarraEstado->addWidget(panel, 1);
        } else {
            // Permanent widgets sit at the right and are not covered by temporary status messages.
            BarraEstado->addPermanentWidget(panel);
        }
    }
    // The keyboard panels keep their names and show a state on (normal) or off (greyed):
    // Caps Lock and Num Lock as the display system tells them (greyed where it tells
    // nothing), Insert as the program's own toggle of the Insert key.
    paneles_[3]->setText(QStringLiteral("MAYÚS"));
    paneles_[4]->setText(QStringLiteral("NÚM"));
    paneles_[5]->setText(QStringLiteral("INS"));
    auto* teclado = new KeyboardIndicators(this);
    // One refresh serves both the change callback and the timer. When locks() returns no value,
    // the Caps and Num panels show as greyed.
    auto estadoTeclado = [this, teclado] {
        const std::optional<KeyboardLocks> bloqueos = KeyboardIndicators::locks();
        paneles_[3]->setEnabled(bloqueos && bloqueos->capsLock);
        paneles_[4]->setEnabled(bloqueos && bloqueos->numLock);
        paneles_[5]->setEnabled(teclado->insert());
    };
    teclado->onChange(estadoTeclado);
    estadoTeclado();
    paneles_[6]->setText(rt::formatDate(rt::now().date()));
    // The date panel follows the clock, also when the program stays open past midnight; the
    // lock panels are refreshed with it too.
    auto* reloj = new QTimer(this);
    reloj->setObjectName(QStringLiteral("tmrFecha"));
    // With a 30-second period, the date changes at most about 30 s after midnight.
    reloj->setInterval(30000);
    connect(reloj, &QTimer::timeout, this, [this, estadoTeclado] {
        paneles_[6]->setText(rt::formatDate(rt::now().date()));
        estadoTeclado();
    });
    reloj->start();
}

// Returns null for a key not in kBarra. Callers dereference the result directly, so they must pass
// only keys listed there.
QAction* frmPpal::Boton(const QString& Key) const
{
    auto it = botones_.find(Key);
    return it == botones_.end() ? nullptr : it->second;
}

// --- Loading, layout, unloading -----------------------------------------------------------

void frmPpal::Form_Load()
{
    // Every step with errors ignored.
    try {
        // Help is set up first. A failure here does not stop the load.
        modRTU::EstablecerArchivoAyuda();
        modRTU::AplicarAyuda(this);
    } catch (...) {
    }
    // The shared dialog pointer is set before any read that may use it. Form_Unload clears it only
    // while it still points to this window's Dialogo.
    modRTU::Estado().DialogoComun = &Dialogo;
    try {
        // Shows the presentation dialog and, if it is accepted, reads the device before the action
        // list is built.
        LeerConfiguracion();
    } catch (...) {
    }
    try {
        // The list copies each entry's visible and enabled state as they are at this point.
        CargarListaAcciones();
    } catch (...) {
    }
    try {
        AjustarControles();
    } catch (...) {
    }
    try {
        InfoPanel();
    } catch (...) {
    }
}

void frmPpal::CargarListaAcciones()
{
    // The list is cleared first, so a reload never duplicates rows.
    Lista->Limpiar();
    Lista->AgregarColumna(QStringLiteral("Acciones"), kAnchoColumna);
    for (int i = 0; i < int(mnuAcciones.size()); ++i) {
        QAction* a = mnuAcciones[size_t(i)];
        // Skips hidden entries and separators. A row's tag is i, the kAcciones index, so a
        // double-click reaches the same case as the menu entry.
        if (!a->isVisible() || a->text() == QStringLiteral("-") || a->isSeparator())
            continue;
        const QString texto = sinAmpersand(a->text());
        Lista->Agregar(texto, Iconos::Accion(texto), i, a->isEnabled());
    }
    Lista->EstablecerVista(ListaAcciones::Vista::Detalles);
    Boton(QStringLiteral("View Details"))->setChecked(true);
    Lista->Ordenar(Qt::AscendingOrder);
    Boton(QStringLiteral("Sort Ascending"))->setChecked(true);
    Boton(QStringLiteral("Conected"))->setChecked(true);
    // 2500 twips, or wider when a caption needs more in this font.
    Lista->AgregarColumna(QStringLiteral("Acciones"),
                          std::max(kAnchoColumna, Lista->AnchoNecesario()));
    // Lets the list paint before the caller continues with the layout.
    QApplication::processEvents();
}

void frmPpal::AjustarControles()
{
    // The list fills the room between the toolbar and the status bar (or the bottom edge
    // when the status bar is hidden); the main window's layout places it.
    if (isMinimized())
        return;
    // Only the geometry is recomputed. The size itself comes from the main window's layout.
    if (centralWidget())
        centralWidget()->updateGeometry();
}

void frmPpal::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so the new size is in place before the controls are adjusted.
    // Errors from the adjustment are swallowed so a resize never fails.
    QMainWindow::resizeEvent(event);
    try {
        AjustarControles();
    } catch (...) {
    }
}

void frmPpal::closeEvent(QCloseEvent* event)
{
    // Closing while the window talks to the RTU would take the cache from under the read:
    // the close waits for its end.
    if (Ocupado()) {
        // SalirOcupado sees this flag when the counter falls to zero and closes the window then.
        cierrePendiente_ = true;
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void frmPpal::Form_Unload()
{
    // descargado_ makes a second call (from the destructor after closeEvent) do nothing.
    if (descargado_)
        return;
    descargado_ = true;
    // Every step with errors ignored; unloading never cancels.
    if (modRTU::Estado().DialogoComun == &Dialogo)
        modRTU::Estado().DialogoComun = nullptr;
    // Drops all six cached blocks. A later read must fetch them again from the device.
    for (RecordsetPtr* r : {&RecordGeneral, &RecordEAs, &RecordSD, &Record420, &RecordLogAvanzada,
                            &RecordAlarmas})
        r->reset();
    // A save that fails is logged and told; the window unloads all the same.
    try {
        modRTU::GuardarAjustesAvisando(this);
    } catch (...) {
    }
}

// --- Busy state --------------------------------------------------------------------------

void frmPpal::EntrarOcupado()
{
    // A nesting counter: only the step from 0 to 1 disables the UI and sets the wait cursor. For
    // example, a second entry makes it 2 and changes nothing.
    if (ocupado_++ > 0)
        return;
    menuBar()->setEnabled(false);
    Toolbar1->setEnabled(false);
    Lista->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmPpal::SalirOcupado()
{
    // Only the step back to 0 undoes EntrarOcupado. One restore matches its one override cursor.
    if (--ocupado_ > 0)
        return;
    QApplication::restoreOverrideCursor();
    menuBar()->setEnabled(true);
    Toolbar1->setEnabled(true);
    Lista->setEnabled(true);
    if (cierrePendiente_)
        QMetaObject::invokeMethod(this, [this] { CerrarSiPendiente(); }, Qt::QueuedConnection);
}

void frmPpal::CerrarSiPendiente()
{
    // The check is repeated because the window may have become busy again, or the flag cleared,
    // while the call waited in the queue.
    if (!cierrePendiente_ || Ocupado())
        return;
    // A message of the ended work may still be open: the window closes after it.
    if (QApplication::activeModalWidget()) {
        // Tries again every 100 ms until no modal widget is open. The close() below then goes
        // through closeEvent, which now finds the window idle.
        QTimer::singleShot(100, this, [this] { CerrarSiPendiente(); });
        return;
    }
    cierrePendiente_ = false;
    close();
}

// --- Status bar and link state ---------------------------------------------------------

void frmPpal::InfoPanel()
{
    const PropertyBag& ajustes = modRTU::Estado().Ajustes;
    const QVariant puerto = ajustes.readValue(modRTU::kPuerto, 1);
    const bool tcp = PuertoTcp::EsTcp(puerto);
    QLabel* panelPuerto = paneles_[1];
    QLabel* panelVelocidad = paneles_[2];
    if (tcp) {
        panelPuerto->setText(QStringLiteral("Puerto: ") + puerto.toString() + QStringLiteral(" "));
        panelVelocidad->setText(QStringLiteral(" IP: ")
                                + ajustes.readValue(modRTU::kVelocidad, QStringLiteral("192.168.0.1")).toString()
                                + QStringLiteral(" "));
        panelPuerto->setEnabled(true);
        panelVelocidad->setEnabled(true);
    } else if (!EnlaceUtr::actual().EstadoPuerto()) {
        panelPuerto->setText(QStringLiteral(" COM - "));
        panelVelocidad->setText(QStringLiteral(" Vel: - bps "));
        panelPuerto->setEnabled(false);
        panelVelocidad->setEnabled(false);
    } else {
        // Shows only the first comma field of the port setting as the speed. A setting like
        // "9600,n,8,1" gives " Vel: 9600 bps ".
        const QStringList partes = EnlaceUtr::actual().ConfiguracionDelPuerto().toString().split(QLatin1Char(','));
        panelPuerto->setText(QStringLiteral(" COM ") + puerto.toString() + QStringLiteral(" "));
        panelVelocidad->setText(QStringLiteral(" Vel: ") + partes.value(0) + QStringLiteral(" bps "));
        panelPuerto->setEnabled(true);
        panelVelocidad->setEnabled(true);
        // An open serial port shows the link as up.
        Boton(QStringLiteral("Conected"))->setChecked(true);
    }
    // Connecting and disconnecting only apply to a serial port. Over TCP, the pair and the
    // separator beside it are hidden.
    Boton(QStringLiteral("Conected"))->setVisible(!tcp);
    Boton(QStringLiteral("Disconected"))->setVisible(!tcp);
    boton16_->setVisible(!tcp);
    paneles_[6]->setText(rt::formatDate(rt::now().date()));
}

void frmPpal::EstadoConeccion(bool Conected)
{
    // Both buttons are set, so the pair always shows opposite states.
    Boton(QStringLiteral("Conected"))->setChecked(Conected);
    Boton(QStringLiteral("Disconected"))->setChecked(!Conected);
}

QString frmPpal::EnlaceEnUso() const
{
    const EstadoPrograma& estado = modRTU::Estado();
    const QVariant puerto = estado.Ajustes.readValue(modRTU::kPuerto, 1);
    QString enlace;
    if (PuertoTcp::EsTcp(puerto))
        enlace = QStringLiteral("TCP %1 %2")
                     .arg(estado.Ajustes.readValue(modRTU::kVelocidad, QStringLiteral("192.168.0.1")).toString(),
                          puerto.toString());
    else
        enlace = QStringLiteral("COM %1 %2").arg(puerto.toString(), estado.ModoTelefono ? telefono_ : QString());
    return enlace + QStringLiteral(" ID %1").arg(estado.ComIdent);
}

void frmPpal::ComprobarEnlace()
{
    const QString enlace = EnlaceEnUso();
    // Runs only when the link has changed. The cached blocks and the firmware version belong to
    // the previous RTU, so they are dropped, and the version is marked to be read again before a
    // block that depends on it.
    if (enlace != enlaceLeido_) {
        enlaceLeido_ = enlace;
        for (RecordsetPtr* r : {&RecordGeneral, &RecordEAs, &RecordSD, &Record420, &RecordLogAvanzada,
                                &RecordAlarmas})
            r->reset();
        EstadoPrograma& estado = modRTU::Estado();
        estado.FirmwareMayor = 0;
        estado.FirmwareMenor = 0;
        estado.FirmwareRevision = 0;
        versionPendiente_ = true;
        // Errors ignored: the counters only inform.
        try {
            EnlaceUtr::actual().ResetCommCounter();
        } catch (...) {
        }
    }
    // The title is refreshed even when the link has not changed, because the identifier may have
    // been set again.
    MostrarIdentificador();
}

void frmPpal::MostrarIdentificador()
{
    const int16_t id = modRTU::Estado().ComIdent;
    // An identifier of 0 gives the plain title, with no identifier shown.
    setWindowTitle(id != 0 ? QStringLiteral("HV7203 - Identificador: %1").arg(id) : QStringLiteral("HV7203"));
}

void frmPpal::AsegurarVersionFirmware()
{
    // Reads from the device only after ComprobarEnlace has marked the version as pending.
    if (versionPendiente_)
        PrepararVersionFirmware();
}

void frmPpal::ConfigurarEnlace()
{
    const PropertyBag& ajustes = modRTU::Estado().Ajustes;
    // Builds the port text as "<speed>,n,8,1", defaulting to "9600,n,8,1" on port 1, then
    // refreshes the status panels. Every block preparation calls this first, so each read uses the
    // current settings.
    EnlaceUtr::actual().ConfigurarPort(ajustes.readValue(modRTU::kVelocidad, 9600).toString()
                                           + QStringLiteral(",n,8,1"),
                                       ajustes.readValue(modRTU::kPuerto, 1).toString());
    InfoPanel();
}

// --- Toolbar -----------------------------------------------------------------------------

void frmPpal::Toolbar1_ButtonClick(const QString& Key)
{
    // Clicks during device work are ignored. A key that matches no branch does nothing.
    if (Ocupado())
        return;
    try {
        if (Key == QStringLiteral("Sort Ascending")) {
            Lista->Ordenar(Qt::AscendingOrder);
        } else if (Key == QStringLiteral("Sort Descending")) {
            Lista->Ordenar(Qt::DescendingOrder);
        } else if (Key == QStringLiteral("View Large Icons")) {
            mnuViewLargeIcons_Click();
        } else if (Key == QStringLiteral("View Small Icons")) {
            mnuViewSmallIcons_Click();
        } else if (Key == QStringLiteral("View List")) {
            mnuViewList_Click();
        } else if (Key == QStringLiteral("View Details")) {
            mnuViewDetails_Click();
        } else if (Key == QStringLiteral("Help")) {
            mnuHelpContents_Click();
        } else if (Key == QStringLiteral("Help What's This")) {
            mnuHelpQue_Click();
        } else if (Key == QStringLiteral("Conected")) {
            Conectar();
        } else if (Key == QStringLiteral("Disconected")) {
            Desconectar();
        }
    } catch (...) {
        // Errors here are logged only. No message is shown to the user.
        modRTU::RegistrarErrorActual(kFrmPpal, QStringLiteral("Toolbar1_ButtonClick"));
    }
}

void frmPpal::Conectar()
{
    // The error is kept and handled after the busy scope closes, so its message is not shown under
    // the wait cursor with the UI disabled.
    std::optional<RuntimeError> error;
    {
        Ocupacion ocupado(*this);
        try {
            ConfigurarEnlace();
        } catch (...) {
            error = modRTU::ErrorActual();
        }
    }
    if (!error)
        return;
    modRTU::RegistrarError(*error, kFrmPpal, QStringLiteral("Toolbar1_ButtonClick Conected"));
    // A busy port gets an information message. Any other port error gets a critical one. Either
    // way the port is closed and the link is shown as down.
    if (error->number() == ErrorNumber::PortInUse)
        MessageService::current().show(this, QStringLiteral("El puerto requerido se encuentra en uso"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
    else
        MessageService::current().show(this, QStringLiteral("Error en el puerto de comunicación"),
                                       MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    Desconectar();
    EstadoConeccion(false);
}

void frmPpal::Desconectar()
{
    // The status panels are refreshed after the close, so they show the port as closed.
    Ocupacion ocupado(*this);
    EnlaceUtr::actual().CerrarPuerto();
    InfoPanel();
    EstadoConeccion(false);
}

// --- Device reads ------------------------------------------------------------------------

namespace {

// Runs one block preparation: on an error it logs it under the preparation's texts, shows
// the link as down and raises the same error to the caller.
template <class F>
bool preparar(frmPpal& ventana, const QString& procedimiento, F&& leer)
{
    try {
        // Returns true only on success. Because the catch raises the error again, callers such as
        // LeerConfiguracion see a failure only as an exception.
        leer();
        return true;
    } catch (...) {
        // The error is logged under kFrmPPal and the preparation's own text, so the log tells
        // which block failed.
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPPal, procedimiento);
        ventana.EstadoConeccion(false);
        raiseAgain(e);
    }
}

bool tieneFilas(const RecordsetPtr& r)
{
    // A null pointer, a closed recordset and an empty recordset all count as having no rows.
    return r && r->isOpen() && r->recordCount() > 0;
}

} // namespace

bool frmPpal::PrepararVersionFirmware()
{
    // Errors go to the caller unchanged.
    ConfigurarEnlace();
    EstadoPrograma& estado = modRTU::Estado();
    // The version is zeroed before the read, so an empty or "0.0.0" answer leaves 0.0.0. For
    // example, "2.1.4" is stored as 2, 1 and 4.
    estado.FirmwareMayor = 0;
    estado.FirmwareMenor = 0;
    estado.FirmwareRevision = 0;
    const QString version = EnlaceUtr::actual().LeerVersionFirmware(estado.ComIdent);
    if (!version.isEmpty() && version != QStringLiteral("0.0.0")) {
        const QStringList partes = version.split(QLatin1Char('.'));
        estado.FirmwareMayor = rt::toInt16(partes.value(0));
        estado.FirmwareMenor = rt::toInt16(partes.value(1));
        estado.FirmwareRevision = rt::toInt16(partes.value(2));
    }
    // Marked as read even when the answer was empty, so AsegurarVersionFirmware does not read it
    // again until the link changes.
    versionPendiente_ = false;
    return true;
}

bool frmPpal::PrepararCFGGeneral()
{
    return preparar(*this, QStringLiteral("PrepararCFGGeneral"), [this] {
        ConfigurarEnlace();
        // The editor's pulse input and wind vane follow the firmware.
        AsegurarVersionFirmware();
        RecordGeneral = EnlaceUtr::actual().CargarConfiguracionGeneral(modRTU::Estado().ComIdent);
    });
}

bool frmPpal::PrepararEntradasAnalogicas(int16_t Cant)
{
    // Errors from this block are logged under "Cargando Configuracion", not under the method's
    // name.
    return preparar(*this, QStringLiteral("Cargando Configuracion"), [this, Cant] {
        ConfigurarEnlace();
        RecordEAs = EnlaceUtr::actual().CargarConfiguracionEAnalogicas(modRTU::Estado().ComIdent, Cant);
    });
}

bool frmPpal::PrepararSalidasDigitales(int16_t Cant)
{
    return preparar(*this, QStringLiteral("PrepararSalidasDigitales"), [this, Cant] {
        ConfigurarEnlace();
        // The advanced logic is read and written only from firmware 2 on.
        AsegurarVersionFirmware();
        // The outputs are read first, so tieneFilas in PrepararLogicaAvanzada checks the block
        // that was just loaded.
        RecordSD = EnlaceUtr::actual().CargarConfiguracionSDigitales(modRTU::Estado().ComIdent, Cant);
        PrepararLogicaAvanzada();
    });
}

bool frmPpal::PrepararLogicaAvanzada()
{
    return preparar(*this, QStringLiteral("PrepararLogicaAvanzada"), [this] {
        ConfigurarEnlace();
        // Reads the advanced logic only from firmware major version 2 on, and only when the
        // digital outputs came back with rows. Otherwise nothing is read.
        if (modRTU::Estado().FirmwareMayor >= 2 && tieneFilas(RecordSD))
            RecordLogAvanzada = EnlaceUtr::actual().CargarLogAvanzadaSDigitales(modRTU::Estado().ComIdent, 2);
    });
}

bool frmPpal::PrepararSalidas4a20(int16_t Cant)
{
    return preparar(*this, QStringLiteral("PrepararSalidas4a20"), [this, Cant] {
        ConfigurarEnlace();
        Record420 = EnlaceUtr::actual().CargarConfiguracion4a20(modRTU::Estado().ComIdent, Cant);
    });
}

bool frmPpal::PrepararAlarmas()
{
    bool leidas = false;
    preparar(*this, QStringLiteral("PrepararAlarmas"), [this, &leidas] {
        ConfigurarEnlace();
        // The old alarm block is released before the new read.
        RecordAlarmas.reset();
        RecordAlarmas = EnlaceUtr::actual().CargarAlarmas(modRTU::Estado().ComIdent);
        // The result is true only when the read returned an open recordset with rows.
        leidas = tieneFilas(RecordAlarmas);
    });
    return leidas;
}

bool frmPpal::LeerConfiguracion(bool, bool, bool)
{
    std::unique_ptr<frmPresentacion> dialogo;
    try {
        // The first run of the dialog is modal and lets the user choose which blocks to read and
        // which link to use.
        dialogo = std::make_unique<frmPresentacion>(this);
        DialogRunner::current().run(*dialogo);
        if (dialogo->Acepto()) {
            Ocupacion ocupado(*this);
            // The same dialog, without modality, is the progress panel.
            dialogo->Progreso->setValue(0);
            dialogo->picInfo->setVisible(true);
            dialogo->EnProgreso(true);
            dialogo->setModal(false);
            dialogo->show();
            QApplication::processEvents();
            // Each step updates the progress bar and processes events, so the panel repaints
            // between the blocking reads.
            auto avanzar = [&dialogo](int valor) {
                dialogo->Progreso->setValue(valor);
                QApplication::processEvents();
            };

            // A telephone link exists only on the serial medium.
            modRTU::Estado().ModoTelefono = dialogo->chkTelefono->isChecked() && dialogo->MedioSerie();
            telefono_ = modRTU::Estado().ModoTelefono ? dialogo->TelefonoMarcado() : QString();
            // Another link or identifier (CambieCOMIdent among them): nothing cached belongs
            // to the RTU now reached. The caption names it from here on, also when a read
            // below fails.
            ComprobarEnlace();
            PrepararVersionFirmware();
            // The progress steps are 15 after the general block, 60 after 4 inputs, 85 after 2
            // digital outputs and 100 after the single 4-20 mA output, which is always read. A
            // failure in any step skips the rest and ends in the catch below.
            if (dialogo->CHGeneral)
                PrepararCFGGeneral();
            avanzar(15);
            if (dialogo->CHEntradas)
                PrepararEntradasAnalogicas(4);
            avanzar(60);
            if (dialogo->CHSalidas)
                PrepararSalidasDigitales(2);
            avanzar(85);
            PrepararSalidas4a20(1);
            avanzar(100);
            dialogo->EnProgreso(false);
            dialogo->hide();
            MostrarIdentificador();
        } else {
            // A telephone link that failed may have stored another serial port.
            ComprobarEnlace();
        }
        dialogo.reset();
    } catch (...) {
        // The busy scope has already closed when this runs. The dialog is destroyed before the
        // error message is shown.
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPpal, QStringLiteral("LeerConfiguracion"));
        dialogo.reset();
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    return false;
}

void frmPpal::ConfigurarPuerto()
{
    std::unique_ptr<frmPuerto> dialogo;
    try {
        dialogo = std::make_unique<frmPuerto>(this);
        DialogRunner::current().run(*dialogo);
        // The cache goes with the link it was read on.
        ComprobarEnlace();
        if (dialogo->Configuro()) {
            Ocupacion ocupado(*this);
            const PropertyBag& ajustes = modRTU::Estado().Ajustes;
            // Applies the stored settings in the same form as ConfigurarEnlace, then raises RTS on
            // the port.
            EnlaceUtr::actual().ConfigurarPort(ajustes.readValue(modRTU::kVelocidad, 9600).toString()
                                                   + QStringLiteral(",n,8,1"),
                                               ajustes.readValue(modRTU::kPuerto, 1).toString());
            EnlaceUtr::actual().PrenderRTS(true);
            InfoPanel();
        }
        dialogo.reset();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPpal, QStringLiteral("ConfigurarPuerto"));
        dialogo.reset();
        // A failure leaves the link shown as down.
        EstadoConeccion(false);
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
}

// --- Actions -------------------------------------------------------------------------------

void frmPpal::Lista_DblClick()
{
    if (Ocupado())
        return;
    const int fila = Lista->FilaSeleccionada();
    // A negative row means nothing is selected. Rows for disabled actions are ignored.
    if (fila < 0 || !Lista->Habilitado(fila))
        return;
    mnuAcciones_Click(Lista->Tag(fila));
}

void frmPpal::mnuAcciones_Click(int Index)
{
    // A second action while the RTU is being read does nothing.
    if (Ocupado())
        return;
    // Out-of-range indices, disabled entries and separators do nothing.
    if (Index < 0 || Index >= int(mnuAcciones.size()) || !mnuAcciones[size_t(Index)]->isEnabled()
        || mnuAcciones[size_t(Index)]->isSeparator())
        return;
    try {
        // A serial link shown as down is offered again first (the alarms read at once).
        if (Index != 7) {
            const PropertyBag& ajustes = modRTU::Estado().Ajustes;
            const bool serie = !PuertoTcp::EsTcp(ajustes.readValue(modRTU::kPuerto, 1));
            if (serie && !Boton(QStringLiteral("Conected"))->isChecked()) {
                const MessageAnswer r = MessageService::current().show(
                    this, QStringLiteral("El puerto COM se ha desconectado.\n¿Desea reconectar el mismo?"),
                    MessageButtons::YesNo, MessageIcon::Question, windowTitle());
                if (r != MessageAnswer::Yes)
                    return;
                Ocupacion ocupado(*this);
                ConfigurarEnlace();
            }
        }
        // Indices 5, 8 and 10 are separators and have already been filtered out above. Any other
        // unlisted index falls to the default and does nothing.
        switch (Index) {
        case 0:
            LeerConfiguracionGeneral(true, false, true);
            break;
        case 1:
            LeerConfiguracionEntradasAnalogicas(true, false, true);
            break;
        case 2:
            LeerConfiguracionSalidasDigitales(true, false, true);
            break;
        case 3:
            LeerConfiguracionSalida4a20(true, false, true);
            break;
        case 4:
            LeerConfiguracion(false, false, true);
            break;
        case 6:
            ForzarEstados();
            break;
        case 7:
            LeerAlarmas();
            break;
        case 9:
            MostrarDatos();
            break;
        case 11:
            CambiarClave();
            break;
        case 12:
            ConfigurarPuerto();
            break;
        default:
            break;
        }
    } catch (...) {
        // The log entry carries the index; for example, the alarms action logs "mnuAcciones_Click
        // 7".
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPpal,
                                                            QStringLiteral("mnuAcciones_Click %1").arg(Index));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::CambiarClave()
{
    frmConfirmPass ventana(this);
    // The dialog checks the current key against the stored one. The new key is saved only when the
    // dialog ends accepted.
    ventana.ClaveOri = modRTU::ClaveGuardada();
    DialogRunner::current().run(ventana);
    if (ventana.Aceptar)
        frmConfirmPass::GuardarClave(this, ventana.ClaveNueva());
}

void frmPpal::mnuAccAvanzadas_Click(int Index)
{
    if (Ocupado())
        return;
    std::optional<RuntimeError> error;
    try {
        frmLogin login(this);
        // Both advanced functions require the stored access key. A failed login shows an
        // information message and opens nothing.
        login.Clave = modRTU::ClaveGuardada();
        DialogRunner::current().run(login);
        if (login.LoginSucceeded) {
            if (Index == 0)
                MostrarComandos();
            else
                MostrarLecturaFlash();
        } else {
            MessageService::current().show(
                this, QStringLiteral("Para acceder a la funcionalidad solicitada debe conocer la clave de acceso"),
                MessageButtons::Ok, MessageIcon::Information, windowTitle());
        }
    } catch (...) {
        error = modRTU::ErrorActual();
        modRTU::RegistrarError(*error, kFrmPpal, QStringLiteral("mnuAccAvanzadas_Click %1").arg(Index));
    }
    // The cursor is reset before any error message is shown.
    unsetCursor();
    if (error)
        modRTU::MostrarError(this, modRTU::FormaMensaje::EnLinea, *error);
}

void frmPpal::mnuSalir_Click()
{
    // Goes through closeEvent, so while the window is busy the exit waits for the work to end.
    close();
}

void frmPpal::mnuEstadisticas_Click()
{
    if (Ocupado())
        return;
    try {
        frmCommStats ventana(this);
        DialogRunner::current().run(ventana);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPpal,
                                                            QStringLiteral("mnuEstadisticas_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::mnuHelpAbout_Click()
{
    try {
        frmAbout ventana(this);
        DialogRunner::current().run(ventana);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kFrmPpal, QStringLiteral("mnuHelpAbout_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::mnuHelpContents_Click()
{
    try {
        HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
        HelpService::current().showContents(this);
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        // Help errors are shown as a plain message and are not logged, unlike the other handlers.
        MessageService::current().show(this, e.description(), MessageButtons::Ok, MessageIcon::None);
    }
}

void frmPpal::mnuHelpSearch_Click()
{
    try {
        HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
        HelpService::current().showSearch(this, QString());
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        MessageService::current().show(this, e.description(), MessageButtons::Ok, MessageIcon::None);
    }
}

void frmPpal::mnuHelpQue_Click()
{
    HelpService::current().enterWhatsThisMode();
}

// --- Views ---------------------------------------------------------------------------------

void frmPpal::DesmarcarVistas()
{
    // Keeps exactly one view entry checked, because the menu's view actions share no action group.
    // The toolbar buttons need no such step, since their group is exclusive.
    for (QAction* a : {mnuViewLargeIcons, mnuViewSmallIcons, mnuViewList, mnuViewDetails})
        a->setChecked(false);
}

void frmPpal::mnuViewLargeIcons_Click()
{
    // Each view handler follows the same three steps: it checks its menu entry, checks the
    // matching toolbar button (which unchecks the other view buttons) and switches the list's
    // view.
    DesmarcarVistas();
    mnuViewLargeIcons->setChecked(true);
    Boton(QStringLiteral("View Large Icons"))->setChecked(true);
    Lista->EstablecerVista(ListaAcciones::Vista::IconosGrandes);
}

void frmPpal::mnuViewSmallIcons_Click()
{
    DesmarcarVistas();
    mnuViewSmallIcons->setChecked(true);
    Boton(QStringLiteral("View Small Icons"))->setChecked(true);
    Lista->EstablecerVista(ListaAcciones::Vista::IconosPequenos);
}

void frmPpal::mnuViewList_Click()
{
    DesmarcarVistas();
    mnuViewList->setChecked(true);
    Boton(QStringLiteral("View List"))->setChecked(true);
    Lista->EstablecerVista(ListaAcciones::Vista::Lista);
}

void frmPpal::mnuViewDetails_Click()
{
    DesmarcarVistas();
    mnuViewDetails->setChecked(true);
    Boton(QStringLiteral("View Details"))->setChecked(true);
    Lista->EstablecerVista(ListaAcciones::Vista::Detalles);
}

void frmPpal::mnuViewStatusBar_Click()
{
    // isHidden is used because it reflects an explicit hide even when the window itself is not
    // shown. isVisible would report false for the bar while the window is minimized.
    const bool visible = !BarraEstado->isHidden();
    BarraEstado->setVisible(!visible);
    mnuViewStatusBar->setChecked(!visible);
    // The list is laid out again, so it takes or gives back the room the bar used.
    AjustarControles();
}
