#include "QtSocketControl.h"

#include "DottedAddress.h"
#include "RuntimeError.h"

#include <QMetaObject>

namespace {
const QString kSource = QStringLiteral("SocketControl");
}

QtSocketControl::QtSocketControl(QObject* parent) : SocketControl(parent)
{
    // Unread data stay within the bound; the connection holds the rest back.
    socket_.setReadBufferSize(kMaxUnreadBytes);
    connect(&socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        switch (s) {
        case QAbstractSocket::HostLookupState:
            state_ = ResolvingHost;
            break;
        case QAbstractSocket::ConnectingState:
            state_ = Connecting;
            break;
        default:
            break; // connected, closed and errors are set by their own signals
        }
    });
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        state_ = Connected;
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        emit connected();
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (state_ == Connected) {
            state_ = Closing;
            emit closed();
        }
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return; // the peer's close: reported by disconnected()
        if (state_ == Closed)
            return;
        state_ = Error;
        emit error(errorNumber(e), socket_.errorString());
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const qint64 now = socket_.bytesAvailable();
        const qint64 fresh = now - announced_;
        announced_ = now;
        if (fresh > 0)
            emit dataArrival(int(fresh));
    });
}

QtSocketControl::~QtSocketControl()
{
    socket_.abort();
}

int QtSocketControl::errorNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return ErrorNumber::SocketConnectionRefused;
    case QAbstractSocket::SocketTimeoutError:
        return ErrorNumber::SocketTimedOut;
    case QAbstractSocket::HostNotFoundError:
        return ErrorNumber::SocketHostNotFound;
    case QAbstractSocket::NetworkError:
        return 10051; // network unreachable
    case QAbstractSocket::SocketAccessError:
        return 10013;
    default:
        return 10053; // connection aborted
    }
}

void QtSocketControl::connectTo(const QString& host, int port)
{
    if (state_ != Closed)
        raiseError(ErrorNumber::SocketWrongState, kSource,
                   QStringLiteral("El socket no está cerrado"));
    if (port < 1 || port > 65535)
        raiseError(ErrorNumber::InvalidProcedureCall, kSource,
                   QStringLiteral("Puerto TCP no válido: %1").arg(port));
    announced_ = 0;
    state_ = Connecting;
    const quint64 intento = ++attempt_;
    // A text of digits and points is an address: its four parts are decimal numbers, leading
    // zeros or not. One that names no address is not found, as an unknown host is, without
    // being looked up by name; the error comes as an event, the way the socket's own do.
    if (dotted::isNumeric(host)) {
        const QHostAddress direccion = dotted::parse(host);
        if (direccion.isNull()) {
            QMetaObject::invokeMethod(
                this,
                [this, intento] {
                    if (attempt_ != intento || state_ != Connecting)
                        return;
                    state_ = Error;
                    emit error(ErrorNumber::SocketHostNotFound,
                               standardErrorDescription(ErrorNumber::SocketHostNotFound));
                },
                Qt::QueuedConnection);
            return;
        }
        socket_.connectToHost(direccion, quint16(port));
        return;
    }
    socket_.connectToHost(host, quint16(port));
}

void QtSocketControl::sendData(const QByteArray& data)
{
    if (state_ != Connected)
        raiseError(ErrorNumber::SocketWrongState, kSource,
                   QStringLiteral("El socket no está conectado"));
    socket_.write(data);
    socket_.flush();
}

QByteArray QtSocketControl::getData(int maxBytes)
{
    const QByteArray data = maxBytes < 0 ? socket_.readAll() : socket_.read(maxBytes);
    announced_ = std::max<qint64>(0, announced_ - data.size());
    return data;
}

int QtSocketControl::bytesReceived() const
{
    return int(socket_.bytesAvailable());
}

void QtSocketControl::close()
{
    ++attempt_; // an attempt's pending outcome no longer applies
    socket_.abort();
    announced_ = 0;
    state_ = Closed;
}
