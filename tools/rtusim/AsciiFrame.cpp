/*
 * Converts between raw Modbus bytes and Modbus ASCII text frames, and cuts such frames out of a
 * received character stream. buildFrame appends the LRC from lrc and hex-encodes the result with
 * toHexText. parseFrame reverses this through fromHexText and recomputes the LRC to compare.
 * FrameAssembler keeps a partial frame in buffer_ from one feed call to the next, and the complete
 * frames it returns are the text that parseFrame accepts.
 */
#include "AsciiFrame.h"

namespace rtusim {

quint8 lrc(const QByteArray& bytes)
{
    quint8 sum = 0;
    for (char c : bytes)
        sum = static_cast<quint8>(sum + static_cast<quint8>(c));
    // Negating the 8-bit sum makes the sum of the bytes plus the LRC zero modulo 256; e.g. bytes
    // 01 03 sum to 4, so the LRC is 0xFC.
    return static_cast<quint8>(-sum);
}

QByteArray toHexText(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<QByteArray> fromHexText(const QByteArray& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text[i]);
        const int lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out.append(static_cast<char>(hi * 16 + lo));
    }
    return out;
}

QByteArray buildFrame(const QByteArray& bytes)
{
    QByteArray body = bytes;
    body.append(static_cast<char>(lrc(bytes)));
    // E.g. bytes 01 03 give the text ":0103FC" followed by CR LF.
    return ':' + toHexText(body) + "\r\n";
}

std::optional<QByteArray> parseFrame(const QByteArray& frameText)
{
    QByteArray text = frameText;
    if (text.endsWith("\r\n"))
        text.chop(2);
    if (!text.startsWith(':'))
        return std::nullopt;
    const auto bytes = fromHexText(text.mid(1));
    // Three bytes is the least that can hold an address, a function and the LRC.
    if (!bytes || bytes->size() < 3)
        return std::nullopt;
    QByteArray data = bytes->left(bytes->size() - 1);
    if (lrc(data) != static_cast<quint8>(bytes->back()))
        return std::nullopt;
    return data;
}

QList<QByteArray> FrameAssembler::feed(const QByteArray& bytes)
{
    QList<QByteArray> frames;
    for (char c : bytes) {
        // A ":" inside a frame drops the partial text and starts over, so a lost CR LF costs only
        // the broken frame.
        if (c == ':') {
            buffer_ = QByteArray(1, ':');
            inFrame_ = true;
            continue;
        }
        if (!inFrame_)
            continue;
        buffer_.append(c);
        // A LF without a CR before it stays in the frame text and does not end the frame.
        if (c == '\n' && buffer_.endsWith("\r\n")) {
            frames.append(buffer_);
            reset();
        } else if (buffer_.size() > maxFrameChars) {
            reset();
        }
    }
    return frames;
}

void FrameAssembler::reset()
{
    buffer_.clear();
    inFrame_ = false;
}

} // namespace rtusim
