/*
 * Converts each RTU configuration block and the log record to its fixed-size byte layout and back.
 * Each toBytes starts from a zero-filled array of the struct's size and writes every field at its
 * offset through putByte, putWordLH and putText. Each fromBytes reads with byteAt, wordLH and
 * textAt. These give 0 or blanks beyond the end of the input, so a short or empty array yields
 * zero numbers and blank texts instead of reads out of range. Two-byte numbers go low byte first.
 */
#include "RtuBlocks.h"

#include "CodePage.h"

namespace rtusim {

namespace {

void putByte(QByteArray& b, int at, quint8 v) { b[at] = static_cast<char>(v); }

void putWordLH(QByteArray& b, int at, quint16 v)
{
    b[at] = static_cast<char>(v & 0xFF);
    // E.g. 9600 (0x2580) is written as 0x80 then 0x25.
    b[at + 1] = static_cast<char>(v >> 8);
}

void putText(QByteArray& b, int at, const QByteArray& text, int width)
{
    // paddedText always returns exactly width bytes, so the replace keeps the record at its fixed
    // size.
    b.replace(at, width, paddedText(text, width));
}

quint8 byteAt(const QByteArray& b, int at)
{
    // Reads past the end give 0, which is what lets fromBytes accept arrays shorter than the
    // record.
    return at < b.size() ? static_cast<quint8>(b[at]) : 0;
}

quint16 wordLH(const QByteArray& b, int at)
{
    return static_cast<quint16>(byteAt(b, at) | (byteAt(b, at + 1) << 8));
}

QByteArray textAt(const QByteArray& b, int at, int width)
{
    // A short or missing field is filled out with blanks, so read texts always have the full field
    // width.
    return paddedText(b.mid(at, width), width);
}

} // namespace

QByteArray paddedText(const QByteArray& text, int width)
{
    QByteArray out = text.left(width);
    // Longer texts are cut to width; an empty text gives width blanks; e.g. "m" at width 8 gives
    // "m" and seven blanks.
    while (out.size() < width)
        out.append(' ');
    return out;
}

QByteArray deviceText(const QString& text)
{
    // Both conversions are done entirely by cp1252.
    return cp1252::encode(text);
}

QString unicodeText(const QByteArray& bytes)
{
    return cp1252::decode(bytes);
}

QByteArray RtuGeneralConfig::toBytes() const
{
    QByteArray b(size, '\0');
    putWordLH(b, 0, nroSerie);
    putByte(b, 2, comIdent);
    putWordLH(b, 3, comBaud);
    putByte(b, 5, comDelRtsTx);
    putByte(b, 6, dispBack);
    putByte(b, 7, dispTipo);
    putByte(b, 8, dispVar1);
    putByte(b, 9, dispVar2);
    putByte(b, 10, entVoltaje);
    putByte(b, 11, memPresente);
    putByte(b, 12, memPeriodo);
    putByte(b, 13, Pluviometro);
    putByte(b, 14, ResetExterno);
    putByte(b, 15, Veleta);
    return b;
}

RtuGeneralConfig RtuGeneralConfig::fromBytes(const QByteArray& b)
{
    RtuGeneralConfig c;
    c.nroSerie = wordLH(b, 0);
    c.comIdent = byteAt(b, 2);
    c.comBaud = wordLH(b, 3);
    c.comDelRtsTx = byteAt(b, 5);
    c.dispBack = byteAt(b, 6);
    c.dispTipo = byteAt(b, 7);
    c.dispVar1 = byteAt(b, 8);
    c.dispVar2 = byteAt(b, 9);
    c.entVoltaje = byteAt(b, 10);
    c.memPresente = byteAt(b, 11);
    c.memPeriodo = byteAt(b, 12);
    c.Pluviometro = byteAt(b, 13);
    c.ResetExterno = byteAt(b, 14);
    c.Veleta = byteAt(b, 15);
    return c;
}

QByteArray RtuAnalogInput::toBytes() const
{
    QByteArray b(size, '\0');
    putText(b, 0, ident, 10);
    putText(b, 10, units, 8);
    putByte(b, 18, hab);
    putByte(b, 19, prom);
    putWordLH(b, 20, low);
    putByte(b, 22, histLow);
    putByte(b, 23, histHigh);
    putWordLH(b, 24, high);
    putByte(b, 26, temp);
    putByte(b, 27, decimales);
    // The scaling points interleave, four bytes per point (counts, then value), so point 8 ends at
    // byte 63, the last byte of the record.
    for (int j = 0; j < 9; ++j) {
        // The cast keeps the two's-complement bits, e.g. -200 is stored as 0xFF38 and fromBytes
        // reads it back as -200.
        putWordLH(b, 28 + 4 * j, static_cast<quint16>(cta[j]));
        putWordLH(b, 30 + 4 * j, static_cast<quint16>(ui[j]));
    }
    return b;
}

RtuAnalogInput RtuAnalogInput::fromBytes(const QByteArray& b)
{
    RtuAnalogInput a;
    a.ident = textAt(b, 0, 10);
    a.units = textAt(b, 10, 8);
    a.hab = byteAt(b, 18);
    a.prom = byteAt(b, 19);
    a.low = wordLH(b, 20);
    a.histLow = byteAt(b, 22);
    a.histHigh = byteAt(b, 23);
    a.high = wordLH(b, 24);
    a.temp = byteAt(b, 26);
    a.decimales = byteAt(b, 27);
    for (int j = 0; j < 9; ++j) {
        a.cta[j] = static_cast<qint16>(wordLH(b, 28 + 4 * j));
        a.ui[j] = static_cast<qint16>(wordLH(b, 30 + 4 * j));
    }
    return a;
}

QByteArray RtuDigitalOutput::toBytes() const
{
    QByteArray b(size, '\0');
    putText(b, 0, ident, 10);
    putText(b, 10, textON, 8);
    putText(b, 18, textOFF, 8);
    putByte(b, 26, logInt);
    putByte(b, 27, ret);
    // One condition byte per analog input, inputs 1 to 4 at bytes 28 to 31.
    for (int i = 0; i < 4; ++i)
        putByte(b, 28 + i, aiSwitchStat[i]);
    return b;
}

RtuDigitalOutput RtuDigitalOutput::fromBytes(const QByteArray& b)
{
    RtuDigitalOutput d;
    d.ident = textAt(b, 0, 10);
    d.textON = textAt(b, 10, 8);
    d.textOFF = textAt(b, 18, 8);
    d.logInt = byteAt(b, 26);
    d.ret = byteAt(b, 27);
    for (int i = 0; i < 4; ++i)
        d.aiSwitchStat[i] = byteAt(b, 28 + i);
    return d;
}

QByteArray RtuOutput4a20::toBytes() const
{
    QByteArray b(size, '\0');
    putByte(b, 0, logInt);
    putByte(b, 1, aiSetup);
    putByte(b, 2, cta4mA);
    putByte(b, 3, cta20mA);
    return b;
}

RtuOutput4a20 RtuOutput4a20::fromBytes(const QByteArray& b)
{
    RtuOutput4a20 o;
    o.logInt = byteAt(b, 0);
    o.aiSetup = byteAt(b, 1);
    o.cta4mA = byteAt(b, 2);
    o.cta20mA = byteAt(b, 3);
    return o;
}

QByteArray RtuRecord::toBytes() const
{
    QByteArray b(size, '\0');
    putByte(b, 0, anio);
    putByte(b, 1, mes);
    putByte(b, 2, dia);
    putByte(b, 3, hora);
    putByte(b, 4, minutos);
    putByte(b, 5, byte5);
    for (int i = 0; i < 4; ++i)
        putWordLH(b, 6 + 2 * i, static_cast<quint16>(ea[i]));
    putByte(b, 14, byte14);
    putByte(b, 15, byte15);
    return b;
}

RtuRecord RtuRecord::fromBytes(const QByteArray& b)
{
    RtuRecord r;
    r.anio = byteAt(b, 0);
    r.mes = byteAt(b, 1);
    r.dia = byteAt(b, 2);
    r.hora = byteAt(b, 3);
    r.minutos = byteAt(b, 4);
    r.byte5 = byteAt(b, 5);
    for (int i = 0; i < 4; ++i)
        r.ea[i] = static_cast<qint16>(wordLH(b, 6 + 2 * i));
    r.byte14 = byteAt(b, 14);
    r.byte15 = byteAt(b, 15);
    return r;
}

} // namespace rtusim
