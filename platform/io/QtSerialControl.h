#pragma once
// The serial control over QSerialPort: COM n is the device of the port map (PortMap.h).
// Devices without modem lines (pseudo-terminals) accept RTS silently and report no carrier.
// On devices with modem lines the ring indicator and carrier detect are watched while the
// port is open (a light poll) and reported as EvRing and EvCD.

#include "SerialControl.h"

#include <QSerialPort>
#include <QTimer>

class QtSerialControl : public SerialControl {
    Q_OBJECT
public:
    explicit QtSerialControl(QObject* parent = nullptr);
    ~QtSerialControl() override;

    int commPort() const override { return commPort_; }
    void setCommPort(int number) override;
    QString settings() const override { return settings_; }
    void setSettings(const QString& text) override;
    bool portOpen() const override { return port_.isOpen(); }
    void setPortOpen(bool open) override;
    bool rtsEnable() const override { return rts_; }
    void setRtsEnable(bool on) override;
    bool cdHolding() const override;
    int inBufferCount() const override;
    int outBufferCount() const override;
    QString input() override;
    QString inputAll() override;
    void output(const QString& text) override;
    void clearInput() override;

    // The device path the port opened (or will open).
    QString devicePath() const;

    struct Parsed {
        qint32 baud = 9600;
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QSerialPort::DataBits dataBits = QSerialPort::Data8;
        QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    };
    // Reads a settings text ("9600,n,8,1"); false when it is malformed.
    static bool parseSettings(const QString& text, Parsed& out);

private:
    void applySettings(const Parsed& p);
    void pollLines();

    QSerialPort port_;
    QTimer lineTimer_;
    int commPort_ = 0;
    QString settings_ = QStringLiteral("9600,n,8,1");
    bool rts_ = false;
    bool linesSupported_ = false;
    bool lastRing_ = false;
    bool lastCd_ = false;
};
