#pragma once
// frmPuerto: the port dialog. The user chooses a serial port and speed, or the IP address
// and TCP port of the RTU; on "Aceptar" the choice is stored in the settings ("PUERTO" and
// "Velocidad") and the settings file, and Configuro tells the caller so.

#include "Controles.h"
#include "ControlesEnlace.h"

#include <QDialog>
#include <QString>

class frmPuerto : public QDialog {
public:
    static constexpr int ContextoAyuda = 15;

    explicit frmPuerto(QWidget* parent = nullptr);

    bool Configuro() const { return configuro_; }
    void setConfiguro(bool valor) { configuro_ = valor; }
    // The chosen settings text followed by ",n,8,1", and the chosen port text.
    QString PSettings() const { return settings_ + QStringLiteral(",n,8,1"); }
    QString PPuerto() const { return puerto_; }

    void optMedio_Click(int Index);
    void CmdOK_Click();
    void CmdCancel_Click();
    void cmdAyuda_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Aceptar();

    // optMedio, CPuerto, CVelocidad, lblSerie, DirIP, lblLAN, txtPuertoIP.
    ControlesEnlace enlace_;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
    QPushButton* cmdAyuda;

    QString puerto_;
    QString settings_;
    bool configuro_ = false;
};
