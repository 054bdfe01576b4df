#include "frmPpal.h"

#include "Clave.h"
#include "DialogRunner.h"
#include "HelpService.h"
#include "MessageService.h"
#include "frmAbout.h"
#include "frmConfirmPass.h"
#include "frmLogin.h"
#include "modRTU.h"
#include "frmCommStats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

struct Entrada {
    const char* texto; // "-" for a separator
    bool conectada;    // wired to an action in this window
};

// The "Acciones" menu, element by element.
const Entrada kAcciones[] = {
    {"&Configuración General", false},
    {"Configuración &Entradas", false},
    {"Configuración &Salidas Digitales", false},
    {"Configuración Salidas 4-20 &mA", false},
    {"&Leer Configuracion", false},
    {"-", false},
    {"Forzar Sali&das", false},
    {"Alar&mas", false},
    {"-", false},
    {"&Datos", false},
    {"-", false},
    {"Co&ntraseña", true},
    {"P&uerto", false},
};

QString sinAmpersand(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

} // namespace

frmPpal::frmPpal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPpal"));
    setWindowTitle(QStringLiteral("HV7203"));
    help::setHelpContext(this, ContextoAyuda);
    resize(640, 480);

    Lista = new QTreeWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setRootIsDecorated(false);
    setCentralWidget(Lista);
    connect(Lista, &QTreeWidget::itemDoubleClicked, this, [this] { Lista_DblClick(); });

    BarraEstado = new QStatusBar(this);
    BarraEstado->setObjectName(QStringLiteral("BarraEstado"));
    setStatusBar(BarraEstado);
    const char* const paneles[] = {"Panel_1", "PUERTO", "Velocidad", "Mayusculas", "NumLock",
                                   "Insertar", "Fecha"};
    for (int i = 0; i < 7; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("BarraEstado_%1").arg(QString::fromLatin1(paneles[i])));
        if (i == 0)
            BarraEstado->addWidget(panel, 1);
        else
            BarraEstado->addPermanentWidget(panel);
    }
    CrearMenus();
}

frmPpal::~frmPpal()
{
    Form_Unload();
}

void frmPpal::CrearMenus()
{
    auto accion = [this](QMenu* menu, const QString& nombre, const QString& texto) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nombre);
        if (texto == QStringLiteral("-"))
            a->setSeparator(true);
        return a;
    };

    QMenu* mnuAcc = menuBar()->addMenu(QStringLiteral("&Acciones"));
    mnuAcc->setObjectName(QStringLiteral("mnuAcc"));
    for (int i = 0; i < int(std::size(kAcciones)); ++i) {
        QAction* a = accion(mnuAcc, QStringLiteral("mnuAcciones_%1").arg(i),
                            QString::fromUtf8(kAcciones[i].texto));
        // Actions whose windows are not part of the program yet stay disabled.
        if (!a->isSeparator())
            a->setEnabled(kAcciones[i].conectada);
        connect(a, &QAction::triggered, this, [this, i] { mnuAcciones_Click(i); });
        mnuAcciones.push_back(a);
    }
    accion(mnuAcc, QStringLiteral("mnuAccSep"), QStringLiteral("-"));
    QMenu* mnuAvanzadas = mnuAcc->addMenu(QStringLiteral("Avan&zadas"));
    mnuAvanzadas->setObjectName(QStringLiteral("mnuAvanzadas"));
    const char* const avanzadas[] = {"&Comandos", "&Recuperar Datos"};
    for (int i = 0; i < 2; ++i) {
        mnuAccAvanzadas[i] = accion(mnuAvanzadas, QStringLiteral("mnuAccAvanzadas_%1").arg(i),
                                    QString::fromUtf8(avanzadas[i]));
        connect(mnuAccAvanzadas[i], &QAction::triggered, this, [this, i] { mnuAccAvanzadas_Click(i); });
    }
    accion(mnuAcc, QStringLiteral("mnuSep2"), QStringLiteral("-"));
    mnuSalir = accion(mnuAcc, QStringLiteral("mnuSalir"), QStringLiteral("&Salir"));
    connect(mnuSalir, &QAction::triggered, this, [this] { mnuSalir_Click(); });

    QMenu* mnuVer = menuBar()->addMenu(QStringLiteral("&Ver"));
    mnuVer->setObjectName(QStringLiteral("mnuVer"));
    mnuViewStatusBar = accion(mnuVer, QStringLiteral("mnuViewStatusBar"), QStringLiteral("Barra de &Estado"));
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    connect(mnuViewStatusBar, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
    accion(mnuVer, QStringLiteral("mnuViewSep"), QStringLiteral("-"));
    mnuViewLargeIcons = accion(mnuVer, QStringLiteral("mnuViewLargeIcons"), QStringLiteral("Iconos Grandes"));
    mnuViewSmallIcons = accion(mnuVer, QStringLiteral("mnuViewSmallIcons"), QStringLiteral("Iconos Pequeños"));
    mnuViewList = accion(mnuVer, QStringLiteral("mnuViewList"), QStringLiteral("Lista"));
    mnuViewDetails = accion(mnuVer, QStringLiteral("mnuViewDetails"), QStringLiteral("Detalles"));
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

void frmPpal::Form_Load()
{
    try {
        modRTU::EstablecerArchivoAyuda();
        modRTU::AplicarAyuda(this);
        modRTU::Estado().DialogoComun = &Dialogo;
        CargarListaAcciones();
    } catch (...) {
    }
}

void frmPpal::CargarListaAcciones()
{
    Lista->clear();
    Lista->setColumnCount(1);
    Lista->setHeaderLabels({QStringLiteral("Acciones")});
    for (int i = 0; i < int(mnuAcciones.size()); ++i) {
        QAction* a = mnuAcciones[size_t(i)];
        if (!a->isVisible() || a->isSeparator())
            continue;
        auto* item = new QTreeWidgetItem(Lista, {sinAmpersand(a->text())});
        item->setData(0, Qt::UserRole, i);
        item->setDisabled(!a->isEnabled());
    }
    Lista->setSortingEnabled(true);
    Lista->sortByColumn(0, Qt::AscendingOrder);
    Lista->header()->resizeSection(0, 167); // 2500 twips
}

void frmPpal::Lista_DblClick()
{
    QTreeWidgetItem* item = Lista->currentItem();
    if (!item || item->isDisabled())
        return;
    mnuAcciones_Click(item->data(0, Qt::UserRole).toInt());
}

void frmPpal::mnuAcciones_Click(int Index)
{
    try {
        switch (Index) {
        case 11:
            CambiarClave();
            break;
        default:
            break;
        }
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, QStringLiteral("frmPpal"),
                               QStringLiteral("mnuAcciones_Click %1").arg(Index));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::CambiarClave()
{
    frmConfirmPass ventana(this);
    ventana.ClaveOri = modRTU::ClaveGuardada();
    DialogRunner::current().run(ventana);
    if (ventana.Aceptar) {
        modRTU::Estado().Ajustes.writeValue(modRTU::kClave, Clave::Cifrar(ventana.ClaveNueva()),
                                            modRTU::ClaveInicial().value_or(QString()));
        modRTU::GuardarAjustes(modRTU::Estado().Ajustes);
    }
}

void frmPpal::mnuAccAvanzadas_Click(int Index)
{
    std::optional<RuntimeError> error;
    try {
        frmLogin login(this);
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
        modRTU::RegistrarError(*error, QStringLiteral("frmPpal"),
                               QStringLiteral("mnuAccAvanzadas_Click %1").arg(Index));
    }
    unsetCursor();
    if (error)
        modRTU::MostrarError(this, modRTU::FormaMensaje::EnLinea, *error);
}

void frmPpal::MostrarComandos() {}

void frmPpal::MostrarLecturaFlash() {}

void frmPpal::mnuSalir_Click()
{
    close();
}

void frmPpal::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmPpal::Form_Unload()
{
    if (descargado_)
        return;
    descargado_ = true;
    if (modRTU::Estado().DialogoComun == &Dialogo)
        modRTU::Estado().DialogoComun = nullptr;
    modRTU::GuardarAjustes(modRTU::Estado().Ajustes);
}

void frmPpal::mnuEstadisticas_Click()
{
    try {
        frmCommStats ventana(this);
        DialogRunner::current().run(ventana);
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, QStringLiteral("frmPpal"), QStringLiteral("mnuEstadisticas_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::mnuHelpAbout_Click()
{
    try {
        frmAbout ventana(this);
        DialogRunner::current().run(ventana);
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, QStringLiteral("frmPpal"), QStringLiteral("mnuHelpAbout_Click"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
}

void frmPpal::mnuHelpContents_Click()
{
    HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
    HelpService::current().showContents(this);
}

void frmPpal::mnuHelpSearch_Click()
{
    HelpService::current().setHelpFile(modRTU::ArchivoAyuda());
    HelpService::current().showSearch(this, QString());
}

void frmPpal::mnuHelpQue_Click()
{
    HelpService::current().enterWhatsThisMode();
}

void frmPpal::DesmarcarVistas()
{
    for (QAction* a : {mnuViewLargeIcons, mnuViewSmallIcons, mnuViewList, mnuViewDetails})
        a->setChecked(false);
}

void frmPpal::mnuViewLargeIcons_Click()
{
    DesmarcarVistas();
    mnuViewLargeIcons->setChecked(true);
    Lista->setIconSize(QSize(32, 32));
    Lista->setHeaderHidden(true);
}

void frmPpal::mnuViewSmallIcons_Click()
{
    DesmarcarVistas();
    mnuViewSmallIcons->setChecked(true);
    Lista->setIconSize(QSize(16, 16));
    Lista->setHeaderHidden(true);
}

void frmPpal::mnuViewList_Click()
{
    DesmarcarVistas();
    mnuViewList->setChecked(true);
    Lista->setIconSize(QSize(16, 16));
    Lista->setHeaderHidden(true);
}

void frmPpal::mnuViewDetails_Click()
{
    DesmarcarVistas();
    mnuViewDetails->setChecked(true);
    Lista->setIconSize(QSize(16, 16));
    Lista->setHeaderHidden(false);
}

void frmPpal::mnuViewStatusBar_Click()
{
    const bool visible = !BarraEstado->isHidden();
    BarraEstado->setVisible(!visible);
    mnuViewStatusBar->setChecked(!visible);
}
