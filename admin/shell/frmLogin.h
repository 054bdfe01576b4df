#pragma once
// frmLogin: asks for the access password; at most three attempts.

#include "Controles.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class frmLogin : public QDialog {
public:
    static constexpr int ContextoAyuda = 9;

    explicit frmLogin(QWidget* parent = nullptr);

    // The stored password the typed text must match (hash or old clear text).
    QString Clave;
    // True once the right password was given.
    bool LoginSucceeded = false;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAyuda_Click();

protected:
    void reject() override;

private:
    void Form_Load();

    QLabel* lblLabels_1;
    QLineEdit* txtPassword;
    QPushButton* cmdAyuda;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    int16_t intentosFallidos_ = 0;
};
