#pragma once
// A scripted modem behind the serial control's interface, for the dial-up tests. It runs in
// virtual time: its answers and its carrier are actions of the VirtualEventPump, so a
// 90-second dial wait passes at once.
//
// For each command written to it, the script (`onCommand`) decides what the modem does:
// answer texts after a delay, raise the carrier after a delay, or nothing. Everything the
// library writes is kept with the virtual time and the RTS state of the moment.

#include "CodePage.h"
#include "EventPump.h"
#include "RuntimeError.h"
#include "SerialControl.h"

#include <QStringList>
#include <functional>
#include <vector>

class ScriptedModem : public SerialControl {
public:
    explicit ScriptedModem(VirtualEventPump& pump) : pump_(pump) {}

    struct Write {
        QString text;
        qint64 atMs;
        bool rts;
        bool open;
    };

    int commPort() const override { return port_; }
    void setCommPort(int n) override
    {
        if (open_)
            raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("ScriptedModem"));
        port_ = n;
    }
    QString settings() const override { return settings_; }
    void setSettings(const QString& t) override { settings_ = t; }
    bool portOpen() const override { return open_; }
    void setPortOpen(bool o) override
    {
        if (o && !open_) {
            if (openError)
                raiseError(openError, QStringLiteral("ScriptedModem"),
                           QStringLiteral("El puerto no se puede abrir"));
            events << QStringLiteral("open@%1").arg(pump_.clock().nowMs());
        }
        if (!o && open_) {
            events << QStringLiteral("close@%1").arg(pump_.clock().nowMs());
            in_.clear();
        }
        open_ = o;
    }
    bool rtsEnable() const override { return rts_; }
    void setRtsEnable(bool on) override { rts_ = on; }
    bool cdHolding() const override { return open_ && cd_; }
    int inBufferCount() const override { return int(in_.size()); }
    int outBufferCount() const override { return 0; }
    QString input() override
    {
        if (!open_)
            raiseError(ErrorNumber::PortNotOpen, QStringLiteral("ScriptedModem"));
        if (in_.isEmpty())
            return QString();
        const QString c = cp1252::decode(in_.left(1));
        in_.remove(0, 1);
        return c;
    }
    void output(const QString& text) override
    {
        if (!open_)
            raiseError(ErrorNumber::PortNotOpen, QStringLiteral("ScriptedModem"));
        if (failOutput) {
            if (const int error = failOutput(text))
                raiseError(error, QStringLiteral("ScriptedModem"));
        }
        writes.push_back({text, pump_.clock().nowMs(), rts_, open_});
        if (onCommand)
            onCommand(text, int(writes.size()));
    }
    void clearInput() override { in_.clear(); }

    // The modem says `text` (CR LF around it, as a verbose modem does) after `delayMs`.
    void answerIn(qint64 delayMs, const QString& text)
    {
        pump_.scheduleIn(delayMs, [this, text] { arrive(QStringLiteral("\r\n") + text + QStringLiteral("\r\n")); });
    }
    // The carrier comes up after `delayMs`.
    void carrierIn(qint64 delayMs)
    {
        pump_.scheduleIn(delayMs, [this] {
            cd_ = true;
            emit commEvent(EvCD);
        });
    }
    // The ring indicator.
    void ringIn(qint64 delayMs)
    {
        pump_.scheduleIn(delayMs, [this] { emit commEvent(EvRing); });
    }
    // Characters arrive, one receive event for them all.
    void arrive(const QString& text)
    {
        if (!open_)
            return;
        in_ += cp1252::encode(text);
        emit commEvent(EvReceive);
    }

    QStringList texts() const
    {
        QStringList l;
        for (const Write& w : writes)
            l << w.text;
        return l;
    }

    // The script: called with each command and its number (1 for the first write).
    std::function<void(const QString& command, int number)> onCommand;
    int openError = 0;
    // An error number for a write that fails (0: it is written).
    std::function<int(const QString& text)> failOutput;
    std::vector<Write> writes;
    QStringList events;   // "open@ms", "close@ms"

private:
    VirtualEventPump& pump_;
    int port_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    bool open_ = false;
    bool rts_ = false;
    bool cd_ = false;
    QByteArray in_;
};
