#pragma once
// frmLecturaFlash: the record count of the RTU's memory and the search back of a number of
// records (the RTU's function 0x84 with that quantity). A quantity of 0 would erase the
// memory and one above 65535 does not fit the request: both are refused before sending.

#include "Controles.h"

#include <QDialog>

class frmLecturaFlash : public QDialog {
public:
    static constexpr int ContextoAyuda = 8;

    explicit frmLecturaFlash(QWidget* parent = nullptr);

    void cmdActuales_Click();
    void cmdForzar_Click();
    void cmdAyuda_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Registros;
    QLabel* Label2;
    QPushButton* cmdForzar;
    QPushButton* cmdActuales;
    QLabel* DatosActuales;
    QPushButton* cmdAyuda;
    QPushButton* cmdCancel;

    // Refused while the window waits for the RTU.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
};
