/*
 * Drives a QSerialPort for one COM number. setCommPort() only stores the number and setSettings()
 * stores and applies the text; setPortOpen(true) turns the number into a path through PortMap,
 * parses the stored text, opens the device and then checks the rate and the modem lines. The
 * port's readyRead and bytesWritten signals become EvReceive and EvSend, and on devices whose
 * modem lines can be queried a timer polls ring and carrier every kLinePollMs and emits EvRing and
 * EvCD on change. Write or resource errors close the port from the event loop, and failures a
 * caller must see go through raiseError.
 */
#include "QtSerialControl.h"

#include "CodePage.h"
#include "PortMap.h"
#include "RuntimeError.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kSource = QStringLiteral("SerialControl");
// Period of the modem-line poll; a ring pulse shorter than this can fall between two reads and be
// missed.
constexpr int kLinePollMs = 200;

} // namespace

QtSerialControl::QtSerialControl(QObject* parent) : SerialControl(parent)
{
    lineTimer_.setInterval(kLinePollMs);
    connect(&lineTimer_, &QTimer::timeout, this, &QtSerialControl::pollLines);
    // Emitted on each arrival, even while earlier bytes still wait, as SerialControl requires.
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit commEvent(EvReceive); });
    connect(&port_, &QSerialPort::bytesWritten, this, [this](qint64) {
        // EvSend comes only when the whole output buffer has drained; a partial write emits
        // nothing.
        if (port_.bytesToWrite() == 0)
            emit commEvent(EvSend);
    });
    // A device that went away (an adapter pulled out, the far end of a pseudo-terminal
    // closed) fails every write: the unsent bytes would be retried for ever and the event
    // loop would spin. The port is closed instead; the next request opens it again or reports
    // that it cannot.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // Other errors, such as the failed line queries of a pseudo-terminal, are left to the code
        // that caused them, which clears them itself.
        if (e != QSerialPort::ResourceError && e != QSerialPort::WriteError)
            return;
        // Deferred through the event loop so the port is not closed inside its own signal; by the
        // time it runs the port may already be closed, hence the check.
        QMetaObject::invokeMethod(this, [this] {
            if (!port_.isOpen())
                return;
            lineTimer_.stop();
            // The unsent bytes go with the port, so nothing is left to retry.
            port_.clear(QSerialPort::AllDirections);
            port_.close();
            // A cleared error lets the next open start from NoError.
            port_.clearError();
        }, Qt::QueuedConnection);
    });
}

QtSerialControl::~QtSerialControl()
{
    lineTimer_.stop();
    if (port_.isOpen())
        port_.close();
}

void QtSerialControl::setCommPort(int number)
{
    // Only the open state is checked; a number the map does not know is accepted and fails at the
    // next open with PortInvalid.
    if (port_.isOpen())
        raiseError(ErrorNumber::InvalidProcedureCall, kSource,
                   QStringLiteral("No se puede cambiar el número de puerto con el puerto abierto"));
    commPort_ = number;
}

bool QtSerialControl::parseSettings(const QString& text, Parsed& out)
{
    // Exactly four comma-separated parts, each trimmed: "9600, N ,8,1" gives 9600 baud, no parity,
    // 8 data bits and one stop bit, while "9600,n,8" fails on the count.
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const QString baudText = parts[0].trimmed();
    const qint64 baud = baudText.toLongLong(&ok);
    // The baud must be a whole number in 1..4000000: "9600.5" fails to convert and "0" fails the
    // range.
    if (!ok || baud <= 0 || baud > 4000000)
        return false;
    Parsed p;
    p.baud = qint32(baud);
    // The parity letter is matched without regard to case: n, e, o, m or s.
    const QString parity = parts[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        p.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        p.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        p.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        p.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        p.parity = QSerialPort::SpaceParity;
    else
        return false;
    const QString data = parts[2].trimmed();
    if (data == QLatin1String("5"))
        p.dataBits = QSerialPort::Data5;
    else if (data == QLatin1String("6"))
        p.dataBits = QSerialPort::Data6;
    else if (data == QLatin1String("7"))
        p.dataBits = QSerialPort::Data7;
    else if (data == QLatin1String("8"))
        p.dataBits = QSerialPort::Data8;
    else
        return false;
    const QString stop = parts[3].trimmed();
    // The stop bits must be exactly the text "1", "1.5" or "2"; "1.0" fails.
    if (stop == QLatin1String("1"))
        p.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        p.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        p.stopBits = QSerialPort::TwoStop;
    else
        return false;
    // out is written only after every part has passed, so a false return leaves it untouched.
    out = p;
    return true;
}

void QtSerialControl::applySettings(const Parsed& p)
{
    // The && chain stops at the first setter the port refuses. Only a refusal on an open port
    // raises; on a closed port the result is dropped and setPortOpen() checks the rate again after
    // opening.
    const bool ok = port_.setBaudRate(p.baud) && port_.setParity(p.parity)
                    && port_.setDataBits(p.dataBits) && port_.setStopBits(p.stopBits);
    if (!ok && port_.isOpen()) {
        // The refused setter leaves an error on the port; it is cleared before raising so a later
        // check of error() does not see it.
        port_.clearError();
        raiseError(ErrorNumber::PortSettingsInvalid, kSource,
                   QStringLiteral("El puerto no admite la configuración %1").arg(settings_));
    }
}

void QtSerialControl::setSettings(const QString& text)
{
    Parsed p;
    if (!parseSettings(text, p))
        raiseError(ErrorNumber::PortSettingsInvalid, kSource,
                   QStringLiteral("Configuración de puerto no válida: %1").arg(text));
    // The text is stored before it is applied, so the error applySettings() raises names it and
    // the next open reuses it.
    settings_ = text;
    applySettings(p);
}

QString QtSerialControl::devicePath() const
{
    return PortMap::devicePath(commPort_);
}

void QtSerialControl::setPortOpen(bool open)
{
    if (!open) {
        // Closing stops the line poll first and never raises, even on a port that is already
        // closed.
        lineTimer_.stop();
        if (port_.isOpen())
            port_.close();
        port_.clearError();
        return;
    }
    if (port_.isOpen())
        return;
    const QString path = devicePath();
    // A link in the map folder that points at a missing device fails here too, since
    // QFileInfo::exists follows links.
    if (path.isEmpty() || !QFileInfo::exists(path))
        raiseError(ErrorNumber::PortInvalid, kSource,
                   QStringLiteral("El puerto COM%1 no existe").arg(commPort_));
    Parsed p;
    if (!parseSettings(settings_, p))
        raiseError(ErrorNumber::PortSettingsInvalid, kSource,
                   QStringLiteral("Configuración de puerto no válida: %1").arg(settings_));
    // absoluteFilePath() turns a relative map folder into a full path; it does not resolve links,
    // so the link itself is opened.
    port_.setPortName(QFileInfo(path).absoluteFilePath());
    applySettings(p);
    // Flow control is off, which leaves RTS to setRtsEnable().
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        // The error and its text are read before clearError(), which resets them.
        const auto err = port_.error();
        const QString detail = port_.errorString();
        port_.clearError();
        // Each case raises, mapping Qt's open error to the numbers of SerialControl.h: permission
        // and open errors to PortInUse, a missing device to PortInvalid, an unsupported operation
        // to PortSettingsInvalid, and anything else to PortOpenFailed with Qt's text.
        switch (err) {
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError:
            raiseError(ErrorNumber::PortInUse, kSource,
                       QStringLiteral("El puerto COM%1 está en uso (%2)").arg(commPort_).arg(detail));
        case QSerialPort::DeviceNotFoundError:
            raiseError(ErrorNumber::PortInvalid, kSource,
                       QStringLiteral("El puerto COM%1 no existe").arg(commPort_));
        case QSerialPort::UnsupportedOperationError:
            raiseError(ErrorNumber::PortSettingsInvalid, kSource,
                       QStringLiteral("El puerto no admite la configuración %1").arg(settings_));
        default:
            raiseError(ErrorNumber::PortOpenFailed, kSource,
                       QStringLiteral("No se pudo abrir el puerto COM%1 (%2)").arg(commPort_).arg(detail));
        }
    }
    // Settings the device refuses once it is open.
    if (port_.baudRate() != p.baud) {
        // The open port reports the rate it really runs at; when that differs from the requested
        // one the port is closed again, so a refused setting never leaves it open.
        port_.close();
        port_.clearError();
        raiseError(ErrorNumber::PortSettingsInvalid, kSource,
                   QStringLiteral("El puerto no admite la configuración %1").arg(settings_));
    }
    // Modem lines: pseudo-terminals have none, and RTS or a line query fails there.
    const auto signals_ = port_.pinoutSignals();
    // pinoutSignals() leaves an error on a device without modem lines; the result is kept until
    // the next open and gates RTS, cdHolding() and the poll.
    linesSupported_ = port_.error() == QSerialPort::NoError;
    port_.clearError();
    if (linesSupported_) {
        // The RTS level stored while the port was closed is applied now, and any error it leaves
        // is cleared.
        port_.setRequestToSend(rts_);
        port_.clearError();
        // The lines read at open are the baseline, so the first poll reports only later changes,
        // not a ring already on.
        lastRing_ = signals_ & QSerialPort::RingIndicatorSignal;
        lastCd_ = signals_ & QSerialPort::DataCarrierDetectSignal;
        // The poll runs only when the lines can be read, so pseudo-terminals cost no timer.
        lineTimer_.start();
    }
}

void QtSerialControl::setRtsEnable(bool on)
{
    rts_ = on;
    // The level is stored even when it cannot be applied; setPortOpen() applies it at the next
    // open.
    if (port_.isOpen() && linesSupported_) {
        port_.setRequestToSend(on);
        port_.clearError();
    }
}

bool QtSerialControl::cdHolding() const
{
    if (!port_.isOpen() || !linesSupported_)
        return false;
    // pinoutSignals() and clearError() are non-const, hence the cast in this const query.
    auto& port = const_cast<QSerialPort&>(port_);
    const bool cd = port.pinoutSignals() & QSerialPort::DataCarrierDetectSignal;
    port.clearError();
    return cd;
}

void QtSerialControl::pollLines()
{
    if (!port_.isOpen())
        return;
    const auto s = port_.pinoutSignals();
    // A failed read skips this tick and keeps the last values, so a passing error raises no false
    // event.
    if (port_.error() != QSerialPort::NoError) {
        port_.clearError();
        return;
    }
    const bool ring = s & QSerialPort::RingIndicatorSignal;
    const bool cd = s & QSerialPort::DataCarrierDetectSignal;
    // Ring fires on the rising edge only, so a line held on gives one EvRing; carrier fires on
    // every change either way. When both change in one tick, EvCD comes first.
    const bool ringRose = ring && !lastRing_;
    const bool cdChanged = cd != lastCd_;
    lastRing_ = ring;
    lastCd_ = cd;
    if (cdChanged)
        emit commEvent(EvCD);
    if (ringRose)
        emit commEvent(EvRing);
}

int QtSerialControl::inBufferCount() const
{
    // A closed port reports 0 rather than raising.
    return port_.isOpen() ? int(port_.bytesAvailable()) : 0;
}

int QtSerialControl::outBufferCount() const
{
    return port_.isOpen() ? int(port_.bytesToWrite()) : 0;
}

QString QtSerialControl::input()
{
    if (!port_.isOpen())
        raiseError(ErrorNumber::PortNotOpen, kSource, QStringLiteral("El puerto no está abierto"));
    // One byte is one character of the 8-bit code page; with nothing waiting read() gives an empty
    // array and the text is empty.
    const QByteArray b = port_.read(1);
    return cp1252::decode(b);
}

QString QtSerialControl::inputAll()
{
    if (!port_.isOpen())
        raiseError(ErrorNumber::PortNotOpen, kSource, QStringLiteral("El puerto no está abierto"));
    return cp1252::decode(port_.readAll());
}

void QtSerialControl::output(const QString& text)
{
    if (!port_.isOpen())
        raiseError(ErrorNumber::PortNotOpen, kSource, QStringLiteral("El puerto no está abierto"));
    // The write is buffered by QSerialPort; completion arrives later as EvSend once bytesToWrite()
    // reaches 0.
    port_.write(cp1252::encode(text));
}

void QtSerialControl::clearInput()
{
    if (!port_.isOpen())
        return;
    // clear(Input) discards the driver's input, and readAll() then drops what QSerialPort had
    // already buffered.
    port_.clear(QSerialPort::Input);
    port_.readAll();
    port_.clearError();
}
