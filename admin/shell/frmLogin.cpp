/*
 * Asks for the access password and compares the typed text with Clave through Clave::Coincide.
 * Clave must be set before OK is pressed, and LoginSucceeded tells the result once the dialog is
 * hidden. Each wrong answer is counted: the third one shows a final error and hides the dialog
 * with the login refused, and any later OK click does nothing. Cancel and reject both leave
 * LoginSucceeded false.
 */
#include "frmLogin.h"

#include "AyudaPrograma.h"
#include "Clave.h"
#include "Controles.h"
#include "HelpService.h"
#include "MessageService.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    prepararVentana(this, "frmLogin", QStringLiteral("Contraseña"), ContextoAyuda);

    lblLabels_1 = nombrar(new QLabel(QStringLiteral("&Ingrese su contraseña"), this), "lblLabels_1");
    txtPassword = nombrar(new QLineEdit(this), "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    lblLabels_1->setBuddy(txtPassword);
    cmdAyuda = botonNombrado(this, "cmdAyuda", QStringLiteral("A&yuda"));
    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Aceptar"), true);
    cmdCancel = botonNombrado(this, "cmdCancel", QStringLiteral("&Cancelar"));
    help::setHelpContext(txtPassword, 126);
    help::setHelpContext(cmdAyuda, 123);
    help::setHelpContext(cmdOK, 124);
    help::setHelpContext(cmdCancel, 125);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels_1, 0, 0, 1, 3);
    grid->addWidget(txtPassword, 1, 0, 1, 3);
    grid->addWidget(cmdAyuda, 2, 0);
    grid->addWidget(cmdOK, 2, 1);
    grid->addWidget(cmdCancel, 2, 2);
    setTabOrder(txtPassword, cmdAyuda);
    setTabOrder(cmdAyuda, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { cmdAyuda_Click(); });
    Form_Load();
}

void frmLogin::Form_Load()
{
    modRTU::AplicarAyuda(this);
    // Focus starts in the password box so the user can type at once.
    txtPassword->setFocus();
}

void frmLogin::cmdOK_Click()
{
    // A window that has refused three times stays refused.
    if (intentosFallidos_ >= 3)
        return;
    // A match sets LoginSucceeded and hides the dialog, leaving the failure count as it was.
    if (Clave::Coincide(Clave, txtPassword->text())) {
        LoginSucceeded = true;
        hide();
        return;
    }
    // After the first and second wrong answers the user is asked to try again; the third falls
    // through to the final message below.
    ++intentosFallidos_;
    if (intentosFallidos_ < 3) {
        MessageService::current().show(this, QStringLiteral("Contraseña incorrecta, Intentelo nuevamente"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
        // The wrong text is selected in full so that the next keystroke replaces it.
        txtPassword->setSelection(0, int(txtPassword->text().size()));
        txtPassword->setFocus();
        return;
    }
    MessageService::current().show(this,
                                   QStringLiteral("Ha superado el número de intentos válido\n"
                                                  "Contacte con el administrador para buscar su clave"),
                                   MessageButtons::Ok, MessageIcon::Critical, windowTitle());
    // LoginSucceeded is set false here explicitly, although only a match ever sets it true.
    LoginSucceeded = false;
    hide();
}

void frmLogin::cmdCancel_Click()
{
    LoginSucceeded = false;
    hide();
}

void frmLogin::cmdAyuda_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}

void frmLogin::reject()
{
    // Escape reaches reject, and clearing LoginSucceeded here gives the same result as Cancel
    // before the base class closes the dialog.
    LoginSucceeded = false;
    QDialog::reject();
}
