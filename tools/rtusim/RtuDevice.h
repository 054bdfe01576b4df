#pragma once
// The RTU as a pure request/answer machine, without any transport: its data image, clock,
// record memory and firmware version, and the Modbus ASCII answer to one request frame.
// RtuSimulator puts it on a TCP port and a pseudo-terminal and adds the faults.
//
// Data image (addresses as in the requests):
//   coils 0-1                 relays SD1 and SD2 (functions 1 and 5)
//   discrete inputs 0-11      alarm flags: input k is condition k mod 3 (0 low alarm,
//                             1 high alarm, 2 sensor failure) of analog input k / 3 + 1
//                             (function 2)
//   input registers 0-7       counts of EA1-EA4 (0-3), scaled values of EA1-EA4 (4-7)
//                             (function 4; 16-bit, high byte first on the wire)
//   holding register 0        the forced count of the 4-20 mA output, 0 to 255 (function 6;
//                             readable with function 3)
//   holding registers 1000-1275  the configuration blocks (functions 3, 6 and 16):
//                             general 1000 (8), analog input n 1008 + 32(n-1) (32),
//                             digital output n 1136 + 16(n-1) (16), 4-20 mA output 1168 (2),
//                             advanced logic of output n 1256 + 10(n-1) (10); registers in
//                             between are plain storage. A block is a byte record laid on
//                             its registers in order: register r holds bytes 2(r-first) (high
//                             half) and 2(r-first)+1 (low half), so the data bytes of a
//                             function-3 reply are the record's bytes in order.
// The RTU's own functions:
//   0x80 restart: no reply; counts restarts.
//   0x81 read clock: 5 bytes year-2000, month, day, hour, minute, no byte count (19 chars).
//   0x82 write clock: request with exactly those 5 bytes; reply header only (9 chars).
//        An impossible date or time gets no reply.
//   0x83 record count: 2 bytes, high first (13 chars).
//   0x84 memory command with a 2-byte quantity: 0 erases, N > 0 searches back N records
//        (see the record memory below); reply header only (9 chars).
//   0x85 history page: request first record (2 bytes) and quantity Q (2 bytes, 1-15);
//        reply byte count 16Q, the records, one check byte (the sum of the record bytes
//        modulo 256), LRC (13 + 32Q chars). Records at or beyond the count read as
//        erased memory: sixteen 0xFF bytes.
//   0x86 firmware version: 3 bytes major, minor, revision (15 chars).
// Exceptions: a standard function (1-6, 16) outside the image gets exception 02, a wrong
// quantity or value or a malformed request exception 03, an unknown function below 0x80
// exception 01; the reply's function is the request's plus 0x80. The RTU's own codes
// (0x80 and above) have no exception reply: a malformed own request, or an unknown code
// from 0x87 on, gets no reply at all.
// The RTU answers its own identifier and 0, the identifier that serves when the RTU is the
// only one on its line; a reply carries the address it was asked with. Other addresses, and
// frames with a bad LRC, get no reply.

#include "RtuBlocks.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <map>
#include <optional>

namespace rtusim {

class RtuDevice {
public:
    // Image limits.
    static constexpr int coilCount = 2;
    static constexpr int discreteInputCount = 12;
    static constexpr int inputRegisterCount = 8;
    static constexpr int forcedOutputRegister = 0;
    static constexpr int firstConfigRegister = 1000;
    static constexpr int configRegisterCount = 276;  // 1000 to 1275
    // Block addresses.
    static constexpr int generalConfigRegister = 1000;
    static int analogInputRegister(int n) { return 1008 + 32 * (n - 1); }
    static int digitalOutputRegister(int n) { return 1136 + 16 * (n - 1); }
    static constexpr int output4a20Register = 1168;
    static int advancedLogicRegister(int n) { return 1256 + 10 * (n - 1); }
    static constexpr int advancedLogicSize = 20;
    static constexpr int maxRecords = 65535;

    // The device starts with the default image (setDefaultImage()).
    explicit RtuDevice(int modbusId = 1);
    virtual ~RtuDevice() = default;

    // The Modbus identifier the RTU answers to (1 to 247 sensible; 0 to 255 accepted).
    // It is not taken from the general configuration: a written comIdent followed by a
    // restart leaves the identifier as it is; setModbusId() changes it.
    int modbusId() const { return modbusId_; }
    void setModbusId(int id) { modbusId_ = id; }
    // Whether a request to this address is for this RTU: its identifier, or 0.
    bool answersAddress(int address) const { return address == modbusId_ || address == 0; }

    // --- Answering -----------------------------------------------------------------------
    // The answer to one request given as bytes (address, function, data; no LRC). Nothing
    // when the RTU stays silent (other address, restart, malformed own request).
    std::optional<QByteArray> answer(const QByteArray& request);
    // The same from frame text to frame text (":" ... CR LF, the CR LF of the request may be
    // left out); an empty text when no reply is due, also for a bad LRC.
    QByteArray answerFrame(const QByteArray& requestFrame);
    // Where the data of a reply begin (index in the reply bytes): after the byte count for
    // functions 1-4 and 0x85, right after the function for the others.
    static int replyDataOffset(const QByteArray& reply);

    // Replaces the reply to one function by fixed bytes after the function code (the
    // address and function are put in front, the LRC after). For answers the image cannot
    // give, e.g. a clock with month 13 or a count of 65535 without 65535 records. The
    // request is still carried out.
    void setReplyOverride(int function, const QByteArray& bytesAfterFunction);
    void clearReplyOverrides() { overrides_.clear(); }

    // --- Image ---------------------------------------------------------------------------
    // Four named analog inputs ("Nivel" m, "Caudal" m3/h, "Presión" bar, "Temperat." °C;
    // curve counts 0-4000 in steps of 500, alarms low 800 / high 3200 counts), two outputs
    // ("Bomba 1" with conventional logic, "Sirena" with advanced logic: high alarm of EA1
    // OR high alarm of EA3), the 4-20 mA output without logic (free for forcing), EA3
    // reading 3600 counts with its high alarm set and relay 2 on, the clock at the PC's
    // time, firmware 2.0.0, 20 records of today from 00:00 every 15 minutes; general
    // configuration: serial 1203, comIdent = the identifier, 9600 bit/s.
    void setDefaultImage();
    // Everything zero: blocks all 0x00 bytes, no alarms, relays off, no records, clock
    // kept, firmware kept.
    void clearImage();

    bool coil(int address) const;
    void setCoil(int address, bool on);
    bool discreteInput(int address) const;
    void setDiscreteInput(int address, bool on);
    // The 12 alarm flags as a word, bit k = discrete input k.
    quint16 discreteInputWord() const;
    void setDiscreteInputWord(quint16 word);
    quint16 inputRegister(int address) const;
    void setInputRegister(int address, quint16 value);
    // Holding registers: 0 and 1000-1275. Reading a register outside gives 0; writing one
    // outside is refused (false).
    static bool isHoldingRegister(int address);
    quint16 holdingRegister(int address) const;
    bool setHoldingRegister(int address, quint16 value);
    // Bytes laid on holding registers from firstRegister on (byte 2k in the high half of
    // register firstRegister + k, byte 2k+1 in the low half); an odd last byte leaves the
    // low half of its register as it was. False (nothing written) when a register is outside.
    bool setHoldingBytes(int firstRegister, const QByteArray& bytes);
    // The bytes of count registers from firstRegister on (2 × count bytes).
    QByteArray holdingBytes(int firstRegister, int count) const;

    // Configuration blocks, field by field (n counted from 1).
    void setGeneralConfig(const RtuGeneralConfig& c);
    RtuGeneralConfig generalConfig() const;
    void setAnalogInput(int n, const RtuAnalogInput& a);
    RtuAnalogInput analogInput(int n) const;
    void setDigitalOutput(int n, const RtuDigitalOutput& d);
    RtuDigitalOutput digitalOutput(int n) const;
    // The 20 term codes of the advanced logic of output n (shorter: padded with 0, the
    // end of the expression).
    void setAdvancedLogic(int n, const QByteArray& codes);
    QByteArray advancedLogic(int n) const;
    void setOutput4a20(const RtuOutput4a20& o);
    RtuOutput4a20 output4a20() const;
    // The count last forced on the 4-20 mA output (holding register 0).
    int forced4a20Count() const { return holdingRegister(forcedOutputRegister); }

    // --- Clock ---------------------------------------------------------------------------
    // The clock runs from the time set (seconds kept); setClockRunning(false) stops it, so
    // that a test reads exactly what it set.
    void setClock(const QDateTime& time);
    QDateTime clock() const;
    void setClockRunning(bool running);
    bool clockRunning() const { return clockRunning_; }

    // --- Record memory -------------------------------------------------------------------
    // The RTU holds records in order, oldest first; the count it reports is the number of
    // the newest records it makes available. Appending makes the new record available.
    // Erasing (0x84 with 0) makes none available but keeps what is held, so that a search
    // back (0x84 with N) makes up to N more of the older ones available again. Record
    // number i of a page is the i-th available record.
    void setRecords(const QList<RtuRecord>& records);
    void setRecordBytes(const QList<QByteArray>& records);  // each padded/cut to 16 bytes
    void appendRecord(const RtuRecord& record);
    void appendRecordBytes(const QByteArray& record);
    int recordCount() const { return available_; }
    int heldRecordCount() const { return static_cast<int>(held_.size()); }
    QByteArray recordBytes(int number) const;  // 16 bytes; 0xFF bytes beyond the count
    void eraseMemory() { available_ = 0; }
    void searchBack(int quantity);
    int eraseCount() const { return eraseCount_; }
    int lastSearchQuantity() const { return lastSearchQuantity_; }  // -1 before any

    // --- Firmware, restarts --------------------------------------------------------------
    void setFirmwareVersion(int major, int minor, int revision);
    bool setFirmwareVersion(const QString& text);  // "2.0.0"; false when malformed
    QString firmwareVersion() const;
    int restartCount() const { return restarts_; }

protected:
    // Called after a restart request was carried out.
    virtual void onRestart() {}

private:
    std::optional<QByteArray> answerStandard(quint8 function, const QByteArray& data);
    std::optional<QByteArray> answerOwn(quint8 function, const QByteArray& data);
    QByteArray exception(quint8 function, quint8 code) const;
    QByteArray head(quint8 function) const;
    static QByteArray paddedRecord(const QByteArray& record);

    int modbusId_;
    // The address of the request being answered, which its reply carries.
    quint8 replyAddress_ = 0;
    bool coils_[coilCount] = {};
    bool discrete_[discreteInputCount] = {};
    quint16 input_[inputRegisterCount] = {};
    quint16 forcedOutput_ = 0;
    QByteArray config_;  // 2 × configRegisterCount bytes, registers 1000-1275

    QDateTime clockBase_;
    QElapsedTimer clockElapsed_;
    bool clockRunning_ = true;

    QList<QByteArray> held_;
    int available_ = 0;
    int eraseCount_ = 0;
    int lastSearchQuantity_ = -1;

    quint8 fwMajor_ = 2, fwMinor_ = 0, fwRevision_ = 0;
    int restarts_ = 0;
    std::map<int, QByteArray> overrides_;
};

} // namespace rtusim
