/*
 * Prepares and tears down each shell test's environment. SetUp builds a temporary program folder,
 * copies the installation settings and help file into it from the source tree, and points
 * programpaths at it together with a separate user folder. It then resets program state and
 * installs scripted message, dialog, help and printer services. TearDown runs in the reverse
 * direction: it deletes any remaining main windows first, then the services, the error logger and
 * the state, and finally clears the path override. The free helpers read and write files in the
 * program folder and drive a dialog's controls by object name.
 */
#include "ShellFixture.h"

#include "EstadoPrograma.h"
#include "ProgramPaths.h"
#include "RegistroErrores.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

void ShellTest::SetUp()
{
    dir_ = testsupport::makeTempDir();
    const QString src = testsupport::sourceDir() + QStringLiteral("/admin/shell/");
    QDir(dir_->path()).mkpath(QStringLiteral("Ayuda"));
    ASSERT_TRUE(QFile::copy(src + QStringLiteral("AdminHv7203.ini"),
                            dir_->filePath(QStringLiteral("AdminHv7203.ini"))));
    ASSERT_TRUE(QFile::copy(src + QStringLiteral("Ayuda/AdminHv7203.html"),
                            dir_->filePath(QStringLiteral("Ayuda/AdminHv7203.html"))));
    usuario_ = testsupport::makeTempDir();
    // The user folder passed here is a path under usuario_ that is not created yet; only its
    // parent temporary folder exists.
    programpaths::setOverride(dir_->path(), QStringLiteral("AdminHv7203"), {}, carpetaUsuario());
    modRTU::ReiniciarEstado();
    mensajes = std::make_unique<ScriptedMessageService>();
    ventanas = std::make_unique<ScriptedDialogRunner>();
    ayuda = std::make_unique<RecordingHelpService>();
    impresoras = std::make_unique<ScriptedPrinterService>();
}

void ShellTest::TearDown()
{
    // Deleting the main window also deletes the top-level windows it owns, so the list is
    // taken as guarded pointers first and each window deleted only while it still exists.
    QList<QPointer<QWidget>> principales;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmPpal"))
            principales << w;
    for (const QPointer<QWidget>& w : principales)
        delete w.data();
    impresoras.reset();
    ayuda.reset();
    ventanas.reset();
    mensajes.reset();
    InstalarRegistradorErrores({});
    modRTU::ReiniciarEstado();
    programpaths::clearOverride();
}

QString ShellTest::ajustes() const
{
    return dir_->filePath(QStringLiteral("AdminHv7203.dll"));
}

QString ShellTest::carpetaUsuario() const
{
    return usuario_->filePath(QStringLiteral("AdminHv7203"));
}

QString ShellTest::ajustesUsuario() const
{
    return carpetaUsuario() + QStringLiteral("/AdminHv7203.dll");
}

QByteArray ShellTest::contenidoAjustes() const
{
    return testsupport::readFile(ajustes());
}

void ShellTest::escribirArchivo(const QString& nombre, const QByteArray& bytes) const
{
    QFile f(dir_->filePath(nombre));
    // Truncate makes a rewrite replace the whole file rather than overwrite only its start. A
    // failed ASSERT here returns from this helper only, so the calling test records the failure
    // and keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void ShellTest::instalarClaveInicial(const QString& valor) const
{
    // Replaces the whole copied installation file with one holding only the [Acceso] section and
    // its ClaveInicial entry.
    escribirArchivo(QStringLiteral("AdminHv7203.ini"),
                    ("[Acceso]\nClaveInicial=" + valor + "\n").toUtf8());
}

void ShellTest::loginCon(const QStringList& intentos)
{
    // The handler runs when the next modal window opens. Every attempt goes into that same
    // frmLogin, typing into txtPassword and then clicking cmdOK, and a window with any other
    // object name fails the test.
    ventanas->then([intentos](QDialog& d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmLogin"));
        for (const QString& clave : intentos) {
            escribir(d, "txtPassword", clave);
            pulsar(d, "cmdOK");
        }
    });
}

void escribir(QWidget& ventana, const char* caja, const QString& texto)
{
    auto* t = ventana.findChild<QLineEdit*>(QString::fromLatin1(caja));
    ASSERT_NE(t, nullptr) << caja;
    // Disabled controls are refused, so a test cannot pass by typing into a box or clicking a
    // button the user could not reach.
    ASSERT_TRUE(t->isEnabled()) << caja;
    t->setText(texto);
}

void pulsar(QWidget& ventana, const char* boton)
{
    auto* b = ventana.findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_NE(b, nullptr) << boton;
    ASSERT_TRUE(b->isEnabled()) << boton;
    b->click();
}
