#pragma once
// Scripted serial and socket controls for the library's tests: what the library writes is
// captured, and a test script answers it (usually through the virtual event pump).

#include "CodePage.h"
#include "Comunicador.h"
#include "RuntimeError.h"
#include "SerialControl.h"
#include "SocketControl.h"

#include <QStringList>
#include <functional>

// Reaches the library object's private state where a test must set or see it.
struct ComunicadorPrueba {
    // Sets all four counters at once, so a test can start from chosen values.
    static void contadores(Comunicador& c, int32_t enviados, int32_t validas, int32_t invalidas,
                           int32_t sin)
    {
        c.PaquetesEnviados_ = enviados;
        c.RespuestasValidas_ = validas;
        c.RespuestasInvalidas_ = invalidas;
        c.PaquetesSinRespuesta_ = sin;
    }
    // The block readers' busy flag.
    static bool& ocupado(Comunicador& c) { return c.Ocupado; }
};

namespace corefakes {

class FakeSerial : public SerialControl {
public:
    int commPort() const override { return port; }
    // Changing the port while the port is open raises InvalidProcedureCall.
    void setCommPort(int n) override
    {
        if (open)
            raiseError(ErrorNumber::InvalidProcedureCall, QStringLiteral("FakeSerial"));
        port = n;
    }
    QString settings() const override { return sett; }
    void setSettings(const QString& t) override
    {
        // Only the commas are checked: exactly three, as in "9600,n,8,1"; anything else raises
        // PortSettingsInvalid.
        if (t.count(u',') != 3)
            raiseError(ErrorNumber::PortSettingsInvalid, QStringLiteral("FakeSerial"));
        sett = t;
    }
    bool portOpen() const override { return open; }
    // opens and closes count only real changes of state, so setting the same state again counts
    // nothing; a nonzero openError is raised as that error number when a closed port is opened.
    void setPortOpen(bool o) override
    {
        if (o && !open) {
            if (openError)
                raiseError(openError, QStringLiteral("FakeSerial"), QStringLiteral("puerto"));
            ++opens;
        }
        if (!o && open)
            ++closes;
        open = o;
    }
    bool rtsEnable() const override { return rts; }
    void setRtsEnable(bool on) override { rts = on; }
    bool cdHolding() const override { return cd; }
    int inBufferCount() const override { return int(in.size()); }
    int outBufferCount() const override { return out; }
    // Hands back one character per call, decoded from Windows-1252, and an empty string when
    // nothing is queued.
    QString input() override
    {
        if (!open)
            raiseError(ErrorNumber::PortNotOpen, QStringLiteral("FakeSerial"));
        if (in.isEmpty())
            return QString();
        const QString c = cp1252::decode(in.left(1));
        in.remove(0, 1);
        return c;
    }
    // Writing to a closed port raises PortNotOpen; otherwise the text is recorded before the hook
    // runs, so the hook already finds it in written.
    void output(const QString& text) override
    {
        if (!open)
            raiseError(ErrorNumber::PortNotOpen, QStringLiteral("FakeSerial"));
        written << text;
        if (onOutput)
            onOutput(text);
    }
    void clearInput() override
    {
        in.clear();
        ++clears;
    }

    // Characters arrive: one receive event for the whole text.
    void feed(const QString& text)
    {
        in += cp1252::encode(text);
        emit commEvent(EvReceive);
    }
    // Characters arrive one receive event each.
    void feedEach(const QString& text)
    {
        for (QChar c : text)
            feed(QString(c));
    }

    int port = 0;
    QString sett = QStringLiteral("9600,n,8,1");
    bool open = false;
    bool rts = false;
    bool cd = false;
    int openError = 0;
    int opens = 0;
    int closes = 0;
    int clears = 0;
    int out = 0; // characters waiting to be sent
    QByteArray in;
    QStringList written;
    std::function<void(const QString&)> onOutput;
};

class FakeSocket : public SocketControl {
public:
    int state() const override { return st; }
    // Connecting is allowed only from Closed; refuse makes the attempt end in the Error state
    // instead of Connected.
    void connectTo(const QString& h, int p) override
    {
        if (st != Closed)
            raiseError(ErrorNumber::SocketWrongState, QStringLiteral("FakeSocket"));
        host = h;
        port = p;
        ++connects;
        st = refuse ? Error : Connected;
    }
    void sendData(const QByteArray& data) override
    {
        if (st != Connected)
            raiseError(ErrorNumber::SocketWrongState, QStringLiteral("FakeSocket"));
        sent << QString::fromLatin1(data);
        if (onSend)
            onSend(QString::fromLatin1(data));
    }
    // A negative maxBytes takes everything queued; otherwise at most that many bytes, removed from
    // the front.
    QByteArray getData(int maxBytes = -1) override
    {
        const QByteArray d = maxBytes < 0 ? in : in.left(maxBytes);
        in.remove(0, d.size());
        return d;
    }
    int bytesReceived() const override { return int(in.size()); }
    // Only closing a socket that is not already Closed counts, and any unread data is dropped.
    void close() override
    {
        if (st != Closed)
            ++closes;
        st = Closed;
        in.clear();
    }

    void feed(const QByteArray& data)
    {
        in += data;
        // The signal carries the size of the new data only, not of everything queued.
        emit dataArrival(int(data.size()));
    }

    int st = Closed;
    bool refuse = false;
    QString host;
    int port = 0;
    int connects = 0;
    int closes = 0;
    QByteArray in;
    QStringList sent;
    std::function<void(const QString&)> onSend;
};

} // namespace corefakes
