#pragma once
// The TCP socket control: one client connection, driven the way the device link library
// drives it. Connecting is asynchronous: connectTo() returns at once, and state() and the
// events tell how it went. Data stay in the control until getData() takes them.
//
// Implementations: QtSocketControl (over QTcpSocket) and the test doubles of the tests.
// The library takes any of them (Comunicador::setMedia).

#include <QByteArray>
#include <QObject>
#include <QString>

class SocketControl : public QObject {
    Q_OBJECT
public:
    // state() numbers, as the original control numbers them.
    enum State {
        Closed = 0,
        Open = 1,
        Listening = 2,
        ConnectionPending = 3,
        ResolvingHost = 4,
        HostResolved = 5,
        Connecting = 6,
        Connected = 7,
        Closing = 8,
        Error = 9,
    };

    // A control holds at most this many bytes that have arrived and not been taken; the rest
    // waits in the connection (the peer is held back) until getData() makes room.
    static constexpr int kMaxUnreadBytes = 64 * 1024;

    explicit SocketControl(QObject* parent = nullptr) : QObject(parent) {}
    ~SocketControl() override = default;

    virtual int state() const = 0;

    // Starts connecting to host:port. Raises RuntimeError SocketWrongState (40006) unless
    // the state is Closed; a port outside 1..65535 raises InvalidProcedureCall (5).
    virtual void connectTo(const QString& host, int port) = 0;

    // Sends bytes on the connection; SocketWrongState unless Connected.
    virtual void sendData(const QByteArray& data) = 0;

    // Takes at most maxBytes (all that are held when negative) of the bytes that have arrived.
    virtual QByteArray getData(int maxBytes = -1) = 0;
    // Bytes that have arrived and not been taken.
    virtual int bytesReceived() const = 0;

    // Closes the connection (or an attempt to connect) and drops unread data; the state
    // becomes Closed. Never raises.
    virtual void close() = 0;

signals:
    // New data: the number of bytes that arrived with this event.
    void dataArrival(int bytesTotal);
    // The connection came up (state Connected).
    void connected();
    // The peer closed the connection (state Closing until close() is called).
    void closed();
    // The connection failed or broke (state Error until close() is called).
    void error(int number, const QString& description);
};
