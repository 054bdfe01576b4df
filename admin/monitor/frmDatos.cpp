/*
 * Reads data from the RTU and lists it. A historical read starts from a chosen record, for one
 * channel or all channels. An instantaneous read shows values scaled or as raw counts. Each read
 * follows one path: the handler checks that no RTU wait is active, shows the wait notice and
 * empties the list model. It then calls the link module inside an EsperaRtu scope to fill
 * RecorDat, turns RecorDat into display rows through modRTU, and loads them into ModeloListaDatos.
 * mostrandoHistoricos_ and mostrandoInstantaneos_ record which read filled the list, so saving and
 * printing put the matching titles. Toolbar, menu and buttons share the same handlers.
 */
#include "frmDatos.h"

#include "AyudaPrograma.h"
#include "CajasTexto.h"
#include "CommonDialog.h"
#include "Controles.h"
#include "Conversions.h"
#include "Dates.h"
#include "EnlaceRtu.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "ListaDatos.h"
#include "ListaExportada.h"
#include "MessageService.h"
#include "Presentacion.h"
#include "SalidaImpresion.h"
#include "UiUtil.h"
#include "UtilObjetos.h"
#include "VentanaRtu.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString kObjeto = QStringLiteral("frmDatos");

// The shared common dialog of the main window; before it exists, one of this window's
// module that keeps its settings for the next use.
CommonDialog& Dialogo()
{
    // Built on the first call and kept for the program's run. The shared pointer is checked on
    // every call, so the main window's dialog takes over as soon as it is set.
    static CommonDialog propio;
    CommonDialog* d = modRTU::Estado().DialogoComun;
    return d ? *d : propio;
}

// Builds a boxed notice: the icon spans two rows, the text sits on the first, and with conProgreso
// a busy bar sits on the second. It is a child of picLista but is added to no layout, so it floats
// over the list. AcomodarControles places it and MostrarAvisos shows it.
QWidget* Aviso(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& texto,
               bool conProgreso)
{
    auto* w = new QFrame(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setFrameShape(QFrame::Box);
    w->setAutoFillBackground(true);
    auto* icon = new QLabel(w);
    icon->setPixmap(w->style()->standardIcon(icono).pixmap(32, 32));
    auto* lbl = new QLabel(texto, w);
    lbl->setObjectName(QString::fromLatin1(nombre) + QStringLiteral("_texto"));
    auto* l = new QGridLayout(w);
    l->addWidget(icon, 0, 0, 2, 1);
    l->addWidget(lbl, 0, 1);
    if (conProgreso) {
        // The read runs inside the event loop: the bar keeps moving while the RTU answers.
        auto* barra = new QProgressBar(w);
        barra->setObjectName(QStringLiteral("prgEspera"));
        // A 0..0 range makes the bar an endless busy indicator instead of a percentage.
        barra->setRange(0, 0);
        barra->setTextVisible(false);
        l->addWidget(barra, 1, 1);
    }
    w->hide();
    return w;
}

// The start record's box, as the messages that refuse its text name it.
const QString kCajaInicio = QStringLiteral("Traer desde registro");

} // namespace

frmDatos::frmDatos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatos"));
    setWindowTitle(QStringLiteral("Datos de la UTR"));
    // Gives the dialog the minimize, maximize and close buttons of a normal window.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    help::setHelpContext(this, ContextoAyuda);

    // --- Historical read ---
    picLista = nombrar(new QWidget(this), "picLista");
    Frame1 = nombrar(new QGroupBox(QStringLiteral("Datos Históricos"), picLista), "Frame1");
    DatosATraer = nombrar(new QLabel(QStringLiteral("Traer desde registro:"), Frame1), "DatosATraer");
    DatosALeer = nombrar(new QLineEdit(Frame1), "DatosALeer");
    FiltroDigitos::Instalar(DatosALeer);
    lblInfo = nombrar(new QLabel(Frame1), "lblInfo");
    Label1 = nombrar(new QLabel(QStringLiteral("Canales:"), Frame1), "Label1");
    Canales = nombrar(new QComboBox(Frame1), "Canales");
    CTodos = nombrar(new QCheckBox(QStringLiteral("Traer todos los canales"), Frame1), "CTodos");
    BorrarCartucho = nombrar(new QCheckBox(QStringLiteral("Borrar Datos al Terminar"), Frame1),
                             "BorrarCartucho");
    cmd[0] = botonNombrado(Frame1, "cmd_0", QStringLiteral("&Traer Datos "));
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(DatosATraer, 0, 0);
    g1->addWidget(DatosALeer, 0, 1);
    g1->addWidget(lblInfo, 0, 2);
    g1->addWidget(Label1, 1, 0);
    g1->addWidget(Canales, 1, 1);
    g1->addWidget(CTodos, 1, 2);
    g1->addWidget(BorrarCartucho, 2, 0, 1, 2);
    g1->addWidget(cmd[0], 2, 2);

    // --- Instantaneous read ---
    fraDatosInst = nombrar(new QGroupBox(QStringLiteral("Datos instantáneos"), picLista), "fraDatosInst");
    OpEscalados = nombrar(new QRadioButton(QStringLiteral("Escalados"), fraDatosInst), "OpEscalados");
    OpSinEscalar = nombrar(new QRadioButton(QStringLiteral("Cuentas"), fraDatosInst), "OpSinEscalar");
    // Counts is the default, so an instantaneous read shows raw values unless Escalados is chosen.
    OpSinEscalar->setChecked(true);
    DatosInst = botonNombrado(fraDatosInst, "DatosInst", QStringLiteral("&Mostrar..."));
    auto* g2 = new QVBoxLayout(fraDatosInst);
    g2->addWidget(OpEscalados);
    g2->addWidget(OpSinEscalar);
    g2->addWidget(DatosInst);

    // --- The list ---
    // The list shows plain rows: a full memory is 131,068 lines.
    Lista = nombrar(new QTreeView(picLista), "Lista");
    Lista->setRootIsDecorated(false);
    Lista->setItemsExpandable(false);
    Lista->setUniformRowHeights(true);
    Lista->setSortingEnabled(false);
    modeloLista_ = new ModeloListaDatos(Lista);
    Lista->setModel(modeloLista_);
    // One width per column. The loop reads as many entries as the model has columns, so the array
    // must be at least that long.
    const int anchos[] = {100, 100, 100, 100, 96, 100, 96};
    for (int c = 0; c < ModeloListaDatos::Columnas; ++c)
        Lista->setColumnWidth(c, anchos[c]);

    picInfo = Aviso(picLista, "picInfo", QStyle::SP_MessageBoxInformation,
                    QStringLiteral("Esta operación demorará unos instantes. Por favor espere..."), true);
    PicSinDatosInst = Aviso(picLista, "PicSinDatosInst", QStyle::SP_MessageBoxWarning,
                            QStringLiteral("Sin datos en la lectura. Por favor intente de nuevo..."), false);

    auto* lp = new QGridLayout(picLista);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(Frame1, 0, 0);
    lp->addWidget(fraDatosInst, 0, 1);
    // The empty third column takes the spare width and keeps both frames at their natural size on
    // the left.
    lp->setColumnStretch(2, 1);
    lp->addWidget(Lista, 1, 0, 1, 3);
    lp->setRowStretch(1, 1);

    // --- Bottom bar ---
    picBotones = nombrar(new QWidget(this), "picBotones");
    cmdAyuda = botonNombrado(picBotones, "cmdAyuda", QStringLiteral("A&yuda"));
    cmd[1] = botonNombrado(picBotones, "cmd_1", QStringLiteral("&Cerrar"));
    auto* lb = new QHBoxLayout(picBotones);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(cmdAyuda);
    lb->addStretch();
    lb->addWidget(cmd[1]);

    ConstruirMenus();
    // Must come before Form_Load: HabilitarAcciones looks up toolbar actions by key in botones,
    // which is filled here.
    ConstruirBarra();

    auto* raiz = new QVBoxLayout(this);
    raiz->setMenuBar(menuBar_);
    raiz->addWidget(Toolbar1);
    raiz->addWidget(picLista, 1);
    raiz->addWidget(picBotones);
    resize(780, 480);

    connect(cmd[0], &QPushButton::clicked, this, [this] { cmd_Click(0); });
    connect(cmd[1], &QPushButton::clicked, this, [this] { cmd_Click(1); });
    connect(DatosInst, &QPushButton::clicked, this, [this] { DatosInst_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    connect(CTodos, &QCheckBox::clicked, this, [this] { CTodos_Click(); });

    // The menu entry of the historical read follows the button the opener enables only when
    // the RTU holds records.
    cmd[0]->installEventFilter(this);

    // Called with null so Canales starts with EA1 to EA4 before any configuration arrives.
    setRecordEAs(nullptr);
    Form_Load();
}

bool frmDatos::eventFilter(QObject* objeto, QEvent* evento)
{
    // EnabledChange also reaches the button when one of its parents is enabled or disabled.
    // isEnabledTo(this) follows that chain up to the dialog, so disabling Frame1 also disables the
    // menu entry.
    if (objeto == cmd[0] && evento->type() == QEvent::EnabledChange)
        mnuDatHistoricos->setEnabled(cmd[0]->isEnabledTo(this));
    // Passed on, so the button still handles its own event.
    return QDialog::eventFilter(objeto, evento);
}

frmDatos::~frmDatos() = default;

void frmDatos::ConstruirMenus()
{
    menuBar_ = nombrar(new QMenuBar(this), "mnuBarra");
    // An empty key sequence leaves the action without a shortcut.
    auto accion = [this](QMenu* menu, const char* nombre, const QString& texto,
                         const QKeySequence& atajo = {}) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QString::fromLatin1(nombre));
        if (!atajo.isEmpty())
            a->setShortcut(atajo);
        return a;
    };
    QMenu* datos = menuBar_->addMenu(QStringLiteral("&Datos"));
    datos->setObjectName(QStringLiteral("mnuDatos"));
    QMenu* traer = datos->addMenu(QStringLiteral("&Traer..."));
    traer->setObjectName(QStringLiteral("mnuDatosTraerMenu"));
    // The submenu's own action, through which the whole Traer submenu can be enabled or hidden as
    // one entry.
    mnuDatosTraer = traer->menuAction();
    mnuDatosTraer->setObjectName(QStringLiteral("mnuDatosTraer"));
    mnuDatHistoricos = accion(traer, "mnuDatHistoricos", QStringLiteral("Datos &Históricos"));
    mnuDatosInst = accion(traer, "mnuDatosInst", QStringLiteral("Datos &Instantáneos"));
    QAction* sep1 = datos->addSeparator();
    // Abrir and Exportar, with their separators, are built but hidden; HabilitarAcciones also
    // keeps both disabled.
    sep1->setVisible(false);
    mnuDatosAbrir = accion(datos, "mnuDatosAbrir", QStringLiteral("&Abrir"), QKeySequence(QStringLiteral("Ctrl+A")));
    mnuDatosAbrir->setVisible(false);
    datos->addSeparator();
    mnuDatosGuardarComo = accion(datos, "mnuDatosGuardarComo", QStringLiteral("&Guardar como..."),
                                 QKeySequence(QStringLiteral("Ctrl+G")));
    QAction* sep2 = datos->addSeparator();
    sep2->setVisible(false);
    mnuExportData = accion(datos, "mnuExportData", QStringLiteral("&Exportar..."));
    mnuExportData->setVisible(false);
    datos->addSeparator();
    mnuPrintConfig = accion(datos, "mnuPrintConfig", QStringLiteral("&Configurar Impresora..."));
    mnudatosPrint = accion(datos, "mnudatosPrint", QStringLiteral("&Imprimir"), QKeySequence(QStringLiteral("Ctrl+P")));
    datos->addSeparator();
    mnuSalir = accion(datos, "mnuSalir", QStringLiteral("&Salir"));

    QMenu* ayuda = menuBar_->addMenu(QStringLiteral("&?"));
    ayuda->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = accion(ayuda, "mnuHelpContents", QStringLiteral("&Contenido"), QKeySequence(Qt::Key_F1));
    mnuHelpSearch = accion(ayuda, "mnuHelpSearch", QStringLiteral("&Buscar Ayuda Acerca de ..."));
    mnuHelpQue = accion(ayuda, "mnuHelpQue", QStringLiteral("¿Qué es &Esto?"));

    connect(mnuDatHistoricos, &QAction::triggered, this, [this] { cmd_Click(0); });
    connect(mnuDatosInst, &QAction::triggered, this, [this] { DatosInst_Click(); });
    connect(mnuDatosGuardarComo, &QAction::triggered, this, [this] { mnuDatosGuardarComo_Click(); });
    connect(mnuPrintConfig, &QAction::triggered, this, [this] { mnuPrintConfig_Click(); });
    connect(mnudatosPrint, &QAction::triggered, this, [this] { ImprimirDatos(); });
    // Salir takes the same path as the Cerrar button.
    connect(mnuSalir, &QAction::triggered, this, [this] { cmd_Click(1); });
    connect(mnuHelpContents, &QAction::triggered, this, [this] { AyudaIndice(false); });
    connect(mnuHelpSearch, &QAction::triggered, this, [this] { AyudaIndice(true); });
    connect(mnuHelpQue, &QAction::triggered, this, [] { HelpService::current().enterWhatsThisMode(); });
}

void frmDatos::ConstruirBarra()
{
    Toolbar1 = nombrar(new QToolBar(this), "Toolbar1");
    struct Boton {
        const char* clave;
        const char* consejo;
        QStyle::StandardPixmap icono;
    };
    const Boton lista[] = {
        {"Open", "Abrir", QStyle::SP_DialogOpenButton},
        {"Save", "Guardar", QStyle::SP_DialogSaveButton},
        {"Export", "Exportar datos", QStyle::SP_ArrowRight},
        {"Print", "Imprimir", QStyle::SP_FileIcon},
        {"Sort Ascending", "Orden Ascendente", QStyle::SP_ArrowUp},
        {"Sort Descending", "Orden Descendente", QStyle::SP_ArrowDown},
        {"Help", "Ayuda", QStyle::SP_DialogHelpButton},
        {"Help What's This", "¿Qué es Esto?", QStyle::SP_TitleBarContextHelpButton},
    };
    // Each action is stored in botones under its key. Handlers and HabilitarAcciones look it up by
    // that exact key, so renaming a key means renaming every lookup. Open and Export get no
    // handler.
    for (const Boton& b : lista) {
        // The tips contain accented characters, hence the UTF-8 decode; the keys are plain ASCII.
        const QString consejo = QString::fromUtf8(b.consejo);
        QAction* a = Toolbar1->addAction(style()->standardIcon(b.icono), consejo);
        a->setObjectName(QString::fromLatin1(b.clave));
        a->setToolTip(consejo);
        botones.insert(QString::fromLatin1(b.clave), a);
    }
    connect(botones[QStringLiteral("Save")], &QAction::triggered, this, [this] { mnuDatosGuardarComo_Click(); });
    connect(botones[QStringLiteral("Print")], &QAction::triggered, this, [this] { ImprimirDatos(); });
    connect(botones[QStringLiteral("Sort Ascending")], &QAction::triggered, this,
            [this] { Ordenar(Qt::AscendingOrder); });
    connect(botones[QStringLiteral("Sort Descending")], &QAction::triggered, this,
            [this] { Ordenar(Qt::DescendingOrder); });
    connect(botones[QStringLiteral("Help")], &QAction::triggered, this, [this] { AyudaIndice(false); });
    connect(botones[QStringLiteral("Help What's This")], &QAction::triggered, this,
            [] { HelpService::current().enterWhatsThisMode(); });
}

void frmDatos::Form_Load()
{
    modRTU::AplicarAyuda(this);
    AcomodarControles();
    // Save and print stay disabled until a read has run.
    HabilitarAcciones(false);
}

// --- Members ---------------------------------------------------------------------------

void frmDatos::setRecordEAs(const RecordsetPtr& rs)
{
    // The record set is stored even when null. The combo first gets EA1 to EA4 with item data 1 to
    // 4. When the record set has rows, that list is replaced by each row's Ident, numbered 1, 2
    // and so on in row order.
    recordEAs_ = rs;
    Canales->clear();
    for (int i = 1; i <= 4; ++i)
        Canales->addItem(QStringLiteral("EA") + QString::number(i), i);
    if (rs && rs->recordCount() != 0) {
        Canales->clear();
        rs->moveFirst();
        int i = 1;
        while (!rs->eof()) {
            Canales->addItem(rt::toText(rs->value(QStringLiteral("Ident"))), i++);
            rs->moveNext();
        }
    }
    // Both branches give data 1 to the first item, so this selects the first channel.
    Canales->setCurrentIndex(Canales->findData(1));
}

void frmDatos::CargarCanales(const RecordsetPtr& Dat)
{
    // A null record set raises error 91; an empty one leaves the channel list untouched.
    if (!Dat)
        raiseError(ErrorNumber::ObjectVariableNotSet, kObjeto, standardErrorDescription(ErrorNumber::ObjectVariableNotSet));
    if (Dat->recordCount() == 0)
        return;
    Dat->moveFirst();
    Canales->clear();
    bool primero = true;
    while (!Dat->eof()) {
        // Tipo is read as a number and truncated, so a value of 2.0 counts as type 2.
        const int tipo = int(rt::toDouble(Dat->value(QStringLiteral("Tipo"))));
        const double canal = rt::toDouble(Dat->value(QStringLiteral("Canal")));
        // Only rows whose Tipo is 0, 1, 2, 3 or 5 and whose Canal is above zero are listed. For
        // example, Canal 3 with Tipo 1 becomes "3_" plus that type's name. These items carry no
        // item data, unlike those from setRecordEAs.
        const bool conDatos = tipo == 0 || tipo == 1 || tipo == 2 || tipo == 3 || tipo == 5;
        if (conDatos && canal > 0) {
            const QString texto = rt::numberText(canal) + QLatin1Char('_') + modRTU::NombreTipoCanal(tipo);
            Canales->addItem(texto);
            if (primero) {
                Canales->setCurrentIndex(Canales->count() - 1);
                primero = false;
            }
        }
        Dat->moveNext();
    }
}

// --- Reads -----------------------------------------------------------------------------

bool frmDatos::PrepararDatosIns()
{
    try {
        // Lives inside the try, so the wait has ended before the catch logs and rethrows.
        EsperaRtu espera(this);
        enlace::ConfigurarDesdeAjustes();
        // Cleared first, so a call that throws leaves RecorDat empty instead of holding the
        // previous read.
        RecorDat.reset();
        RecorDat = enlace::Llamar(&Comunicador::CargarDatosIns, modRTU::Estado().ComIdent);
        // True only for a non-null record set with at least one row.
        return RecorDat && RecorDat->recordCount() != 0;
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("PrepararDatosIns"));
        raiseAgain(e);
    }
}

bool frmDatos::PrepararDatosHistoricos(int16_t DesdEx)
{
    try {
        EsperaRtu espera(this);
        enlace::ConfigurarDesdeAjustes();
        RecorDat.reset();
        // DesdEx is the first record asked of the RTU.
        RecorDat = enlace::Llamar(&Comunicador::CargarDatosHistoricos, DesdEx, modRTU::Estado().ComIdent);
        return RecorDat && RecorDat->recordCount() != 0;
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto,
                                                            QStringLiteral("PrepararDatosHistoricos"));
        raiseAgain(e);
    }
}

// Logs and shows any read failure and returns false, so callers get a plain yes or no for the read
// itself.
bool frmDatos::LeerDatosIns()
{
    try {
        return PrepararDatosIns();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("LeerDatosIns"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
        return false;
    }
}

bool frmDatos::LeerDatosHistoricos(int16_t desdE)
{
    try {
        return PrepararDatosHistoricos(desdE);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("LeerDatosHistoricos"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
        return false;
    }
}

void frmDatos::AvisarCaja(const QString& texto)
{
    // Shows a message about the start-record box. The caller returns whichever button is pressed.
    MessageService::current().show(this, texto, MessageButtons::OkCancel, MessageIcon::None, windowTitle());
}

void frmDatos::cmd_Click(int Index)
{
    if (EsperaRtu::Activa())
        return;
    // Index 1 closes. The notices are hidden and the list is emptied before hiding, so the next
    // show starts blank.
    if (Index == 1) {
        MostrarAvisos(false, false);
        modeloLista_->Vaciar();
        QCoreApplication::processEvents();
        hide();
        return;
    }
    // The start record is read once, by the rule of every number box: that one number is
    // bounded by the memory, checked against the 16-bit record numbers, asked of the RTU and
    // the first record of the list. A text that is no number is refused by the box's name
    // before the list is touched; an empty box goes on to the general failure below.
    const cajas::NumeroLeido leido = cajas::LeerEntero(DatosALeer->text());
    if (leido.lectura == cajas::Lectura::NoEsNumero) {
        AvisarCaja(cajas::NoEsNumero(kCajaInicio));
        return;
    }
    // The start record is at most the last record of the memory.
    const bool acotado = leido.valor >= CdatosATraer;
    const double inicio = acotado ? double(CdatosATraer) - 1 : leido.valor;
    // The read asks from a 16-bit record number: a start record beyond it once bounded by
    // the memory is refused the same way.
    if (leido.lectura == cajas::Lectura::FueraDeRango || inicio > std::numeric_limits<int16_t>::max()
        || inicio < std::numeric_limits<int16_t>::min()) {
        AvisarCaja(cajas::FueraDeRango(kCajaInicio));
        return;
    }
    const OrdenEnCurso orden;
    try {
        BusyCursor cursor;
        MostrarAvisos(false, false);
        modeloLista_->Vaciar();
        QCoreApplication::processEvents();

        // An empty box raises TypeMismatch inside the try, after the list has been emptied. It
        // ends in the catch's general error message.
        if (leido.lectura == cajas::Lectura::Vacia)
            raiseError(ErrorNumber::TypeMismatch);
        // The box shows the start record once the memory has bounded it.
        if (acotado)
            DatosALeer->setText(rt::numberText(inicio));

        mostrandoHistoricos_ = true;
        mostrandoInstantaneos_ = false;
        MostrarAvisos(true, false);
        modeloLista_->Vaciar();

        // With no record in the memory there is nothing to ask the RTU for.
        const bool leidos = inicio >= 0 && LeerDatosHistoricos(int16_t(inicio));
        if (!leidos) {
            // Both notices show until the next MostrarAvisos call below drops the wait notice.
            MostrarAvisos(true, true);
        } else {
            // The display rows go to the list as plain rows, the record's date and time as
            // the numbers the library decoded.
            const int32_t desde = int32_t(inicio);
            // With all channels chosen, the table covers channels 1 to 4. Otherwise it uses the
            // item data of the selected channel.
            modRTU::TablaHistorica tabla = CTodos->isChecked()
                ? modRTU::FilasTodosDatosHistoricos(RecorDat, recordEAs_, 4, desde)
                : modRTU::FilasDatosHistoricos(RecorDat, recordEAs_, int16_t(Canales->currentData().toInt()),
                                               desde);
            // An empty table leaves the list empty, without the no-data notice, because the read
            // itself succeeded.
            if (!tabla.filas.empty())
                modeloLista_->Cargar(ContenidoHistorico(std::move(tabla)));
        }
        MostrarAvisos(false, !leidos);
        // The memory is erased only after its records were read.
        if (leidos)
            BorrarAlTerminar();
        // Save and print are enabled after any attempt that gets here, even with nothing read.
        // Export and print both return early on an empty list.
        HabilitarAcciones(true);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto,
                                                            QStringLiteral("cmd_Click( %1 )").arg(Index));
        MostrarAvisos(false, false);
        // A record set field that is not found is logged but not shown to the user.
        if (e.number() != ErrorNumber::RecordsetItemNotFound)
            modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
    QCoreApplication::processEvents();
}

void frmDatos::BorrarAlTerminar()
{
    // Runs only with the checkbox ticked. The question defaults to No, and only Yes goes on to
    // erase.
    if (!BorrarCartucho->isChecked())
        return;
    if (MessageService::current().show(this, QStringLiteral("Confirma borrar los datos\n¿Desea continuar?"),
                                       MessageButtons::YesNo, MessageIcon::Question, windowTitle(), MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    bool borrado = false;
    {
        EsperaRtu espera(this);
        // Not caught here: a thrown link failure goes to cmd_Click's handler.
        borrado = enlace::Llamar(&Comunicador::BorrarMemoria, modRTU::Estado().ComIdent);
    }
    if (borrado)
        MessageService::current().show(this, QStringLiteral("Memoria borrada"), MessageButtons::Ok,
                                       MessageIcon::Exclamation, windowTitle());
    else
        MessageService::current().show(this, QStringLiteral("Error borrando memoria\nVerifique el conexionado"),
                                       MessageButtons::Ok, MessageIcon::Critical, windowTitle());
}

void frmDatos::DatosInst_Click()
{
    if (EsperaRtu::Activa())
        return;
    const OrdenEnCurso orden;
    try {
        BusyCursor cursor;
        mostrandoInstantaneos_ = true;
        mostrandoHistoricos_ = false;
        MostrarAvisos(true, false);
        modeloLista_->Vaciar();
        QCoreApplication::processEvents();

        const bool leido = LeerDatosIns();
        if (leido) {
            // The presentation is built from the raw read, scaled only when Escalados is chosen.
            RecordsetPtr rs = modRTU::PresentacionDatosInstantaneos(RecorDat, recordEAs_, OpEscalados->isChecked());
            // A presentation with no rows leaves the list empty and the actions unchanged, and
            // shows no notice.
            if (rs && rs->recordCount() != 0) {
                rs->moveFirst();
                CargarListaInstantaneos(rs);
                HabilitarAcciones(true);
            }
        }
        // The no-data notice shows only when the read itself failed.
        MostrarAvisos(false, !leido);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("Datos instantaneos"));
        MostrarAvisos(false, false);
        if (e.number() != ErrorNumber::RecordsetItemNotFound)
            modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
    QCoreApplication::processEvents();
}

// --- List ------------------------------------------------------------------------------

namespace {

// The line of a display row. Every field is read before the line is added: a field that
// cannot be read adds no half-filled line.
void AgregarLinea(ArmadoListaDatos& lineas, const QString& fecha, const QString& hora, const QDate& fechaLeida,
                  const RecordsetPtr& oRec)
{
    // All fields are read before Agregar. The time text is also parsed with HH:mm after trimming,
    // so " 08:30" gives 08:30.
    const QString canal = rt::toText(oRec->value(QStringLiteral("Canal")));
    const QString descripcion = rt::toText(oRec->value(QStringLiteral("Descripcion")));
    const QString valor = rt::toText(oRec->value(QStringLiteral("Valor")));
    const QString unidad = rt::toText(oRec->value(QStringLiteral("Unidad")));
    const QString tipo = rt::toText(oRec->value(QStringLiteral("TipoDato")));
    lineas.Agregar(fecha, hora, fechaLeida, QTime::fromString(hora.trimmed(), QStringLiteral("HH:mm")), canal,
                   descripcion, valor, unidad, tipo);
}

// Fills the list with the lines built so far, also when building them failed part way.
template <class Construir>
void LlenarLista(ModeloListaDatos& modelo, Construir construir)
{
    // On failure the lines built so far are still loaded before the exception is rethrown, so the
    // user sees what was read.
    ArmadoListaDatos lineas;
    try {
        construir(lineas);
    } catch (...) {
        modelo.Cargar(lineas.Tomar());
        throw;
    }
    modelo.Cargar(lineas.Tomar());
}

// The date of a display row's date text, read once for consecutive rows of one record and
// as a calendar date (the PC's time zone plays no part).
struct FechaLeida {
    QString texto;
    QDate leida;
    const QDate& Leer(const QString& t)
    {
        // A null QString compares equal to an empty one, so the isNull test forces a parse on the
        // first call. After that, only a changed text is parsed again.
        if (t != texto || texto.isNull()) {
            texto = t;
            leida = rt::parseDate(t);
        }
        return leida;
    }
};

// Empties the list and fills it from the display rows, first to last: `linea` adds the line
// of each row from its date text and the date read from it. Without a record set: error 91.
template <class Linea>
void LlenarDesdeFilas(ModeloListaDatos& modelo, const RecordsetPtr& oRec, Linea&& linea)
{
    // Emptied before the null check, so even a null record set leaves an empty list.
    modelo.Vaciar();
    if (!oRec)
        raiseError(ErrorNumber::ObjectVariableNotSet, kObjeto, standardErrorDescription(ErrorNumber::ObjectVariableNotSet));
    LlenarLista(modelo, [&](ArmadoListaDatos& lineas) {
        if (oRec->recordCount() == 0)
            return;
        FechaLeida fechas;
        oRec->moveFirst();
        while (!oRec->eof()) {
            const QString fechaTexto = rt::toText(oRec->value(QStringLiteral("Fecha")));
            // The callback reads its other fields from the same current row, before moveNext.
            linea(lineas, fechaTexto, fechas.Leer(fechaTexto));
            oRec->moveNext();
        }
    });
}

} // namespace

void frmDatos::CargarListaInstantaneos(RecordsetPtr oRec)
{
    auto linea = [&](ArmadoListaDatos& lineas, const QString& fechaTexto, const QDate& fecha) {
        // Here a bad date or time stops the whole fill with TypeMismatch; rows already built stay
        // in the list through LlenarLista.
        if (!fecha.isValid())
            raiseError(ErrorNumber::TypeMismatch, kObjeto,
                       QStringLiteral("La fecha \"%1\" no es válida").arg(fechaTexto));
        const QString horaTexto = rt::toText(oRec->value(QStringLiteral("Hora")));
        // Accepts H:mm:ss first, then H:mm, and shows either as HH:mm: "9:05:30" becomes "09:05".
        QTime hora = QTime::fromString(horaTexto.trimmed(), QStringLiteral("H:mm:ss"));
        if (!hora.isValid())
            hora = QTime::fromString(horaTexto.trimmed(), QStringLiteral("H:mm"));
        if (!hora.isValid())
            raiseError(ErrorNumber::TypeMismatch, kObjeto,
                       QStringLiteral("La hora \"%1\" no es válida").arg(horaTexto));
        AgregarLinea(lineas, rt::formatDate(fecha), hora.toString(QStringLiteral("HH:mm")), fecha, oRec);
    };
    LlenarDesdeFilas(*modeloLista_, oRec, linea);
    // Reached only when the fill succeeded.
    oRec->close();
}

void frmDatos::CargarListaHistorico(RecordsetPtr oRec)
{
    try {
        auto linea = [&](ArmadoListaDatos& lineas, const QString& fechaTexto, const QDate& fecha) {
            const QString hora = rt::toText(oRec->value(QStringLiteral("Hora")));
            // A date that cannot be read as a date is shown as it is.
            if (fecha.isValid())
                AgregarLinea(lineas, rt::formatDate(fecha), hora, fecha, oRec);
            else
                AgregarLinea(lineas, fechaTexto, hora, QDate::fromString(fechaTexto, QStringLiteral("dd/MM/yyyy")),
                             oRec);
        };
        LlenarDesdeFilas(*modeloLista_, oRec, linea);
        oRec->close();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("CargarListaHistorico"));
        // Closes the record set on failure, ignoring a close that also fails, then rethrows the
        // logged error.
        if (oRec) {
            try {
                oRec->close();
            } catch (...) {
            }
        }
        raiseAgain(e);
    }
}

// --- Save and print --------------------------------------------------------------------

QString frmDatos::ListaExportada(bool paraImprimir) const
{
    QStringList titulos;
    // With neither flag set, the text has no title. The instantaneous title holds the time of the
    // export, not the time of the read.
    if (mostrandoHistoricos_) {
        titulos << (paraImprimir ? QStringLiteral("Datos históricos de la UTR") : QStringLiteral("Datos históricos "));
    } else if (mostrandoInstantaneos_) {
        titulos << QStringLiteral("Datos instantáneos de la UTR")
                << QStringLiteral("Fecha: ") + rt::formatDateTime(rt::now());
    }
    return modeloLista_->TextoLista(titulos);
}

bool frmDatos::ExportarLista(const QString& archivo)
{
    try {
        // An empty list returns false without any message.
        if (modeloLista_->rowCount() == 0)
            return false;
        listas::GuardarListaExportada(ListaExportada(false), archivo, kObjeto);
        return true;
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("ExportarLista"));
        // Failures are logged, shown with an information icon, and reported as false.
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
        return false;
    }
}

void frmDatos::mnuDatosGuardarComo_Click()
{
    if (EsperaRtu::Activa())
        return;
    // The same dialog object is reused, so title, filter and flags are set again before each show.
    CommonDialog& d = Dialogo();
    d.dialogTitle = QStringLiteral("Guardar como ...");
    d.filter = QStringLiteral("Texto (delimitado por tabuladores)(*.txt)|*.txt");
    d.flags = 2 + 8192 + 2097152;
    d.cancelError = true;
    try {
        d.showSave(this);
    } catch (const RuntimeError& e) {
        // A cancel comes back as an error numbered Cancel and ends the save without a message.
        if (e.number() == ErrorNumber::Cancel)
            return;
        // Any other failure of the dialog: go on with the name it holds.
    }
    bool exportada = false;
    {
        BusyCursor cursor;
        exportada = ExportarLista(d.fileName);
    }
    // Success is announced only when a file was written; an empty list ends silently.
    if (exportada)
        MessageService::current().show(this, QStringLiteral("La lista ha sido exportada con éxito"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
    QCoreApplication::processEvents();
}

void frmDatos::ImprimirDatos()
{
    if (EsperaRtu::Activa())
        return;
    try {
        if (modeloLista_->rowCount() == 0)
            return;
        // Asks for a printer only when none is stored, and gives up if that choice fails.
        if (modRTU::Estado().NombreImpresora.isEmpty() && !modRTU::SeleccionarImpresora(this))
            return;
        // The copy count comes from the common dialog; a count of 0 prints nothing.
        const int copias = Dialogo().copies;
        BusyCursor cursor;
        QCoreApplication::processEvents();
        // Built once with the print titles, then sent as a separate job for each copy: 3 copies
        // means 3 jobs.
        const QString texto = ListaExportada(true);
        const QString nombre = modRTU::Estado().NombreImpresora;
        // Each copy is a print job of its own.
        for (int i = 0; i < copias; ++i)
            SalidaImpresion::current().imprimir(nombre, texto);
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QStringLiteral("ImprimirDatos"));
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
    }
    QCoreApplication::processEvents();
}

void frmDatos::mnuPrintConfig_Click()
{
    if (EsperaRtu::Activa())
        return;
    CommonDialog& d = Dialogo();
    d.dialogTitle = QStringLiteral("Configurar Impresora");
    d.flags = 64;
    d.cancelError = true;
    try {
        d.showPrinter(this);
    } catch (const RuntimeError& e) {
        // After a cancel, the printer stored before is kept.
        if (e.number() == ErrorNumber::Cancel)
            return;
    }
    modRTU::Estado().NombreImpresora = CommonDialog::printerName();
}

// --- Small handlers --------------------------------------------------------------------

void frmDatos::MostrarAvisos(bool espera, bool sinDatos)
{
    // Placed before being shown, so each notice appears centred over the list as it is now.
    AcomodarControles();
    picInfo->setVisible(espera);
    if (espera)
        picInfo->raise();
    PicSinDatosInst->setVisible(sinDatos);
    if (sinDatos)
        PicSinDatosInst->raise();
    // Lets the notices paint before the caller starts its blocking RTU call.
    QCoreApplication::processEvents();
}

void frmDatos::HabilitarAcciones(bool habilitar)
{
    botones[QStringLiteral("Save")]->setEnabled(habilitar);
    botones[QStringLiteral("Print")]->setEnabled(habilitar);
    // Open and Export are always disabled. The menu entries below copy the state of their toolbar
    // actions.
    botones[QStringLiteral("Open")]->setEnabled(false);
    botones[QStringLiteral("Export")]->setEnabled(false);
    mnuDatosAbrir->setEnabled(botones[QStringLiteral("Open")]->isEnabled());
    mnuDatosGuardarComo->setEnabled(botones[QStringLiteral("Save")]->isEnabled());
    mnudatosPrint->setEnabled(botones[QStringLiteral("Print")]->isEnabled());
    mnuExportData->setEnabled(botones[QStringLiteral("Export")]->isEnabled());
}

void frmDatos::AcomodarControles()
{
    // Skipped while minimized; the next resize or show places the notices.
    if (isMinimized())
        return;
    // The notices stand over the list, centred.
    const QRect area = Lista->geometry();
    for (QWidget* aviso : {picInfo, PicSinDatosInst}) {
        aviso->adjustSize();
        // Never larger than the list. With a 600x300 list and a 400x80 notice, the notice's corner
        // sits 200 left and 40 above the list's centre.
        const QSize s = aviso->sizeHint().boundedTo(area.size());
        aviso->setGeometry(QRect(area.center() - QPoint(s.width() / 2, s.height() / 2), s));
    }
}

void frmDatos::Ordenar(Qt::SortOrder orden)
{
    int columna = Lista->header()->sortIndicatorSection();
    // Falls back to the first column when the header shows no valid sort column.
    if (columna < 0 || columna >= ModeloListaDatos::Columnas)
        columna = 0;
    Lista->header()->setSortIndicator(columna, orden);
    modeloLista_->sort(columna, orden);
}

void frmDatos::AyudaIndice(bool buscar)
{
    HelpService& ayuda = HelpService::current();
    // The help file is set on each call, before the contents or search view opens.
    ayuda.setHelpFile(modRTU::ArchivoAyuda());
    const bool mostrada = buscar ? ayuda.showSearch(this, QString()) : ayuda.showContents(this);
    if (!mostrada)
        MessageService::current().show(this, QStringLiteral("No se puede mostrar la ayuda"));
}

void frmDatos::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmDatos::CTodos_Click()
{
    // The channel combo is disabled while all channels are chosen, since cmd_Click then ignores
    // it.
    Canales->setEnabled(!CTodos->isChecked());
    QCoreApplication::processEvents();
}

void frmDatos::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the floating notices centred after every resize.
    AcomodarControles();
}

void frmDatos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AcomodarControles();
}

void frmDatos::closeEvent(QCloseEvent* event)
{
    // Ignored while an RTU call runs, so the window stays open until it ends.
    if (EsperaRtu::Activa()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDatos::reject()
{
    if (EsperaRtu::Activa())
        return;
    // Escape is refused the same way while an RTU call runs.
    QDialog::reject();
}
