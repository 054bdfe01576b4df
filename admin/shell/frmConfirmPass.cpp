/*
 * Runs the password change: the current password must match ClaveOri before the two new-password
 * boxes can be used, and OK is enabled only while those two agree and are not empty. cmdOK_Click
 * checks everything again, then sets Aceptar and hides the dialog. ClaveNueva returns the typed
 * new text. GuardarClave is static and works without a dialog: it writes the hashed password into
 * a copy of the settings and adopts that copy only once the file is saved.
 */
#include "frmConfirmPass.h"

#include "AyudaPrograma.h"
#include "Clave.h"
#include "Controles.h"
#include "EstadoPrograma.h"
#include "HelpService.h"
#include "MessageService.h"
#include "modRTU.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmConfirmPass::frmConfirmPass(QWidget* parent) : QDialog(parent)
{
    prepararVentana(this, "frmConfirmPass", QStringLiteral("Modificar contraseña"), ContextoAyuda);

    const char* const textos[3] = {"&Nueva contraseña", "&Contraseña", "&Repetir contraseña"};
    for (int i = 0; i < 3; ++i) {
        lblLabels[i] = nombrar(new QLabel(QString::fromUtf8(textos[i]), this),
                               QStringLiteral("lblLabels_%1").arg(i));
        txtPassword[i] = nombrar(new QLineEdit(this), QStringLiteral("txtPassword_%1").arg(i));
        txtPassword[i]->setEchoMode(QLineEdit::Password);
    }
    // Box 0 (current) beside label 1, box 1 (new) beside label 0, box 2 beside label 2.
    lblLabels[1]->setBuddy(txtPassword[0]);
    lblLabels[0]->setBuddy(txtPassword[1]);
    lblLabels[2]->setBuddy(txtPassword[2]);
    help::setHelpContext(txtPassword[0], 86);
    help::setHelpContext(txtPassword[1], 83);
    help::setHelpContext(txtPassword[2], 82);

    cmdOK = botonNombrado(this, "cmdOK", QStringLiteral("&Aceptar"), true);
    cmdCancel = botonNombrado(this, "cmdCancel", QStringLiteral("&Cancelar"));
    cmdNav = botonNombrado(this, "cmdNav", QStringLiteral("A&yuda"));
    help::setHelpContext(cmdOK, 84);
    help::setHelpContext(cmdCancel, 85);
    help::setHelpContext(cmdNav, 81);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels[1], 0, 0);
    grid->addWidget(txtPassword[0], 0, 1, 1, 2);
    grid->addWidget(lblLabels[0], 1, 0);
    grid->addWidget(txtPassword[1], 1, 1, 1, 2);
    grid->addWidget(lblLabels[2], 2, 0);
    grid->addWidget(txtPassword[2], 2, 1, 1, 2);
    grid->addWidget(cmdOK, 3, 0);
    grid->addWidget(cmdCancel, 3, 1);
    grid->addWidget(cmdNav, 3, 2);
    setTabOrder(txtPassword[0], txtPassword[1]);
    setTabOrder(txtPassword[1], txtPassword[2]);

    // Until the current password matches, the new and repeat boxes, their labels and OK stay
    // disabled; txtPassword_Change(0) is what enables the boxes.
    for (int i : {1, 2}) {
        txtPassword[i]->setEnabled(false);
    }
    lblLabels[0]->setEnabled(false);
    lblLabels[2]->setEnabled(false);
    cmdOK->setEnabled(false);

    for (int i = 0; i < 3; ++i)
        connect(txtPassword[i], &QLineEdit::textChanged, this, [this, i] { txtPassword_Change(i); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdNav, &QPushButton::clicked, this, [this] { cmdNav_Click(); });
    modRTU::AplicarAyuda(this);
}

QString frmConfirmPass::ClaveNueva() const
{
    return txtPassword[1]->text();
}

bool frmConfirmPass::GuardarClave(QWidget* ventana, const QString& nueva)
{
    // The change is made on a copy of the store: only a saved password replaces the old one.
    PropertyBag conClaveNueva = modRTU::Estado().Ajustes;
    // Only the hashed form of the new password goes into the copy.
    conClaveNueva.writeValue(modRTU::kClave, Clave::Cifrar(nueva), modRTU::ClaveInicial().value_or(QString()));
    QString motivo;
    // On success the saved copy replaces the live settings. On failure motivo holds the reason,
    // which the message shows in brackets.
    if (modRTU::GuardarAjustes(conClaveNueva, &motivo)) {
        modRTU::Estado().Ajustes = conClaveNueva;
        return true;
    }
    MessageService::current().show(
        ventana,
        QStringLiteral("No se pudo guardar la nueva contraseña; sigue en vigor la contraseña anterior.\n[ %1 ]")
            .arg(motivo),
        MessageButtons::Ok, MessageIcon::Critical, ventana ? ventana->windowTitle() : QString());
    return false;
}

bool frmConfirmPass::ClaveActualCorrecta() const
{
    const QString actual = txtPassword[0]->text();
    // An empty current box never counts as a match, whatever ClaveOri holds.
    return !actual.isEmpty() && Clave::Coincide(ClaveOri, actual);
}

void frmConfirmPass::txtPassword_Change(int Index)
{
    // Each keystroke in the current box checks it again and enables or disables the other boxes
    // and their labels together; those boxes keep their text while disabled. Changes in boxes 1
    // and 2 only update OK.
    if (Index == 0) {
        const bool coincide = ClaveActualCorrecta();
        txtPassword[1]->setEnabled(coincide);
        txtPassword[2]->setEnabled(coincide);
        lblLabels[0]->setEnabled(coincide);
        lblLabels[2]->setEnabled(coincide);
        return;
    }
    // OK is enabled only when the new password is not empty and the repeat equals it exactly, case
    // included.
    cmdOK->setEnabled(!txtPassword[1]->text().isEmpty()
                      && txtPassword[1]->text() == txtPassword[2]->text());
}

void frmConfirmPass::cmdOK_Click()
{
    // The current password is checked again here: the boxes may have been filled while it
    // matched and it may have been changed since.
    if (!ClaveActualCorrecta()) {
        MessageService::current().show(this, QStringLiteral("La contraseña actual no es correcta"),
                                       MessageButtons::Ok, MessageIcon::Information, windowTitle());
        txtPassword[0]->setFocus();
        txtPassword[0]->selectAll();
        return;
    }
    // When the new boxes are empty or differ, this returns with no message.
    if (txtPassword[1]->text().isEmpty() || txtPassword[1]->text() != txtPassword[2]->text())
        return;
    // Aceptar is set only on this path; Cancel and closing the window leave it unchanged.
    Aceptar = true;
    hide();
}

void frmConfirmPass::cmdCancel_Click()
{
    hide();
}

void frmConfirmPass::cmdNav_Click()
{
    modRTU::MostrarAyuda(this, ContextoAyuda);
}
