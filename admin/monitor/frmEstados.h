#pragma once
// frmEstados: forcing of the RTU's outputs by hand. Each relay is switched with function 5
// (coil 0 or 1, 0xFF00 on, 0x0000 off) and the 4-20 mA output set with function 6
// (holding register 0, the count 0 to 255 for 4 to 20 mA); only an output that no
// internal logic of the RTU drives (logInt 0) can be forced.

#include "Controles.h"
#include "Recordset.h"

#include <QDialog>
#include <cstdint>

class frmEstados : public QDialog {
public:
    static constexpr int ContextoAyuda = 7;

    explicit frmEstados(QWidget* parent = nullptr);

    // The digital-output configuration (two rows) and the 4-20 mA configuration (one row).
    RecordsetPtr RecordSD;
    RecordsetPtr Record420;
    // Enables the controls of the outputs whose logInt is 0. Errors go to the caller.
    void Mostrar();

    // The count of a current in mA: (mA - 4) × 255 / 16, rounded half to even.
    static int CuentaDeCorriente(double miliamperes);

    void cmdOKSD1_Click();
    void cmdOK420_Click();
    void cmdAyuda_Click();
    void cmdOK_Click();

    QGroupBox* Frame1;
    QCheckBox* HabilitarSD1;
    QCheckBox* HabilitarSD2;
    QPushButton* cmdOKSD1;
    QGroupBox* Frame2;
    QLabel* Label1;
    QLineEdit* SalidaMA;
    QPushButton* cmdOK420;
    QPushButton* cmdAyuda;
    QPushButton* cmdOK;

    // Refused while the window waits for the RTU.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Sends one forcing request; the reply, or an empty text (an error counts as no reply).
    QString Forzar(int16_t funcion, double direccion, double valor);
};
