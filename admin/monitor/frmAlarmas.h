#pragma once
// frmAlarmas: the alarm states last read from the RTU, as check boxes that only show them:
// low alarm, high alarm and sensor failure of each analog input (its frame named after the
// input) and the two relays.

#include "AlarmasColl.h"
#include "Controles.h"
#include "Recordset.h"

#include <QDialog>
#include <array>
#include <memory>

class frmAlarmas : public QDialog {
public:
    static constexpr int ContextoAyuda = 2;

    explicit frmAlarmas(QWidget* parent = nullptr);
    ~frmAlarmas() override;

    // The analog-input configuration: frame i takes the "Ident" of row i (from 0).
    void setRecordEA(const RecordsetPtr& rs);
    // The window's collection, created empty at the first use.
    AlarmasColl& ColeccionCFG();
    void setColeccionCFG(std::shared_ptr<AlarmasColl> coleccion);
    // Sets the check boxes from the first row of the collection's record set (the collection
    // given becomes the window's own). Errors go to the caller.
    void CargarListaParamGral(std::shared_ptr<AlarmasColl> ocV = nullptr);

    void cmdOK_Click();
    void cmdAyuda_Click();

    std::shared_ptr<AlarmasColl> cParam;
    bool Grabar = false;
    bool SoloMostrar = false;
    bool Acepto = false;
    bool Configurar = false;
    bool LoginDone = false;

    QGroupBox* Frame2;
    std::array<QGroupBox*, 5> Frame1{};
    std::array<QCheckBox*, 4> CheckAB1{};
    std::array<QCheckBox*, 4> CheckAAlta{};
    std::array<QCheckBox*, 4> CheckFSensor{};
    QCheckBox* CheckRele1;
    QCheckBox* CheckRele2;
    QPushButton* cmdAyuda;
    QPushButton* cmdOK;

private:
    void Form_Load();
    RecordsetPtr recordEA_;
};
