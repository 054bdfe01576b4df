// Start-up: the login at start, the settings store and its file.
#include "Clave.h"
#include "EstadoPrograma.h"
#include "FifoHangGuard.h"
#include "PermissionChecks.h"
#include "PropertyBag.h"
#include "SettingsFile.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "frmPpal.h"
#include "modRTU.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>
#include <utility>
#include <sys/stat.h>

namespace {

// True only when a top-level widget whose object name is "frmPpal" is also visible, so a main
// window that was built but never shown counts as not opened.
bool ventanaPrincipalAbierta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmPpal") && w->isVisible())
            return true;
    return false;
}

// Matches by type rather than by name or visibility, so a hidden main window is found too; with
// several, the first in Qt's top-level list is returned, and nullptr when there is none.
frmPpal* ventanaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<frmPpal*>(w))
            return p;
    return nullptr;
}

using Arranque = ShellTest;

// The lines of an error log (empty when there is none).
QStringList lineasRegistro(const QString& archivo)
{
    // Splitting on CRLF with empty parts skipped means the line ending after the last record adds
    // no empty entry, so the count equals the number of logged errors.
    return QString::fromUtf8(testsupport::readFile(archivo)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The first run has no settings file in either folder, so the login must accept the installed
// default password.
TEST_F(Arranque, FirstStartWithoutSettingsOpensWithTheInstalledPassword)
{
    loginCon({kClaveInstalada});
    ASSERT_TRUE(modRTU::Main());
    EXPECT_TRUE(ventanaPrincipalAbierta());
    // The main window asks for the connection before it shows.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmLogin", "frmPresentacion"}));
    EXPECT_TRUE(mensajes->shown().empty());
    // Every read gives its default.
    const PropertyBag& a = modRTU::Estado().Ajustes;
    EXPECT_EQ(a.readValue(modRTU::kPuerto, 1).toInt(), 1);
    EXPECT_EQ(a.readValue(modRTU::kVelocidad, 9600).toInt(), 9600);
    EXPECT_EQ(a.readValue(modRTU::kComIdent, QStringLiteral("0")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(ajustes())) << "nothing is written before the window closes";

    // Closing the main window writes the settings file: owner-only, no clear password.
    ventanaPrincipal()->close();
    ASSERT_TRUE(QFile::exists(ajustes()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ajustes()).constData(), &st), 0);
    // Masking with 0777 keeps only the permission bits; 0600 means read and write for the owner
    // and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The password is compared as raw UTF-8 bytes against the whole file, so any stored form other
    // than the clear text passes.
    EXPECT_FALSE(contenidoAjustes().contains(kClaveInstalada.toUtf8()));
}

struct LoginRefusedCase {
    const char* what;
    QStringList attempts; // empty: the window is closed unanswered
    // How many message boxes the refused start must show: one per wrong password, none when the
    // login window is just closed.
    int messages;
};

class LoginRefused : public ShellTest, public ::testing::WithParamInterface<LoginRefusedCase> {};

TEST_P(LoginRefused, ProgramEndsWithoutWindowAndWritesNothing)
{
    const auto& c = GetParam();
    // A settings file from an earlier run must stay as it was.
    PropertyBag previo;
    previo.writeValue(modRTU::kPuerto, 3);
    // The file is written and snapshotted before Main so that the equality check after Main proves
    // a refused start neither rewrites nor deletes it.
    ASSERT_TRUE(settingsfile::writeRecord(ajustes(), previo.contents()));
    const QByteArray antes = contenidoAjustes();
    // With no attempts no login script is queued, which is how the "closed" case leaves the window
    // unanswered.
    if (!c.attempts.isEmpty())
        loginCon(c.attempts);
    EXPECT_FALSE(modRTU::Main());
    EXPECT_FALSE(ventanaPrincipalAbierta());
    EXPECT_EQ(contenidoAjustes(), antes);
    EXPECT_EQ(int(mensajes->shown().size()), c.messages);
}

// The "case differs" case shows the check is exact: changed letter case or a trailing space is
// refused, and each of the three attempts costs one message.
INSTANTIATE_TEST_SUITE_P(
    Casos, LoginRefused,
    ::testing::Values(LoginRefusedCase{"closed", {}, 0},
                      LoginRefusedCase{"three wrong", {"x", "hv7203", ""}, 3},
                      LoginRefusedCase{"case differs", {"hV7203", "Hv7203", "HV7203 "}, 3}));

// The fourth password is the right one but is never typed, because the login gives up after three
// failures and Main returns false.
TEST_F(Arranque, ThreeWrongPasswordsShowTheSpecifiedMessages)
{
    loginCon({"uno", "dos", "tres", kClaveInstalada});
    EXPECT_FALSE(modRTU::Main());
    ASSERT_EQ(mensajes->shown().size(), 3u);
    // Only the first two boxes carry the "incorrect" text; the third failure shows the critical
    // limit message in its place.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mensajes->shown()[size_t(i)].text, QStringLiteral("Contraseña incorrecta, Intentelo nuevamente"));
        EXPECT_EQ(mensajes->shown()[size_t(i)].icon, MessageIcon::Information);
        EXPECT_EQ(mensajes->shown()[size_t(i)].title, QStringLiteral("Contraseña"));
    }
    EXPECT_EQ(mensajes->shown()[2].text,
              QStringLiteral("Ha superado el número de intentos válido\n"
                             "Contacte con el administrador para buscar su clave"));
    EXPECT_EQ(mensajes->shown()[2].icon, MessageIcon::Critical);
    // A start refused at the login must not create a settings file.
    EXPECT_FALSE(QFile::exists(ajustes()));
}

// A wrong first attempt still leaves room for a correct second one, and it costs exactly one
// message.
TEST_F(Arranque, SecondAttemptMayBeRight)
{
    loginCon({"mal", kClaveInstalada});
    EXPECT_TRUE(modRTU::Main());
    EXPECT_EQ(mensajes->texts(), QStringList{"Contraseña incorrecta, Intentelo nuevamente"});
}

// The one message that tells of a damaged settings file at start, with no good one to read.
void esAvisoSinAjustes(const ScriptedMessageService::Shown& aviso, const QString& archivo)
{
    // Only the start and end of the text are fixed; the reason between the file name and " ]"
    // differs with each kind of damage and is not checked.
    EXPECT_TRUE(aviso.text.startsWith(QStringLiteral("No se pudieron leer los ajustes.\n[ No se puede usar el archivo de ajustes %1: ")
                                          .arg(archivo)))
        << qPrintable(aviso.text);
    EXPECT_TRUE(aviso.text.endsWith(QStringLiteral(" ]\nSe usan los ajustes iniciales."))) << qPrintable(aviso.text);
    EXPECT_EQ(aviso.icon, MessageIcon::Exclamation);
}

// The same damaged-file check runs for five contents: empty, truncated by three bytes, one bit
// flipped, 100000 bytes of 0xFF, and a whole record followed by extra bytes.
TEST_F(Arranque, DamagedOrEmptySettingsFileAloneGivesDefaultsAndIsTold)
{
    PropertyBag bueno;
    bueno.writeValue(modRTU::kPuerto, 1000);
    bueno.writeValue(modRTU::kClave, Clave::Cifrar(QStringLiteral("otra"), 1000));
    const QByteArray registro = settingsfile::encodeRecord(bueno.contents());
    QByteArray volteado = registro;
    // XOR with 1 flips the lowest bit of the middle byte; for a 40-byte record that is byte 20,
    // wherever in the record it lands.
    volteado[volteado.size() / 2] = char(volteado[volteado.size() / 2] ^ 1);
    const QByteArray casos[] = {QByteArray(), registro.left(registro.size() - 3), volteado,
                                QByteArray(100000, '\xFF'), registro + "basura"};
    for (const QByteArray& contenido : casos) {
        // Each pass resets state, clears the messages and deletes the error log, so the
        // one-message and one-line counts below belong to this content alone.
        modRTU::ReiniciarEstado();
        mensajes->clear();
        QFile::remove(modRTU::ArchivoErrores());
        escribirArchivo(QStringLiteral("AdminHv7203.dll"), contenido);
        modRTU::CargarAjustes();
        // A file that fails to load contributes no names at all: the store starts empty rather
        // than partly filled.
        EXPECT_TRUE(modRTU::Estado().Ajustes.names().isEmpty());
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1).toInt(), 1);
        // The installed password opens, the one in the damaged file does not.
        EXPECT_TRUE(Clave::Coincide(modRTU::ClaveGuardada(), kClaveInstalada));
        EXPECT_FALSE(Clave::Coincide(modRTU::ClaveGuardada(), QStringLiteral("otra")));
        // Told once and logged, naming the file.
        ASSERT_EQ(mensajes->shown().size(), 1u);
        esAvisoSinAjustes(mensajes->shown()[0], ajustes());
        const QStringList registro = lineasRegistro(modRTU::ArchivoErrores());
        ASSERT_EQ(registro.size(), 1);
        // A log line holds a number, the module, the message with the file name, and then the
        // module and procedure that failed.
        EXPECT_TRUE(registro[0].startsWith(
            QStringLiteral("75,\"modRTU\",\"No se puede usar el archivo de ajustes %1: ").arg(ajustes())))
            << qPrintable(registro[0]);
        EXPECT_TRUE(registro[0].endsWith(QStringLiteral("\"modRTU\",\"CargarAjustes\"")));
    }
}

TEST_F(Arranque, DamagedSettingsFileStillReachesTheLogin)
{
    // Contents that fail to parse must not stop the start: the user is warned once and the
    // installed password still opens the program.
    escribirArchivo(QStringLiteral("AdminHv7203.dll"), "HVAJ\x11garbage");
    loginCon({kClaveInstalada});
    EXPECT_TRUE(modRTU::Main());
    ASSERT_EQ(mensajes->shown().size(), 1u);
    esAvisoSinAjustes(mensajes->shown()[0], ajustes());
}

// Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so reading
// either as a settings file could hang the start.
TEST_F(Arranque, SettingsFileThatIsAFifoOrADeviceIsPassedOverLikeADamagedOne)
{
    const QString fifo = carpeta() + QStringLiteral("/tuberia");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& destino : {fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(destino.toStdString());
        modRTU::ReiniciarEstado();
        // The old settings path is removed first because QFile::link does not overwrite an
        // existing entry.
        QFile::remove(ajustes());
        ASSERT_TRUE(QFile::link(destino, ajustes()));
        testsupport::FifoHangGuard guardia(fifo);
        loginCon({kClaveInstalada});
        EXPECT_TRUE(modRTU::Main());
        // finish() returns true when the start was held up by the FIFO, so false is the expected
        // outcome.
        EXPECT_FALSE(guardia.finish()) << "the start was held up by the settings file";
        EXPECT_TRUE(modRTU::Estado().Ajustes.names().isEmpty());
        ASSERT_EQ(mensajes->shown().size(), 1u);
        esAvisoSinAjustes(mensajes->shown()[0], ajustes());
        mensajes->clear();
        // The window is deleted so that the next pass's lookup by type finds that pass's new
        // window rather than this one.
        delete ventanaPrincipal();
    }
}

// QVariant fields let a case mix numbers and text; velocidad takes either a baud rate or an
// address string.
struct RoundTripCase {
    QVariant puerto;
    QVariant velocidad;
    QVariant comIdent;
};

class SettingsRoundTrip : public ShellTest, public ::testing::WithParamInterface<RoundTripCase> {};

// A value written by a settings writer reads back unchanged after a restart, defaults too.
TEST_P(SettingsRoundTrip, ValuesReadBackAfterRestart)
{
    const auto& c = GetParam();
    PropertyBag& a = modRTU::Estado().Ajustes;
    // The third argument is the default; the first case writes values equal to their defaults, and
    // they must still be stored.
    a.writeValue(modRTU::kPuerto, c.puerto, 1);
    a.writeValue(modRTU::kVelocidad, c.velocidad, 9600);
    a.writeValue(modRTU::kComIdent, c.comIdent, QStringLiteral("0"));
    // The store is checked right after the save and reload, so a value lost in that cycle fails
    // here before any restart.
    modRTU::GuardarYRecargarAjustes();
    EXPECT_EQ(a.readValue(modRTU::kPuerto, 1), c.puerto);

    // ReiniciarEstado drops the in-memory state, so CargarAjustes below has to read everything
    // from the saved file.
    modRTU::ReiniciarEstado(); // a new run
    modRTU::CargarAjustes();
    const PropertyBag& b = modRTU::Estado().Ajustes;
    EXPECT_TRUE(b.contains(modRTU::kPuerto)) << "every value is stored, defaults too";
    EXPECT_EQ(b.readValue(modRTU::kPuerto, 1), c.puerto);
    // Compared as text, so a rate stored as a number and read back in another variant type still
    // matches.
    EXPECT_EQ(b.readValue(modRTU::kVelocidad, 9600).toString(), c.velocidad.toString());
    EXPECT_EQ(b.readValue(modRTU::kComIdent, QStringLiteral("0")), c.comIdent);
}

// The first case is all defaults, the others all non-defaults, including address strings in the
// rate field.
INSTANTIATE_TEST_SUITE_P(
    Valores, SettingsRoundTrip,
    ::testing::Values(RoundTripCase{1, 9600, QStringLiteral("0")},
                      RoundTripCase{10, 19200, QStringLiteral("255")},
                      RoundTripCase{1000, QStringLiteral("192.168.0.1"), QStringLiteral("7")},
                      RoundTripCase{502, QStringLiteral("127.0.0.1"), QStringLiteral("12")}));

// A settings file holding the password in clear text is accepted at the login and rewritten hashed
// at the next save.
TEST_F(Arranque, ClearTextPasswordIsAcceptedAndStoredHashedAtTheNextSave)
{
    PropertyBag antiguo;
    antiguo.writeValue(modRTU::kClave, QStringLiteral("Vieja1"));
    antiguo.writeValue(modRTU::kPuerto, 4);
    ASSERT_TRUE(settingsfile::writeRecord(ajustes(), antiguo.contents()));

    loginCon({QStringLiteral("Vieja1")});
    ASSERT_TRUE(modRTU::Main());
    ventanaPrincipal()->close();
    // After the exit save the clear password bytes are gone from the file.
    EXPECT_FALSE(contenidoAjustes().contains("Vieja1"));

    modRTU::ReiniciarEstado();
    modRTU::CargarAjustes();
    const QString guardada = modRTU::ClaveGuardada();
    EXPECT_TRUE(Clave::EsCifrada(guardada));
    EXPECT_TRUE(Clave::Coincide(guardada, QStringLiteral("Vieja1")));
    // The stored password replaces the installed default, which no longer matches once a file
    // password exists.
    EXPECT_FALSE(Clave::Coincide(guardada, kClaveInstalada));
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto).toInt(), 4);
}

// Installs a clear-text default password; logging in with it and saving must not write it to the
// file in clear.
TEST_F(Arranque, InstallationDefaultMayBeClearTextAndIsNeverWrittenAsSuch)
{
    instalarClaveInicial(QStringLiteral("Inicial9"));
    loginCon({QStringLiteral("Inicial9")});
    ASSERT_TRUE(modRTU::Main());
    ventanaPrincipal()->close();
    EXPECT_FALSE(contenidoAjustes().contains("Inicial9"));
}

TEST_F(Arranque, MissingInstallationDefaultIsReportedAndOpensNothing)
{
    // Without the installation file there is no default password; none of the three attempts,
    // including the empty one, opens the program.
    QFile::remove(carpeta() + QStringLiteral("/AdminHv7203.ini"));
    loginCon({QString(), kClaveInstalada, QStringLiteral("pbkdf2-sha256$0$$")});
    EXPECT_FALSE(modRTU::Main());
    ASSERT_FALSE(mensajes->shown().empty());
    // The message names the missing ClaveInicial entry.
    EXPECT_TRUE(mensajes->shown()[0].text.contains(QStringLiteral("ClaveInicial")));
    EXPECT_FALSE(QFile::exists(ajustes()));
}

TEST_F(Arranque, FailedSaveKeepsTheNewValuesInTheStoreAndSaysSo)
{
    // The settings path is taken by a folder: the save fails; the user is told, the error
    // logged, and the store keeps the new values.
    ASSERT_TRUE(QDir(carpeta()).mkdir(QStringLiteral("AdminHv7203.dll")));
    modRTU::Estado().Ajustes.writeValue(modRTU::kPuerto, 7, 1);
    // A failed save must report the error and not throw out of the save routine.
    EXPECT_NO_THROW(modRTU::GuardarYRecargarAjustes());
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1).toInt(), 7);
    // The same reason text appears in the message, inside "[ ]", and as the message field of the
    // log line.
    const QString motivo = QStringLiteral("No se pudo guardar el archivo %1: es una carpeta").arg(ajustes());
    ASSERT_EQ(mensajes->shown().size(), 1u) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(mensajes->shown()[0].text.toStdString(),
              QStringLiteral("No se pudieron guardar los ajustes.\n[ %1 ]").arg(motivo).toStdString());
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    const QStringList registro = lineasRegistro(modRTU::ArchivoErrores());
    ASSERT_EQ(registro.size(), 1);
    EXPECT_TRUE(registro[0].startsWith(QStringLiteral("75,\"modRTU\",\"%1\",").arg(motivo))) << qPrintable(registro[0]);
    EXPECT_TRUE(registro[0].endsWith(QStringLiteral("\"modRTU\",\"GuardarAjustes\"")));
}

// Where the save at exit goes and why it fails: the program folder or the user's folder in
// its place when the program folder cannot be written.
struct ExitSaveCase {
    const char* what;
    bool programaSoloLectura;
    // Escribible creates the user's folder beforehand; NoSePuedeCrear makes its parent read-only
    // so the save cannot create it.
    enum Usuario { Escribible, NoSePuedeCrear } usuario;
    bool carpetaEnLugarDelArchivo; // in the folder the save goes to
    const char* motivo;
    // False when the destination folder does not exist, so the log cannot be written there either.
    bool registroEscrito; // the error log is in the same folder as the settings file
};

class ExitSave : public ShellTest, public ::testing::WithParamInterface<ExitSaveCase> {};

TEST_P(ExitSave, FailedSaveAtExitIsToldAndLogged)
{
    const auto& c = GetParam();
    loginCon({kClaveInstalada});
    ASSERT_TRUE(modRTU::Main());
    // The exit save targets the user's folder only when the program folder is read-only.
    const QString destino = c.programaSoloLectura ? carpetaUsuario() : carpeta();
    const QString archivo = destino + QStringLiteral("/AdminHv7203.dll");
    const QString padreUsuario = QFileInfo(carpetaUsuario()).absolutePath();
    if (c.usuario != ExitSaveCase::NoSePuedeCrear) {
        ASSERT_TRUE(QDir().mkpath(carpetaUsuario()));
    }
    if (c.carpetaEnLugarDelArchivo) {
        ASSERT_TRUE(QDir().mkpath(archivo));
    }
    {
        // The guards live in this block so that permissions are restored when it ends, before the
        // files are read below.
        std::optional<testsupport::ReadOnlyFolder> programa, usuario;
        if (c.programaSoloLectura)
            programa.emplace(carpeta());
        if (c.usuario == ExitSaveCase::NoSePuedeCrear)
            usuario.emplace(padreUsuario);
        testsupport::EnforcePermissions permisos;
        ASSERT_TRUE(permisos.active());
        // The exit is triggered while the guards are active, so the save at exit meets the
        // read-only folders.
        ventanaPrincipal()->findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger();
        QApplication::processEvents();
    }
    const QString motivo = QStringLiteral("No se pudo guardar el archivo %1: %2").arg(archivo, QString::fromUtf8(c.motivo));
    ASSERT_EQ(mensajes->shown().size(), 1u) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(mensajes->shown()[0].text.toStdString(),
              QStringLiteral("No se pudieron guardar los ajustes.\n[ %1 ]").arg(motivo).toStdString());
    EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("HV7203"));
    // Whether a folder stands there or nothing was created, no regular file may exist at the
    // target.
    EXPECT_FALSE(QFileInfo(archivo).isFile());
    const QStringList registro = lineasRegistro(destino + QStringLiteral("/AdminHv7203.err"));
    // With no destination folder, no log lines are expected and the remaining checks do not apply.
    if (!c.registroEscrito) {
        EXPECT_TRUE(registro.isEmpty());
        return;
    }
    ASSERT_EQ(registro.size(), 1);
    EXPECT_TRUE(registro[0].startsWith(QStringLiteral("75,\"modRTU\",\"%1\",").arg(motivo))) << qPrintable(registro[0]);
    EXPECT_TRUE(registro[0].endsWith(QStringLiteral("\"modRTU\",\"GuardarAjustes\"")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ExitSave,
    ::testing::Values(
        ExitSaveCase{"a folder in the file's place", false, ExitSaveCase::Escribible, true, "es una carpeta", true},
        ExitSaveCase{"read-only program folder, a folder in the user's file's place", true,
                     ExitSaveCase::Escribible, true, "es una carpeta", true},
        ExitSaveCase{"the user's folder cannot be made", true, ExitSaveCase::NoSePuedeCrear, false,
                     "la carpeta no existe", false}),
    [](const ::testing::TestParamInfo<ExitSaveCase>& info) {
        // Every run of characters other than ASCII letters and digits becomes one underscore,
        // giving gtest a valid name; "a folder in the file's place" becomes
        // "a_folder_in_the_file_s_place".
        QString nombre = QString::fromUtf8(info.param.what);
        nombre.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return nombre.toStdString();
    });

// Of the program folder's and the user's folder's settings files, the one written last is
// read at start.
TEST_F(Arranque, StartReadsTheSettingsFileWrittenLast)
{
    struct Case {
        const char* what;
        int programa; // age of the program folder's file in seconds; -1: no file
        int usuario;  // the same for the user's folder
        // Port 1 is written to the program folder's file and 2 to the user's; 0 is the read
        // default when neither file exists.
        int puerto;   // the port read
    };
    const Case cases[] = {
        {"the user's file is newer", 100, 10, 2},
        {"the program folder's file is newer", 10, 100, 1},
        {"only the user's file", -1, 10, 2},
        {"only the program folder's file", 10, -1, 1},
        {"neither", -1, -1, 0},
    };
    ASSERT_TRUE(QDir().mkpath(carpetaUsuario()));
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(ajustes());
        QFile::remove(ajustesUsuario());
        int puerto = 1;
        // The port counter advances before the skip, so the user's file holds 2 even when the
        // program folder has no file.
        for (const auto& [archivo, edad] : {std::pair{ajustes(), c.programa}, std::pair{ajustesUsuario(), c.usuario}}) {
            PropertyBag bolsa;
            bolsa.writeValue(modRTU::kPuerto, puerto++);
            if (edad < 0)
                continue;
            ASSERT_TRUE(settingsfile::writeRecord(archivo, bolsa.contents()));
            // setFileTime works only on an open file, hence the ReadWrite open just to back-date
            // it.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // Ages of 10 and 100 seconds give the two files clearly different modification times.
            ASSERT_TRUE(f.setFileTime(ahora.addSecs(-edad), QFileDevice::FileModificationTime));
        }
        modRTU::ReiniciarEstado();
        modRTU::CargarAjustes();
        EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 0).toInt(), c.puerto);
    }
}

// A password changed while the program folder could not be written is saved in the user's
// folder, and it is the one asked at the next start, the program folder writable again.
TEST_F(Arranque, PasswordChangedWhileTheProgramFolderIsReadOnlyIsAskedAtTheNextStart)
{
    PropertyBag previo;
    previo.writeValue(modRTU::kClave, Clave::Cifrar(QStringLiteral("Vieja#1"), 1000));
    previo.writeValue(modRTU::kPuerto, 1000);
    ASSERT_TRUE(settingsfile::writeRecord(ajustes(), previo.contents()));
    const QByteArray antes = contenidoAjustes();
    {
        // While the guards hold, the program folder cannot be written, so the change and the exit
        // save go to the user's folder.
        testsupport::ReadOnlyFolder programa(carpeta());
        testsupport::EnforcePermissions permisos;
        ASSERT_TRUE(permisos.active());
        loginCon({QStringLiteral("Vieja#1")});
        ASSERT_TRUE(modRTU::Main());
        // The script is queued before the menu action opens the dialog; its fields are the old
        // password, the new one and the new one again.
        ventanas->then([](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmConfirmPass"));
            escribir(d, "txtPassword_0", QStringLiteral("Vieja#1"));
            escribir(d, "txtPassword_1", QStringLiteral("Nueva#3"));
            escribir(d, "txtPassword_2", QStringLiteral("Nueva#3"));
            pulsar(d, "cmdOK");
        });
        ventanaPrincipal()->findChild<QAction*>(QStringLiteral("mnuAcciones_11"))->trigger();
        ventanaPrincipal()->findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger();
        QApplication::processEvents();
    }
    // A save redirected to the user's folder succeeds silently: no message is shown.
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    EXPECT_EQ(contenidoAjustes(), antes) << "the program folder's file stays as it was";
    ASSERT_TRUE(QFile::exists(ajustesUsuario()));

    // The next start, with the program folder writable again: the old password is refused.
    modRTU::ReiniciarEstado();
    // With the program folder writable again, the newer user's file is read, so three tries with
    // the old password are all refused.
    loginCon({QStringLiteral("Vieja#1"), QStringLiteral("Vieja#1"), QStringLiteral("Vieja#1")});
    EXPECT_FALSE(modRTU::Main());
    modRTU::ReiniciarEstado();
    mensajes->clear();
    loginCon({QStringLiteral("Nueva#3")});
    ASSERT_TRUE(modRTU::Main());
    EXPECT_TRUE(mensajes->shown().empty()) << qPrintable(mensajes->texts().join('|'));
    // Port 1000 was written only to the program folder's file; reading it here shows the user's
    // file carried it over.
    EXPECT_EQ(modRTU::Estado().Ajustes.readValue(modRTU::kPuerto, 1).toInt(), 1000);
    // Its exit save goes to the program folder, and the starts after it agree.
    ventanaPrincipal()->findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger();
    QApplication::processEvents();
    // This exit save, with the program folder writable, goes there and must hold the new password.
    auto registro = settingsfile::readRecord(ajustes());
    ASSERT_TRUE(registro.has_value());
    PropertyBag enPrograma;
    ASSERT_TRUE(enPrograma.setContents(*registro));
    EXPECT_TRUE(Clave::Coincide(enPrograma.readValue(modRTU::kClave).toString(), QStringLiteral("Nueva#3")));
    modRTU::ReiniciarEstado();
    modRTU::CargarAjustes();
    EXPECT_TRUE(Clave::Coincide(modRTU::ClaveGuardada(), QStringLiteral("Nueva#3")));
}

TEST_F(Arranque, SaveAfterShorterContentLeavesOnlyTheNewRecord)
{
    PropertyBag& a = modRTU::Estado().Ajustes;
    // A 300-character value makes the first save longer than the second.
    a.writeValue(modRTU::kVelocidad, QString(300, QLatin1Char('x')));
    modRTU::GuardarYRecargarAjustes();
    a.writeValue(modRTU::kVelocidad, 9600);
    modRTU::GuardarYRecargarAjustes();
    auto registro = settingsfile::readRecord(ajustes());
    ASSERT_TRUE(registro.has_value());
    // The file must equal exactly the encoding of the current contents, so no tail of the longer
    // first save may remain.
    EXPECT_EQ(contenidoAjustes(), settingsfile::encodeRecord(a.contents()));
}

TEST_F(Arranque, HelpFileIsSetToTheProgramsHelpFile)
{
    loginCon({kClaveInstalada});
    ASSERT_TRUE(modRTU::Main());
    // After a successful start the help service points at the HTML help in the program's Ayuda
    // folder.
    EXPECT_EQ(HelpService::current().helpFile(),
              carpeta() + QStringLiteral("/Ayuda/AdminHv7203.html"));
    EXPECT_EQ(modRTU::ArchivoAyuda(), HelpService::current().helpFile());
}

} // namespace
