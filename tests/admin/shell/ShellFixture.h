#pragma once
// A program folder of its own for each test: the installation's files (help, installation
// settings) copied from the source tree, scripted message boxes, modal windows and help.

#include "DialogRunner.h"
#include "HelpService.h"
#include "MessageService.h"
#include "PrinterService.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class QDialog;
class QWidget;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString carpeta() const { return dir_->path(); }
    // The user's folder, which stands in for the program folder when that cannot be written
    // (not made until the program needs it; its parent folder is made).
    QString carpetaUsuario() const;
    QString ajustes() const;   // the settings file
    QString ajustesUsuario() const; // the settings file in the user's folder
    QByteArray contenidoAjustes() const;
    void escribirArchivo(const QString& nombre, const QByteArray& bytes) const;
    // Replaces the installation file's password default.
    void instalarClaveInicial(const QString& valor) const;

    // Scripts the login window: type the password and press OK, `veces` times
    // (all in the same window).
    void loginCon(const QStringList& intentos);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> usuario_;
    std::unique_ptr<ScriptedMessageService> mensajes;
    std::unique_ptr<ScriptedDialogRunner> ventanas;
    std::unique_ptr<RecordingHelpService> ayuda;
    std::unique_ptr<ScriptedPrinterService> impresoras;
};

// Types into a text box found by object name and presses a button found by object name.
void escribir(QWidget& ventana, const char* caja, const QString& texto);
void pulsar(QWidget& ventana, const char* boton);
// The installed password default, as the README gives it.
inline const QString kClaveInstalada = QStringLiteral("HV7203");
