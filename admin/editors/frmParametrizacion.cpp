/*
 * Shows the analog-input collection as a four-column list, one row per record numbered from 1, and
 * opens a row in frmParamCfg. An accepted edit adds the row's tag to CanalesCambiados and refills
 * the list. "Aceptar" hands GrabarEntradasAnalogicas to EscribirLista. That method checks every
 * input's alarm levels and record first, and only then writes each record at the registers of its
 * input number through ArmarGrabarCFAnalogicas. Editar and the write both read the collection
 * through ColeccionCFG(), so RecargarListaParam has to have given the window its collection before
 * either runs.
 */
#include "frmParametrizacion.h"

#include "AyudaPrograma.h"
#include "Conversions.h"
#include "DialogRunner.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "MessageService.h"
#include "RegistrosEscritura.h"
#include "UiUtil.h"
#include "UtilEditores.h"
#include "frmParamCfg.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <optional>
#include <set>

frmParametrizacion::frmParametrizacion(QWidget* parent)
    : ListaCanales(parent,
                   {QStringLiteral("Canal"), QStringLiteral("Identificación"), QStringLiteral("Unidades"),
                    QStringLiteral("Habilitado")},
                   ContextoAyuda)
{
    setObjectName(QStringLiteral("frmParametrizacion"));
    setWindowTitle(QStringLiteral("Parametrizaciones de los canales"));
    setFixedSize(505, 360);

    mnuParam = menu_->addMenu(QStringLiteral("&Parametrizaciones"));
    mnuParam->setObjectName(QStringLiteral("mnuParam"));
    // Each menu entry gets an object name equal to its member name. The texts are read as UTF-8
    // because some of them carry accented letters.
    auto accion = [&](QMenu* menu, const char* nombre, const char* texto) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    mnuParamAbrir = accion(mnuParam, "mnuParamAbrir", "&Abrir");
    mnuParam->addSeparator();
    mnuParamGuardar = accion(mnuParam, "mnuParamGuardar", "&Guardar como...");
    mnuParam->addSeparator();
    mnuConfigPrint = accion(mnuParam, "mnuConfigPrint", "&Configurar impresora ...");
    mnuPrint = accion(mnuParam, "mnuPrint", "&Imprimir");
    mnuParam->addSeparator();
    mnuSalir = accion(mnuParam, "mnuSalir", "&Salir");
    mnuHelp = menu_->addMenu(QStringLiteral("&?"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpContents = accion(mnuHelp, "mnuHelpContents", "&Contenido");
    mnuHelpSearch = accion(mnuHelp, "mnuHelpSearch", "&Buscar Ayuda Acerca de ...");
    mnuHelpQue = accion(mnuHelp, "mnuHelpQue", "¿Qué es &Esto?");

    connect(mnuParamAbrir, &QAction::triggered, this, [this] { Lista_DblClick(); });
    connect(mnuParamGuardar, &QAction::triggered, this, [this] { GuardarComo(); });
    connect(mnuConfigPrint, &QAction::triggered, this, [this] { ConfigurarImpresora(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { ImprimirDatos(); });
    connect(mnuSalir, &QAction::triggered, this, [this] { hide(); });
    connect(mnuHelpContents, &QAction::triggered, this, [this] { AyudaContenido(); });
    // The help service is pointed at the program's help file before the search opens. When the
    // search window cannot be shown, a message names the file instead.
    connect(mnuHelpSearch, &QAction::triggered, this, [this] {
        HelpService& ayuda = HelpService::current();
        ayuda.setHelpFile(modRTU::ArchivoAyuda());
        if (!ayuda.showSearch(this, QString()))
            MessageService::current().show(this, QStringLiteral("No se puede mostrar la ayuda: %1")
                                                     .arg(modRTU::ArchivoAyuda()));
    });
    connect(mnuHelpQue, &QAction::triggered, this, [] { HelpService::current().enterWhatsThisMode(); });
    modRTU::AplicarAyuda(this);
}

// An empty ocV is passed on to TomarColeccion as well, and the list is then rebuilt from whatever
// collection the window holds. Each row's tag is its 1-based position in the record set, so the
// third record gets tag "3". "Habilitado" reads "Si" only when hab converts to exactly 1.
void frmParametrizacion::RecargarListaParam(std::shared_ptr<CFGEAnalogicasColl> ocV)
{
    TomarColeccion(std::move(ocV));
    RecordsetPtr rs = ColeccionCFG()->GetRecMembers(false);
    Lista->clear();
    int canal = 1;
    if (rs && rs->recordCount() > 0) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            const bool hab = rt::toDouble(rs->value(QStringLiteral("hab"))) == 1;
            AgregarFila(QString::number(canal),
                        {rt::toText(rs->value(QStringLiteral("ident"))),
                         rt::toText(rs->value(QStringLiteral("units"))),
                         hab ? QStringLiteral("Si") : QStringLiteral("No")},
                        rt::str(canal));
            ++canal;
        }
    }
    // The record set is closed even when it held no rows.
    if (rs)
        rs->close();
}

void frmParametrizacion::Editar()
{
    // The wait cursor is optional so that it can be dropped before the modal editor runs, and
    // again on the error path.
    std::optional<BusyCursor> espera(std::in_place);
    std::unique_ptr<frmParamCfg> editor;
    try {
        const QString tag = TagSeleccionado();
        editor = std::make_unique<frmParamCfg>(this);
        editor->SoloMostrarLaCFG = false;
        editor->Parametrizar = true;
        editor->CanalM = tag;
        auto entrada = ColeccionCFG()->Item(tag);
        // A tag with no item in the collection is raised as an error. The catch below then shows
        // it instead of the editor opening.
        if (!entrada)
            raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmParametrizacion"),
                       QStringLiteral("El canal%1 no está en la lista de entradas").arg(tag));
        editor->setConfiguracion(entrada);
        espera.reset();
        DialogRunner::current().run(*editor);
        // The tag is added only once, so a channel accepted twice still appears a single time, for
        // example as "2#" for tag 2.
        if (editor->Acepto()) {
            if (!CanalesCambiados.contains(tag + QLatin1Char('#')))
                CanalesCambiados += tag + QLatin1Char('#');
            RecargarListaParam(cParam);
        }
        editor.reset();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParametrizacion"),
                                                            QStringLiteral("Editar"));
        // Editor and cursor are dropped before the message, so the message is shown with the
        // normal cursor.
        editor.reset();
        espera.reset();
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Lectura, e.description()),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
    }
    editores::ProcesarEventos();
}

bool frmParametrizacion::ArmarGrabarCFAnalogicas(const RecordsetPtr& Dat, int32_t DirMem)
{
    // The formula takes records to be 32 registers apart and recovers the input number from the
    // register. For example, DirMem equal to RegistroCFGEAnalogicas(1) + 64 gives 64 / 32 + 1 = 3.
    const int canal = (DirMem - registros::RegistroCFGEAnalogicas(1)) / 32 + 1;
    const QString datos = registros::CodificarCFGEAnalogicas(registros::LeerCFGEAnalogicas(Dat), canal);
    return EnviarEscritura(DirMem, datos, 2, 5);
}

bool frmParametrizacion::GrabarEntradasAnalogicas()
{
    // The alarm levels become counts before anything is sent: a level that has none is
    // refused by its channel and name.
    QStringList niveles;
    int posicion = 0;
    // An entry whose NumeroCanal is outside 1 to 4 is checked under its position instead. For
    // example, the third entry with NumeroCanal 0 is reported as channel 3.
    for (const auto& entrada : ColeccionCFG()->NewEnum()) {
        ++posicion;
        const int canal =
            entrada->NumeroCanal >= 1 && entrada->NumeroCanal <= 4 ? entrada->NumeroCanal : posicion;
        niveles << registros::ValidarNivelesAlarma(*entrada, canal);
    }
    if (!niveles.isEmpty())
        registros::RechazarRegistro(niveles);
    // A missing or empty record set writes nothing and returns false.
    RecordsetPtr rs = ColeccionCFG()->GetRecMembers(true);
    if (!rs || rs->recordCount() == 0)
        return false;
    // Row k of the record set is item k of the collection; each goes to its own input.
    const auto entradas = ColeccionCFG()->NewEnum();
    std::vector<int> canales;
    QStringList mensajes;
    std::set<int> usados;
    int fila = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++fila) {
        const int canal = fila < int(entradas.size()) ? entradas[size_t(fila)]->NumeroCanal : 0;
        // A number outside 1 to 4, or one already taken by an earlier row, is refused, so two rows
        // are never given the same input. The 0 pushed in its place keeps canales at one entry per
        // row, indexed like the record set.
        if (canal < 1 || canal > 4 || !usados.insert(canal).second) {
            mensajes << QStringLiteral("Canal %1: no se conoce su número de entrada en la UTR").arg(fila + 1);
            canales.push_back(0);
            continue;
        }
        canales.push_back(canal);
        mensajes << registros::ValidarCFGEAnalogicas(registros::LeerCFGEAnalogicas(rs), canal);
    }
    if (!mensajes.isEmpty())
        registros::RechazarRegistro(mensajes);
    fila = 0;
    // The loop stops at the first write the RTU does not answer and returns false. Records written
    // before it stay written.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++fila) {
        if (!ArmarGrabarCFAnalogicas(rs, registros::RegistroCFGEAnalogicas(canales[size_t(fila)])))
            return false;
    }
    return true;
}

void frmParametrizacion::cmd_Click(int Index)
{
    BusyCursor espera;
    editores::ProcesarEventos();
    try {
        // Index 0 is "Aceptar": EscribirLista gets the question, the error text and the write. The
        // window hides with Grabar set only when EscribirLista returns true. Index 1 cancels, and
        // other indexes do nothing.
        if (Index == 0) {
            if (EscribirLista(
                    QStringLiteral("En esta acción se va a escribir la configuración de las entradas "
                                   "analógicas\r\n¿Desea continuar?"),
                    QStringLiteral("Error grabando la configuración de entradas analógicas"),
                    [this] { return GrabarEntradasAnalogicas(); })) {
                Grabar = true;
                hide();
            }
        } else if (Index == 1) {
            Grabar = false;
            Acepto = false;
            hide();
        }
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParametros"),
                                                            QStringLiteral("cmd_Click( %1 )").arg(Index));
        // On any exception Acepto is cleared and the window is enabled again before the critical
        // message is shown.
        Acepto = false;
        setEnabled(true);
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
}
