#pragma once
// The RTU's configuration blocks and its historical record, field by field, as the RTU
// keeps them: byte records inside the holding registers, numbers of two bytes low byte
// first, texts as Windows-1252 bytes padded with blanks. Member names are the field names
// the system uses for them. toBytes() gives the exact record; fromBytes() reads one back
// (texts keep their padding blanks).

#include <QByteArray>
#include <QString>
#include <array>

namespace rtusim {

// General configuration, 16 bytes at holding register 1000 (8 registers).
struct RtuGeneralConfig {
    quint16 nroSerie = 0;      // bytes 0-1
    quint8 comIdent = 1;       // byte 2
    quint16 comBaud = 9600;    // bytes 3-4
    quint8 comDelRtsTx = 0;    // byte 5
    quint8 dispBack = 0;       // byte 6
    quint8 dispTipo = 0;       // byte 7
    quint8 dispVar1 = 0;       // byte 8
    quint8 dispVar2 = 0;       // byte 9
    quint8 entVoltaje = 0;     // byte 10
    quint8 memPresente = 0;    // byte 11
    quint8 memPeriodo = 0;     // byte 12
    quint8 Pluviometro = 0;    // byte 13
    quint8 ResetExterno = 0;   // byte 14
    quint8 Veleta = 0;         // byte 15

    static constexpr int size = 16;
    QByteArray toBytes() const;
    static RtuGeneralConfig fromBytes(const QByteArray& bytes);
    bool operator==(const RtuGeneralConfig&) const = default;
};

// One analog input, 64 bytes at holding register 1008 + 32 (n - 1), n = 1 to 4.
struct RtuAnalogInput {
    QByteArray ident;          // bytes 0-9, name, blank padded (longer texts are cut)
    QByteArray units;          // bytes 10-17, engineering unit
    quint8 hab = 0;            // byte 18, enabled
    quint8 prom = 0;           // byte 19, readings averaged
    quint16 low = 0;           // bytes 20-21, low alarm in counts
    quint8 histLow = 0;        // byte 22
    quint8 histHigh = 0;       // byte 23
    quint16 high = 0;          // bytes 24-25, high alarm in counts
    quint8 temp = 0;           // byte 26, timing
    quint8 decimales = 0;      // byte 27
    std::array<qint16, 9> cta{};  // counts of scaling point j at bytes 28 + 4j
    std::array<qint16, 9> ui{};   // engineering value of point j at bytes 30 + 4j

    static constexpr int size = 64;
    QByteArray toBytes() const;
    static RtuAnalogInput fromBytes(const QByteArray& bytes);
    bool operator==(const RtuAnalogInput&) const = default;
};

// One digital output (relay), 32 bytes at holding register 1136 + 16 (n - 1), n = 1 or 2.
struct RtuDigitalOutput {
    QByteArray ident;          // bytes 0-9
    QByteArray textON;         // bytes 10-17
    QByteArray textOFF;        // bytes 18-25
    quint8 logInt = 0;         // byte 26: 0 none, 1 conventional, 2 advanced
    quint8 ret = 0;            // byte 27, retain
    std::array<quint8, 4> aiSwitchStat{};  // bytes 28-31, conditions of inputs 1 to 4

    static constexpr int size = 32;
    QByteArray toBytes() const;
    static RtuDigitalOutput fromBytes(const QByteArray& bytes);
    bool operator==(const RtuDigitalOutput&) const = default;
};

// The 4-20 mA output, 4 bytes at holding register 1168 (2 registers).
struct RtuOutput4a20 {
    quint8 logInt = 0;         // byte 0
    quint8 aiSetup = 0;        // byte 1, the analog input followed
    quint8 cta4mA = 0;         // byte 2
    quint8 cta20mA = 0;        // byte 3

    static constexpr int size = 4;
    QByteArray toBytes() const;
    static RtuOutput4a20 fromBytes(const QByteArray& bytes);
    bool operator==(const RtuOutput4a20&) const = default;
};

// One record of the data-logger memory, 16 bytes.
struct RtuRecord {
    quint8 anio = 0;           // byte 0, year minus 2000
    quint8 mes = 1;            // byte 1
    quint8 dia = 1;            // byte 2
    quint8 hora = 0;           // byte 3
    quint8 minutos = 0;        // byte 4
    quint8 byte5 = 0;          // byte 5, not decoded by the program
    std::array<qint16, 4> ea{};  // bytes 6-13, inputs 1 to 4, signed, low byte first
    quint8 byte14 = 0;         // bytes 14 and 15, not decoded by the program
    quint8 byte15 = 0;

    static constexpr int size = 16;
    QByteArray toBytes() const;
    static RtuRecord fromBytes(const QByteArray& bytes);
    bool operator==(const RtuRecord&) const = default;
};

// A text as a fixed-width field: cut to width, padded with blanks (0x20).
QByteArray paddedText(const QByteArray& text, int width);

// A text of the user interface as the RTU's bytes (Windows-1252), e.g. "Presión" gives
// the byte 0xF3 for "ó"; and the bytes back as text (padding blanks kept).
QByteArray deviceText(const QString& text);
QString unicodeText(const QByteArray& bytes);

} // namespace rtusim
