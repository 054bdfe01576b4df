#pragma once
// frmParamCfg: the editor of one analog input: enabled, name and unit, averaging, timer and
// decimals, the four alarm levels in engineering units and the nine points of the scaling
// curve. It edits the collection's object in place and never talks to the RTU.

#include "CFGEAnalogicas.h"
#include "Controles.h"
#include "VentanaEditor.h"

#include <QStringList>
#include <array>
#include <memory>

class frmParamCfg : public VentanaEditor {
public:
    static constexpr int ContextoAyuda = 10;

    explicit frmParamCfg(QWidget* parent = nullptr);

    QString CanalM;               // channel number as text, set before Configuracion
    bool Parametrizar = false;
    bool Configurar = false;
    bool SoloMostrarLaCFG = false;

    // Copies the controls into the edited object; true when its curve is monotonic. A box
    // whose text is no number, or counts or unit values that do not fit 16 bits, are refused
    // with a message naming the field and nothing is copied (false).
    bool CargarEntradasAnalogicas();
    std::shared_ptr<CFGEAnalogicas> Configuracion() const { return Configuracion_; }
    // Keeps the object by reference and fills every control from it.
    void setConfiguracion(std::shared_ptr<CFGEAnalogicas> objeto);
    bool Acepto() const { return Acepto_; }
    void setAcepto(bool valor) { Acepto_ = valor; }

    // One line per number box that cannot be copied into the object: an alarm or curve box
    // left empty, a text that is no number (or is out of range), or a whole number that does
    // not fit a signed 16-bit value.
    QStringList ValidarNumeros() const;

    void cmd_Click(int Index);
    void cmdAyuda_Click();
    void Habilitado_Click();

    QGroupBox* FramePPal;
    QCheckBox* Habilitado;
    QLabel* lblCanal;
    QLineEdit* Canal;
    QGroupBox* Frame16;
    QLineEdit* Identificacion;
    QLineEdit* Unidades;
    QComboBox* cboPromedios;
    QComboBox* cboTemporizador;
    QComboBox* cboDecimales;
    QLineEdit* Promedio;
    QLineEdit* Temporizado;
    QLineEdit* Decimales;
    QGroupBox* Frame9;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    std::array<QLineEdit*, 4> Alarmas;
    std::array<QLabel*, 4> lblAlarmas;
    std::array<QLabel*, 4> lblUnidad;
    QGroupBox* FrameCFG;
    std::array<QLineEdit*, 9> Cuenta;   // Cuenta1 to Cuenta9
    std::array<QLineEdit*, 9> Unidad;   // Unidad1 to Unidad9
    std::array<QPushButton*, 2> cmd;
    QPushButton* cmdAyuda;

private:
    // The numbers of the boxes as the object takes them, and the lines of ValidarNumeros.
    struct Numeros {
        std::array<double, 4> alarmas{};    // by the index of their box
        std::array<int16_t, 9> cta{}, ui{};
        int16_t prom = 0, temp = 0, decimales = 0;
        QStringList lineas;
    };
    Numeros LeerNumeros() const;
    void MostrarConfiguracion();

    std::shared_ptr<CFGEAnalogicas> Configuracion_;
    bool Acepto_ = false;
    bool decimalEsPunto_ = true;
};
