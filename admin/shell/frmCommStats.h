#pragma once
// frmCommStats: the library's four communication counters with the share of each kind of
// reply, and their reset. Shows the counters as they were when it opened or was last reset.

#include "Controles.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class Comunicador;

class frmCommStats : public QDialog {
public:
    static constexpr int ContextoAyuda = 291;

    // The counters of the given library object (the program's one by default).
    explicit frmCommStats(QWidget* parent = nullptr, Comunicador* comunicador = nullptr);

    void cmdOK_Click();
    void cmdResetCounter_Click();

private:
    void Form_Load();
    void MostrarContadores();

    Comunicador& com_;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* txtPaquetesEnv;
    QLineEdit* txtRtaValidas;
    QLineEdit* txtRtaInvalidas;
    QLineEdit* txtSinRta;
    QLabel* lblRtaValidas;
    QLabel* lblRtasInvalidas;
    QLabel* lblSinRtas;
    QPushButton* cmdOK;
    QPushButton* cmdResetCounter;
};
