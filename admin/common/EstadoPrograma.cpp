#include "EstadoPrograma.h"

#include "Clave.h"
#include "ErroresPrograma.h"
#include "MessageService.h"
#include "ProgramPaths.h"
#include "RuntimeError.h"
#include "SettingsFile.h"

#include <QFile>
#include <QWidget>

#include <memory>
#include <sys/stat.h>

namespace modRTU {

namespace {

std::unique_ptr<EstadoPrograma>& estado_()
{
    static std::unique_ptr<EstadoPrograma> e = std::make_unique<EstadoPrograma>();
    return e;
}

QString enCarpeta(const QString& carpeta, const QString& extension)
{
    return carpeta + QLatin1Char('/') + programpaths::programName() + extension;
}

QString enCarpetaPrograma(const QString& extension)
{
    return enCarpeta(programpaths::programFolder(), extension);
}

bool posterior(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The record of a settings file; raises an error when it cannot be read.
QByteArray leerRegistroAjustes(const QString& path)
{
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

QString ArchivoAjustesVigente()
{
    // A save goes to the user's folder while the program folder cannot be written: the file
    // written last holds the settings in effect, wherever it stands.
    const QStringList carpetas = programpaths::programFolders();
    QString elegido = enCarpeta(carpetas.front(), QStringLiteral(".dll"));
    bool hallado = false;
    timespec hora{};
    for (const QString& carpeta : carpetas) {
        const QString ruta = enCarpeta(carpeta, QStringLiteral(".dll"));
        struct stat st {};
        if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
            continue;
        if (!hallado || posterior(st.st_mtim, hora)) {
            elegido = ruta;
            hora = st.st_mtim;
            hallado = true;
        }
    }
    return elegido;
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

// --- Settings store ---------------------------------------------------------------------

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
    return leerRegistroAjustes(ArchivoAjustesVigente());
}

namespace {

bool guardarEn(const QString& path, PropertyBag& ajustes, QString* motivo)
{
    if (ajustes.contains(kClave)) {
        const QString guardada = ajustes.readValue(kClave).toString();
        if (!Clave::EsCifrada(guardada))
            ajustes.writeValue(kClave, Clave::Cifrar(guardada));
    }
    QString error;
    if (settingsfile::writeRecord(path, ajustes.contents(), &error))
        return true;
    RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"), error),
                   QStringLiteral("modRTU"), QStringLiteral("GuardarAjustes"));
    if (motivo)
        *motivo = error;
    return false;
}

// Saves the store to `path`; a failure is logged and told in a message.
bool guardarAvisando(const QString& path, QWidget* ventana)
{
    QString motivo;
    if (guardarEn(path, Estado().Ajustes, &motivo))
        return true;
    MessageService::current().show(ventana,
                                   QStringLiteral("No se pudieron guardar los ajustes.\n[ %1 ]").arg(motivo),
                                   MessageButtons::Ok, MessageIcon::Critical,
                                   ventana ? ventana->windowTitle() : QString());
    return false;
}

} // namespace

bool GuardarAjustes(PropertyBag& ajustes, QString* motivo)
{
    return guardarEn(ArchivoAjustes(), ajustes, motivo);
}

bool GuardarAjustesAvisando(QWidget* ventana)
{
    return guardarAvisando(ArchivoAjustes(), ventana);
}

void GuardarYRecargarAjustes(QWidget* ventana)
{
    // The store is reloaded, from the file just written, only after a successful save;
    // otherwise it keeps the new values.
    const QString path = ArchivoAjustes();
    if (!guardarAvisando(path, ventana))
        return;
    const QByteArray bytes = leerRegistroAjustes(path);
    if (!Estado().Ajustes.setContents(bytes))
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                   QStringLiteral("El archivo de ajustes está dañado"));
}

} // namespace modRTU
