/*
 * Simulates one RTU answering Modbus ASCII requests. answerFrame parses a request with parseFrame.
 * answer passes functions below 0x80 to answerStandard and the others to answerOwn, and the reply
 * is framed again with buildFrame. The image is held in member arrays for coils, discrete inputs
 * and input registers, in forcedOutput_, and in config_, which stores the configuration holding
 * registers as byte pairs, high byte first. The typed block setters write RtuBlocks records into
 * config_ through setHoldingBytes, and the getters read them back with holdingBytes. The record
 * memory, the clock and the firmware version supply the own functions.
 */
#include "RtuDevice.h"

#include "AsciiFrame.h"

#include <QStringList>
#include <algorithm>

namespace rtusim {

namespace {

quint16 wordHL(const QByteArray& b, int at)
{
    // Modbus fields and registers go high byte first; e.g. bytes 03 E8 give 1000. There is no
    // bounds check here, and each caller checks the size or address first.
    return static_cast<quint16>((static_cast<quint8>(b[at]) << 8) | static_cast<quint8>(b[at + 1]));
}

void appendWordHL(QByteArray& b, quint16 v)
{
    b.append(static_cast<char>(v >> 8));
    b.append(static_cast<char>(v & 0xFF));
}

// Modbus exception codes.
constexpr quint8 illegalFunction = 0x01;
constexpr quint8 illegalDataAddress = 0x02;
constexpr quint8 illegalDataValue = 0x03;

} // namespace

RtuDevice::RtuDevice(int modbusId)
    : modbusId_(modbusId), config_(2 * configRegisterCount, '\0')
{
    // The clock is set before setDefaultImage because the default records take their date from
    // clock().
    clockBase_ = QDateTime::currentDateTime();
    clockElapsed_.start();
    setDefaultImage();
}

// --- Answering ---------------------------------------------------------------------------

std::optional<QByteArray> RtuDevice::answer(const QByteArray& request)
{
    // Requests for another address, or too short to hold a function code, get no reply at all.
    // replyAddress_ is stored before dispatch because head() copies it into every reply.
    if (request.size() < 2 || !answersAddress(static_cast<quint8>(request[0])))
        return std::nullopt;
    replyAddress_ = static_cast<quint8>(request[0]);
    const quint8 function = static_cast<quint8>(request[1]);
    const QByteArray data = request.mid(2);
    std::optional<QByteArray> reply = function < 0x80 ? answerStandard(function, data)
                                                      : answerOwn(function, data);
    // The normal handler has already run, so its changes to the image stay. An override then
    // replaces the bytes after address and function, and it gives a reply even where the handler
    // gave none.
    const auto over = overrides_.find(function);
    if (over != overrides_.end())
        reply = head(function) + over->second;
    return reply;
}

QByteArray RtuDevice::answerFrame(const QByteArray& requestFrame)
{
    const auto request = parseFrame(requestFrame);
    // A frame that fails to parse, or that is not answered, gives an empty array, meaning nothing
    // is sent.
    if (!request)
        return {};
    const auto reply = answer(*request);
    return reply ? buildFrame(*reply) : QByteArray();
}

int RtuDevice::replyDataOffset(const QByteArray& reply)
{
    if (reply.size() < 2)
        return reply.size();
    const quint8 function = static_cast<quint8>(reply[1]);
    // In replies to functions 1 to 4 and 0x85, byte 2 is a byte count, so data start at 3. Other
    // replies, exceptions included, carry data from byte 2; e.g. 01 03 04 ... gives 3. The result
    // never exceeds the reply size.
    const bool withByteCount = (function >= 1 && function <= 4) || function == 0x85;
    return std::min<int>(withByteCount ? 3 : 2, reply.size());
}

void RtuDevice::setReplyOverride(int function, const QByteArray& bytesAfterFunction)
{
    // The mask keeps the key within 0 to 255 so that it matches the function byte looked up in
    // answer.
    overrides_[function & 0xFF] = bytesAfterFunction;
}

QByteArray RtuDevice::head(quint8 function) const
{
    QByteArray b;
    b.append(static_cast<char>(replyAddress_));
    b.append(static_cast<char>(function));
    return b;
}

QByteArray RtuDevice::exception(quint8 function, quint8 code) const
{
    // Exception replies set bit 7 of the function; e.g. function 3 refused with code 2 gives the
    // address, 0x83, 0x02.
    QByteArray b = head(static_cast<quint8>(function | 0x80));
    b.append(static_cast<char>(code));
    return b;
}

std::optional<QByteArray> RtuDevice::answerStandard(quint8 function, const QByteArray& data)
{
    switch (function) {
    case 1:
    case 2: {
        if (data.size() != 4)
            return exception(function, illegalDataValue);
        const int address = wordHL(data, 0);
        const int quantity = wordHL(data, 2);
        // Bit reads allow 1 to 2000 bits, and the whole range must lie below the size of the table
        // read.
        if (quantity < 1 || quantity > 2000)
            return exception(function, illegalDataValue);
        const int limit = function == 1 ? coilCount : discreteInputCount;
        if (address + quantity > limit)
            return exception(function, illegalDataAddress);
        // Bits are packed from bit 0 of the first byte; e.g. 10 bits give 2 bytes, and address + 9
        // lands in bit 1 of the second byte.
        QByteArray bits((quantity + 7) / 8, '\0');
        for (int i = 0; i < quantity; ++i) {
            const bool on = function == 1 ? coils_[address + i] : discrete_[address + i];
            if (on)
                bits[i / 8] = static_cast<char>(static_cast<quint8>(bits[i / 8]) | (1 << (i % 8)));
        }
        QByteArray reply = head(function);
        reply.append(static_cast<char>(bits.size()));
        reply.append(bits);
        return reply;
    }
    case 3:
    case 4: {
        if (data.size() != 4)
            return exception(function, illegalDataValue);
        const int address = wordHL(data, 0);
        const int quantity = wordHL(data, 2);
        // 125 registers is the most whose 250 data bytes still fit the one-byte count.
        if (quantity < 1 || quantity > 125)
            return exception(function, illegalDataValue);
        // Every register is checked, so a range that crosses addresses outside the holding set is
        // refused even when both of its ends are inside.
        for (int r = address; r < address + quantity; ++r) {
            const bool inside = function == 4 ? r < inputRegisterCount : isHoldingRegister(r);
            if (!inside)
                return exception(function, illegalDataAddress);
        }
        QByteArray reply = head(function);
        reply.append(static_cast<char>(2 * quantity));
        for (int r = address; r < address + quantity; ++r)
            appendWordHL(reply, function == 4 ? input_[r] : holdingRegister(r));
        return reply;
    }
    case 5: {
        if (data.size() != 4)
            return exception(function, illegalDataValue);
        const int address = wordHL(data, 0);
        const quint16 value = wordHL(data, 2);
        // Only 0xFF00 (on) and 0x0000 (off) are accepted; the reply echoes the request.
        if (value != 0xFF00 && value != 0x0000)
            return exception(function, illegalDataValue);
        if (address >= coilCount)
            return exception(function, illegalDataAddress);
        coils_[address] = value == 0xFF00;
        return head(function) + data;
    }
    case 6: {
        if (data.size() != 4)
            return exception(function, illegalDataValue);
        const int address = wordHL(data, 0);
        const quint16 value = wordHL(data, 2);
        if (!isHoldingRegister(address))
            return exception(function, illegalDataAddress);
        // The forced 4-20 mA output takes a count of one byte.
        if (address == forcedOutputRegister && value > 255)
            return exception(function, illegalDataValue);
        setHoldingRegister(address, value);
        return head(function) + data;
    }
    case 16: {
        if (data.size() < 5)
            return exception(function, illegalDataValue);
        const int address = wordHL(data, 0);
        const int count = wordHL(data, 2);
        const int byteCount = static_cast<quint8>(data[4]);
        // At most 123 registers. The byte count must be twice the count and match the data length
        // exactly; e.g. 2 registers need byte count 4 and 9 data bytes in all.
        if (count < 1 || count > 123 || byteCount != 2 * count || data.size() != 5 + byteCount)
            return exception(function, illegalDataValue);
        // All addresses and values are checked before setHoldingBytes writes anything, so a
        // refused request leaves the image unchanged.
        for (int r = address; r < address + count; ++r)
            if (!isHoldingRegister(r))
                return exception(function, illegalDataAddress);
        for (int i = 0; i < count; ++i) {
            const quint16 value = wordHL(data, 5 + 2 * i);
            if (address + i == forcedOutputRegister && value > 255)
                return exception(function, illegalDataValue);
        }
        setHoldingBytes(address, data.mid(5));
        // The reply echoes only the start address and the register count.
        return head(function) + data.left(4);
    }
    default:
        return exception(function, illegalFunction);
    }
}

std::optional<QByteArray> RtuDevice::answerOwn(quint8 function, const QByteArray& data)
{
    switch (function) {
    case 0x80:
        // Malformed own requests get no reply, not an exception reply.
        if (!data.isEmpty())
            return std::nullopt;
        // A restart request is counted and passed to onRestart, but it is never answered.
        ++restarts_;
        onRestart();
        return std::nullopt;
    case 0x81: {
        if (!data.isEmpty())
            return std::nullopt;
        const QDateTime now = clock();
        QByteArray reply = head(function);
        // The time goes out as five bytes: year minus 2000, month, day, hour and minute.
        reply.append(static_cast<char>(now.date().year() - 2000));
        reply.append(static_cast<char>(now.date().month()));
        reply.append(static_cast<char>(now.date().day()));
        reply.append(static_cast<char>(now.time().hour()));
        reply.append(static_cast<char>(now.time().minute()));
        return reply;
    }
    case 0x82: {
        if (data.size() != 5)
            return std::nullopt;
        const auto byte = [&](int i) { return static_cast<int>(static_cast<quint8>(data[i])); };
        // An impossible date, such as month 13 or 31 April, or a time past 23:59 gets no reply.
        // Seconds are set to zero.
        const QDate date(2000 + byte(0), byte(1), byte(2));
        if (!date.isValid() || byte(3) > 23 || byte(4) > 59)
            return std::nullopt;
        setClock(QDateTime(date, QTime(byte(3), byte(4))));
        return head(function);
    }
    case 0x83: {
        if (!data.isEmpty())
            return std::nullopt;
        QByteArray reply = head(function);
        // The number of records now visible, sent high byte first.
        appendWordHL(reply, static_cast<quint16>(available_));
        return reply;
    }
    case 0x84: {
        if (data.size() != 2)
            return std::nullopt;
        const int quantity = wordHL(data, 0);
        // A quantity of 0 erases the memory and counts the erase. Any other quantity brings up to
        // that many earlier records back into view through searchBack.
        lastSearchQuantity_ = quantity;
        if (quantity == 0) {
            eraseMemory();
            ++eraseCount_;
        } else {
            searchBack(quantity);
        }
        return head(function);
    }
    case 0x85: {
        if (data.size() != 4)
            return std::nullopt;
        const int first = wordHL(data, 0);
        const int quantity = wordHL(data, 2);
        // 1 to 15 records of 16 bytes each, so the byte count is at most 240 and fits its one
        // byte.
        if (quantity < 1 || quantity > 15)
            return std::nullopt;
        QByteArray records;
        for (int i = 0; i < quantity; ++i)
            records.append(recordBytes(first + i));
        // The check byte is the plain 8-bit sum of the record bytes, not negated like the frame
        // LRC.
        quint8 check = 0;
        for (char c : records)
            check = static_cast<quint8>(check + static_cast<quint8>(c));
        QByteArray reply = head(function);
        reply.append(static_cast<char>(records.size()));
        reply.append(records);
        reply.append(static_cast<char>(check));
        return reply;
    }
    case 0x86: {
        if (!data.isEmpty())
            return std::nullopt;
        QByteArray reply = head(function);
        reply.append(static_cast<char>(fwMajor_));
        reply.append(static_cast<char>(fwMinor_));
        reply.append(static_cast<char>(fwRevision_));
        return reply;
    }
    default:
        return std::nullopt;
    }
}

// --- Image -------------------------------------------------------------------------------

void RtuDevice::clearImage()
{
    // Zeroes the image and empties the record memory. The clock, the overrides, the firmware
    // version and the restart and erase counters are left as they are.
    std::fill(std::begin(coils_), std::end(coils_), false);
    std::fill(std::begin(discrete_), std::end(discrete_), false);
    std::fill(std::begin(input_), std::end(input_), quint16(0));
    forcedOutput_ = 0;
    config_.fill('\0');
    held_.clear();
    available_ = 0;
}

void RtuDevice::setDefaultImage()
{
    // The image is cleared first, so anything the defaults below do not set stays zero.
    clearImage();

    RtuGeneralConfig general;
    general.nroSerie = 1203;
    general.comIdent = static_cast<quint8>(modbusId_);
    general.comBaud = 9600;
    general.comDelRtsTx = 5;
    general.dispBack = 1;
    general.dispTipo = 0;
    general.dispVar1 = 1;
    general.dispVar2 = 2;
    general.entVoltaje = 2;
    general.memPresente = 1;
    general.memPeriodo = 15;
    setGeneralConfig(general);

    struct Named {
        const char* ident;
        const char* units;
        quint8 decimales;
        qint16 uiFirst;
        qint16 uiStep;
        quint16 counts;  // present reading
    };
    const Named inputs[4] = {
        {"Nivel", "m", 2, 0, 125, 2000},
        {"Caudal", "m3/h", 1, 0, 250, 1000},
        {"Presión", "bar", 2, 0, 125, 3600},
        {"Temperat.", "°C", 1, -200, 125, 1600},
    };
    for (int n = 1; n <= 4; ++n) {
        const Named& in = inputs[n - 1];
        RtuAnalogInput a;
        // The names contain non-ASCII characters, so deviceText turns them into the RTU's bytes.
        // The relay texts below are plain ASCII and are assigned directly.
        a.ident = deviceText(QString::fromUtf8(in.ident));
        a.units = deviceText(QString::fromUtf8(in.units));
        a.hab = 1;
        a.prom = 4;
        a.low = 800;
        a.histLow = 20;
        a.histHigh = 20;
        a.high = 3200;
        a.temp = 5;
        a.decimales = in.decimales;
        for (int j = 0; j < 9; ++j) {
            // Nine scaling points, 500 counts apart, with values rising by uiStep from uiFirst.
            a.cta[j] = static_cast<qint16>(500 * j);
            a.ui[j] = static_cast<qint16>(in.uiFirst + in.uiStep * j);
        }
        setAnalogInput(n, a);
        // Readings on the straight curve: counts / 500 points of uiStep from uiFirst.
        const int scaled = in.uiFirst + in.counts * in.uiStep / 500;
        // Input registers 0 to 3 hold the raw counts and 4 to 7 the scaled values. E.g. Nivel
        // reads 2000 counts and scales to 0 + 2000 * 125 / 500 = 500; Temperat. gives -200 + 1600
        // * 125 / 500 = 200.
        setInputRegister(n - 1, in.counts);
        setInputRegister(n + 3, static_cast<quint16>(scaled));
    }
    // EA3 reads 3600 counts, above its high alarm of 3200.
    setDiscreteInput(7, true);

    RtuDigitalOutput sd1;
    sd1.ident = "Bomba 1";
    sd1.textON = "Marcha";
    sd1.textOFF = "Parada";
    sd1.logInt = 1;
    sd1.aiSwitchStat = {2, 0, 0, 0};
    setDigitalOutput(1, sd1);
    RtuDigitalOutput sd2;
    sd2.ident = "Sirena";
    sd2.textON = "Sonando";
    sd2.textOFF = "Callada";
    sd2.logInt = 2;
    setDigitalOutput(2, sd2);
    // SD2: high alarm of EA1 (operand 1) OR (32), high alarm of EA3 (operand 7), end.
    setAdvancedLogic(2, QByteArray("\x21\x07", 2));
    // The high alarm of EA3 is on, so the siren is on.
    setCoil(1, true);

    RtuOutput4a20 out;
    out.logInt = 0;
    out.aiSetup = 1;
    out.cta4mA = 0;
    out.cta20mA = 255;
    setOutput4a20(out);

    setFirmwareVersion(2, 0, 0);

    // Twenty records of today from midnight, one every 15 minutes.
    const QDate today = clock().date();
    QList<RtuRecord> records;
    for (int i = 0; i < 20; ++i) {
        // Times run from 00:00 to 04:45; e.g. record 3 is at 00:45 with inputs 415, 480, 883 and
        // 280.
        const QTime t = QTime(0, 0).addSecs(15 * 60 * i);
        RtuRecord r;
        r.anio = static_cast<quint8>(today.year() - 2000);
        r.mes = static_cast<quint8>(today.month());
        r.dia = static_cast<quint8>(today.day());
        r.hora = static_cast<quint8>(t.hour());
        r.minutos = static_cast<quint8>(t.minute());
        r.ea = {static_cast<qint16>(400 + 5 * i), static_cast<qint16>(450 + 10 * i),
                static_cast<qint16>(880 + i), static_cast<qint16>(250 + (i % 5) * 10)};
        records.append(r);
    }
    // setRecords makes all twenty records visible.
    setRecords(records);
}

bool RtuDevice::coil(int address) const
{
    // Reads out of range give false and writes out of range are ignored; discrete inputs and input
    // registers behave the same way.
    return address >= 0 && address < coilCount && coils_[address];
}

void RtuDevice::setCoil(int address, bool on)
{
    if (address >= 0 && address < coilCount)
        coils_[address] = on;
}

bool RtuDevice::discreteInput(int address) const
{
    return address >= 0 && address < discreteInputCount && discrete_[address];
}

void RtuDevice::setDiscreteInput(int address, bool on)
{
    if (address >= 0 && address < discreteInputCount)
        discrete_[address] = on;
}

quint16 RtuDevice::discreteInputWord() const
{
    quint16 word = 0;
    // Bit k of the word is discrete input k.
    for (int k = 0; k < discreteInputCount; ++k)
        if (discrete_[k])
            word = static_cast<quint16>(word | (1 << k));
    return word;
}

void RtuDevice::setDiscreteInputWord(quint16 word)
{
    for (int k = 0; k < discreteInputCount; ++k)
        discrete_[k] = (word >> k) & 1;
}

quint16 RtuDevice::inputRegister(int address) const
{
    return address >= 0 && address < inputRegisterCount ? input_[address] : 0;
}

void RtuDevice::setInputRegister(int address, quint16 value)
{
    if (address >= 0 && address < inputRegisterCount)
        input_[address] = value;
}

bool RtuDevice::isHoldingRegister(int address)
{
    // The forced output register stands apart from the contiguous configuration block.
    return address == forcedOutputRegister
        || (address >= firstConfigRegister && address < firstConfigRegister + configRegisterCount);
}

quint16 RtuDevice::holdingRegister(int address) const
{
    // The forced output lives in forcedOutput_, not in config_; addresses outside the holding set
    // read 0.
    if (address == forcedOutputRegister)
        return forcedOutput_;
    if (!isHoldingRegister(address))
        return 0;
    // Each register takes two bytes of config_, high byte first, so a block written with
    // setHoldingBytes keeps its byte order.
    const int at = 2 * (address - firstConfigRegister);
    return wordHL(config_, at);
}

bool RtuDevice::setHoldingRegister(int address, quint16 value)
{
    if (!isHoldingRegister(address))
        return false;
    if (address == forcedOutputRegister) {
        forcedOutput_ = value;
        return true;
    }
    const int at = 2 * (address - firstConfigRegister);
    config_[at] = static_cast<char>(value >> 8);
    config_[at + 1] = static_cast<char>(value & 0xFF);
    return true;
}

bool RtuDevice::setHoldingBytes(int firstRegister, const QByteArray& bytes)
{
    // An odd byte count rounds up; e.g. 5 bytes touch 3 registers.
    const int count = static_cast<int>((bytes.size() + 1) / 2);
    // All registers are checked before any is written, so a failing call writes nothing.
    for (int r = firstRegister; r < firstRegister + count; ++r)
        if (!isHoldingRegister(r))
            return false;
    for (int k = 0; k < count; ++k) {
        const int reg = firstRegister + k;
        quint16 value = holdingRegister(reg);
        // The last register of an odd-length block receives only its high byte, and its low byte
        // keeps the old value.
        value = static_cast<quint16>((value & 0x00FF) | (static_cast<quint8>(bytes[2 * k]) << 8));
        if (2 * k + 1 < bytes.size())
            value = static_cast<quint16>((value & 0xFF00) | static_cast<quint8>(bytes[2 * k + 1]));
        setHoldingRegister(reg, value);
    }
    return true;
}

QByteArray RtuDevice::holdingBytes(int firstRegister, int count) const
{
    QByteArray out;
    // Returns two bytes per register, high byte first, so the block getters pass the record size
    // divided by two.
    for (int r = firstRegister; r < firstRegister + count; ++r)
        appendWordHL(out, holdingRegister(r));
    return out;
}

void RtuDevice::setGeneralConfig(const RtuGeneralConfig& c)
{
    setHoldingBytes(generalConfigRegister, c.toBytes());
}

RtuGeneralConfig RtuDevice::generalConfig() const
{
    return RtuGeneralConfig::fromBytes(holdingBytes(generalConfigRegister, RtuGeneralConfig::size / 2));
}

void RtuDevice::setAnalogInput(int n, const RtuAnalogInput& a)
{
    if (n >= 1 && n <= 4)
        setHoldingBytes(analogInputRegister(n), a.toBytes());
}

RtuAnalogInput RtuDevice::analogInput(int n) const
{
    return RtuAnalogInput::fromBytes(holdingBytes(analogInputRegister(n), RtuAnalogInput::size / 2));
}

void RtuDevice::setDigitalOutput(int n, const RtuDigitalOutput& d)
{
    if (n >= 1 && n <= 2)
        setHoldingBytes(digitalOutputRegister(n), d.toBytes());
}

RtuDigitalOutput RtuDevice::digitalOutput(int n) const
{
    return RtuDigitalOutput::fromBytes(holdingBytes(digitalOutputRegister(n), RtuDigitalOutput::size / 2));
}

void RtuDevice::setAdvancedLogic(int n, const QByteArray& codes)
{
    if (n < 1 || n > 2)
        return;
    // The codes are cut or zero-padded to advancedLogicSize, so a short list also clears the rest
    // of the old table.
    QByteArray table = codes.left(advancedLogicSize);
    table.append(QByteArray(advancedLogicSize - table.size(), '\0'));
    setHoldingBytes(advancedLogicRegister(n), table);
}

QByteArray RtuDevice::advancedLogic(int n) const
{
    return holdingBytes(advancedLogicRegister(n), advancedLogicSize / 2);
}

void RtuDevice::setOutput4a20(const RtuOutput4a20& o)
{
    setHoldingBytes(output4a20Register, o.toBytes());
}

RtuOutput4a20 RtuDevice::output4a20() const
{
    return RtuOutput4a20::fromBytes(holdingBytes(output4a20Register, RtuOutput4a20::size / 2));
}

// --- Clock -------------------------------------------------------------------------------

void RtuDevice::setClock(const QDateTime& time)
{
    // Restarting the timer makes the new time count from this call; while the clock is stopped,
    // clock() stays at this time.
    clockBase_ = time;
    clockElapsed_.restart();
}

QDateTime RtuDevice::clock() const
{
    // When running, the clock is the base plus the time since the last restart; when stopped, it
    // is frozen at the base.
    return clockRunning_ ? clockBase_.addMSecs(clockElapsed_.elapsed()) : clockBase_;
}

void RtuDevice::setClockRunning(bool running)
{
    if (running == clockRunning_)
        return;
    // The current reading is folded into the base before switching, so stopping or starting the
    // clock causes no jump.
    clockBase_ = clock();
    clockElapsed_.restart();
    clockRunning_ = running;
}

// --- Record memory -----------------------------------------------------------------------

void RtuDevice::setRecords(const QList<RtuRecord>& records)
{
    QList<QByteArray> bytes;
    for (const RtuRecord& r : records)
        bytes.append(r.toBytes());
    setRecordBytes(bytes);
}

void RtuDevice::setRecordBytes(const QList<QByteArray>& records)
{
    held_.clear();
    // Only the newest maxRecords are kept, and every kept record becomes visible.
    const qsizetype from = std::max<qsizetype>(0, records.size() - maxRecords);
    for (qsizetype i = from; i < records.size(); ++i)
        held_.append(paddedRecord(records[i]));
    available_ = static_cast<int>(held_.size());
}

void RtuDevice::appendRecord(const RtuRecord& record)
{
    appendRecordBytes(record.toBytes());
}

void RtuDevice::appendRecordBytes(const QByteArray& record)
{
    held_.append(paddedRecord(record));
    // When the memory is full, the oldest record is dropped.
    if (held_.size() > maxRecords)
        held_.removeFirst();
    // The visible count grows by one but never past the number of records held.
    available_ = std::min(available_ + 1, static_cast<int>(held_.size()));
}

QByteArray RtuDevice::paddedRecord(const QByteArray& record)
{
    QByteArray r = record.left(RtuRecord::size);
    // Records are cut or zero-padded to 16 bytes.
    r.append(QByteArray(RtuRecord::size - r.size(), '\0'));
    return r;
}

QByteArray RtuDevice::recordBytes(int number) const
{
    // Numbers outside the visible window read as 16 bytes of 0xFF.
    if (number < 0 || number >= available_)
        return QByteArray(RtuRecord::size, '\xFF');
    // Number 0 is the oldest visible record; e.g. with 20 held and 5 visible, it is held_[15].
    return held_[held_.size() - available_ + number];
}

void RtuDevice::searchBack(int quantity)
{
    // Widening the window brings earlier records into view, up to all records held; e.g. 5 visible
    // of 20 with quantity 3 gives 8.
    available_ = static_cast<int>(std::min<qsizetype>(available_ + qsizetype(quantity), held_.size()));
}

// --- Firmware ----------------------------------------------------------------------------

void RtuDevice::setFirmwareVersion(int major, int minor, int revision)
{
    fwMajor_ = static_cast<quint8>(major);
    fwMinor_ = static_cast<quint8>(minor);
    fwRevision_ = static_cast<quint8>(revision);
}

bool RtuDevice::setFirmwareVersion(const QString& text)
{
    // Accepts "major.minor.revision", with each part from 0 to 255 and blanks allowed around
    // parts. Text such as "2.1", "2.x.0" or "256.0.0" is refused, and the version is left
    // unchanged.
    const QStringList parts = text.split('.');
    if (parts.size() != 3)
        return false;
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255)
            return false;
    }
    setFirmwareVersion(values[0], values[1], values[2]);
    return true;
}

QString RtuDevice::firmwareVersion() const
{
    // E.g. gives "2.0.0" for the default version.
    return QStringLiteral("%1.%2.%3").arg(fwMajor_).arg(fwMinor_).arg(fwRevision_);
}

} // namespace rtusim
