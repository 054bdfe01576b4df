// The main window's work on each data block: the block is read when the cache does not hold
// it yet, copied into the collection of its editor or handed to its view, and the window
// is shown modally; after a write that the RTU accepted the block is read again. The
// general configuration restarts the RTU after its write and sets the link up again.
//
// The analog inputs, the digital outputs and the 4-20 mA output go through one routine
// (EditarBloque), driven by a row of the table below that names the block, its window, its
// texts and what is read again after a write.
//
// A written block leaves the cache before it is read again: when that read fails, the next
// use reads the block afresh rather than showing the values the RTU no longer holds. A write
// that stopped part way (a request without answer, then "Cancelar") leaves the cache too:
// the RTU holds some of the new values, and a later write of the old ones would undo them.
#include "frmPpal.h"

#include "AlarmasColl.h"
#include "CFG4a20Coll.h"
#include "CFGEAnalogicasColl.h"
#include "CFGGeneralColl.h"
#include "CFGSalidasDigColl.h"
#include "Conversions.h"
#include "DialogRunner.h"
#include "EnlaceUtr.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "LogicasAvanzadas.h"
#include "MessageService.h"
#include "PuertoTcp.h"
#include "frmAlarmas.h"
#include "frmCfgGeneral.h"
#include "frmComandos.h"
#include "frmDatos.h"
#include "frmEstados.h"
#include "frmLecturaFlash.h"
#include "frmParamSDigitales.h"
#include "frmParametrizacion.h"
#include "frmSalida4a20.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using modRTU::FormaMensaje;

// One configuration block shown in its editor and written back.
struct frmPpal::BloqueEditor {
    // The procedure text of the error log.
    const char* procedimiento;
    // The cached block and its preparation, run when the cache does not hold it.
    RecordsetPtr frmPpal::*bloque;
    bool (frmPpal::*preparar)(int16_t Cant);
    int16_t cantidad;
    // Without the window (Mostrarform False) the block is read all the same.
    bool leerSinVentana;
    // The editor's Configurar flag and caption.
    bool configurar;
    const char* titulo;
    // The message when the block could not be read, and whether its title is "Error"
    // (otherwise the main window's caption).
    const char* sinBloque;
    bool tituloError;
    // After an accepted write: the information panel's text while the block is read again,
    // the reader, and whether the advanced logic of the outputs is read with it.
    const char* releyendo;
    RecordsetPtr (EnlaceUtr::*releer)(int16_t COmIdent, int16_t Cant);
    bool conLogica;
};

namespace {

const QString kObjeto = QStringLiteral("frmPpal");

// The blocks, each on four lines: the procedure text, the cached block, its preparation and
// count; read without the window, Configurar, the caption; the message when it was not read
// and whether its title is "Error"; the re-read text, the reader, the advanced logic too.
const frmPpal::BloqueEditor kEntradas{
    "LeerConfiguracionEntradasAnalogicas", &frmPpal::RecordEAs, &frmPpal::PrepararEntradasAnalogicas, 4,
    true, false, "Canales Analogicos",
    "No se cuenta con la configuración de los canales Analogicos\nSeleccione leer configuración para ello", true,
    "Leyendo configuración entradas ...", &EnlaceUtr::CargarConfiguracionEAnalogicas, false};
const frmPpal::BloqueEditor kSalidas{
    "LeerConfiguracionSalidasDigitales", &frmPpal::RecordSD, &frmPpal::PrepararSalidasDigitales, 2,
    false, true, "Salidas Digitales",
    "No se cuenta con la configuración de los canales digitales\nSeleccione leer configuración para ello.", false,
    "Leyendo salidas digitales...", &EnlaceUtr::CargarConfiguracionSDigitales, true};
// The 4-20 mA output logs under the digital outputs' procedure text, as it always has.
const frmPpal::BloqueEditor kSalida420{
    "LeerConfiguracionSalidasDigitales", &frmPpal::Record420, &frmPpal::PrepararSalidas4a20, 1,
    false, false, "Salida 4 a 20 mA",
    "No se cuenta con la configuración de salida analógica.\nSeleccione leer configuración para ello.", false,
    "Leyendo salida analógica...", &EnlaceUtr::CargarConfiguracion4a20, false};

bool tieneFilas(const RecordsetPtr& r)
{
    return r && r->isOpen() && r->recordCount() > 0;
}

QString texto(const RecordsetPtr& r, const char* campo)
{
    return r->value(QString::fromLatin1(campo)).toString();
}

bool conNombre(const RecordsetPtr& r)
{
    return !texto(r, "ident").isEmpty();
}

// Adds the rows of a cached block, first to last, to a window's collection: each row that
// `acepta` takes, with the index counT + 1 and an empty key. `agregada` follows each row
// added, with the row's position in the block (counted over every row, added or not).
template <class Coleccion, class Acepta, class Agregada>
void agregarFilas(Coleccion& coleccion, const RecordsetPtr& filas, Acepta&& acepta, Agregada&& agregada)
{
    if (!filas || !filas->isOpen())
        return;
    int16_t posicion = 0;
    for (filas->moveFirst(); !filas->eof(); filas->moveNext()) {
        ++posicion;
        if (!acepta())
            continue;
        coleccion.Add(int16_t(coleccion.counT() + 1), filas, QString());
        agregada(posicion);
    }
}

template <class Coleccion>
void agregarFilas(Coleccion& coleccion, const RecordsetPtr& filas)
{
    agregarFilas(coleccion, filas, [] { return true; }, [](int16_t) {});
}

// A link on COM1 to COM10 (not TCP).
bool enlaceSerie()
{
    return !PuertoTcp::EsTcp(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1));
}

// The list windows show the first of their own pictures as their icon; the 4-20 mA editor
// has none.
void iconoPropio(ListaCanales& ventana)
{
    if (!ventana.img32.empty())
        ventana.setWindowIcon(ventana.img32.front());
}
void iconoPropio(QWidget&) {}

// What each editor's collection takes of the cached block, and the editor's fill operation.
void llenar(frmPpal& ppal, frmParametrizacion& editor)
{
    std::shared_ptr<CFGEAnalogicasColl> coleccion = editor.ColeccionCFG();
    agregarFilas(*coleccion, ppal.RecordEAs, [&] { return conNombre(ppal.RecordEAs); }, [](int16_t) {});
    editor.RecargarListaParam(coleccion);
}

void llenar(frmPpal& ppal, frmParamSDigitales& editor)
{
    std::shared_ptr<CFGSalidasDigColl> coleccion = editor.ColeccionCFG();
    const bool avanzada = modRTU::Estado().FirmwareMayor >= 2;
    // The output's number is its position in the RTU, whether it is listed or not.
    agregarFilas(*coleccion, ppal.RecordSD, [&] { return conNombre(ppal.RecordSD); }, [&](int16_t salida) {
        if (avanzada && tieneFilas(ppal.RecordLogAvanzada)) {
            if (auto item = coleccion->Item(QVariant(int(coleccion->counT()))))
                item->ColLogAvanzada()->LoadAdvancedLogic(ppal.RecordLogAvanzada, salida);
        }
    });
    editor.RecargarListaParam(coleccion);
    editor.setRecordEAs(ppal.RecordEAs);
}

void llenar(frmPpal& ppal, frmSalida4a20& editor)
{
    std::shared_ptr<CFG4a20Coll> coleccion = editor.ColeccionCFG();
    const auto ajusteValido = [&] {
        const QVariant ajuste = ppal.Record420->value(QStringLiteral("aisetup"));
        return !ajuste.isNull() && ajuste.toDouble() >= 0;
    };
    agregarFilas(*coleccion, ppal.Record420, ajusteValido, [](int16_t) {});
    editor.CargarDatos(coleccion);
}

void mensaje(QWidget* ventana, const QString& texto, MessageIcon icono, const QString& titulo)
{
    MessageService::current().show(ventana, texto, MessageButtons::Ok, icono, titulo);
}

void mensaje(QWidget* ventana, const char* texto, MessageIcon icono = MessageIcon::Information)
{
    mensaje(ventana, QString::fromUtf8(texto), icono, ventana->windowTitle());
}

} // namespace

void frmPpal::TextoInfo(const QString& texto)
{
    paneles_[0]->setText(texto);
}

// Every routine here traps its errors the same way: the error is logged under the routine's
// procedure text, the window it created is unloaded, the information panel cleared and the
// message shown in the routine's shape; nothing is raised further.
template <class Ventana, class Cuerpo>
void frmPpal::Ejecutar(const char* procedimiento, FormaMensaje forma, Cuerpo&& cuerpo)
{
    std::unique_ptr<Ventana> ventana;
    try {
        cuerpo(ventana);
        ventana.reset();
    } catch (...) {
        const RuntimeError e = modRTU::RegistrarErrorActual(kObjeto, QString::fromUtf8(procedimiento));
        ventana.reset();
        TextoInfo(QString());
        modRTU::MostrarError(this, forma, e);
    }
}

// --- General configuration ---------------------------------------------------------------

bool frmPpal::LeerConfiguracionGeneral(bool, bool, bool Mostrarform)
{
    Ejecutar<QDialog>("LeerConfiguracionGeneral", FormaMensaje::Lectura, [&](auto&) {
        QApplication::processEvents();
        bool leida = RecordGeneral != nullptr;
        if (!Mostrarform || !RecordGeneral) {
            Ocupacion ocupado(*this);
            leida = PrepararCFGGeneral();
        }
        if (Mostrarform && leida)
            MostrarConfiguracion(true, false);
    });
    QApplication::processEvents();
    return false;
}

bool frmPpal::MostrarConfiguracion(bool SeValido, bool SoloMostrarCFG)
{
    bool grabada = false;
    Ejecutar<frmCfgGeneral>("MostrarConfiguración", FormaMensaje::Muestra, [&](auto& editor) {
        editor = std::make_unique<frmCfgGeneral>(this);
        if (SoloMostrarCFG) {
            editor->SoloMostrar = true;
            editor->cmdOK->setEnabled(false);
        }
        editor->LoginDone = SeValido;
        editor->Configurar = true;
        editor->setWindowTitle(QStringLiteral("Configuración General"));
        if (!RecordGeneral) {
            mensaje(this, "Debe leer una configuración");
            return;
        }
        std::shared_ptr<CFGGeneralColl> coleccion = editor->ColeccionCFG();
        agregarFilas(*coleccion, RecordGeneral);
        editor->CargarListaParamGral(coleccion);
        DialogRunner::current().run(*editor);
        if (!editor->Grabar && editor->EscrituraInterrumpida())
            RecordGeneral.reset();
        if (editor->Acepto && !editor->Grabar)
            mensaje(this, "La configuración no pudo ser grabada", MessageIcon::Critical);
        else if (editor->Acepto && editor->Grabar)
            grabada = ReiniciarTrasEscritura();
    });
    return grabada;
}

bool frmPpal::ReiniciarTrasEscritura()
{
    mensaje(this, "La configuración fue modificada con éxito");
    const int16_t id = modRTU::Estado().ComIdent;
    const bool telefono = modRTU::Estado().ModoTelefono;
    {
        Ocupacion ocupado(*this);
        TextoInfo(QStringLiteral("Reinicio del equipo..."));
        EnlaceUtr::actual().ResetHv7203(id);
        TextoInfo(QString());
        QApplication::processEvents();
        // The editor stored the RTU's new speed: a serial port reopens at it.
        if (enlaceSerie())
            ConfigurarEnlace();
        if (!telefono) {
            TextoInfo(QStringLiteral("Leyendo configuración general..."));
            RecordGeneral.reset();
            RecordGeneral = EnlaceUtr::actual().CargarConfiguracionGeneral(id);
        }
        TextoInfo(QString());
    }
    if (telefono)
        mensaje(this,
                "La modificación de la configuración general \nrequiere el reinicio del equipo. "
                "Deberá establecer la\nconexión telefónica nuevamente.");
    QApplication::processEvents();
    return true;
}

// --- Analog inputs, digital outputs, 4-20 mA output --------------------------------------

bool frmPpal::LeerConfiguracionEntradasAnalogicas(bool, bool, bool Mostrarform)
{
    EditarBloque<frmParametrizacion>(kEntradas, Mostrarform);
    return false;
}

bool frmPpal::LeerConfiguracionSalidasDigitales(bool, bool, bool Mostrarform)
{
    EditarBloque<frmParamSDigitales>(kSalidas, Mostrarform);
    return false;
}

bool frmPpal::LeerConfiguracionSalida4a20(bool, bool, bool Mostrarform)
{
    EditarBloque<frmSalida4a20>(kSalida420, Mostrarform);
    return false;
}

template <class Editor>
void frmPpal::EditarBloque(const BloqueEditor& b, bool Mostrarform)
{
    RecordsetPtr& bloque = this->*b.bloque;
    Ejecutar<Editor>(b.procedimiento, FormaMensaje::Lectura, [&](std::unique_ptr<Editor>& editor) {
        QApplication::processEvents();
        if (!Mostrarform && !b.leerSinVentana)
            return;
        if (!Mostrarform || !bloque) {
            Ocupacion ocupado(*this);
            (this->*b.preparar)(b.cantidad);
        }
        if (!Mostrarform)
            return;
        editor = std::make_unique<Editor>(this);
        editor->Configurar = b.configurar;
        iconoPropio(*editor);
        editor->setWindowTitle(QString::fromUtf8(b.titulo));
        if (!bloque) {
            mensaje(this, QString::fromUtf8(b.sinBloque), MessageIcon::Information,
                    b.tituloError ? QStringLiteral("Error") : windowTitle());
            return;
        }
        llenar(*this, *editor);
        DialogRunner::current().run(*editor);
        if (editor->Grabar) {
            mensaje(this, "La configuración fue modificada con éxito");
            Ocupacion ocupado(*this);
            TextoInfo(QString::fromUtf8(b.releyendo));
            const int16_t id = modRTU::Estado().ComIdent;
            const bool logica = b.conLogica && modRTU::Estado().FirmwareMayor >= 2;
            bloque.reset();
            if (logica)
                RecordLogAvanzada.reset();
            bloque = (EnlaceUtr::actual().*b.releer)(id, b.cantidad);
            if (logica)
                RecordLogAvanzada = EnlaceUtr::actual().CargarLogAvanzadaSDigitales(id, 2);
            TextoInfo(QString());
        } else if (editor->EscrituraInterrumpida()) {
            bloque.reset();
            if (b.conLogica)
                RecordLogAvanzada.reset();
        }
    });
    QApplication::processEvents();
}

// --- Views -------------------------------------------------------------------------------

bool frmPpal::LeerAlarmas()
{
    Ejecutar<QDialog>("LeerAlarmas", FormaMensaje::Lectura, [&](auto&) {
        QApplication::processEvents();
        bool leidas = false;
        {
            Ocupacion ocupado(*this);
            leidas = PrepararAlarmas();
        }
        if (leidas)
            MostrarAlarmas(true, false);
    });
    return false;
}

bool frmPpal::MostrarAlarmas(bool, bool)
{
    Ejecutar<frmAlarmas>("MostrarConfiguración", FormaMensaje::Muestra, [&](auto& vista) {
        vista = std::make_unique<frmAlarmas>(this);
        vista->setWindowTitle(QStringLiteral("Alarmas del equipo"));
        if (!RecordAlarmas) {
            mensaje(this, "No se leyo las alarmas");
            return;
        }
        // The view names its frames after the inputs.
        if (tieneFilas(RecordEAs))
            vista->setRecordEA(RecordEAs);
        agregarFilas(vista->ColeccionCFG(), RecordAlarmas);
        vista->CargarListaParamGral(vista->cParam);
        DialogRunner::current().run(*vista);
    });
    return false;
}

bool frmPpal::ForzarEstados()
{
    Ejecutar<QDialog>("LeerAlarmas", FormaMensaje::Lectura, [&](auto&) { MostrarEstados(false, false); });
    return false;
}

bool frmPpal::MostrarEstados(bool, bool)
{
    Ejecutar<frmEstados>("MostrarEstados", FormaMensaje::Muestra, [&](auto& vista) {
        vista = std::make_unique<frmEstados>(this);
        vista->setWindowTitle(QStringLiteral("Forzar salidas del equipo"));
        // Forcing works on the cached configuration of both kinds of output.
        if (!tieneFilas(RecordSD) || !tieneFilas(Record420)) {
            mensaje(this, "Debe leer la configuración de las salidas");
            return;
        }
        vista->RecordSD = RecordSD;
        vista->Record420 = Record420;
        vista->Mostrar();
        DialogRunner::current().run(*vista);
    });
    return false;
}

void frmPpal::MostrarDatos()
{
    Ejecutar<frmDatos>("MostrarDatos", FormaMensaje::Muestra, [&](auto& vista) {
        QApplication::processEvents();
        if (!RecordEAs) {
            const MessageAnswer r = MessageService::current().show(
                this, QStringLiteral("No se ha leido la configuración de las entradas\n¿Desea leerla ahora?"),
                MessageButtons::YesNo, MessageIcon::Question, windowTitle());
            // Only the analog block is read: the data view opens at the next request.
            if (r == MessageAnswer::Yes)
                LeerConfiguracionEntradasAnalogicas(false, false, false);
            return;
        }
        if (!tieneFilas(RecordEAs))
            return;
        vista = std::make_unique<frmDatos>(this);
        vista->CdatosATraer = 0;
        double registros = 0;
        {
            Ocupacion ocupado(*this);
            registros = EnlaceUtr::actual().RegistrosEnMem(modRTU::Estado().ComIdent);
        }
        vista->CdatosATraer = rt::toInt32(registros);
        vista->DatosATraer->setText(QStringLiteral("Traer desde registro: "));
        vista->lblInfo->setText(QStringLiteral("Registros: ") + QString::number(vista->CdatosATraer));
        vista->DatosALeer->setText(QStringLiteral("0"));
        vista->cmd[0]->setEnabled(vista->CdatosATraer != 0);
        vista->setRecordEAs(RecordEAs);
        DialogRunner::current().run(*vista);
    });
    QApplication::processEvents();
}

// --- Advanced functions ------------------------------------------------------------------

void frmPpal::MostrarComandos()
{
    // Errors go to the advanced menu's handler.
    auto ventana = std::make_unique<frmComandos>(this);
    DialogRunner::current().run(*ventana);
}

void frmPpal::MostrarLecturaFlash()
{
    auto ventana = std::make_unique<frmLecturaFlash>(this);
    DialogRunner::current().run(*ventana);
}
