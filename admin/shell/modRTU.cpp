/*
 * Runs the program start, looks up the access password and reads whole files from the program
 * folder. Main goes through a fixed order: stop if another copy runs, install the logger, set up
 * help, load the settings, warn when no password exists anywhere, run the login and only then open
 * the main window. ClaveGuardada prefers the stored setting, then the installation file through
 * ClaveInicial, then a fixed value. LeerArchivo logs every failure through RegistrarError and
 * returns an empty string.
 */
#include "modRTU.h"

#include "AyudaPrograma.h"
#include "CodePage.h"
#include "DialogRunner.h"
#include "ErroresPrograma.h"
#include "EstadoPrograma.h"
#include "InstanciaUnica.h"
#include "MessageService.h"
#include "ProgramPaths.h"
#include "RegistroErrores.h"
#include "frmLogin.h"
#include "frmPpal.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace modRTU {

// --- Start-up ------------------------------------------------------------------------------

bool Main()
{
    // 1. Another copy running: it comes to the front and this one ends untouched.
    static InstanciaUnica* instancia = nullptr;
    // Static and parented to qApp, so a repeated call reuses the same instance, which lives as
    // long as the application.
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
    // Settings must be loaded before kClave is looked up just below.
    CargarAjustes();
    // The warning does not stop start-up; the login then runs against the fixed value from
    // ClaveGuardada.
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
        // Scoped so the login dialog is destroyed before the main window exists.
        frmLogin login;
        login.Clave = ClaveGuardada();
        DialogRunner::current().run(login);
        acceso = login.LoginSucceeded;
    }
    // 7. Refused: nothing is written and the program ends.
    if (!acceso)
        return false;
    auto* ppal = new frmPpal;
    // The main window deletes itself when closed; Form_Load runs before it is shown.
    ppal->setAttribute(Qt::WA_DeleteOnClose);
    ppal->Form_Load();
    ppal->show();
    return true;
}

// --- Access password -------------------------------------------------------------------

std::optional<QString> ClaveInicial()
{
    QFile f(ArchivoInstalacion());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine().trimmed();
        // The first trimmed line that starts with the key wins. sizeof counts the terminating
        // null, so minus 1 gives the 13 characters of the key; "ClaveInicial=abc" yields "abc",
        // and "ClaveInicial=" alone yields an empty string rather than nullopt.
        if (linea.startsWith(QStringLiteral("ClaveInicial=")))
            return linea.mid(int(sizeof("ClaveInicial=")) - 1);
    }
    return std::nullopt;
}

QString ClaveGuardada()
{
    // A stored value always wins over the installation file.
    QVariant guardada = Estado().Ajustes.readValue(kClave);
    if (guardada.isValid())
        return guardada.toString();
    // No installation default: a value that no password matches.
    return ClaveInicial().value_or(QStringLiteral("pbkdf2-sha256$0$$"));
}

// --- Whole-file reader -----------------------------------------------------------------

QString LeerArchivo(const QString& nombre)
{
    const QString path = programpaths::programFolder() + QLatin1Char('/') + nombre;
    QFile f(path);
    // Opened for reading and writing, so a missing file is created empty.
    if (!f.open(QIODevice::ReadWrite)) {
        RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                                    QStringLiteral("No se puede abrir %1: %2").arg(path, f.errorString())),
                       QStringLiteral("modRTU"), QStringLiteral("leyendo archivo de bkp"));
        // An empty result here cannot be told apart from an empty file; only the log shows the
        // failure.
        return {};
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        RegistrarError(RuntimeError(ErrorNumber::PathFileAccess, QStringLiteral("modRTU"),
                                    QStringLiteral("No se puede leer %1: %2").arg(path, f.errorString())),
                       QStringLiteral("modRTU"), QStringLiteral("leyendo archivo de bkp"));
        return {};
    }
    // The bytes are decoded as code page 1252, not UTF-8.
    return cp1252::decode(bytes);
}

} // namespace modRTU
