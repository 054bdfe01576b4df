#pragma once
// frmlogAvanzada: the editor of one advanced-logic term ("Logica Avanzada"): the alarm
// condition it tests, the operator that joins it to the next term and its negation. The
// operand entries name the analog inputs with the names the user gave them.

#include "Controles.h"
#include "LogicaAvanzada.h"
#include "Recordset.h"
#include "VentanaEditor.h"

#include <array>
#include <memory>

// A text's "EA" and input number replaced by that input's name: the first input n (rows of
// the analog-input record set in order, field "Ident") whose "EA" and n appears in the text
// has every occurrence replaced, and the search stops there. Without a record set, or when
// no input matches, the text comes back unchanged. Errors on the way are ignored.
QString PersonalizarNombre(const QString& texto, const RecordsetPtr& entradas);

class frmlogAvanzada : public VentanaEditor {
public:
    static constexpr int ContextoAyuda = 277;

    explicit frmlogAvanzada(QWidget* parent = nullptr);

    // The analog-input record set whose names the operand entries take; set before Logica.
    void setRecordEAs(const RecordsetPtr& entradas) { RecordEAs_ = entradas; }
    std::shared_ptr<LogicaAvanzada> Logica() const { return Logica_; }
    // Keeps the term by reference and shows it (the lists are filled at the first call).
    void setLogica(std::shared_ptr<LogicaAvanzada> termino);
    bool Acepto() const { return Acepto_; }

    void cmd_Click(int Index);
    void cmdAyuda_Click();

    QLabel* Label1;
    QComboBox* cboOperando;
    QLabel* Label2;
    QComboBox* cboOperador;
    QCheckBox* chkNegacion;   // object name "chkNegación"
    std::array<QPushButton*, 2> cmd;
    QPushButton* cmdAyuda;

private:
    void Cargar();

    RecordsetPtr RecordEAs_;
    std::shared_ptr<LogicaAvanzada> Logica_;
    bool Acepto_ = false;
    bool cargado_ = false;
};
