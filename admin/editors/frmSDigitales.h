#pragma once
// frmSDigitales: the editor of one digital output: its name and state texts, whether an
// internal logic drives it and which one, the retain flag, the conventional logic (alarm
// conditions per analog input) and the advanced logic (up to twenty terms). It edits the
// collection's object in place: the term commands change the term list at once, the other
// fields are copied back on "Aceptar"; "Cancelar" (or the close box) gives the term list back
// what it held when the window was filled. Nothing is sent to the RTU here.

#include "CFGSalidasDig.h"
#include "Controles.h"
#include "LogicaAvanzada.h"
#include "Recordset.h"
#include "VentanaEditor.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class frmSDigitales : public VentanaEditor {
public:
    static constexpr int ContextoAyuda = 17;

    explicit frmSDigitales(QWidget* parent = nullptr);

    QString CanalM;
    bool Parametrizar = false;
    bool Configurar = false;
    bool SoloMostrarLaCFG = false;

    // The analog-input record set: the row titles and the term texts take its names. Set
    // before Configuracion.
    void setRecordEA(const RecordsetPtr& entradas);
    std::shared_ptr<CFGSalidasDig> Configuracion() const { return Configuracion_; }
    // Keeps the output by reference and fills the window. Errors reach the caller.
    void setConfiguracion(std::shared_ptr<CFGSalidasDig> salida);
    bool Acepto() const { return Acepto_; }
    void setAcepto(bool valor) { Acepto_ = valor; }
    // Copies the controls into the output (the term list was edited in place).
    void CargarSalidasDigitales();

    void LogicaInterna_Click();
    void optLogica_Click(int Index);
    void Toolbar1_ButtonClick(const QString& Key);
    void lstAdvanced_DblClick();
    void cmd_Click(int Index);
    void cmdAyuda_Click();

    QGroupBox* FramePPal;
    QLineEdit* Salida;
    QLineEdit* TextON;
    QLineEdit* TextOFF;
    QGroupBox* Frame16;
    QCheckBox* LogicaInterna;
    std::array<QRadioButton*, 2> optLogica;
    QCheckBox* Retiene;
    QGroupBox* Frame9;
    std::array<QLabel*, 4> LblEA;
    std::array<QLabel*, 3> lblAlarmas;
    std::array<QCheckBox*, 12> Check1;
    QGroupBox* fraAvanzada;
    QToolBar* Toolbar1;
    QTreeWidget* lstAdvanced;
    std::array<QPushButton*, 2> cmd;
    QPushButton* cmdAyuda;

protected:
    // The close box: the output is left as it was, terms included.
    void Cerrar() override;

private:
    // The term list back to what it held when the window was filled.
    void DescartarTerminos();
    void LlenarListaTerminos();
    void EditarAvanzada(bool nuevo);
    void EliminarAvanzada();
    void Marco(QGroupBox* marco, bool habilitado);
    int TagSeleccionado() const;   // -1 without a selection

    std::shared_ptr<CFGSalidasDig> Configuracion_;
    RecordsetPtr RecordEA_;
    bool Acepto_ = false;
    int ultimoMostrado_ = 0;
    // The terms as the window received them (none for an output without a term list).
    std::optional<std::vector<LogicaAvanzada>> terminosRecibidos_;
    QButtonGroup* grupoLogica_;
};
