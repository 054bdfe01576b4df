#pragma once
// frmPresentacion: the connection and read-selection dialog. The technician chooses how to
// reach the RTU (serial port, TCP/IP, or a telephone modem on a serial port), its Modbus
// identifier and the configuration blocks to read. "Aceptar" checks the input, dials the
// modem when the telephone is chosen, stores the connection in the settings, sets the
// shared ComIdent and hides the dialog; its opener then reads the public members and shows
// the same dialog again, without waiting, as the progress panel of the read.

#include "Controles.h"
#include "ControlesEnlace.h"

#include <QDialog>
#include <QString>

class frmPresentacion : public QDialog {
public:
    static constexpr int ContextoAyuda = 14;

    explicit frmPresentacion(QWidget* parent = nullptr);

    // Blocks to read.
    bool CHGeneral = false;
    bool CHSalidas = false;
    bool CHEntradas = false;
    // Source of the configuration: "RTU" for the device.
    QString arch;
    // The accepted Modbus identifier differs from the one in use before.
    bool CambieCOMIdent = false;

    bool Acepto() const { return acepto_; }
    void setAcepto(bool valor) { acepto_ = valor; }

    // The serial medium is chosen (the telephone box counts only with it).
    bool MedioSerie() const;
    // The telephone number dialled by the last accept (empty without a telephone link).
    QString TelefonoMarcado() const { return telefono_; }

    // The progress panel: while it serves as such, the dialog's input is disabled and it
    // cannot be closed.
    void EnProgreso(bool enProgreso);

    void optMedio_Click(int Index);
    void chkTelefono_Click();
    void AceptarLecturaCFG_Click();
    void CancelarLecturaCFG_Click();
    void cmdAyuda_Click();

    // Controls the opener uses.
    QCheckBox* chkTelefono;
    QWidget* picInfo;
    QProgressBar* Progreso;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Aceptar();
    bool EstablecerLinkTelefonico(const QString& comandos);

    QGroupBox* Frame1;
    QCheckBox* CGeneral;
    QCheckBox* CSalidas;
    QCheckBox* CEntradas;
    // optMedio, cboPuertos, CVelocidad, lblSerie 0 and 1, DirIP, lblLAN, txtPuertoIP.
    ControlesEnlace enlace_;
    QLabel* lblSerie_2;
    QLineEdit* txtTelefono;
    QLineEdit* txtComandos;
    QLineEdit* txtModbus;
    QLabel* Label3;
    QRadioButton* OptionRTU;
    QRadioButton* OptionXML;
    QPushButton* AceptarLecturaCFG;
    QPushButton* CancelarLecturaCFG;
    QPushButton* cmdAyuda;
    QLabel* Label2;

    bool acepto_ = false;
    QString telefono_;      // the number dialled
    bool ocupado_ = false;  // dialling, or serving as the progress panel
};
