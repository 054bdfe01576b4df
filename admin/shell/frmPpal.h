#pragma once
// frmPpal: the program's main window. It offers every action through the "Acciones" menu,
// the action list and a toolbar, shows the link to the RTU in its status bar, keeps the
// shared common dialog, owns the read cache of the RTU's data blocks, and saves the
// settings when it unloads.
//
// The read cache belongs to one link: the medium, the serial port (with the telephone
// number dialled) or the host and TCP port, and the Modbus identifier. When any of them
// changes, every cached block, the firmware version and the communication counters go, so
// that nothing read from one RTU is shown for, or written to, another.
//
// While it talks to the RTU the window is busy: its menus, toolbar and list are disabled,
// the pointer is the hourglass and a close request waits until the work ends; events still
// run, so the window repaints.

#include "CommonDialog.h"
#include "Controles.h"
#include "ErroresPrograma.h"
#include "Recordset.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class ListaAcciones;
class QActionGroup;

class frmPpal : public QMainWindow {
public:
    static constexpr int ContextoAyuda = 13;

    explicit frmPpal(QWidget* parent = nullptr);
    ~frmPpal() override;

    // The program's shared common dialog while this window is loaded.
    CommonDialog Dialogo;

    // The read cache: the blocks last read from the RTU, as the library returned them.
    RecordsetPtr RecordGeneral;
    RecordsetPtr RecordEAs;
    RecordsetPtr RecordSD;
    RecordsetPtr Record420;
    RecordsetPtr RecordLogAvanzada;
    RecordsetPtr RecordAlarmas;

    void Form_Load();

    // Status bar and link state.
    void InfoPanel();
    void EstadoConeccion(bool Conected = false);

    // Reads of the RTU.
    bool PrepararVersionFirmware();
    bool PrepararCFGGeneral();
    bool PrepararEntradasAnalogicas(int16_t Cant);
    bool PrepararSalidasDigitales(int16_t Cant);
    bool PrepararLogicaAvanzada();
    bool PrepararSalidas4a20(int16_t Cant);
    bool PrepararAlarmas();
    bool LeerConfiguracion(bool MostrarConfig = false, bool SoloMostrarLaCFG = false,
                           bool Mostrarform = false);
    void ConfigurarPuerto();

    // The blocks shown in their windows and written back (the editors write the RTU
    // themselves; a successful write is followed by a fresh read of the block).
    // A row of the table of blocks shown in their editors (frmPpalBloques.cpp).
    struct BloqueEditor;
    bool LeerConfiguracionGeneral(bool MostrarConfig = false, bool SoloMostrarLaCFG = false,
                                  bool Mostrarform = false);
    bool MostrarConfiguracion(bool SeValido = false, bool SoloMostrarCFG = false);
    bool LeerConfiguracionEntradasAnalogicas(bool MostrarConfig = false, bool SoloMostrarLaCFG = false,
                                             bool Mostrarform = false);
    bool LeerConfiguracionSalidasDigitales(bool MostrarConfig = false, bool SoloMostrarLaCFG = false,
                                           bool Mostrarform = false);
    bool LeerConfiguracionSalida4a20(bool MostrarConfig = false, bool SoloMostrarLaCFG = false,
                                     bool Mostrarform = false);
    bool LeerAlarmas();
    bool MostrarAlarmas(bool SeValido = false, bool SoloMostrarCFG = false);
    bool ForzarEstados();
    bool MostrarEstados(bool SeValido = false, bool SoloMostrarCFG = false);

    // Handlers.
    void mnuAcciones_Click(int Index);
    void mnuAccAvanzadas_Click(int Index);
    void mnuSalir_Click();
    void mnuEstadisticas_Click();
    void mnuHelpAbout_Click();
    void mnuHelpContents_Click();
    void mnuHelpSearch_Click();
    void mnuHelpQue_Click();
    void mnuViewStatusBar_Click();
    void mnuViewLargeIcons_Click();
    void mnuViewSmallIcons_Click();
    void mnuViewList_Click();
    void mnuViewDetails_Click();
    void Lista_DblClick();
    void Toolbar1_ButtonClick(const QString& Key);

    // The window talks to the RTU.
    bool Ocupado() const { return ocupado_ > 0; }
    // A close request waits for the end of the work under way.
    bool CierrePendiente() const { return cierrePendiente_; }

    // The toolbar button of a key (nullptr for none).
    QAction* Boton(const QString& Key) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The advanced functions behind the password gate: the device commands and the record
    // search.
    virtual void MostrarComandos();
    virtual void MostrarLecturaFlash();

private:
    friend class Ocupacion;
    void CrearMenus();
    void CrearBarra();
    void CrearBarraEstado();
    void CargarListaAcciones();
    void AjustarControles();
    void DesmarcarVistas();
    void CambiarClave();
    void Form_Unload();
    void Conectar();
    void Desconectar();
    // Opens the link from the stored settings and refreshes the status bar.
    void ConfigurarEnlace();
    // The link in use, as a text that differs for every other link.
    QString EnlaceEnUso() const;
    // Drops what the window holds of the RTU when the link in use is not the one it was
    // read on; the caption then names the identifier in use.
    void ComprobarEnlace();
    // After a change of link the firmware version is read again before the next block
    // whose use depends on it.
    void AsegurarVersionFirmware();
    // The caption: "HV7203" and the identifier in use (none for identifier 0).
    void MostrarIdentificador();
    void EntrarOcupado();
    void SalirOcupado();
    void CerrarSiPendiente();
    // The data view, after the record count of the RTU's memory.
    void MostrarDatos();
    // The analog inputs, the digital outputs or the 4-20 mA output in its editor.
    template <class Editor>
    void EditarBloque(const BloqueEditor& bloque, bool Mostrarform);
    // After an accepted general-configuration write: the restart, the link set up again and
    // the fresh read. True.
    bool ReiniciarTrasEscritura();
    // Runs a routine of the block windows with their error handling (the window it creates
    // goes into the pointer it is given).
    template <class Ventana, class Cuerpo>
    void Ejecutar(const char* procedimiento, modRTU::FormaMensaje forma, Cuerpo&& cuerpo);
    // The text of the status bar's information panel.
    void TextoInfo(const QString& texto);

    std::vector<QAction*> mnuAcciones;
    QAction* mnuAccAvanzadas[2] = {};
    QAction* mnuSalir = nullptr;
    QAction* mnuViewStatusBar = nullptr;
    QAction* mnuViewLargeIcons = nullptr;
    QAction* mnuViewSmallIcons = nullptr;
    QAction* mnuViewList = nullptr;
    QAction* mnuViewDetails = nullptr;
    QAction* mnuEstadisticas = nullptr;
    QToolBar* Toolbar1 = nullptr;
    std::map<QString, QAction*> botones_;
    QAction* boton16_ = nullptr;
    QActionGroup* grupoVistas_ = nullptr;
    QActionGroup* grupoOrden_ = nullptr;
    QActionGroup* grupoConexion_ = nullptr;
    ListaAcciones* Lista = nullptr;
    QStatusBar* BarraEstado = nullptr;
    QLabel* paneles_[7] = {};
    int ocupado_ = 0;
    // The link the cached blocks were read on, and the number of a telephone link.
    QString enlaceLeido_;
    QString telefono_;
    bool versionPendiente_ = false;
    bool cierrePendiente_ = false;
    bool descargado_ = false;
};

// The window is busy while an object of this type lives (nested uses count once).
class Ocupacion {
public:
    explicit Ocupacion(frmPpal& ventana) : ventana_(ventana) { ventana_.EntrarOcupado(); }
    ~Ocupacion() { ventana_.SalirOcupado(); }
    Ocupacion(const Ocupacion&) = delete;
    Ocupacion& operator=(const Ocupacion&) = delete;

private:
    frmPpal& ventana_;
};
