#pragma once
// One digital output of the RTU (relay SD1 or SD2): its name, the texts of its two states,
// its internal logic, retain flag, the alarm conditions of each analog input that switch it
// (conventional logic: bit 0 low alarm, bit 1 high alarm, bit 2 sensor failure) and its
// advanced-logic term list.

#include <QString>
#include <cstdint>
#include <memory>

class LogicasAvanzadas;

class CFGSalidasDig {
public:
    CFGSalidasDig() = default;
    CFGSalidasDig(const CFGSalidasDig&) = delete;
    CFGSalidasDig& operator=(const CFGSalidasDig&) = delete;
    ~CFGSalidasDig();

    QString ident;              // name of the output
    QString TextON;             // text of the ON state
    QString TextOFF;            // text of the OFF state
    int16_t logInt = 0;         // internal logic: 0 none, 1 conventional, 2 advanced
    int16_t ret = 0;            // retain (1) or not (0)
    int16_t aiSwitchStat1 = 0;
    int16_t aiSwitchStat2 = 0;
    int16_t aiSwitchStat3 = 0;
    int16_t aiSwitchStat4 = 0;
    QString Key;                // "C" and the index in its collection
    bool Modificado = false;    // set by the digital-output editor after an accepted change
    // The output's number on the device (1 or 2), whatever its place in the collection:
    // the registers of a write are addressed by it.
    int16_t NumeroCanal = 0;

    // The output's advanced-logic term list, created empty at the first use with this
    // output as its parent; the same list afterwards.
    std::shared_ptr<LogicasAvanzadas> ColLogAvanzada();
    // Whether the list was ever asked for.
    bool TieneLogAvanzada() const { return colLogAvanzada_ != nullptr; }

    int16_t aiSwitchStat(int entrada) const;  // 1 to 4 (error 9 otherwise)
    int16_t& aiSwitchStat(int entrada);

private:
    std::shared_ptr<LogicasAvanzadas> colLogAvanzada_;
};
