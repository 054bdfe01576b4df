#pragma once
// frmParamSDigitales: the list of the RTU's digital outputs ("Salidas Digitales"). A row
// opens in the digital-output editor; "Aceptar" writes both outputs back to the RTU, each
// as its 32-byte record at the registers of its own output number, and the term table of
// an output driven by advanced logic right after its record.

#include "CFGSalidasDigColl.h"
#include "ColeccionEditor.h"
#include "Controles.h"
#include "ListaCanales.h"
#include "Recordset.h"

#include <memory>

class LogicasAvanzadas;

class frmParamSDigitales : public ListaCanales, public ColeccionEditor<CFGSalidasDigColl> {
public:
    static constexpr int ContextoAyuda = 12;

    explicit frmParamSDigitales(QWidget* parent = nullptr);

    bool Grabar = false;
    bool Acepto = false;
    bool Configurar = false;
    bool SoloMostrar = false;
    bool LoginDone = false;
    QString RelPilasCanal;
    QString CanalesCambiados;

    // The analog-input record set, passed on to the editor for the input names.
    void setRecordEAs(const RecordsetPtr& entradas) { RecordEAs_ = entradas; }
    void RecargarListaParam(std::shared_ptr<CFGSalidasDigColl> ocV = nullptr);
    // Encodes the current row of a RecMembersCFGSalidasDig and writes it from register
    // DirMem on; true when the RTU answered.
    bool ArmarGrabarCFDigital(const RecordsetPtr& Dat, int32_t DirMem);
    // Encodes the twenty terms and writes them at the list's register; true when the RTU
    // answered.
    bool ArmarGrabarLogAvanzada(LogicasAvanzadas& oLogicas);

    void cmd_Click(int Index) override;
    void Editar() override;
    // "Con&figurar Impresora": the printer set-up.
    void mnuSalidasDConfigImp_Click() { ConfigurarImpresora(); }
    // "&Guardar Como ...": the save dialog and the export.
    void mnuSalidasDGuardar_Click() { GuardarComo(); }

    QMenu* mnuSalidasD;
    QAction* mnuSalidasDAbrir;
    QAction* mnuSalidasDGuardar;
    QAction* mnuSalidasDConfigImp;
    QAction* mnuSalidasDImprimir;
    QAction* mnuSalidasDSalir;

private:
    // Writes every output (and the term tables that go with them); true when every write
    // was answered. Every record and table is checked before the first request.
    bool GrabarSalidasDigitales();

    RecordsetPtr RecordEAs_;
};
