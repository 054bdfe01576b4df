#pragma once
// frmConfirmPass: the password change; the current password, then the new one twice.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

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
