/*
 * Builds the window shared by the channel lists and carries out its commands. The constructor lays
 * out the menu bar, the toolbar, the list and the button strip, and wires each toolbar action by
 * its key to Toolbar1_ButtonClick. The export and the printing both take their text from
 * ListaExportada. The save and printer dialogs come from Dialogo, which is the main window's
 * common dialog when that window is loaded. Each row carries a tag in column 0's user data, which
 * TagSeleccionado reads to decide whether Editar runs. EscribirLista wraps a write, given as a
 * callable, in a confirmation and a disabled window.
 */
#include "ListaCanales.h"

#include "AyudaPrograma.h"
#include "CommonDialog.h"
#include "Controles.h"
#include "Conversions.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "ListaExportada.h"
#include "MessageService.h"
#include "SalidaImpresion.h"
#include "UiUtil.h"
#include "UtilEditores.h"
#include "UtilObjetos.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Canales de la UTR");
}

ListaCanales::ListaCanales(QWidget* parent, const QStringList& columnas, int contextoAyuda)
    : VentanaEditor(parent), contexto_(contextoAyuda)
{
    help::setHelpContext(this, contextoAyuda);
    img32 = {style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
    setWindowIcon(img32.front());

    menu_ = nombrar(new QMenuBar(this), "menuBar");

    Toolbar1 = nombrar(new QToolBar(this), "Toolbar1");
    // Each entry's key becomes the action's object name and is the key Toolbar1_ButtonClick
    // dispatches on. Its tip is both the button text and the tooltip.
    const struct {
        const char* clave;
        const char* tip;
        QStyle::StandardPixmap icono;
    } botones[] = {
        {"Open", "Abrir", QStyle::SP_DialogOpenButton},
        {"Save", "Guardar", QStyle::SP_DialogSaveButton},
        {"Print", "Imprimir", QStyle::SP_FileDialogListView},
        {"Sort Ascending", "Orden Ascendente", QStyle::SP_ArrowUp},
        {"Sort Descending", "Orden Descendente", QStyle::SP_ArrowDown},
        {"Help", "Ayuda", QStyle::SP_DialogHelpButton},
        {"Help What's This", "¿Qué es Esto?", QStyle::SP_MessageBoxQuestion},
    };
    for (const auto& b : botones) {
        QAction* accion = Toolbar1->addAction(style()->standardIcon(b.icono), QString::fromUtf8(b.tip));
        const QString clave = QString::fromLatin1(b.clave);
        accion->setObjectName(clave);
        accion->setToolTip(QString::fromUtf8(b.tip));
        // The key is captured by value, because the loop's local copy goes out of scope after each
        // pass.
        connect(accion, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
    }

    Lista = nombrar(new QTreeWidget(this), "Lista");
    Lista->setRootIsDecorated(false);
    // There is one column per caption; the export later reads the captions back from the header.
    Lista->setColumnCount(int(columnas.size()));
    Lista->setHeaderLabels(columnas);
    Lista->header()->setSectionResizeMode(QHeaderView::Stretch);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click goes through Lista_DblClick, which does nothing unless a row with a tag is
    // selected.
    connect(Lista, &QTreeWidget::itemDoubleClicked, this, [this] { Lista_DblClick(); });

    picBotones = nombrar(new QWidget(this), "picBotones");
    auto* tira = new QHBoxLayout(picBotones);
    CrearBotones(picBotones, cmd, cmdAyuda, [this](int i) { cmd_Click(i); },
                 [this] { cmdAyuda_Click(); }, true);
    // The stretch pushes the two buttons and the help button to the right.
    tira->addStretch();
    tira->addWidget(cmd[0]);
    tira->addWidget(cmd[1]);
    tira->addWidget(cmdAyuda);

    auto* todo = new QVBoxLayout(this);
    todo->setMenuBar(menu_);
    todo->addWidget(Toolbar1);
    todo->addWidget(Lista);
    todo->addWidget(picBotones);
}

CommonDialog& ListaCanales::Dialogo()
{
    // This dialog is created at first use and kept for the whole run, so settings made in it carry
    // over between calls while the main window is not loaded.
    static CommonDialog propio;
    CommonDialog* comun = modRTU::Estado().DialogoComun;
    return comun ? *comun : propio;
}

void ListaCanales::AgregarFila(const QString& texto, const QStringList& subitems, const QString& tag)
{
    auto* item = new QTreeWidgetItem(Lista);
    item->setText(0, texto);
    // Subitem i goes to column i + 1; columns beyond the subitems stay empty.
    for (int i = 0; i < subitems.size(); ++i)
        item->setText(i + 1, subitems[i]);
    // The tag is stored on column 0 under UserRole, where TagSeleccionado reads it.
    item->setData(0, Qt::UserRole, tag);
}

QString ListaCanales::TagSeleccionado() const
{
    const QList<QTreeWidgetItem*> seleccion = Lista->selectedItems();
    if (seleccion.isEmpty())
        return {};
    // With single selection, the first selected item is the only one.
    return seleccion.front()->data(0, Qt::UserRole).toString();
}

QString ListaCanales::ListaExportada() const
{
    QStringList columnas;
    for (int c = 0; c < Lista->columnCount(); ++c)
        columnas << Lista->headerItem()->text(c);
    std::vector<QStringList> filas;
    for (int i = 0; i < Lista->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Lista->topLevelItem(i);
        QStringList campos;
        // Every column of every row is read, so each exported row has as many fields as there are
        // captions.
        for (int c = 0; c < Lista->columnCount(); ++c)
            campos << item->text(c);
        filas.push_back(campos);
    }
    return listas::ArmarListaExportada({kTitulo}, columnas, filas);
}

bool ListaCanales::ExportarLista(const QString& ruta)
{
    try {
        // An empty list returns false without a message, so GuardarComo shows no success note.
        if (Lista->topLevelItemCount() == 0)
            return false;
        listas::GuardarListaExportada(ListaExportada(), ruta, QStringLiteral("frmParametrizacion"));
        return true;
    } catch (...) {
        // Any failure, a raised write error included, is logged and shown here; the caller only
        // sees false.
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParametrizacion"),
                                                            QStringLiteral("ExportarLista"));
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
        return false;
    }
}

void ListaCanales::GuardarComo()
{
    CommonDialog& dialogo = Dialogo();
    try {
        dialogo.dialogTitle = QStringLiteral("Exportar ...");
        dialogo.filter = QStringLiteral("Texto (delimitado por tabuladores)(*.txt)|*.txt");
        dialogo.flags = 0x200000 + 0x2000 + 0x2;
        // With cancelError set, a cancel raises an error numbered Cancel, which returns below
        // without a message.
        dialogo.cancelError = true;
        dialogo.showSave(this);
    } catch (const RuntimeError& e) {
        if (e.number() != ErrorNumber::Cancel) {
            modRTU::RegistrarError(e, QStringLiteral("frmParametrizacion"), QStringLiteral("GuardarComo"));
            MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                           MessageButtons::Ok, MessageIcon::Information, windowTitle());
        }
        return;
    }
    {
        // The busy cursor stays on through the export and the success message.
        BusyCursor espera;
        if (ExportarLista(dialogo.fileName))
            MessageService::current().show(this, QStringLiteral("La lista ha sido exportada con éxito"),
                                           MessageButtons::Ok, MessageIcon::Information, windowTitle());
    }
    editores::ProcesarEventos();
}

void ListaCanales::ConfigurarImpresora()
{
    CommonDialog& dialogo = Dialogo();
    try {
        dialogo.dialogTitle = QStringLiteral("Configurar Impresora");
        dialogo.cancelError = true;
        dialogo.flags = 0x40;
        dialogo.showPrinter(this);
        // This line is reached only when the dialog was confirmed; a cancel leaves the previous
        // printer in use.
        modRTU::Estado().NombreImpresora = CommonDialog::printerName();
    } catch (const RuntimeError& e) {
        // Failures other than a cancel are logged but not shown.
        if (e.number() != ErrorNumber::Cancel)
            modRTU::RegistrarError(e, QStringLiteral("frmParametrizacion"), QStringLiteral("ConfigurarImpresora"));
    }
}

void ListaCanales::ImprimirDatos()
{
    try {
        if (Lista->topLevelItemCount() == 0)
            return;
        // If no printer was chosen in this run, the user is asked first, and a cancel stops the
        // print.
        if (modRTU::Estado().NombreImpresora.isEmpty() && !modRTU::SeleccionarImpresora(this))
            return;
        // The copy count comes from the shared dialog's last setting; ImprimirTexto turns anything
        // below 1 into 1.
        const int16_t copias = rt::toInt16(double(Dialogo().copies));
        {
            BusyCursor espera;
            // Events are processed so that the busy cursor shows before the text is built.
            editores::ProcesarEventos();
            const QString texto = ListaExportada();
            const QString nombre = modRTU::Estado().NombreImpresora;
            // A name that is no longer installed prints nothing and shows nothing; only a job that
            // cannot start raises.
            if (std::unique_ptr<QPrinter> impresora = listas::ImpresoraInstalada(nombre)) {
                if (!listas::ImprimirTexto(*impresora, texto, copias))
                    raiseError(482, QStringLiteral("frmParametrizaciones"),
                               QStringLiteral("Error de impresora: no se pudo imprimir en %1").arg(nombre));
            }
        }
        editores::ProcesarEventos();
    } catch (...) {
        // The raise above ends up here together with every other failure, and is logged and shown.
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParametrizaciones"),
                                                            QStringLiteral("ImprimirDatos"));
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
    }
}

void ListaCanales::Lista_DblClick()
{
    // An empty tag means that no row is selected or that the row carries no tag.
    if (TagSeleccionado().isEmpty())
        return;
    Editar();
}

void ListaCanales::Toolbar1_ButtonClick(const QString& Key)
{
    // Unknown keys do nothing.
    if (Key == QLatin1String("Open"))
        Lista_DblClick();
    else if (Key == QLatin1String("Save"))
        GuardarComo();
    else if (Key == QLatin1String("Print"))
        ImprimirDatos();
    else if (Key == QLatin1String("Sort Ascending"))
        Lista->sortItems(0, Qt::AscendingOrder);
    else if (Key == QLatin1String("Sort Descending"))
        Lista->sortItems(0, Qt::DescendingOrder);
    else if (Key == QLatin1String("Help"))
        AyudaContenido();
    else if (Key == QLatin1String("Help What's This"))
        HelpService::current().enterWhatsThisMode();
}

void ListaCanales::AyudaContenido()
{
    HelpService& ayuda = HelpService::current();
    // The help file path is set before each request, and a failure to show the help names that
    // path to the user.
    ayuda.setHelpFile(modRTU::ArchivoAyuda());
    if (!ayuda.showContents(this))
        MessageService::current().show(this, QStringLiteral("No se puede mostrar la ayuda: %1")
                                                 .arg(modRTU::ArchivoAyuda()),
                                       MessageButtons::Ok, MessageIcon::None, windowTitle());
}

void ListaCanales::reject()
{
    // Esc is ignored while a write is waiting, so the window cannot close under it.
    if (editores::EsperaEscritura::Esperando(*this))
        return;
    cmd_Click(1);
}

void ListaCanales::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, contexto_);
}

bool ListaCanales::EscribirLista(const QString& pregunta, const QString& fallo,
                                 const std::function<bool()>& grabar)
{
    // "Sí" overwrites the RTU's block: Enter answers "No".
    if (MessageService::current().show(this, pregunta, MessageButtons::YesNo,
                                       MessageIcon::Question, windowTitle(), MessageAnswer::No)
        != MessageAnswer::Yes)
        return false;
    bool escrito = false;
    {
        // The window is disabled from here to the end of the scope. After a good write,
        // dejarDeshabilitada keeps it disabled past the scope.
        editores::EsperaEscritura escritura(*this);
        escrito = grabar();
        if (escrito) {
            // EscrituraCompleta runs before the wait ends, while the window is still disabled.
            EscrituraCompleta();
            escritura.dejarDeshabilitada();
        }
    }
    // The failure message comes only after the scope closes, once the wait is over.
    if (!escrito)
        MessageService::current().show(this, fallo, MessageButtons::Ok, MessageIcon::None,
                                       windowTitle());
    return escrito;
}
