#pragma once
// frmCfgGeneral: the general configuration of the RTU ("Configuración General"): shown as
// last read, checked, confirmed and written back as the 16-byte record at register 1000.

#include "CFGGeneralColl.h"
#include "ColeccionEditor.h"
#include "Controles.h"
#include "RegistrosEscritura.h"
#include "VentanaEditor.h"

#include <QStringList>
#include <array>
#include <memory>

class frmCfgGeneral : public VentanaEditor, public ColeccionEditor<CFGGeneralColl> {
public:
    static constexpr int ContextoAyuda = 3;

    explicit frmCfgGeneral(QWidget* parent = nullptr);

    // True once the RTU answered the write.
    bool Grabar = false;
    // View-only request of the opener (who also disables cmdOK); not read here.
    bool SoloMostrar = false;
    // True as soon as "Aceptar" passed the checks; false after "Cancelar".
    bool Acepto = false;
    bool Configurar = false;
    bool LoginDone = false;

    // The collection: created empty at the first read, the same one afterwards.

    // Fills the controls from the collection (a given one becomes the window's). Errors of
    // the fill reach the caller; what follows it (link and firmware rules) ignores them.
    void CargarListaParamGral(std::shared_ptr<CFGGeneralColl> ocV = nullptr);
    // Writes the record built from the controls; true when the RTU answered. Raises the
    // refusal of a field that does not fit, before anything is sent.
    bool GrabarCFGGeneral();

    // The record's values as the controls hold them.
    registros::ValoresCFGGeneral ValoresControles() const;
    // One line per entry that cannot be written (empty when all pass).
    QStringList ValidarCFGGeneral() const;

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAyuda_Click();
    void optPulsos_Click(int Index);
    // Esc: the cancel button.
    void reject() override;

    QLineEdit* NSerie;
    QLineEdit* Identificacion;
    QComboBox* BaudRate;
    QLabel* Label6;
    QLineEdit* RTSTX;
    QComboBox* Backlight;
    QGroupBox* fraPulsos;
    QCheckBox* chkReset;
    std::array<QRadioButton*, 4> optPulsos;
    QLineEdit* EVoltaje;
    QComboBox* VPanel1;
    QComboBox* VPanel2;
    QComboBox* CMemoria;
    QLineEdit* RAlarmas;
    QPushButton* cmdAyuda;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QCheckBox* chkVeleta;

private:
    void Seleccionar(int opcion);
    // The speed read from the RTU at the fill (-1 before it).
    int64_t velocidadLeida_ = -1;
    QButtonGroup* grupoPulsos_;
};
