#include "EstadoPrograma.h"

#include "Clave.h"
#include "ErroresPrograma.h"
#include "MessageService.h"
#include "ProgramPaths.h"
#include "RuntimeError.h"
#include "SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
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

const QString kDanado = QStringLiteral("El archivo de ajustes está dañado");

// The settings files that exist in the program's folders, the one written last first (on
// equal times, the executable's folder's first).
QStringList archivosAjustesPorFecha()
{
    struct Archivo {
        QString ruta;
        timespec hora;
    };
    QList<Archivo> archivos;
    for (const QString& carpeta : programpaths::programFolders()) {
        const QString ruta = enCarpeta(carpeta, QStringLiteral(".dll"));
        struct stat st {};
        if (::stat(QFile::encodeName(ruta).constData(), &st) == 0)
            archivos.append({ruta, st.st_mtim});
    }
    std::stable_sort(archivos.begin(), archivos.end(),
                     [](const Archivo& a, const Archivo& b) { return posterior(a.hora, b.hora); });
    QStringList rutas;
    for (const Archivo& a : archivos)
        rutas << a.ruta;
    return rutas;
}

// The record of one settings file once it has passed its check: the record whole and the
// contents it carries readable as a store. Nothing when the file cannot be read or fails
// the check; `motivo` then receives the reason.
std::optional<QByteArray> leerAjustesComprobados(const QString& ruta, QString* motivo)
{
    QString error;
    auto record = settingsfile::readRecord(ruta, &error);
    if (record) {
        QMap<QString, QVariant> valores;
        if (PropertyBag::decode(*record, valores))
            return record;
        error = kDanado;
    }
    if (motivo)
        *motivo = error;
    return std::nullopt;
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

// What a damaged settings file is reported as, in the error log and to the user.
QString descripcionDanado(const QString& ruta, const QString& motivo)
{
    return QStringLiteral("No se puede usar el archivo de ajustes %1: %2").arg(ruta, motivo);
}

struct LecturaAjustes {
    QString ruta;                      // the file read; empty when none could be
    std::optional<QByteArray> record;  // its record
    QList<std::pair<QString, QString>> pasados; // damaged files passed over, with the reason
};

// The settings in effect: the newest settings file that can be read and passes its check.
// A newer one that cannot is passed over; a file that is not there is no damage.
LecturaAjustes leerAjustesVigentes()
{
    LecturaAjustes lectura;
    for (const QString& ruta : archivosAjustesPorFecha()) {
        QString motivo;
        lectura.record = leerAjustesComprobados(ruta, &motivo);
        if (lectura.record) {
            lectura.ruta = ruta;
            return lectura;
        }
        if (QFileInfo::exists(ruta))
            lectura.pasados.append({ruta, motivo});
    }
    return lectura;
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
    const LecturaAjustes lectura = leerAjustesVigentes();
    // The record has passed its check, so the store takes its contents whole.
    if (!lectura.record || !Estado().Ajustes.setContents(*lectura.record))
        Estado().Ajustes.clear();
    QStringList danados;
    QStringList descripciones;
    for (const auto& [ruta, motivo] : lectura.pasados) {
        danados << ruta;
        descripciones << QStringLiteral("[ %1 ]").arg(descripcionDanado(ruta, motivo));
        RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                                    descripcionDanado(ruta, motivo)),
                       QStringLiteral("modRTU"), QStringLiteral("CargarAjustes"));
    }
    Estado().AjustesDanados = danados;
    if (danados.isEmpty())
        return;
    // Told once, at start: a damaged file is never silently taken for "no settings".
    const QString usados = lectura.record
                               ? QStringLiteral("Se usan los ajustes guardados en %1.").arg(lectura.ruta)
                               : QStringLiteral("Se usan los ajustes iniciales.");
    MessageService::current().show(nullptr,
                                   QStringLiteral("No se pudieron leer los ajustes.\n%1\n%2")
                                       .arg(descripciones.join(QLatin1Char('\n')), usados),
                                   MessageButtons::Ok, MessageIcon::Exclamation);
}

QByteArray LeerArchivoAjustes()
{
    const LecturaAjustes lectura = leerAjustesVigentes();
    if (lectura.record)
        return *lectura.record;
    if (!lectura.pasados.isEmpty())
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                   descripcionDanado(lectura.pasados.front().first, lectura.pasados.front().second));
    raiseError(ErrorNumber::FileNotFound, QStringLiteral("modRTU"),
               QStringLiteral("No se encuentra el archivo de ajustes %1")
                   .arg(enCarpeta(programpaths::programFolders().front(), QStringLiteral(".dll"))));
}

namespace {

bool guardarEn(const QString& path, PropertyBag& ajustes, QString* motivo)
{
    if (ajustes.contains(kClave)) {
        const QString guardada = ajustes.readValue(kClave).toString();
        if (!Clave::EsCifrada(guardada))
            ajustes.writeValue(kClave, Clave::Cifrar(guardada));
    }
    const QByteArray contenido = ajustes.contents();
    QString error;
    if (settingsfile::writeRecord(path, contenido, &error)) {
        // A file passed over at start as damaged is replaced by this save too, when it is
        // still damaged, so that no damaged settings file is left behind: it then holds the
        // record just saved. One that cannot be written stays older than the saved file,
        // which is read in its place.
        for (const QString& danado : std::exchange(Estado().AjustesDanados, {})) {
            if (QFileInfo(danado).absoluteFilePath() == QFileInfo(path).absoluteFilePath()
                || !QFileInfo::exists(danado) || leerAjustesComprobados(danado, nullptr))
                continue;
            settingsfile::writeRecord(danado, contenido);
        }
        return true;
    }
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
        raiseError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"), kDanado);
}

} // namespace modRTU
