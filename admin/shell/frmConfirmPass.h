#pragma once
// frmConfirmPass: the password change; the current password, then the new one twice.

#include "Controles.h"

#include <QDialog>
#include <QString>

class frmConfirmPass : public QDialog {
public:
    static constexpr int ContextoAyuda = 5;

    explicit frmConfirmPass(QWidget* parent = nullptr);

    // The current password as stored (hash or old clear text); set by the opener.
    QString ClaveOri;
    // True when the change was confirmed.
    bool Aceptar = false;

    // The new password as typed.
    QString ClaveNueva() const;

    // Stores the new password (hashed) under "Clave" and saves the settings file. When the
    // file cannot be written the store keeps the old password, which stays in effect, and the
    // user is told so in a message over `ventana`. True when the new password was saved.
    static bool GuardarClave(QWidget* ventana, const QString& nueva);

    void txtPassword_Change(int Index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNav_Click();

private:
    bool ClaveActualCorrecta() const;

    QLineEdit* txtPassword[3];
    QLabel* lblLabels[3];
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdNav;
};
