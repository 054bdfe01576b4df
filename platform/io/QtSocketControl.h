#pragma once
// The socket control over QTcpSocket (TCP client, no delay on small writes, at most
// kMaxUnreadBytes of unread data held). A host text of digits and points is read as a
// dotted address of four decimal parts (DottedAddress.h); any other text is a host name.

#include "SocketControl.h"

#include <QTcpSocket>

class QtSocketControl : public SocketControl {
    Q_OBJECT
public:
    explicit QtSocketControl(QObject* parent = nullptr);
    ~QtSocketControl() override;

    int state() const override { return state_; }
    void connectTo(const QString& host, int port) override;
    void sendData(const QByteArray& data) override;
    QByteArray getData(int maxBytes = -1) override;
    int bytesReceived() const override;
    void close() override;

    // The error number of a socket error (10061 refused, 10060 timed out, 11001 host not
    // found, ...).
    static int errorNumber(QAbstractSocket::SocketError error);

private:
    QTcpSocket socket_;
    int state_ = Closed;
    qint64 announced_ = 0; // bytes already reported by dataArrival and not yet taken
    quint64 attempt_ = 0;  // counts connection attempts and closes
};
