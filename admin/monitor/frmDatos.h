#pragma once
// frmDatos: the measurements of the RTU. The historical read lists the records of the RTU's
// memory from a start record on, for one analog input or for all four, and can erase the
// memory afterwards; the instantaneous read lists the present value of each input, scaled to
// engineering units or as raw counts. The list can be saved as tab-delimited text and
// printed.

#include "Controles.h"
#include "Recordset.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <array>
#include <cstdint>

class QTreeView;
class ModeloListaDatos;

class frmDatos : public QDialog {
public:
    static constexpr int ContextoAyuda = 6;

    explicit frmDatos(QWidget* parent = nullptr);
    ~frmDatos() override;

    // --- Members the opener sets ---------------------------------------------------------
    // The record set of the last read (instantaneous values or historical records).
    RecordsetPtr RecorDat;
    // Number of records in the RTU's memory; caps the start record.
    int32_t CdatosATraer = 0;
    // The analog-input configuration; setting it fills the channel list.
    void setRecordEAs(const RecordsetPtr& rs);
    RecordsetPtr RecordEAs() const { return recordEAs_; }

    // --- Reads ---------------------------------------------------------------------------
    bool LeerDatosIns();
    bool LeerDatosHistoricos(int16_t desdE = 0);
    bool PrepararDatosIns();
    bool PrepararDatosHistoricos(int16_t DesdEx = 0);

    // --- List ----------------------------------------------------------------------------
    void CargarListaInstantaneos(RecordsetPtr oRec);
    void CargarListaHistorico(RecordsetPtr oRec);
    // Fills the channel list from a channel record set (fields Tipo and Canal).
    void CargarCanales(const RecordsetPtr& Dat);

    // --- Save and print ------------------------------------------------------------------
    bool ExportarLista(const QString& archivo);
    void ImprimirDatos();
    void mnuDatosGuardarComo_Click();
    void mnuPrintConfig_Click();
    // The list as text: title lines, captions, one line per list line.
    QString ListaExportada(bool paraImprimir) const;

    // --- Handlers ------------------------------------------------------------------------
    void cmd_Click(int Index);
    void DatosInst_Click();
    void cmdAyuda_Click();
    void CTodos_Click();

    bool MostrandoHistoricos() const { return mostrandoHistoricos_; }
    bool MostrandoInstantaneos() const { return mostrandoInstantaneos_; }

    // --- Controls ------------------------------------------------------------------------
    QMenuBar* menuBar_;
    QToolBar* Toolbar1;
    QMap<QString, QAction*> botones;  // toolbar buttons by key
    QWidget* picLista;
    QGroupBox* Frame1;
    QLabel* DatosATraer;
    QLineEdit* DatosALeer;
    QLabel* lblInfo;
    QLabel* Label1;
    QComboBox* Canales;
    QCheckBox* CTodos;
    QCheckBox* BorrarCartucho;
    std::array<QPushButton*, 2> cmd{};
    QGroupBox* fraDatosInst;
    QRadioButton* OpEscalados;
    QRadioButton* OpSinEscalar;
    QPushButton* DatosInst;
    QTreeView* Lista;
    QWidget* picInfo;
    QWidget* PicSinDatosInst;
    QWidget* picBotones;
    QPushButton* cmdAyuda;

    QAction* mnuDatosTraer;
    QAction* mnuDatHistoricos;
    QAction* mnuDatosInst;
    QAction* mnuDatosAbrir;
    QAction* mnuDatosGuardarComo;
    QAction* mnuExportData;
    QAction* mnuPrintConfig;
    QAction* mnudatosPrint;
    QAction* mnuSalir;
    QAction* mnuHelpContents;
    QAction* mnuHelpSearch;
    QAction* mnuHelpQue;

    // Refused while the window waits for the RTU.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void ConstruirMenus();
    void ConstruirBarra();
    void MostrarAvisos(bool espera, bool sinDatos);
    // Tells why the text of a box is refused, with the window's caption.
    void AvisarCaja(const QString& texto);
    void HabilitarAcciones(bool habilitar);
    void AcomodarControles();
    void BorrarAlTerminar();
    void Ordenar(Qt::SortOrder orden);
    void AyudaIndice(bool buscar);

    RecordsetPtr recordEAs_;
    ModeloListaDatos* modeloLista_ = nullptr;  // the lines of Lista
    bool mostrandoHistoricos_ = false;
    bool mostrandoInstantaneos_ = false;
};
