/*
 * Lists the digital outputs of a collection and writes their configuration to the RTU.
 * RecargarListaParam rebuilds the rows from the collection's recordset. Editar opens frmSDigitales
 * on the selected output and rebuilds the list when it is accepted. GrabarSalidasDigitales
 * validates every output first, then writes each output's record and, with firmware 2 or later,
 * its advanced logic table. cmd_Click wraps that write in EscribirLista and sets Grabar on
 * success.
 */
#include "frmParamSDigitales.h"

#include "AyudaPrograma.h"
#include "Conversions.h"
#include "DialogRunner.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "LogicasAvanzadas.h"
#include "MessageService.h"
#include "RegistrosEscritura.h"
#include "UiUtil.h"
#include "UtilEditores.h"
#include "frmSDigitales.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <optional>
#include <set>

// The four column headers and the help context are passed to ListaCanales.
frmParamSDigitales::frmParamSDigitales(QWidget* parent)
    : ListaCanales(parent,
                   {QStringLiteral("Salida"), QStringLiteral("Identificación"), QStringLiteral("Texto On"),
                    QStringLiteral("Texto Off")},
                   ContextoAyuda)
{
    setObjectName(QStringLiteral("frmParamSDigitales"));
    setWindowTitle(QStringLiteral("Salidas Digitales"));
    setFixedSize(503, 377);

    mnuSalidasD = menu_->addMenu(QStringLiteral("&Salidas Digitales"));
    mnuSalidasD->setObjectName(QStringLiteral("mnuSalidasD"));
    auto accion = [&](const char* nombre, const char* texto) {
        QAction* a = mnuSalidasD->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromLatin1(nombre));
        return a;
    };
    mnuSalidasDAbrir = accion("mnuSalidasDAbrir", "&Abrir");
    mnuSalidasD->addSeparator();
    mnuSalidasDGuardar = accion("mnuSalidasDGuardar", "&Guardar Como ...");
    mnuSalidasD->addSeparator();
    mnuSalidasDConfigImp = accion("mnuSalidasDConfigImp", "Con&figurar Impresora");
    mnuSalidasDImprimir = accion("mnuSalidasDImprimir", "&Imprimir");
    mnuSalidasD->addSeparator();
    mnuSalidasDSalir = accion("mnuSalidasDSalir", "S&alir");
    // "Abrir" does what a double-click on the list does.
    connect(mnuSalidasDAbrir, &QAction::triggered, this, [this] { Lista_DblClick(); });
    connect(mnuSalidasDGuardar, &QAction::triggered, this, [this] { GuardarComo(); });
    connect(mnuSalidasDConfigImp, &QAction::triggered, this, [this] { ConfigurarImpresora(); });
    connect(mnuSalidasDImprimir, &QAction::triggered, this, [this] { ImprimirDatos(); });
    connect(mnuSalidasDSalir, &QAction::triggered, this, [this] { hide(); });
    modRTU::AplicarAyuda(this);
}

void frmParamSDigitales::RecargarListaParam(std::shared_ptr<CFGSalidasDigColl> ocV)
{
    // TomarColeccion takes the collection first, so ColeccionCFG() below returns it.
    TomarColeccion(std::move(ocV));
    RecordsetPtr rs = ColeccionCFG()->GetRecMembers();
    Lista->clear();
    // Rows are numbered 1, 2, … in recordset order. The same number, as text, is each row's tag,
    // which Editar later uses to look up the output.
    int salida = 1;
    if (rs && rs->recordCount() > 0) {
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            AgregarFila(QString::number(salida),
                        {rt::toText(rs->value(QStringLiteral("ident"))),
                         rt::toText(rs->value(QStringLiteral("textON"))),
                         rt::toText(rs->value(QStringLiteral("textOFF")))},
                        QString::number(salida));
            ++salida;
        }
    }
    // The rows are already built, so an error while closing the recordset is swallowed.
    if (rs) {
        try {
            rs->close();
        } catch (const RuntimeError&) {
        }
    }
}

void frmParamSDigitales::Editar()
{
    // The busy cursor is held in an optional so it can be dropped before the modal dialog runs,
    // and again in the error path.
    std::optional<BusyCursor> espera(std::in_place);
    std::unique_ptr<frmSDigitales> editor;
    try {
        const QString tag = TagSeleccionado();
        editor = std::make_unique<frmSDigitales>(this);
        editor->SoloMostrarLaCFG = false;
        editor->Parametrizar = true;
        editor->setWindowTitle(QStringLiteral("Salida Digital ") + tag);
        editor->CanalM = tag;
        if (RecordEAs_)
            editor->setRecordEA(RecordEAs_);
        // The lookup uses the tag text, for example "2". An unknown tag raises, and the catch
        // below reports it.
        auto salida = ColeccionCFG()->Item(tag);
        if (!salida)
            raiseError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("frmParamSDigitales"),
                       QStringLiteral("La salida %1 no está en la lista de salidas").arg(tag));
        editor->setConfiguracion(salida);
        espera.reset();
        DialogRunner::current().run(*editor);
        // Only an accepted edit rebuilds the list, so changed texts show in the rows.
        if (editor->Acepto())
            RecargarListaParam(cParam);
        editor.reset();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParamSDigitales"),
                                                            QStringLiteral("Editar"));
        // The editor and the cursor are released before the error message is shown.
        editor.reset();
        espera.reset();
        MessageService::current().show(
            this, QStringLiteral("La operación solicitada no puede ser completada[%1]").arg(e.description()),
            MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
    editores::ProcesarEventos();
}

bool frmParamSDigitales::ArmarGrabarCFDigital(const RecordsetPtr& Dat, int32_t DirMem)
{
    // Output records lie 16 registers apart from output 1's. For example, RegistroCFGSalidasDig(1)
    // + 16 gives salida 2.
    const int salida = (DirMem - registros::RegistroCFGSalidasDig(1)) / 16 + 1;
    const QString datos = registros::CodificarCFGSalidasDig(registros::LeerCFGSalidasDig(Dat), salida);
    return EnviarEscritura(DirMem, datos, 2, 3);
}

bool frmParamSDigitales::ArmarGrabarLogAvanzada(LogicasAvanzadas& oLogicas)
{
    // Logic tables lie 10 registers apart. For example, RegistroTablaLogica(1) + 10 gives salida
    // 2.
    const int salida = (oLogicas.DirMemoria - registros::RegistroTablaLogica(1)) / 10 + 1;
    const QString datos = registros::CodificarTablaLogica(registros::LeerTablaLogica(oLogicas), salida);
    return EnviarEscritura(oLogicas.DirMemoria, datos, 2, 3, 10);
}

bool frmParamSDigitales::GrabarSalidasDigitales()
{
    RecordsetPtr rs = ColeccionCFG()->GetRecMembers();
    // With no recordset or no rows there is nothing to write, so the method returns false.
    if (!rs || rs->recordCount() == 0)
        return false;
    const auto salidas = ColeccionCFG()->NewEnum();
    const bool avanzada = modRTU::Estado().FirmwareMayor >= 2;

    // What goes to the RTU, output by output, checked whole before the first request.
    struct Escritura {
        int salida = 0;
        std::shared_ptr<LogicasAvanzadas> tabla;
    };
    std::vector<Escritura> escrituras;
    QStringList mensajes;
    std::set<int> usadas;
    int fila = 0;
    // The i-th recordset row is paired with the i-th enumerated item. fila advances in the loop
    // header, so rows skipped by continue still count.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++fila) {
        Escritura e;
        const auto& item = fila < int(salidas.size()) ? salidas[size_t(fila)] : nullptr;
        e.salida = item ? item->NumeroCanal : 0;
        // An output number must be 1 or 2 and appear only once: set::insert reports a repeat
        // through .second. A row with more rows than items gets no item and so salida 0.
        if (e.salida < 1 || e.salida > 2 || !usadas.insert(e.salida).second) {
            mensajes << QStringLiteral("Salida %1: no se conoce su número de salida en la UTR").arg(fila + 1);
            // Refused rows still push an entry, so escrituras stays aligned with the rows for the
            // second pass.
            escrituras.push_back(e);
            continue;
        }
        const registros::ValoresCFGSalidasDig valores = registros::LeerCFGSalidasDig(rs);
        mensajes << registros::ValidarCFGSalidasDig(valores, e.salida);
        // A table is written only with firmware major 2 or later, logInt equal to 2 and a table
        // present on the item. item is non-null here because the number check passed.
        if (avanzada && valores.logInt == 2 && item->TieneLogAvanzada()) {
            e.tabla = item->ColLogAvanzada();
            // A table whose address is not the one of its output is refused, not rewritten.
            if (e.tabla->DirMemoria != registros::RegistroTablaLogica(e.salida))
                mensajes << QStringLiteral("Salida %1: la lógica avanzada no fue leída de la UTR").arg(e.salida);
            else
                mensajes << registros::ValidarTablaLogica(registros::LeerTablaLogica(*e.tabla), e.salida);
        }
        escrituras.push_back(e);
    }
    // All problems of all outputs go to RechazarRegistro together, before the write loop starts.
    if (!mensajes.isEmpty())
        registros::RechazarRegistro(mensajes);

    fila = 0;
    // Each output's record is sent before its table. The first request without an answer stops the
    // loop, and outputs already written stay written.
    for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++fila) {
        const Escritura& e = escrituras[size_t(fila)];
        if (!ArmarGrabarCFDigital(rs, registros::RegistroCFGSalidasDig(e.salida)))
            return false;
        // A table without an answer is a failed write like a record without one.
        if (e.tabla && !ArmarGrabarLogAvanzada(*e.tabla))
            return false;
    }
    return true;
}

void frmParamSDigitales::cmd_Click(int Index)
{
    BusyCursor espera;
    editores::ProcesarEventos();
    try {
        if (Index == 0) {
            // EscribirLista receives the confirmation text, the error text and the write. Grabar
            // is set and the window hidden only when it reports success.
            if (EscribirLista(
                    QStringLiteral("En esta acción se va a escribir la configuración de las salidas "
                                   "digitales\r\n¿Desea continuar?"),
                    QStringLiteral("Error grabando la configuración de salidas digitales"),
                    [this] { return GrabarSalidasDigitales(); })) {
                Grabar = true;
                hide();
            }
        } else if (Index == 1) {
            Grabar = false;
            hide();
        }
        editores::ProcesarEventos();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(QStringLiteral("frmParamSDigitales"),
                                                            QStringLiteral("cmd_Click( %1 )").arg(Index));
        // On an error, Acepto is cleared and the window is left enabled and open, and the error is
        // shown in the program's message form.
        Acepto = false;
        setEnabled(true);
        MessageService::current().show(this, modRTU::TextoError(modRTU::FormaMensaje::Muestra, e.description()),
                                       MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    }
}
