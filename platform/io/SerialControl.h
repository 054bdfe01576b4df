#pragma once
// The serial communications control: one serial port addressed by its COM number, driven
// the way the device link library drives it. Text input mode with a receive threshold of 1:
// characters that arrive raise a receive event; input() takes one waiting character and
// inputAll() every waiting character at once.
//
// Errors are raised as RuntimeError with the numbers of platform/runtime/RuntimeError.h:
//   PortInUse (8005)           the port is held by another program (or already open here)
//   PortInvalid (8002)         the port number does not exist (out of 1..255, no device)
//   PortSettingsInvalid (8010) a settings text the port refuses
//   PortNotOpen (8012)         input/output on a closed port
//   PortOpenFailed (8015)      any other failure to open the device
//
// Implementations: QtSerialControl (over QSerialPort, the port map of PortMap.h) and the
// test doubles of the tests (scripted modem, fake ports). The library takes any of them
// (Comunicador::setMedia).

#include <QObject>
#include <QString>

class SerialControl : public QObject {
    Q_OBJECT
public:
    // Codes of commEvent(): the events the library handles, numbered as the original
    // control numbers them (other codes may be emitted and are ignored).
    enum CommEvent {
        EvSend = 1,     // output has been written out (output count dropped)
        EvReceive = 2,  // at least one character waits in the input
        EvCTS = 3,
        EvDSR = 4,
        EvCD = 5,       // carrier detect changed
        EvRing = 6,     // ring indicator
        EvEOF = 7,
    };

    explicit SerialControl(QObject* parent = nullptr) : QObject(parent) {}
    ~SerialControl() override = default;

    // COM port number (0 before it is set). Any number is accepted here; opening a number
    // that the port map does not know raises PortInvalid. Changing it while the port is
    // open raises InvalidProcedureCall (5): close the port first.
    virtual int commPort() const = 0;
    virtual void setCommPort(int number) = 0;

    // Settings text "baud,parity,data,stop", e.g. "9600,n,8,1". A malformed text raises
    // PortSettingsInvalid; on an open port the new settings apply at once.
    virtual QString settings() const = 0;
    virtual void setSettings(const QString& text) = 0;

    // Opens (true) or closes (false) the port. Opening an open port, or closing a closed
    // one, does nothing. Opening raises PortInUse, PortInvalid, PortSettingsInvalid or
    // PortOpenFailed; closing never raises.
    virtual bool portOpen() const = 0;
    virtual void setPortOpen(bool open) = 0;

    // The RTS line. Kept while the port is closed and applied when it opens. Devices without
    // modem lines (pseudo-terminals) accept it silently.
    virtual bool rtsEnable() const = 0;
    virtual void setRtsEnable(bool on) = 0;

    // Carrier detect; false on devices without modem lines and on a closed port.
    virtual bool cdHolding() const = 0;

    // Characters waiting in the input, and characters not yet written out.
    virtual int inBufferCount() const = 0;
    virtual int outBufferCount() const = 0;

    // Text input mode: takes at most one waiting character (each byte read as a character
    // of the system's 8-bit code page); an empty text when nothing waits. Raises PortNotOpen
    // on a closed port.
    virtual QString input() = 0;

    // Takes every waiting character at once, in order: the text that calls of input() until
    // it is empty would give. An empty text when nothing waits. Raises PortNotOpen on a
    // closed port. This default reads them one by one; a real port reads them in one go.
    virtual QString inputAll()
    {
        QString all = input();
        for (QString c = all; !c.isEmpty();) {
            c = input();
            all += c;
        }
        return all;
    }

    // Writes the text (each character as its 8-bit code). Raises PortNotOpen on a closed
    // port.
    virtual void output(const QString& text) = 0;

    // Drops every character waiting in the input.
    virtual void clearInput() = 0;

signals:
    // The communication event (one of CommEvent). Receive is raised whenever characters
    // arrive, even when earlier ones still wait.
    void commEvent(int event);
};
