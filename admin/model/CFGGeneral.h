#pragma once
// The RTU's general configuration: a plain data object; a new one has every number at 0,
// every text empty and every flag false.

#include <QString>
#include <cstdint>

class CFGGeneral {
public:
    double nroSerie = 0;        // serial number of the RTU
    int16_t comIdent = 0;       // Modbus identifier kept in the RTU's configuration
    double comBaud = 0;         // baud rate of the RTU's serial port
    int16_t comDelRtsTx = 0;    // delay between RTS and transmission
    int16_t dispBack = 0;       // display backlight on (1) or off (0)
    int16_t dispTipo = 0;       // display type
    int16_t dispVar1 = 0;       // first panel variable: 0 to 6 = EA1..EA4, SD1, SD2, S4-20
    int16_t dispVar2 = 0;       // second panel variable, same coding
    int16_t EntVoltaje = 0;     // number of voltage inputs
    int16_t memPresente = 0;    // record memory fitted (1) or not (0)
    int16_t memPeriodo = 0;     // recording period in minutes
    QString Key;                // "C" and the index in its collection
    bool Modificado = false;
    bool pluviometro = false;   // a rain gauge on the pulse input
    bool resetexterno = false;  // external reset of the accumulator on EA2
    bool veleta = false;        // a wind vane on analog input 1
};
