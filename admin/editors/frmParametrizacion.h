#pragma once
// frmParametrizacion: the list of the RTU's analog inputs. A row opens in the analog-input
// editor; "Aceptar" writes every input back to the RTU, each as its 64-byte record at the
// registers of its own input number.

#include "CFGEAnalogicasColl.h"
#include "ColeccionEditor.h"
#include "Controles.h"
#include "ListaCanales.h"
#include "Recordset.h"

#include <memory>

class frmParametrizacion : public ListaCanales, public ColeccionEditor<CFGEAnalogicasColl> {
public:
    static constexpr int ContextoAyuda = 11;

    explicit frmParametrizacion(QWidget* parent = nullptr);

    bool Grabar = false;
    bool Acepto = false;
    // The tags of the channels accepted in the editor, each followed by "#".
    QString CanalesCambiados;
    bool Configurar = false;
    bool SoloMostrar = false;
    bool LoginDone = false;
    QString RelPilasCanal;

    // Refills the list from the collection (a given one becomes the window's).
    void RecargarListaParam(std::shared_ptr<CFGEAnalogicasColl> ocV = nullptr);
    // Encodes the current row of a RecMembersCFGEAnalogicas and writes it from register
    // DirMem on; true when the RTU answered.
    bool ArmarGrabarCFAnalogicas(const RecordsetPtr& Dat, int32_t DirMem);

    void cmd_Click(int Index) override;
    void Editar() override;
    // "&Configurar impresora ...": the printer set-up.
    void mnuConfigPrint_Click() { ConfigurarImpresora(); }
    // "&Guardar como...": the save dialog and the export.
    void mnuParamGuardar_Click() { GuardarComo(); }

    QMenu* mnuParam;
    QAction* mnuParamAbrir;
    QAction* mnuParamGuardar;
    QAction* mnuConfigPrint;
    QAction* mnuPrint;
    QAction* mnuSalir;
    QMenu* mnuHelp;
    QAction* mnuHelpContents;
    QAction* mnuHelpSearch;
    QAction* mnuHelpQue;

private:
    // Writes every input; true when all were written. Every record is checked before the
    // first request; a record that does not fit is refused with its channel and field.
    bool GrabarEntradasAnalogicas();
};
