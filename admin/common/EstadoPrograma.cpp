#include "EstadoPrograma.h"

#include "Clave.h"
#include "ProgramPaths.h"
#include "RuntimeError.h"
#include "SettingsFile.h"

#include <QFile>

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

} // namespace modRTU
