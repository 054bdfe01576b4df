// The main window's work on each data block: the block is read when the cache does not hold
// it yet, copied into the collection of its editor or handed to its view, and the window
// is shown modally; after a write that the RTU accepted the block is read again. The
// general configuration restarts the RTU after its write and sets the link up again.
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

namespace {

const QString kObjeto = QStringLiteral("frmPpal");

bool tieneFilas(const RecordsetPtr& r)
{
    return r && r->isOpen() && r->recordCount() > 0;
}

// The rows of a cached block, first to last (none for a closed record set).
template <class F>
void recorrer(const RecordsetPtr& r, F&& porFila)
{
    if (!r || !r->isOpen())
        return;
    for (r->moveFirst(); !r->eof(); r->moveNext())
        porFila();
}

QString texto(const RecordsetPtr& r, const char* campo)
{
    return r->value(QString::fromLatin1(campo)).toString();
}

// A link on COM1 to COM10 (not TCP).
bool enlaceSerie()
{
    return !PuertoTcp::EsTcp(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1));
}

// The first picture of a list window's own images as its icon.
template <class Ventana>
void iconoPropio(Ventana& ventana)
{
    if (!ventana.img32.empty())
        ventana.setWindowIcon(ventana.img32.front());
}

} // namespace

void frmPpal::TextoInfo(const QString& texto)
{
    paneles_[0]->setText(texto);
}

// --- General configuration ---------------------------------------------------------------

bool frmPpal::LeerConfiguracionGeneral(bool, bool, bool Mostrarform)
{
    try {
        QApplication::processEvents();
        if (!Mostrarform) {
            Ocupacion ocupado(*this);
            PrepararCFGGeneral();
        } else if (!RecordGeneral) {
            bool leida = false;
            {
                Ocupacion ocupado(*this);
                leida = PrepararCFGGeneral();
            }
            if (leida)
                MostrarConfiguracion(true, false);
        } else {
            MostrarConfiguracion(true, false);
        }
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerConfiguracionGeneral"));
        TextoInfo(QString());
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    QApplication::processEvents();
    return false;
}

bool frmPpal::MostrarConfiguracion(bool SeValido, bool SoloMostrarCFG)
{
    bool grabada = false;
    std::unique_ptr<frmCfgGeneral> editor;
    try {
        editor = std::make_unique<frmCfgGeneral>(this);
        if (SoloMostrarCFG) {
            editor->SoloMostrar = true;
            editor->cmdOK->setEnabled(false);
        }
        editor->LoginDone = SeValido;
        editor->Configurar = true;
        editor->setWindowTitle(QStringLiteral("Configuración General"));
        if (!RecordGeneral) {
            MessageService::current().show(this, QStringLiteral("Debe leer una configuración"), MessageButtons::Ok,
                                           MessageIcon::Information, windowTitle());
        } else {
            std::shared_ptr<CFGGeneralColl> coleccion = editor->ColeccionCFG();
            recorrer(RecordGeneral, [&] { coleccion->Add(int16_t(coleccion->counT() + 1), RecordGeneral, QString()); });
            editor->CargarListaParamGral(coleccion);
            DialogRunner::current().run(*editor);
            if (!editor->Grabar && editor->EscrituraInterrumpida())
                RecordGeneral.reset();
            if (editor->Acepto && !editor->Grabar) {
                MessageService::current().show(this, QStringLiteral("La configuración no pudo ser grabada"),
                                               MessageButtons::Ok, MessageIcon::Critical, windowTitle());
            } else if (editor->Acepto && editor->Grabar) {
                MessageService::current().show(this, QStringLiteral("La configuración fue modificada con éxito"),
                                               MessageButtons::Ok, MessageIcon::Information, windowTitle());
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
                    MessageService::current().show(
                        this,
                        QStringLiteral("La modificación de la configuración general \nrequiere el reinicio del equipo. "
                                       "Deberá establecer la\nconexión telefónica nuevamente."),
                        MessageButtons::Ok, MessageIcon::Information, windowTitle());
                QApplication::processEvents();
                grabada = true;
            }
        }
        editor.reset();
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("MostrarConfiguración"));
        editor.reset();
        TextoInfo(QString());
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
    return grabada;
}

// --- Analog inputs, digital outputs, 4-20 mA output --------------------------------------

namespace {

void mensajeExito(QWidget* ventana)
{
    MessageService::current().show(ventana, QStringLiteral("La configuración fue modificada con éxito"),
                                   MessageButtons::Ok, MessageIcon::Information, ventana->windowTitle());
}

} // namespace

bool frmPpal::LeerConfiguracionEntradasAnalogicas(bool, bool, bool Mostrarform)
{
    std::unique_ptr<frmParametrizacion> editor;
    try {
        QApplication::processEvents();
        if (!Mostrarform) {
            Ocupacion ocupado(*this);
            PrepararEntradasAnalogicas(4);
        } else {
            if (!RecordEAs) {
                Ocupacion ocupado(*this);
                PrepararEntradasAnalogicas(4);
            }
            editor = std::make_unique<frmParametrizacion>(this);
            editor->Configurar = false;
            iconoPropio(*editor);
            editor->setWindowTitle(QStringLiteral("Canales Analogicos"));
            if (!RecordEAs) {
                MessageService::current().show(
                    this,
                    QStringLiteral("No se cuenta con la configuración de los canales Analogicos\n"
                                   "Seleccione leer configuración para ello"),
                    MessageButtons::Ok, MessageIcon::Information, QStringLiteral("Error"));
            } else {
                std::shared_ptr<CFGEAnalogicasColl> coleccion = editor->ColeccionCFG();
                recorrer(RecordEAs, [&] {
                    if (!texto(RecordEAs, "ident").isEmpty())
                        coleccion->Add(int16_t(coleccion->counT() + 1), RecordEAs, QString());
                });
                editor->RecargarListaParam(coleccion);
                DialogRunner::current().run(*editor);
                if (editor->Grabar) {
                    mensajeExito(this);
                    Ocupacion ocupado(*this);
                    TextoInfo(QStringLiteral("Leyendo configuración entradas ..."));
                    RecordEAs.reset();
                    RecordEAs = EnlaceUtr::actual().CargarConfiguracionEAnalogicas(modRTU::Estado().ComIdent, 4);
                    TextoInfo(QString());
                } else if (editor->EscrituraInterrumpida()) {
                    RecordEAs.reset();
                }
            }
            editor.reset();
        }
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerConfiguracionEntradasAnalogicas"));
        editor.reset();
        TextoInfo(QString());
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    QApplication::processEvents();
    return false;
}

bool frmPpal::LeerConfiguracionSalidasDigitales(bool, bool, bool Mostrarform)
{
    std::unique_ptr<frmParamSDigitales> editor;
    try {
        QApplication::processEvents();
        if (Mostrarform) {
            if (!RecordSD) {
                Ocupacion ocupado(*this);
                PrepararSalidasDigitales(2);
            }
            editor = std::make_unique<frmParamSDigitales>(this);
            editor->Configurar = true;
            iconoPropio(*editor);
            editor->setWindowTitle(QStringLiteral("Salidas Digitales"));
            if (!RecordSD) {
                MessageService::current().show(
                    this,
                    QStringLiteral("No se cuenta con la configuración de los canales digitales\n"
                                   "Seleccione leer configuración para ello."),
                    MessageButtons::Ok, MessageIcon::Information, windowTitle());
            } else {
                std::shared_ptr<CFGSalidasDigColl> coleccion = editor->ColeccionCFG();
                const bool avanzada = modRTU::Estado().FirmwareMayor >= 2;
                // The output's number is its position in the RTU, whether it is listed or not.
                int16_t salida = 0;
                recorrer(RecordSD, [&] {
                    ++salida;
                    if (texto(RecordSD, "ident").isEmpty())
                        return;
                    coleccion->Add(int16_t(coleccion->counT() + 1), RecordSD, QString());
                    if (avanzada && tieneFilas(RecordLogAvanzada)) {
                        if (auto item = coleccion->Item(QVariant(int(coleccion->counT()))))
                            item->ColLogAvanzada()->LoadAdvancedLogic(RecordLogAvanzada, salida);
                    }
                });
                editor->RecargarListaParam(coleccion);
                editor->setRecordEAs(RecordEAs);
                DialogRunner::current().run(*editor);
                if (editor->Grabar) {
                    mensajeExito(this);
                    Ocupacion ocupado(*this);
                    TextoInfo(QStringLiteral("Leyendo salidas digitales..."));
                    const int16_t id = modRTU::Estado().ComIdent;
                    RecordSD.reset();
                    if (modRTU::Estado().FirmwareMayor >= 2)
                        RecordLogAvanzada.reset();
                    RecordSD = EnlaceUtr::actual().CargarConfiguracionSDigitales(id, 2);
                    if (modRTU::Estado().FirmwareMayor >= 2)
                        RecordLogAvanzada = EnlaceUtr::actual().CargarLogAvanzadaSDigitales(id, 2);
                    TextoInfo(QString());
                } else if (editor->EscrituraInterrumpida()) {
                    RecordSD.reset();
                    RecordLogAvanzada.reset();
                }
            }
            editor.reset();
        }
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerConfiguracionSalidasDigitales"));
        editor.reset();
        TextoInfo(QString());
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    QApplication::processEvents();
    return false;
}

bool frmPpal::LeerConfiguracionSalida4a20(bool, bool, bool Mostrarform)
{
    std::unique_ptr<frmSalida4a20> editor;
    try {
        QApplication::processEvents();
        if (Mostrarform) {
            if (!Record420) {
                Ocupacion ocupado(*this);
                PrepararSalidas4a20(1);
            }
            editor = std::make_unique<frmSalida4a20>(this);
            editor->Configurar = false;
            editor->setWindowTitle(QStringLiteral("Salida 4 a 20 mA"));
            if (!Record420) {
                MessageService::current().show(
                    this,
                    QStringLiteral("No se cuenta con la configuración de salida analógica.\n"
                                   "Seleccione leer configuración para ello."),
                    MessageButtons::Ok, MessageIcon::Information, windowTitle());
            } else {
                std::shared_ptr<CFG4a20Coll> coleccion = editor->ColeccionCFG();
                recorrer(Record420, [&] {
                    const QVariant ajuste = Record420->value(QStringLiteral("aisetup"));
                    if (!ajuste.isNull() && ajuste.toDouble() >= 0)
                        coleccion->Add(int16_t(coleccion->counT() + 1), Record420, QString());
                });
                editor->CargarDatos(coleccion);
                DialogRunner::current().run(*editor);
                if (editor->Grabar) {
                    mensajeExito(this);
                    Ocupacion ocupado(*this);
                    TextoInfo(QStringLiteral("Leyendo salida analógica..."));
                    Record420.reset();
                    Record420 = EnlaceUtr::actual().CargarConfiguracion4a20(modRTU::Estado().ComIdent, 1);
                    TextoInfo(QString());
                } else if (editor->EscrituraInterrumpida()) {
                    Record420.reset();
                }
            }
            editor.reset();
        }
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        // The 4-20 mA output logs under the digital outputs' procedure text, as it always has.
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerConfiguracionSalidasDigitales"));
        editor.reset();
        TextoInfo(QString());
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    QApplication::processEvents();
    return false;
}

// --- Views -------------------------------------------------------------------------------

bool frmPpal::LeerAlarmas()
{
    try {
        QApplication::processEvents();
        bool leidas = false;
        {
            Ocupacion ocupado(*this);
            leidas = PrepararAlarmas();
        }
        if (leidas)
            MostrarAlarmas(true, false);
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerAlarmas"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    return false;
}

bool frmPpal::MostrarAlarmas(bool, bool)
{
    std::unique_ptr<frmAlarmas> vista;
    try {
        vista = std::make_unique<frmAlarmas>(this);
        vista->setWindowTitle(QStringLiteral("Alarmas del equipo"));
        if (!RecordAlarmas) {
            MessageService::current().show(this, QStringLiteral("No se leyo las alarmas"), MessageButtons::Ok,
                                           MessageIcon::Information, windowTitle());
        } else {
            // The view names its frames after the inputs.
            if (tieneFilas(RecordEAs))
                vista->setRecordEA(RecordEAs);
            AlarmasColl& coleccion = vista->ColeccionCFG();
            recorrer(RecordAlarmas, [&] { coleccion.Add(int16_t(coleccion.counT() + 1), RecordAlarmas, QString()); });
            vista->CargarListaParamGral(vista->cParam);
            DialogRunner::current().run(*vista);
        }
        vista.reset();
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("MostrarConfiguración"));
        vista.reset();
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
    return false;
}

bool frmPpal::ForzarEstados()
{
    try {
        MostrarEstados(false, false);
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("LeerAlarmas"));
        modRTU::MostrarError(this, modRTU::FormaMensaje::Lectura, e);
    }
    return false;
}

bool frmPpal::MostrarEstados(bool, bool)
{
    std::unique_ptr<frmEstados> vista;
    try {
        vista = std::make_unique<frmEstados>(this);
        vista->setWindowTitle(QStringLiteral("Forzar salidas del equipo"));
        // Forcing works on the cached configuration of both kinds of output.
        if (!tieneFilas(RecordSD) || !tieneFilas(Record420)) {
            MessageService::current().show(this, QStringLiteral("Debe leer la configuración de las salidas"),
                                           MessageButtons::Ok, MessageIcon::Information, windowTitle());
        } else {
            vista->RecordSD = RecordSD;
            vista->Record420 = Record420;
            vista->Mostrar();
            DialogRunner::current().run(*vista);
        }
        vista.reset();
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("MostrarEstados"));
        vista.reset();
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
    return false;
}

void frmPpal::MostrarDatos()
{
    std::unique_ptr<frmDatos> vista;
    try {
        QApplication::processEvents();
        if (!RecordEAs) {
            const MessageAnswer r = MessageService::current().show(
                this, QStringLiteral("No se ha leido la configuración de las entradas\n¿Desea leerla ahora?"),
                MessageButtons::YesNo, MessageIcon::Question, windowTitle());
            // Only the analog block is read: the data view opens at the next request.
            if (r == MessageAnswer::Yes)
                LeerConfiguracionEntradasAnalogicas(false, false, false);
        } else if (tieneFilas(RecordEAs)) {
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
        }
        vista.reset();
    } catch (...) {
        const RuntimeError e = modRTU::ErrorActual();
        modRTU::RegistrarError(e, kObjeto, QStringLiteral("MostrarDatos"));
        vista.reset();
        modRTU::MostrarError(this, modRTU::FormaMensaje::Muestra, e);
    }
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
