#pragma once
// frmComandos: the RTU's housekeeping commands: read its clock, set it from the PC's clock,
// erase its record memory and restart it.

#include "Controles.h"

#include <QDialog>

class frmComandos : public QDialog {
public:
    static constexpr int ContextoAyuda = 4;

    explicit frmComandos(QWidget* parent = nullptr);

    void ActualizarHora_Click();
    void GrabarHoraB_Click();
    void BorradoFlash_Click();
    void RiniciarRTU_Click();
    void cmdCerrar_Click();
    void cmdAyuda_Click();

    QGroupBox* Frame12;
    QDateTimeEdit* FechaRemota;
    QDateTimeEdit* HoraRemota;
    QPushButton* ActualizarHora;
    QPushButton* GrabarHoraB;
    QGroupBox* Frame14;
    QPushButton* BorradoFlash;
    QPushButton* RiniciarRTU;
    QWidget* picBotones;
    QPushButton* cmdCerrar;
    QPushButton* cmdAyuda;

    // Refused while the window waits for the RTU.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // Reads the RTU's clock into the pickers.
    void Leer();
    bool Confirmar(const QString& texto);
    void Informar(const QString& texto, int icono);
};
