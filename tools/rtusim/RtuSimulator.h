#pragma once
// A simulated HV7203 RTU for tests and for trying the program without hardware.
//
// It answers Modbus ASCII requests on a TCP port of 127.0.0.1 (or of another loopback
// address) and/or on a pseudo-terminal, in the thread that creates it, from that thread's
// event loop: the library under test waits for replies inside the Qt event loop, so the
// simulator answers during those waits. No threads are involved.
//
// Everything about the data image, the RTU's own functions 0x80-0x86, the clock, the record
// memory and the exception replies is told in RtuDevice.h, whose whole interface is
// available here (RtuSimulator is an RtuDevice).
//
// Typical test:
//     RtuSimulator rtu(1);
//     ASSERT_TRUE(rtu.listenTcp());                 // a free port on 127.0.0.1
//     rtu.setAnalogInput(1, input);                  // or setHoldingBytes(1008, bytes)
//     rtu.queueFault(RtuSimulator::Fault::BadLrc);   // the first reply is damaged
//     ... the code under test talks to 127.0.0.1:rtu.tcpPort() ...
//     EXPECT_EQ(rtu.requestLog(), QStringList({":010303E8000809", ":010303E8000809"}));
//
// Request log: every complete frame received (":" up to CR LF) on any channel, in order,
// as text WITHOUT its CR LF, whatever its address or LRC. Modem commands go to modemLog().
// Each log keeps only its newest logLimit entries, so that a simulator left running does
// not grow; requestCount() counts every request since the log was last cleared.
//
// Faults: queueFault(f, n) appends n faults to a queue; each request that the RTU takes
// (its own address, a good LRC) takes the first fault of the queue, in order of arrival:
//   None              the normal reply (useful to let a request through in a sequence)
//   Silence           the request is lost: not carried out, no reply
//   BadLrc            the reply's LRC is one too high
//   NoiseBeforeColon  the reply is preceded by a few noise characters ("#~" and a byte 0xFE)
//   Split             the first half of the reply, then the rest after splitPauseMs
//   Late              the whole reply after lateDelayMs (set it beyond the caller's wait)
//   WrongFunction     a well-formed reply whose function code is one higher
//   ZeroData          a well-formed reply whose data bytes are all 0 (byte count kept)
//   Truncated         only the first half of the reply's characters, never the rest
//   ShortFrame        a complete frame with a good LRC but without its last data byte
// Except for Silence the request is carried out (a write is done even if its reply is
// damaged). A request that gets no reply anyway (restart, other address) still uses its
// fault when it is addressed to this RTU.
// silenceFunction(f): every request of function f that the RTU takes is lost, as with
// Silence, without using a fault of the queue, until clearFaults(); the other functions
// are answered (an RTU that answers one part of a block and not the other).
//
// Modem (pseudo-terminal only, setModemMode(true)): the pty then starts in command mode.
// Each line ended by CR is a command (LF and blanks around it are ignored; a text with
// several lines gives one answer per line). "AT..." commands answer "OK" (or the queued
// or configured result); "ATD..." (any case, e.g. "atdt5551234") dials: after
// modemDialDelayMs the answer is "CONNECT 9600" (setModemConnectText) and the line goes
// online, or BUSY / NO CARRIER / ERROR / nothing as configured. Online, the pty is the
// RTU; "+++" returns to command mode, hangUpModem() drops the line with "NO CARRIER".
// Answers are verbose, CR LF before and after ("\r\nOK\r\n"); the modem does not echo.
// A pseudo-terminal has NO modem-control lines: the carrier never shows on CD, and setting
// RTS or DTR on the slave fails ("Inappropriate ioctl for device", ENOTTY), also through
// QSerialPort. Code that waits for CD must be tested with a carrier signal of its own test
// double (or must take the CONNECT text); the simulator only says CONNECT and reports
// modemOnline(). Code that raises RTS must tolerate that failure on a pseudo-terminal.

#include "RtuDevice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <deque>
#include <set>

class RtuSimulator : public QObject, public rtusim::RtuDevice {
    Q_OBJECT
public:
    enum class Fault { None, Silence, BadLrc, NoiseBeforeColon, Split, Late, WrongFunction,
                       ZeroData, Truncated, ShortFrame };
    Q_ENUM(Fault)
    // A modem's answer to a command. NoAnswer: the modem says nothing.
    enum class ModemResult { Ok, Connect, Busy, NoCarrier, Error, NoAnswer };
    Q_ENUM(ModemResult)

    explicit RtuSimulator(int modbusId = 1, QObject* parent = nullptr);
    ~RtuSimulator() override;

    // --- Transports ----------------------------------------------------------------------
    // Listens on 127.0.0.1, or on another loopback address (127.0.0.0/8: two simulators on
    // two addresses show which one a connection reaches); 0 picks a free port. Several
    // clients may connect at once; each gets the replies to its own requests. False when the
    // port cannot be had or the address is no loopback address.
    bool listenTcp(quint16 port = 0, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    quint16 tcpPort() const;
    void closeTcp();                       // stops listening and drops every client
    int tcpClientCount() const;
    void disconnectTcpClients();           // the RTU drops its connections
    QString lastError() const { return lastError_; }  // Spanish text of the last failure

    // Creates a pseudo-terminal in raw mode (9600 bit/s nominal); the code under test opens
    // ptyPath(), the slave side, as a serial port. The simulator keeps a slave descriptor
    // of its own open so that clients may open and close the port at will. False on
    // failure. closePty() ends it.
    bool openPty();
    QString ptyPath() const { return ptyPath_; }
    void closePty();

    // --- Faults --------------------------------------------------------------------------
    void queueFault(Fault f, int count = 1);
    void silenceFunction(int function) { silentFunctions_.insert(function & 0xFF); }
    void clearFaults()
    {
        faults_.clear();
        silentFunctions_.clear();
    }
    int pendingFaults() const { return static_cast<int>(faults_.size()); }
    void setSplitPauseMs(int ms) { splitPauseMs_ = ms; }   // default 50
    int splitPauseMs() const { return splitPauseMs_; }
    void setLateDelayMs(int ms) { lateDelayMs_ = ms; }     // default 1500
    int lateDelayMs() const { return lateDelayMs_; }
    // Extra pause before every reply (a slow RTU); default 0.
    void setReplyDelayMs(int ms) { replyDelayMs_ = ms; }
    // A switched-off RTU: requests are still logged, nothing is carried out or answered,
    // no fault is used. The transports stay open (the line is there, the RTU is not).
    void setSwitchedOff(bool off) { switchedOff_ = off; }
    bool switchedOff() const { return switchedOff_; }

    // --- Logs ----------------------------------------------------------------------------
    // Entries each log keeps at most: the newest.
    static constexpr int logLimit = 1000;
    QStringList requestLog() const { return requestLog_; }
    // Requests received since the log was last cleared, those it no longer holds included.
    int requestCount() const { return requestCount_; }
    void clearRequestLog()
    {
        requestLog_.clear();
        requestCount_ = 0;
    }
    // The reply frames sent (without CR LF, faults applied, noise included), in order; a
    // late or split reply is logged when it is made, before its bytes go out.
    QStringList replyLog() const { return replyLog_; }
    void clearReplyLog() { replyLog_.clear(); }
    // Runs the caller's event loop until count requests have been received since the log was
    // last cleared, or timeoutMs passed.
    bool waitForRequests(int count, int timeoutMs = 2000);

    // --- Modem on the pseudo-terminal ----------------------------------------------------
    void setModemMode(bool on);            // back to command mode, line down
    bool modemMode() const { return modemMode_; }
    bool modemOnline() const { return modemOnline_; }
    // Answer to an ordinary AT command (default Ok) and to a dial (default Connect).
    void setModemCommandResult(ModemResult r) { commandResult_ = r; }
    void setModemDialResult(ModemResult r) { dialResult_ = r; }
    // Results for the next commands / dials, in order, before the defaults above.
    void queueModemCommandResult(ModemResult r) { commandQueue_.push_back(r); }
    void queueModemDialResult(ModemResult r) { dialQueue_.push_back(r); }
    void setModemConnectText(const QString& text) { connectText_ = text; }  // "CONNECT 9600"
    void setModemDialDelayMs(int ms) { dialDelayMs_ = ms; }  // default 100
    // The command lines received in command mode, in order, without CR or LF.
    QStringList modemLog() const { return modemLog_; }
    void clearModemLog() { modemLog_.clear(); }
    // The remote end hangs up: "NO CARRIER" and back to command mode.
    void hangUpModem();

signals:
    void requestReceived(const QString& frame);
    void replySent(const QString& frame);
    void modemCommandReceived(const QString& line);
    void modemAnswered(const QString& answer);
    void restarted();

protected:
    void onRestart() override;

private:
    class Channel;
    class TcpChannel;
    class PtyChannel;

    void receive(Channel* channel, const QByteArray& bytes);
    void handleFrame(Channel* channel, const QByteArray& frame);
    void sendReply(Channel* channel, const QByteArray& reply, Fault fault);
    void writeLater(Channel* channel, const QByteArray& bytes, int delayMs);
    void modemInput(const QByteArray& bytes);
    void modemCommand(const QByteArray& line);
    void modemAnswer(const QString& text);
    static QString resultText(ModemResult r, const QString& connectText);
    // Appends an entry to a log, dropping its oldest beyond logLimit.
    static void keep(QStringList& log, const QString& entry);

    QTcpServer server_;
    QList<QPointer<TcpChannel>> tcpChannels_;
    QPointer<PtyChannel> pty_;
    QString ptyPath_;
    QString lastError_;

    std::deque<Fault> faults_;
    std::set<int> silentFunctions_;
    int splitPauseMs_ = 50;
    int lateDelayMs_ = 1500;
    int replyDelayMs_ = 0;
    bool switchedOff_ = false;

    QStringList requestLog_;
    int requestCount_ = 0;
    QStringList replyLog_;

    bool modemMode_ = false;
    bool modemOnline_ = false;
    bool dialling_ = false;
    QByteArray modemLine_;
    QByteArray escapeTail_;
    ModemResult commandResult_ = ModemResult::Ok;
    ModemResult dialResult_ = ModemResult::Connect;
    std::deque<ModemResult> commandQueue_;
    std::deque<ModemResult> dialQueue_;
    QString connectText_ = QStringLiteral("CONNECT 9600");
    int dialDelayMs_ = 100;
    QStringList modemLog_;
};
