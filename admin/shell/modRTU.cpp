#include "modRTU.h"

#include "Clave.h"
#include "CodePage.h"
#include "DialogRunner.h"
#include "ErrorLog.h"
#include "HelpService.h"
#include "InstanciaUnica.h"
#include "MessageService.h"
#include "ProgramPaths.h"
#include "RegistroErrores.h"
#include "SettingsFile.h"
#include "frmLogin.h"
#include "frmPpal.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace modRTU {

namespace {

std::unique_ptr<EstadoPrograma>& estado_()
{
    static std::unique_ptr<EstadoPrograma> e = std::make_unique<EstadoPrograma>();
    return e;
}

QString enCarpetaPrograma(const QString& extension)
{
    return programpaths::programFolder() + QLatin1Char('/') + programpaths::programName()
           + extension;
}

} // namespace

EstadoPrograma& Estado()
{
    return *estado_();
}

void ReiniciarEstado()
{
    estado_() = std::make_unique<EstadoPrograma>();
}

QString ArchivoAjustes()
{
    return enCarpetaPrograma(QStringLiteral(".dll"));
}

QString ArchivoErrores()
{
    return enCarpetaPrograma(QStringLiteral(".err"));
}

QString ArchivoAyuda()
{
    return programpaths::installFolder() + QStringLiteral("/Ayuda/") + programpaths::programName()
           + QStringLiteral(".html");
}

QString ArchivoInstalacion()
{
    return programpaths::installFolder() + QLatin1Char('/') + programpaths::programName()
           + QStringLiteral(".ini");
}

// --- Start-up ------------------------------------------------------------------------------

bool Main()
{
    // 1. Another copy running: it comes to the front and this one ends untouched.
    static InstanciaUnica* instancia = nullptr;
    if (!instancia)
        instancia = new InstanciaUnica(qApp);
    if (instancia->HayOtraCopia()) {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Instancia no deseada"));
        std::fprintf(stderr, "Instancia no deseada: %s ya está en ejecución.\n",
                     qPrintable(programpaths::programName()));
        return false;
    }
    // The configuration model logs its trapped errors through the program's logger.
    InstalarRegistradorErrores(&RegistrarError);
    // 2. and 3.
    EstablecerArchivoAyuda();
    CargarAjustes();
    if (!Estado().Ajustes.contains(kClave) && !ClaveInicial()) {
        MessageService::current().show(
            nullptr,
            QStringLiteral("La instalación no tiene contraseña inicial (ClaveInicial en %1).")
                .arg(ArchivoInstalacion()),
            MessageButtons::Ok, MessageIcon::Critical);
    }
    // 4. to 6.
    bool acceso = false;
    {
        frmLogin login;
        login.Clave = ClaveGuardada();
        DialogRunner::current().run(login);
        acceso = login.LoginSucceeded;
    }
    // 7. Refused: nothing is written and the program ends.
    if (!acceso)
        return false;
    auto* ppal = new frmPpal;
    ppal->setAttribute(Qt::WA_DeleteOnClose);
    ppal->Form_Load();
    ppal->show();
    return true;
}

// --- Settings store ---------------------------------------------------------------------

void EstablecerArchivoAyuda()
{
    HelpService::current().setHelpFile(ArchivoAyuda());
}

void CargarAjustes()
{
    try {
        if (!Estado().Ajustes.setContents(LeerArchivoAjustes()))
            Estado().Ajustes.clear();
    } catch (...) {
        // A missing or damaged file leaves the store empty: every read gives its default.
        Estado().Ajustes.clear();
    }
}

QByteArray LeerArchivoAjustes()
{
    const QString path = ArchivoAjustes();
    QString motivo;
    auto record = settingsfile::readRecord(path, &motivo);
    if (!record) {
        if (!QFile::exists(path))
            raiseError(ErrorNumber::FileNotFound, QStringLiteral("modRTU"),
                       QStringLiteral("No se encuentra el archivo de ajustes %1").arg(path));
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"), motivo);
    }
    return *record;
}

bool GuardarAjustes(PropertyBag& ajustes, QString* motivo)
{
    if (ajustes.contains(kClave)) {
        const QString guardada = ajustes.readValue(kClave).toString();
        if (!Clave::EsCifrada(guardada))
            ajustes.writeValue(kClave, Clave::Cifrar(guardada));
    }
    return settingsfile::writeRecord(ArchivoAjustes(), ajustes.contents(), motivo);
}

void GuardarYRecargarAjustes()
{
    // The store is reloaded only after a successful save; otherwise it keeps the new values.
    if (!GuardarAjustes(Estado().Ajustes))
        return;
    const QByteArray bytes = LeerArchivoAjustes();
    if (!Estado().Ajustes.setContents(bytes))
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                   QStringLiteral("El archivo de ajustes está dañado"));
}

std::optional<QString> ClaveInicial()
{
    QFile f(ArchivoInstalacion());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        if (linea.startsWith(QStringLiteral("ClaveInicial=")))
            return linea.mid(int(sizeof("ClaveInicial=")) - 1);
    }
    return std::nullopt;
}

QString ClaveGuardada()
{
    QVariant guardada = Estado().Ajustes.readValue(kClave);
    if (guardada.isValid())
        return guardada.toString();
    // No installation default: a value that no password matches.
    return ClaveInicial().value_or(QStringLiteral("pbkdf2-sha256$0$$"));
}

// --- Error log and shared routines ----------------------------------------------------

void RegistrarError(const RuntimeError& error, const QString& objeto, const QString& procedimiento)
{
    errorlog::appendRecord(ArchivoErrores(), error, objeto, procedimiento);
}

RuntimeError ErrorActual()
{
    try {
        throw;
    } catch (const RuntimeError& e) {
        return e;
    } catch (const std::exception& e) {
        return RuntimeError(51, QStringLiteral("AdminHv7203"),
                            QStringLiteral("Error interno: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return RuntimeError(51, QStringLiteral("AdminHv7203"), QStringLiteral("Error interno"));
    }
}

QString LeerArchivo(const QString& nombre)
{
    const QString path = programpaths::programFolder() + QLatin1Char('/') + nombre;
    QFile f(path);
    // Opened for reading and writing, so a missing file is created empty.
    if (!f.open(QIODevice::ReadWrite)) {
        RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                                    QStringLiteral("No se puede abrir %1: %2").arg(path, f.errorString())),
                       QStringLiteral("modRTU"), QStringLiteral("leyendo archivo de bkp"));
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                                    QStringLiteral("No se puede leer %1: %2").arg(path, f.errorString())),
                       QStringLiteral("modRTU"), QStringLiteral("leyendo archivo de bkp"));
        return {};
    }
    return cp1252::decode(bytes);
}

bool SeleccionarImpresora()
{
    CommonDialog propio;
    CommonDialog* dialogo = Estado().DialogoComun ? Estado().DialogoComun : &propio;
    dialogo->cancelError = true;
    dialogo->flags = 0x18000C;
    try {
        dialogo->showPrinter(QApplication::activeWindow());
    } catch (...) {
        return false;
    }
    Estado().NombreImpresora = CommonDialog::printerName();
    return true;
}

// --- Messages ------------------------------------------------------------------------

QString TextoError(FormaMensaje forma, const QString& descripcion)
{
    switch (forma) {
    case FormaMensaje::Lectura:
        return QStringLiteral("La operación solicitada no puede ser completada\n[%1]").arg(descripcion);
    case FormaMensaje::Muestra:
        return QStringLiteral("La operación solicitada no puede completarse\n[ %1 ]").arg(descripcion);
    case FormaMensaje::EnLinea:
        return QStringLiteral("La operación solicitada no puede completarse[%1]").arg(descripcion);
    }
    return descripcion;
}

void MostrarError(QWidget* ventana, FormaMensaje forma, const RuntimeError& error)
{
    MessageService::current().show(ventana, TextoError(forma, error.description()),
                                   MessageButtons::Ok, MessageIcon::Critical,
                                   ventana ? ventana->windowTitle() : QString());
}

// --- Help --------------------------------------------------------------------------

void AplicarAyuda(QWidget* ventana)
{
    try {
        HelpService::current().applyHelpFile(ventana);
    } catch (...) {
    }
}

void MostrarAyuda(QWidget* ventana, int contexto)
{
    // Before the main window loads (the login at start-up) a dialog of its own serves.
    CommonDialog propio;
    CommonDialog* dialogo = Estado().DialogoComun ? Estado().DialogoComun : &propio;
    try {
        dialogo->flags = 1;
        dialogo->helpFile = ArchivoAyuda();
        dialogo->helpCommand = CommonDialog::HelpContext;
        dialogo->helpContext = contexto;
        dialogo->showHelp(ventana);
    } catch (...) {
    }
}

} // namespace modRTU
