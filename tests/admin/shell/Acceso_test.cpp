// Access: the login window, the password change and the gate of the advanced functions.
#include "Clave.h"
#include "EstadoPrograma.h"
#include "PermissionChecks.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "frmConfirmPass.h"
#include "frmLogin.h"
#include "frmPpal.h"
#include "modRTU.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

TEST(ClaveCifrada, MatchesExactlyAndNeverHoldsTheClearText)
{
    // The second argument appears in the stored text between dollar signs, which a damaged-hash
    // case below edits. The contains check proves the clear text is not kept inside the hash.
    const QString hash = Clave::Cifrar(QStringLiteral("Secreta"), 1000);
    EXPECT_TRUE(Clave::EsCifrada(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("Secreta")));
    // Two hashes of the same text differ, so stored values cannot be checked by string equality;
    // Coincide has to be used.
    EXPECT_NE(hash, Clave::Cifrar(QStringLiteral("Secreta"), 1000)) << "salted";
    struct Case {
        QString stored;
        QString typed;
        bool match;
    };
    // A hashed empty password matches only empty input, not even a single space.
    const QString vacia = Clave::Cifrar(QString(), 1000);
    const Case cases[] = {
        {hash, QStringLiteral("Secreta"), true},
        {hash, QStringLiteral("secreta"), false},
        {hash, QStringLiteral("Secreta "), false},
        {hash, QString(), false},
        {vacia, QString(), true},
        {vacia, QStringLiteral(" "), false},
        // An old clear-text value is compared exactly.
        {QStringLiteral("Vieja"), QStringLiteral("Vieja"), true},
        {QStringLiteral("Vieja"), QStringLiteral("vieja"), false},
        {QString(), QString(), true},
        // Damaged hashes open nothing.
        {QStringLiteral("pbkdf2-sha256$0$$"), QString(), false},
        {QString(hash).replace(QStringLiteral("$1000$"), QStringLiteral("$999999999$")),
         QStringLiteral("Secreta"), false},
        {hash + QStringLiteral("$x"), QStringLiteral("Secreta"), false},
        {hash.left(hash.size() - 4), QStringLiteral("Secreta"), false},
    };
    // Case and trailing spaces count for hashed values as well as for clear text.
    for (const Case& c : cases)
        EXPECT_EQ(Clave::Coincide(c.stored, c.typed), c.match) << qPrintable(c.stored) << " / "
                                                               << qPrintable(c.typed);
    // Normalizada leaves a hash as it is and turns a clear-text value into one that Coincide
    // accepts for the same text.
    EXPECT_EQ(Clave::Normalizada(hash), hash);
    EXPECT_TRUE(Clave::Coincide(Clave::Normalizada(QStringLiteral("Vieja")), QStringLiteral("Vieja")));
}

using Login = ShellTest;

TEST_F(Login, ControlsCaptionsAndHelp)
{
    frmLogin w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Contraseña"));
    EXPECT_EQ(w.findChild<QLabel*>("lblLabels_1")->text(), QStringLiteral("&Ingrese su contraseña"));
    EXPECT_EQ(w.findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&Aceptar"));
    EXPECT_TRUE(w.findChild<QPushButton*>("cmdOK")->isDefault());
    EXPECT_EQ(w.findChild<QPushButton*>("cmdCancel")->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(w.findChild<QPushButton*>("cmdAyuda")->text(), QStringLiteral("A&yuda"));
    // Help opens with context 9, using the html file in the Ayuda folder under carpeta().
    pulsar(w, "cmdAyuda");
    ASSERT_EQ(ayuda->calls().size(), 1u);
    EXPECT_EQ(ayuda->calls()[0].context, 9);
    EXPECT_EQ(ayuda->calls()[0].helpFile, carpeta() + QStringLiteral("/Ayuda/AdminHv7203.html"));
}

TEST_F(Login, WrongPasswordSelectsTheTextForRetyping)
{
    frmLogin w;
    // Clave holds the stored form, so a hash is given here and the window has to compare through
    // it.
    w.Clave = Clave::Cifrar(QStringLiteral("abc"), 1000);
    w.show();
    escribir(w, "txtPassword", QStringLiteral("abd"));
    pulsar(w, "cmdOK");
    auto* box = w.findChild<QLineEdit*>("txtPassword");
    // After a wrong password the typed text stays selected, so retyping replaces it. The window
    // stays open and LoginSucceeded stays false.
    EXPECT_EQ(box->selectedText(), QStringLiteral("abd"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.LoginSucceeded);
    escribir(w, "txtPassword", QStringLiteral("abc"));
    pulsar(w, "cmdOK");
    EXPECT_TRUE(w.LoginSucceeded);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Login, EmptyPasswordOpensOnlyAnEmptyStoredPassword)
{
    // With an empty box, OK opens only when the stored value is the hash of an empty string.
    for (const auto& [stored, opens] : {std::pair{QString(), true}, std::pair{QStringLiteral("x"), false}}) {
        frmLogin w;
        w.Clave = Clave::Cifrar(stored, 1000);
        w.show();
        pulsar(w, "cmdOK");
        EXPECT_EQ(w.LoginSucceeded, opens);
    }
}

// The change window's enabled states as the user types.
TEST_F(Login, ChangeWindowEnablesItsControlsStepByStep)
{
    frmConfirmPass w;
    w.ClaveOri = Clave::Cifrar(QStringLiteral("Actual"), 1000);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modificar contraseña"));
    auto* actual = w.findChild<QLineEdit*>("txtPassword_0");
    auto* nueva = w.findChild<QLineEdit*>("txtPassword_1");
    auto* repetir = w.findChild<QLineEdit*>("txtPassword_2");
    auto* ok = w.findChild<QPushButton*>("cmdOK");
    auto* lblNueva = w.findChild<QLabel*>("lblLabels_0");
    EXPECT_EQ(lblNueva->text(), QStringLiteral("&Nueva contraseña"));
    EXPECT_EQ(w.findChild<QLabel*>("lblLabels_1")->text(), QStringLiteral("&Contraseña"));
    EXPECT_EQ(w.findChild<QLabel*>("lblLabels_2")->text(), QStringLiteral("&Repetir contraseña"));
    EXPECT_EQ(w.findChild<QPushButton*>("cmdNav")->text(), QStringLiteral("A&yuda"));

    struct Step {
        const char* box;
        const char* text;
        bool newEnabled;
        bool okEnabled;
    };
    // The new and repeat boxes and their label are enabled only while the current box matches
    // exactly, case and length included. OK also needs the new and repeat boxes to be equal and
    // not empty.
    const Step steps[] = {
        {"txtPassword_0", "actual", false, false}, // case differs
        {"txtPassword_0", "Actua", false, false},
        {"txtPassword_0", "Actual", true, false},
        {"txtPassword_1", "Nueva", true, false},
        {"txtPassword_2", "Nuev", true, false},
        {"txtPassword_2", "Nueva", true, true},
        {"txtPassword_1", "", true, false},
        {"txtPassword_2", "", true, false}, // both empty
        {"txtPassword_1", "Otra", true, false},
        {"txtPassword_2", "Otra", true, true},
    };
    // Everything starts disabled until the current password is typed.
    EXPECT_FALSE(nueva->isEnabled());
    EXPECT_FALSE(repetir->isEnabled());
    EXPECT_FALSE(lblNueva->isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    for (const Step& s : steps) {
        w.findChild<QLineEdit*>(QString::fromLatin1(s.box))->setText(QString::fromLatin1(s.text));
        EXPECT_EQ(nueva->isEnabled(), s.newEnabled) << s.box << " " << s.text;
        EXPECT_EQ(repetir->isEnabled(), s.newEnabled) << s.box << " " << s.text;
        EXPECT_EQ(lblNueva->isEnabled(), s.newEnabled) << s.box << " " << s.text;
        EXPECT_EQ(ok->isEnabled(), s.okEnabled) << s.box << " " << s.text;
    }
    (void)actual;
}

TEST_F(Login, ChangeIsRefusedWhenTheCurrentPasswordNoLongerMatchesAtOk)
{
    frmConfirmPass w;
    w.ClaveOri = Clave::Cifrar(QStringLiteral("Actual"), 1000);
    w.show();
    escribir(w, "txtPassword_0", QStringLiteral("Actual"));
    escribir(w, "txtPassword_1", QStringLiteral("Nueva"));
    escribir(w, "txtPassword_2", QStringLiteral("Nueva"));
    escribir(w, "txtPassword_0", QStringLiteral("Actuall")); // OK stays enabled
    // The current password is checked again when OK is pressed, so the stale OK is refused:
    // Aceptar stays false, the window stays open and one message explains why.
    pulsar(w, "cmdOK");
    EXPECT_FALSE(w.Aceptar);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(mensajes->texts(), QStringList{"La contraseña actual no es correcta"});
}

class Cambio : public ShellTest {
protected:
    // A main window whose advanced functions only count their openings.
    struct Ppal : frmPpal {
        int comandos = 0;
        int lecturaFlash = 0;
        void MostrarComandos() override { ++comandos; }
        void MostrarLecturaFlash() override { ++lecturaFlash; }
    };

    void cambiar(const QString& actual, const QString& nueva, const char* boton = "cmdOK")
    {
        // The lambda captures by value because the step runs later, when the menu action shows the
        // dialog, after cambiar has returned. It checks that the dialog is the change window,
        // types the current password and the new one twice, then presses boton.
        ventanas->then([=](QDialog& d) {
            ASSERT_EQ(d.objectName(), QStringLiteral("frmConfirmPass"));
            escribir(d, "txtPassword_0", actual);
            escribir(d, "txtPassword_1", nueva);
            escribir(d, "txtPassword_2", nueva);
            pulsar(d, boton);
        });
    }
};

TEST_F(Cambio, NewPasswordIsSavedHashedAndOnlyItOpensTheGate)
{
    Ppal w;
    w.Form_Load();
    cambiar(kClaveInstalada, QStringLiteral("Nueva#1"));
    // mnuAcciones_11 opens the change window, which runs the queued step.
    w.findChild<QAction*>("mnuAcciones_11")->trigger();
    // Written to the file at once, hashed.
    ASSERT_TRUE(QFile::exists(ajustes()));
    // The raw file must not contain the new password in clear. Reading it back through the
    // settings store shows that the saved hash matches.
    EXPECT_FALSE(contenidoAjustes().contains("Nueva#1"));
    EstadoPrograma enArchivo;
    ASSERT_TRUE(enArchivo.Ajustes.setContents(modRTU::LeerArchivoAjustes()));
    EXPECT_TRUE(Clave::Coincide(enArchivo.Ajustes.readValue(modRTU::kClave).toString(),
                                QStringLiteral("Nueva#1")));

    // The gate: the old password is refused three times, then the new one opens.
    loginCon({kClaveInstalada, kClaveInstalada, kClaveInstalada});
    // Three refused attempts end the login without opening Comandos. The refusal uses the
    // information icon and the HV7203 title.
    w.findChild<QAction*>("mnuAccAvanzadas_0")->trigger();
    EXPECT_EQ(w.comandos, 0);
    EXPECT_EQ(mensajes->texts().last(),
              QStringLiteral("Para acceder a la funcionalidad solicitada debe conocer la clave de acceso"));
    EXPECT_EQ(mensajes->shown().back().icon, MessageIcon::Information);
    EXPECT_EQ(mensajes->shown().back().title, QStringLiteral("HV7203"));

    // Each protected action asks for the password again, so a login is queued before every
    // trigger.
    loginCon({QStringLiteral("Nueva#1")});
    w.findChild<QAction*>("mnuAccAvanzadas_1")->trigger();
    EXPECT_EQ(w.lecturaFlash, 1);
    loginCon({QStringLiteral("Nueva#1")});
    w.findChild<QAction*>("mnuAccAvanzadas_0")->trigger();
    EXPECT_EQ(w.comandos, 1);
}

TEST_F(Cambio, CancelOrCloseLeavesPasswordAndFileUnchanged)
{
    Ppal w;
    w.Form_Load();
    cambiar(kClaveInstalada, QStringLiteral("Nueva"), "cmdCancel");
    w.findChild<QAction*>("mnuAcciones_11")->trigger();
    // An empty step leaves the dialog without pressing any button, which stands for closing it
    // from its title bar.
    ventanas->then([](QDialog&) {}); // closed from the title bar
    w.findChild<QAction*>("mnuAcciones_11")->trigger();
    // frmPresentacion is shown during Form_Load, before the two change windows.
    EXPECT_EQ(ventanas->shown(), (QStringList{"frmPresentacion", "frmConfirmPass", "frmConfirmPass"}));
    // Neither path writes the settings file, and the stored password is still the installed one.
    EXPECT_FALSE(QFile::exists(ajustes()));
    EXPECT_TRUE(Clave::Coincide(modRTU::ClaveGuardada(), kClaveInstalada));
}

TEST_F(Cambio, GateClosedUnansweredRefusesTheFunction)
{
    Ppal w;
    w.Form_Load();
    // No login answer is queued, so the login ends unanswered and the gate refuses with its
    // message.
    w.findChild<QAction*>("mnuAccAvanzadas_0")->trigger(); // login closed from its title bar
    EXPECT_EQ(w.comandos, 0);
    EXPECT_EQ(mensajes->texts(),
              QStringList{"Para acceder a la funcionalidad solicitada debe conocer la clave de acceso"});
}

// A change that cannot be saved is reported, and the old password stays in effect (also for
// the rest of the run and after it): neither the program folder nor the user's folder can be
// written, or a folder stands in the settings file's place.
TEST_F(Cambio, UnsavedChangeIsReportedAndTheOldPasswordStays)
{
    // Two failure modes run in one loop. ReiniciarEstado and clearing the messages make each pass
    // start from the installed state.
    for (const bool soloLectura : {true, false}) {
        SCOPED_TRACE(soloLectura ? "read-only program folder, the user's folder cannot be made"
                                 : "a folder in the file's place");
        modRTU::ReiniciarEstado();
        mensajes->clear();
        {
            Ppal w;
            w.Form_Load();
            cambiar(kClaveInstalada, QStringLiteral("Nueva#2"));
            {
                // The guards are optional so that only the read-only mode creates them. Their
                // lifetime ends with this block, before the checks below.
                std::optional<testsupport::ReadOnlyFolder> carpetaBloqueada, usuarioBloqueado;
                std::optional<testsupport::EnforcePermissions> permisos;
                if (soloLectura) {
                    carpetaBloqueada.emplace(carpeta());
                    usuarioBloqueado.emplace(QFileInfo(carpetaUsuario()).absolutePath());
                    permisos.emplace();
                    // The test goes on only when permission enforcement is actually active.
                    ASSERT_TRUE(permisos->active());
                } else {
                    // A folder named like the settings file takes the file's place in the program
                    // folder.
                    ASSERT_TRUE(QDir(carpeta()).mkdir(QStringLiteral("AdminHv7203.dll")));
                }
                w.findChild<QAction*>("mnuAcciones_11")->trigger();
            }
            ASSERT_EQ(mensajes->shown().size(), 1u) << qPrintable(mensajes->texts().join('|'));
            // In read-only mode, the reason names the file in the user's folder, which could not
            // be created.
            const QString motivo =
                soloLectura ? QStringLiteral("No se pudo guardar el archivo %1/AdminHv7203.dll: la carpeta no existe")
                                  .arg(carpetaUsuario())
                            : QStringLiteral("No se pudo guardar el archivo %1: es una carpeta").arg(ajustes());
            EXPECT_EQ(mensajes->shown()[0].text.toStdString(),
                      QStringLiteral("No se pudo guardar la nueva contraseña; sigue en vigor la contraseña anterior.\n[ %1 ]")
                          .arg(motivo)
                          .toStdString());
            if (!soloLectura) {
                // Logged too, where the error log can be written.
                const QString registro = QString::fromUtf8(testsupport::readFile(modRTU::ArchivoErrores()));
                // The error log line starts with the reason and ends with the module and the
                // GuardarAjustes routine, followed by a CRLF.
                EXPECT_TRUE(registro.startsWith(QStringLiteral("75,\"modRTU\",\"%1\",").arg(motivo))) << qPrintable(registro);
                EXPECT_TRUE(registro.endsWith(QStringLiteral("\"modRTU\",\"GuardarAjustes\"\r\n"))) << qPrintable(registro);
            }
            EXPECT_EQ(mensajes->shown()[0].icon, MessageIcon::Critical);
            EXPECT_EQ(mensajes->shown()[0].title, QStringLiteral("HV7203"));
            // After the failed save, the running store still holds the old password.
            EXPECT_TRUE(Clave::Coincide(modRTU::ClaveGuardada(), kClaveInstalada));
            EXPECT_FALSE(Clave::Coincide(modRTU::ClaveGuardada(), QStringLiteral("Nueva#2")));

            // The gate opens with the old password only.
            loginCon({QStringLiteral("Nueva#2"), QStringLiteral("Nueva#2"), QStringLiteral("Nueva#2")});
            // Three tries with the unsaved new password are refused, and the old password still
            // opens.
            w.findChild<QAction*>("mnuAccAvanzadas_0")->trigger();
            EXPECT_EQ(w.comandos, 0);
            loginCon({kClaveInstalada});
            w.findChild<QAction*>("mnuAccAvanzadas_0")->trigger();
            EXPECT_EQ(w.comandos, 1);
            if (!soloLectura) {
                // The folder is removed inside the block, before the window closes and saves.
                ASSERT_TRUE(QDir(carpeta()).rmdir(QStringLiteral("AdminHv7203.dll")));
            }
        }
        // Closing the window saves the store: the new password does not come back.
        modRTU::ReiniciarEstado();
        // Reloading from disk into a reset state shows what was really saved.
        modRTU::CargarAjustes();
        EXPECT_TRUE(Clave::Coincide(modRTU::ClaveGuardada(), kClaveInstalada));
        EXPECT_FALSE(Clave::Coincide(modRTU::ClaveGuardada(), QStringLiteral("Nueva#2")));
        // The settings file is removed so the next pass starts without it.
        QFile::remove(ajustes());
    }
}

} // namespace
