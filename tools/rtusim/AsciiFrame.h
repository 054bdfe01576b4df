#pragma once
// The simulator's own Modbus ASCII framing: ":" + address + function + data as upper-case
// hexadecimal pairs + LRC + CR LF. The LRC is the two's complement of the 8-bit sum of the
// bytes between ":" and the LRC. Kept apart from the communication library on purpose: the
// simulator is the other end of the wire and checks the library, so it shares no code with it.

#include <QByteArray>
#include <QList>
#include <optional>

namespace rtusim {

// The LRC of the given bytes (address, function and data).
quint8 lrc(const QByteArray& bytes);

// Upper-case hexadecimal text, two digits per byte.
QByteArray toHexText(const QByteArray& bytes);

// The bytes of a hexadecimal text (either case); nothing for an odd length or a character
// that is no hexadecimal digit.
std::optional<QByteArray> fromHexText(const QByteArray& text);

// ":" + hex(bytes) + hex(LRC) + CR LF.
QByteArray buildFrame(const QByteArray& bytes);

// One received frame checked: the text from ":" up to (not including) CR LF; CR LF may
// also be present. Gives the bytes without the LRC (address, function, data), or nothing
// when the text is not ":" + hex pairs, holds fewer than three bytes or its LRC is wrong.
std::optional<QByteArray> parseFrame(const QByteArray& frameText);

// Assembles frames from a byte stream: characters outside a frame (before a ":") are
// dropped, a ":" always starts a new frame, a frame ends with CR LF. A frame that grows
// beyond maxFrameChars without its CR LF is dropped and the assembly waits for the next
// ":", so that noise can never grow the buffer without bound.
class FrameAssembler {
public:
    static constexpr int maxFrameChars = 1100;

    // Feeds received bytes; returns the frames completed by them, each from ":" to LF.
    QList<QByteArray> feed(const QByteArray& bytes);
    void reset();
    bool inFrame() const { return inFrame_; }

private:
    QByteArray buffer_;
    bool inFrame_ = false;
};

} // namespace rtusim
