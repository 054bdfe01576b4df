#pragma once
// Fixtures of the editor tests: the program's shared state in a temporary program folder,
// the scripted message boxes, modal runner, help and printer choice, the simulated RTU on
// 127.0.0.1 reached through the program's Comunicador in fast time (a wait of 2 s lasts
// 0.2 s), and the device record sets the main window hands the editors.

#include <QDialog>

#include "CommonDialog.h"
#include "DialogRunner.h"
#include "EventPump.h"
#include "HelpService.h"
#include "MessageService.h"
#include "PrinterService.h"
#include "Recordset.h"
#include "RtuSimulator.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Texts in test failures as text.
inline void PrintTo(const QString& texto, std::ostream* os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace prueba {

// A clock that runs ten times faster than the real one, and a pump that blocks in the Qt
// event loop on it: the library's waits and retries pass in a tenth of their time.
class RelojRapido : public Clock {
public:
    static constexpr int kFactor = 10;
    RelojRapido() { t_.start(); }
    qint64 nowMs() const override { return t_.elapsed() * kFactor; }

private:
    QElapsedTimer t_;
};

class BombaRapida : public EventPump {
public:
    explicit BombaRapida(const Clock& reloj) : reloj_(reloj) {}
    const Clock& clock() const override { return reloj_; }
    void processPending() override;
    bool waitUntil(qint64 deadlineMs, const std::function<bool()>& done) override;

private:
    const Clock& reloj_;
};

// Types a text into a widget key by key (each key pressed and released).
void Teclear(QWidget* control, const QString& texto);

// The device record sets as the library builds them.
struct General {
    int nroSerie = 1203, comIdent = 1, comBaud = 9600, comDelRtsTx = 5, dispBack = 1;
    int dispTipo = 0, dispVar1 = 0, dispVar2 = 1, entVoltaje = 4, memPresente = 1;
    int memPeriodo = 15, Pluviometro = 0, ResetExterno = 0, Veleta = 0;
};
RecordsetPtr RecCFGGral(const General& g);
RecordsetPtr RecCFGS4a20(int logInt, int aiSetup, int cta4mA, int cta20mA);

struct Entrada {
    QString ident = QStringLiteral("Nivel     ");
    QString units = QStringLiteral("m       ");
    int prom = 4, hab = 1, low = 800, histLow = 20, histHigh = 20, high = 3200, temp = 3;
    int decimales = 1;
    std::array<int, 9> cta{0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
    std::array<int, 9> ui{0, 50, 100, 150, 200, 250, 300, 350, 400};
};
RecordsetPtr RecCFGEAnalogicas(const std::vector<Entrada>& entradas);

struct Salida {
    QString ident = QStringLiteral("Bomba 1   ");
    QString textON = QStringLiteral("Marcha  ");
    QString textOFF = QStringLiteral("Parada  ");
    int logInt = 1, ret = 0;
    std::array<int, 4> aiSwitchStat{2, 0, 0, 0};
};
RecordsetPtr RecCFGSDigitales(const std::vector<Salida>& salidas);
// Twenty rows per output: (output, position, code).
RecordsetPtr RecLogAvanzadaDigitales(const std::vector<std::vector<int>>& tablas);

// Shared state, scripted services and the RTU.
class ConRtu : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The program's error log as text.
    QString RegistroErrores() const;
    // The requests the RTU saw.
    QStringList Peticiones() const { return rtu.requestLog(); }

    std::unique_ptr<QTemporaryDir> carpeta;
    RtuSimulator rtu{1};
    RelojRapido reloj;
    BombaRapida bomba{reloj};
    ScriptedMessageService mensajes;
    ScriptedDialogRunner dialogos;
    RecordingHelpService ayuda;
    ScriptedPrinterService impresoras;
    CommonDialog dialogoComun;
    std::vector<int> pitidos;
};

} // namespace prueba
