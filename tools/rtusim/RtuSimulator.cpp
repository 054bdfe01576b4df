/*
 * Puts the RtuDevice request/answer machine on two transports, a loopback TCP server and a
 * pseudo-terminal, and adds scripted faults and a modem emulation on the terminal. Bytes from a
 * channel enter receive(). In modem mode, while the modem is offline, they go to the AT command
 * parser. Otherwise the channel's FrameAssembler cuts them into frames, and handleFrame() logs,
 * counts and filters each frame and answers it through RtuDevice::answer(). sendReply() then
 * distorts the reply as the current fault asks, logs it and hands it to writeLater(), which may
 * delay it or send it in two halves. Faults, dial results and command results are each taken from
 * the front of their queue, one per request or command, falling back to a fixed result when the
 * queue is empty.
 */
#include "RtuSimulator.h"

#include "AsciiFrame.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace rtusim;

// One connection to the code under test: a TCP client or the pseudo-terminal. Each has
// its own frame assembly, so that two clients never mix their characters.
class RtuSimulator::Channel : public QObject {
public:
    // Parenting to the simulator makes any channels still alive be deleted along with it.
    explicit Channel(RtuSimulator* sim) : QObject(sim), sim_(sim) {}
    virtual void write(const QByteArray& bytes) = 0;
    FrameAssembler assembler;

protected:
    RtuSimulator* sim_;
};

class RtuSimulator::TcpChannel : public Channel {
public:
    // The channel takes ownership of the socket and deletes itself on disconnection, so the
    // simulator's QPointers to it become null instead of dangling.
    TcpChannel(RtuSimulator* sim, QTcpSocket* socket) : Channel(sim), socket_(socket)
    {
        socket_->setParent(this);
        QObject::connect(socket_, &QTcpSocket::readyRead, this,
                         [this] { sim_->receive(this, socket_->readAll()); });
        QObject::connect(socket_, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
    }
    void write(const QByteArray& bytes) override
    {
        // Output for a socket that is no longer connected is dropped silently; otherwise flush()
        // pushes it out without waiting for the event loop.
        if (socket_->state() != QAbstractSocket::ConnectedState)
            return;
        socket_->write(bytes);
        socket_->flush();
    }
    bool connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }
    void drop() { socket_->abort(); }

private:
    QTcpSocket* socket_;
};

class RtuSimulator::PtyChannel : public Channel {
public:
    explicit PtyChannel(RtuSimulator* sim) : Channel(sim) {}
    ~PtyChannel() override { shutdown(); }

    // Closes the line at once; the object itself may still be on the call stack.
    void shutdown()
    {
        delete readNotifier_;
        readNotifier_ = nullptr;
        delete writeNotifier_;
        writeNotifier_ = nullptr;
        if (slave_ >= 0)
            ::close(slave_);
        if (master_ >= 0)
            ::close(master_);
        slave_ = master_ = -1;
        out_.clear();
    }

    // On failure the error text is set and false returned; the caller then deletes the channel,
    // and the destructor closes whatever descriptors were already opened.
    bool open(QString* path, QString* error)
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            *error = QStringLiteral("No se puede crear el pseudo-terminal: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        char name[256];
        if (::ptsname_r(master_, name, sizeof name) != 0) {
            *error = QStringLiteral("No se puede obtener el nombre del pseudo-terminal");
            return false;
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        // A slave descriptor of our own keeps the line up while clients open and close the
        // port; without it the master would report a hang-up after each close.
        slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (slave_ < 0) {
            *error = QStringLiteral("No se puede abrir %1: %2")
                         .arg(QString::fromLocal8Bit(name), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // Raw mode stops the line discipline from echoing or translating the CR and LF of frames;
        // if the attributes cannot be read, the line is left as it is.
        termios tio{};
        if (::tcgetattr(slave_, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::cfsetispeed(&tio, B9600);
            ::cfsetospeed(&tio, B9600);
            ::tcsetattr(slave_, TCSANOW, &tio);
        }
        readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read);
        QObject::connect(readNotifier_, &QSocketNotifier::activated, this, [this] { readInput(); });
        // The write notifier stays disabled except while output is waiting, so an idle, writable
        // master does not wake the event loop over and over.
        writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write);
        writeNotifier_->setEnabled(false);
        QObject::connect(writeNotifier_, &QSocketNotifier::activated, this, [this] { flush(); });
        *path = QString::fromLocal8Bit(name);
        return true;
    }

    void write(const QByteArray& bytes) override
    {
        if (master_ < 0)
            return;
        out_.append(bytes);
        // Nobody reads the port: keep only the newest output.
        if (out_.size() > maxPending)
            out_.remove(0, out_.size() - maxPending);
        flush();
    }

private:
    static constexpr int maxPending = 64 * 1024;

    // Reads until the master has nothing more (EAGAIN) or reports end of data; a read of zero
    // bytes returns as well.
    void readInput()
    {
        char buffer[1024];
        while (master_ >= 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                sim_->receive(this, QByteArray(buffer, n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN && readNotifier_)
                readNotifier_->setEnabled(false);  // the line is gone; never spin on it
            return;
        }
    }

    // A partial write removes only what was written. EAGAIN arms the write notifier so the rest
    // goes out later. A zero-byte write or any other error discards all pending output.
    void flush()
    {
        while (master_ >= 0 && !out_.isEmpty()) {
            const ssize_t n = ::write(master_, out_.constData(), out_.size());
            if (n > 0) {
                out_.remove(0, n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN) {
                writeNotifier_->setEnabled(true);
                return;
            }
            out_.clear();
        }
        if (writeNotifier_)
            writeNotifier_->setEnabled(false);
    }

    int master_ = -1;
    int slave_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QByteArray out_;
};

RtuSimulator::RtuSimulator(int modbusId, QObject* parent)
    : QObject(parent), RtuDevice(modbusId)
{
    // Channels whose sockets disconnected have already deleted themselves; their null pointers are
    // pruned before new ones are appended.
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        tcpChannels_.removeAll(nullptr);
        while (QTcpSocket* socket = server_.nextPendingConnection())
            tcpChannels_.append(new TcpChannel(this, socket));
    });
}

RtuSimulator::~RtuSimulator()
{
    closeTcp();
    closePty();
}

// --- Transports --------------------------------------------------------------------------

bool RtuSimulator::listenTcp(quint16 port, const QHostAddress& address)
{
    // The previous server is closed first, so a failed call leaves no port listening.
    if (server_.isListening())
        server_.close();
    // Only IPv4 loopback addresses are accepted; lastError_ carries the user-facing text.
    if (address.protocol() != QAbstractSocket::IPv4Protocol || !address.isLoopback()) {
        lastError_ = QStringLiteral("No se puede escuchar en %1: solo en direcciones de este equipo (127.x.x.x)")
                         .arg(address.toString());
        return false;
    }
    if (!server_.listen(address, port)) {
        lastError_ = QStringLiteral("No se puede escuchar en el puerto TCP %1: %2")
                         .arg(port)
                         .arg(server_.serverError() == QAbstractSocket::AddressInUseError
                                  ? QStringLiteral("el puerto ya está en uso")
                                  : server_.errorString());
        return false;
    }
    return true;
}

quint16 RtuSimulator::tcpPort() const
{
    // Gives 0 when not listening; after listening on port 0 it gives the port actually bound.
    return server_.isListening() ? server_.serverPort() : 0;
}

void RtuSimulator::closeTcp()
{
    server_.close();
    // The channels may be on the call stack (a slot of the caller's may close the port
    // while a request is handled): drop the connections now, free the objects later.
    for (const QPointer<TcpChannel>& channel : tcpChannels_) {
        if (channel) {
            channel->drop();
            channel->deleteLater();
        }
    }
    tcpChannels_.clear();
}

int RtuSimulator::tcpClientCount() const
{
    // Channels already deleted and sockets no longer in the connected state are not counted.
    int count = 0;
    for (const QPointer<TcpChannel>& channel : tcpChannels_)
        if (channel && channel->connected())
            ++count;
    return count;
}

// The server keeps listening; each dropped channel is left to delete itself rather than being
// removed here.
void RtuSimulator::disconnectTcpClients()
{
    for (const QPointer<TcpChannel>& channel : tcpChannels_)
        if (channel)
            channel->drop();
}

bool RtuSimulator::openPty()
{
    // Only one terminal is open at a time; opening again gives a new path.
    closePty();
    auto* channel = new PtyChannel(this);
    QString path;
    if (!channel->open(&path, &lastError_)) {
        delete channel;
        return false;
    }
    pty_ = channel;
    ptyPath_ = path;
    return true;
}

void RtuSimulator::closePty()
{
    if (pty_) {
        // shutdown() closes the descriptors at once, while deleteLater() keeps the object alive in
        // case it is still on the call stack.
        pty_->shutdown();
        pty_->deleteLater();
    }
    pty_ = nullptr;
    ptyPath_.clear();
}

// --- Requests and replies ----------------------------------------------------------------

void RtuSimulator::queueFault(Fault f, int count)
{
    // A count of zero or less queues nothing.
    for (int i = 0; i < count; ++i)
        faults_.push_back(f);
}

void RtuSimulator::receive(Channel* channel, const QByteArray& bytes)
{
    // The modem is emulated only on the terminal. While offline, every byte is an AT command and
    // none reaches frame assembly.
    if (channel == pty_.data() && modemMode_) {
        if (!modemOnline_) {
            modemInput(bytes);
            return;
        }
        // "+++" takes an online modem back to command mode.
        const QByteArray joined = escapeTail_ + bytes;
        // The last two bytes are kept so that an escape split over reads, such as "++" and then
        // "+", is still found. When it is found, the whole chunk is discarded, including any frame
        // characters in it.
        escapeTail_ = joined.right(2);
        if (joined.contains("+++")) {
            escapeTail_.clear();
            modemOnline_ = false;
            channel->assembler.reset();
            modemAnswer(resultText(ModemResult::Ok, connectText_));
            return;
        }
    }
    const QList<QByteArray> frames = channel->assembler.feed(bytes);
    for (const QByteArray& frame : frames)
        handleFrame(channel, frame);
}

void RtuSimulator::handleFrame(Channel* channel, const QByteArray& frame)
{
    // Each complete frame is logged and counted before any filtering, so waitForRequests() also
    // counts frames sent while switched off, sent to other addresses or with a bad LRC. The log
    // text leaves out the trailing CR LF.
    const QString text = QString::fromLatin1(frame.chopped(2));
    keep(requestLog_, text);
    ++requestCount_;
    emit requestReceived(text);

    if (switchedOff_)
        return;
    const auto request = parseFrame(frame);
    if (!request || !answersAddress(static_cast<quint8>(request->at(0))))
        return;
    if (silentFunctions_.count(static_cast<quint8>(request->at(1))))
        return;
    // One fault is used up by each request that passes the address and silent-function checks,
    // even when the device gives no reply. A Silence fault skips answer(), so that request is not
    // carried out at all.
    Fault fault = Fault::None;
    if (!faults_.empty()) {
        fault = faults_.front();
        faults_.pop_front();
    }
    if (fault == Fault::Silence)
        return;
    const auto reply = answer(*request);
    if (reply)
        sendReply(channel, *reply, fault);
}

void RtuSimulator::sendReply(Channel* channel, const QByteArray& reply, Fault fault)
{
    QByteArray bytes = reply;
    switch (fault) {
    case Fault::WrongFunction:
        // The function byte is raised by one, e.g. 0x03 becomes 0x04.
        bytes[1] = static_cast<char>(static_cast<quint8>(bytes[1]) + 1);
        break;
    case Fault::ZeroData: {
        const int from = replyDataOffset(bytes);
        for (int i = from; i < bytes.size(); ++i)
            bytes[i] = '\0';
        break;
    }
    case Fault::ShortFrame:
        // The last byte is removed only when the reply has data bytes after its header.
        if (bytes.size() > replyDataOffset(bytes))
            bytes.chop(1);
        break;
    default:
        break;
    }
    QByteArray frame = buildFrame(bytes);
    // The frame is built with the correct LRC. Its two hex characters just before CR LF are then
    // replaced by that LRC plus one, which wraps 0xFF to 0x00.
    if (fault == Fault::BadLrc) {
        const quint8 wrong = static_cast<quint8>(lrc(bytes) + 1);
        frame.replace(frame.size() - 4, 2, toHexText(QByteArray(1, static_cast<char>(wrong))));
    }
    if (fault == Fault::NoiseBeforeColon)
        frame.prepend(QByteArray("#~\xFE", 3));
    if (fault == Fault::Truncated)
        frame = frame.left(frame.size() / 2);

    const QString logged = QString::fromLatin1(frame.endsWith("\r\n") ? frame.chopped(2) : frame);
    keep(replyLog_, logged);
    emit replySent(logged);

    // A Split reply sends its second half splitPauseMs_ after the first, both after the normal
    // delay.
    const int delay = replyDelayMs_ + (fault == Fault::Late ? lateDelayMs_ : 0);
    if (fault == Fault::Split) {
        const qsizetype half = frame.size() / 2;
        writeLater(channel, frame.left(half), delay);
        writeLater(channel, frame.mid(half), delay + splitPauseMs_);
    } else {
        writeLater(channel, frame, delay);
    }
}

void RtuSimulator::writeLater(Channel* channel, const QByteArray& bytes, int delayMs)
{
    if (delayMs <= 0) {
        channel->write(bytes);
        return;
    }
    // The channel is the timer's context, so a channel deleted during the delay never gets the
    // write.
    QTimer::singleShot(delayMs, channel, [channel, bytes] { channel->write(bytes); });
}

// Compares against the total count since construction, not since this call. Each local event loop
// keeps sockets and timers running and ends at the next request or at the time left. For example,
// with 1000 ms and a request after 300 ms, the next round waits at most 700 ms.
bool RtuSimulator::waitForRequests(int count, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (requestCount_ < count) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0)
            return false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &RtuSimulator::requestReceived, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(left));
        loop.exec();
    }
    return true;
}

void RtuSimulator::keep(QStringList& log, const QString& entry)
{
    log.append(entry);
    // Drops the oldest entries so that at most logLimit remain.
    if (log.size() > logLimit)
        log.remove(0, log.size() - logLimit);
}

void RtuSimulator::onRestart()
{
    emit restarted();
}

// --- Modem -------------------------------------------------------------------------------

void RtuSimulator::setModemMode(bool on)
{
    // Any mode change starts the modem offline, in command mode, with no partial command or frame.
    modemMode_ = on;
    modemOnline_ = false;
    dialling_ = false;
    modemLine_.clear();
    escapeTail_.clear();
    if (pty_)
        pty_->assembler.reset();
}

void RtuSimulator::hangUpModem()
{
    // Only an online modem reports NO CARRIER; otherwise nothing is written.
    if (!modemOnline_)
        return;
    modemOnline_ = false;
    if (pty_)
        pty_->assembler.reset();
    modemAnswer(resultText(ModemResult::NoCarrier, connectText_));
}

void RtuSimulator::modemInput(const QByteArray& bytes)
{
    // Commands end at CR, and LF is ignored. A line is capped to its last 256 characters.
    for (char c : bytes) {
        if (c == '\r') {
            const QByteArray line = modemLine_.trimmed();
            modemLine_.clear();
            if (!line.isEmpty())
                modemCommand(line);
            // The rest of this chunk is dropped and not assembled into frames.
            if (modemOnline_ || dialling_)
                return;  // what follows a dial belongs to the call
        } else if (c != '\n') {
            modemLine_.append(c);
            if (modemLine_.size() > 256)
                modemLine_.remove(0, modemLine_.size() - 256);
        }
    }
}

void RtuSimulator::modemCommand(const QByteArray& line)
{
    // Every line is logged and signalled, but only lines starting with AT (in any case) get an
    // answer.
    const QString text = QString::fromLatin1(line);
    keep(modemLog_, text);
    emit modemCommandReceived(text);
    const QString upper = text.toUpper();
    if (!upper.startsWith(QLatin1String("AT")))
        return;  // a modem takes only AT commands
    if (upper.startsWith(QLatin1String("ATD"))) {
        // A queued dial result is used before the default one.
        ModemResult result = dialResult_;
        if (!dialQueue_.empty()) {
            result = dialQueue_.front();
            dialQueue_.pop_front();
        }
        dialling_ = true;
        const auto finish = [this, result] {
            dialling_ = false;
            // If modem mode was switched off during the dial delay, nothing is reported.
            if (!modemMode_)
                return;
            if (result == ModemResult::Connect) {
                modemOnline_ = true;
                escapeTail_.clear();
                if (pty_)
                    pty_->assembler.reset();
            }
            modemAnswer(resultText(result, connectText_));
        };
        if (dialDelayMs_ > 0 && pty_)
            QTimer::singleShot(dialDelayMs_, pty_.data(), finish);
        else
            finish();
        return;
    }
    if (upper.startsWith(QLatin1String("ATH"))) {
        // ATH goes offline and answers OK without reporting NO CARRIER.
        modemOnline_ = false;
        modemAnswer(resultText(ModemResult::Ok, connectText_));
        return;
    }
    ModemResult result = commandResult_;
    if (!commandQueue_.empty()) {
        result = commandQueue_.front();
        commandQueue_.pop_front();
    }
    modemAnswer(resultText(result, connectText_));
}

void RtuSimulator::modemAnswer(const QString& text)
{
    // An empty text, as for NoAnswer, writes nothing, so the modem stays silent. Any other text is
    // framed in CR LF.
    if (text.isEmpty() || !pty_)
        return;
    pty_->write("\r\n" + text.toLatin1() + "\r\n");
    emit modemAnswered(text);
}

QString RtuSimulator::resultText(ModemResult r, const QString& connectText)
{
    switch (r) {
    case ModemResult::Ok: return QStringLiteral("OK");
    // Connect answers with the text the caller configured, not a fixed word.
    case ModemResult::Connect: return connectText;
    case ModemResult::Busy: return QStringLiteral("BUSY");
    case ModemResult::NoCarrier: return QStringLiteral("NO CARRIER");
    case ModemResult::Error: return QStringLiteral("ERROR");
    case ModemResult::NoAnswer: return {};
    }
    return {};
}
