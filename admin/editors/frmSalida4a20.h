#pragma once
// frmSalida4a20: the 4-20 mA output ("Salida 4 a 20 mA"): the analog input it follows, its
// counts at 4 mA and at 20 mA and its internal logic, written back as the 4-byte record at
// register 1168.

#include "CFG4a20Coll.h"
#include "ColeccionEditor.h"
#include "Controles.h"
#include "RegistrosEscritura.h"
#include "VentanaEditor.h"

#include <array>
#include <memory>

class frmSalida4a20 : public VentanaEditor, public ColeccionEditor<CFG4a20Coll> {
public:
    static constexpr int ContextoAyuda = 16;

    explicit frmSalida4a20(QWidget* parent = nullptr);

    bool Grabar = false;      // true once the RTU answered the write
    bool Acepto = false;      // true as soon as "Aceptar" is pressed
    bool Configurar = false;

    // Fills the controls from the first row of the collection (a given one becomes the
    // window's). Errors reach the caller.
    void CargarDatos(std::shared_ptr<CFG4a20Coll> ocV = nullptr);
    // Writes the record built from the controls; true when the RTU answered. Raises the
    // refusal of an entry that does not fit, before anything is sent.
    bool GrabarCFGSalida4_20();
    registros::ValoresCFGS4a20 ValoresControles() const;

    void cmd_Click(int Index);
    void cmdAyuda_Click();

    QGroupBox* Frame1;      // "Configuración"
    QGroupBox* Frame2;      // "Escalado"
    QLineEdit* Entrada;
    QCheckBox* LogicaInterna;
    QLineEdit* Cuenta4;
    QLineEdit* Cuenta20;
    std::array<QPushButton*, 2> cmd;
    QPushButton* cmdAyuda;

protected:
    // Enter and Esc start nothing here.
    void keyPressEvent(QKeyEvent* evento) override;
};
