/*
 * Stores one byte array in a file behind a 13-byte header: magic, a type tag, a zero word and the
 * payload length. readRecord opens the file without blocking, accepts only a regular file of at
 * most 16 MiB, and then lets decodeRecord check the header and the exact length. writeRecord
 * writes a temporary file in the same folder, flushes it, renames it over the target and flushes
 * the folder. A reader therefore finds either the old record or the new one, whole.
 */
#include "SettingsFile.h"

#include "WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settingsfile {

namespace {

constexpr char kMagic[4] = {'H', 'V', 'A', 'J'};
constexpr char kTagByteArray = 0x11;
// 4 magic + 1 tag + 4 zero + 4 length = 13 bytes.
constexpr qsizetype kHeader = 4 + 1 + 4 + 4;
// A settings record is small; anything far larger is not ours.
constexpr qint64 kMaxFile = 16 * 1024 * 1024;

void putLE32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

quint32 getLE32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
           | quint32(quint8(p[3])) << 24;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// write may store fewer bytes than asked, or be interrupted by a signal; the loop retries until
// everything is written.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

QByteArray encodeRecord(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(kHeader + bytes.size());
    out.append(kMagic, 4);
    out.append(kTagByteArray);
    putLE32(out, 0);
    putLE32(out, quint32(bytes.size()));
    out.append(bytes);
    return out;
}

std::optional<QByteArray> decodeRecord(const QByteArray& file)
{
    // The word after the tag must be zero; any other value is not read as a record.
    if (file.size() < kHeader || std::memcmp(file.constData(), kMagic, 4) != 0
        || file[4] != kTagByteArray || getLE32(file.constData() + 5) != 0)
        return std::nullopt;
    const quint32 count = getLE32(file.constData() + 9);
    // The length must match the rest of the file exactly, so a cut-short file or extra bytes are
    // rejected. A 20-byte payload makes a 33-byte file.
    if (qint64(count) != qint64(file.size() - kHeader))
        return std::nullopt;
    return file.mid(kHeader);
}

std::optional<QByteArray> readRecord(const QString& path, QString* error)
{
    const QString damaged = QStringLiteral("El archivo de ajustes está dañado");
    // Opened without waiting: a FIFO in the file's place would otherwise block until some
    // writer appeared. Links are followed; what they lead to must be a regular file.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, QStringLiteral("No se puede abrir el archivo de ajustes: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return std::nullopt;
    }
    struct stat st {};
    // fstat checks the descriptor already open, so the test applies to what is actually read, not
    // to whatever the name leads to later.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, damaged + QStringLiteral(" (no es un archivo común)"));
        return std::nullopt;
    }
    if (st.st_size > kMaxFile) {
        ::close(fd);
        setError(error, damaged + QStringLiteral(" (es demasiado grande)"));
        return std::nullopt;
    }
    // Never more than the limit, also when the file grows while it is read.
    QByteArray bytes;
    // One byte more than stat reported, so a file that grew after fstat is still read on until
    // read returns 0.
    bytes.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    // The buffer never grows past kMaxFile + 1. Filling that last byte ends the loop with got over
    // the limit, which marks the file as too large.
    while (got <= kMaxFile) {
        if (got == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(bytes.size()), kMaxFile + 1)));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may overwrite errno, so the read error is saved first.
            const int savedErrno = errno;
            ::close(fd);
            setError(error, QStringLiteral("No se puede leer el archivo de ajustes: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(savedErrno))));
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > kMaxFile) {
        setError(error, damaged + QStringLiteral(" (es demasiado grande)"));
        return std::nullopt;
    }
    // The buffer is usually larger than the data; only the bytes actually read are decoded.
    bytes.truncate(got);
    auto record = decodeRecord(bytes);
    if (!record)
        setError(error, damaged);
    return record;
}

bool writeRecord(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo info(path);
    // A save that was killed part way leaves its temporary file behind; the next one
    // removes it. Only one copy of the program runs, so no other save is under way.
    const QStringList stale = info.absoluteDir().entryList(
        {info.fileName() + QStringLiteral(".tmp-??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : stale)
        QFile::remove(info.absoluteDir().filePath(name));
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp = target + ".tmp-XXXXXX";
    // The temporary file sits next to the target, so the rename below stays within one file
    // system.
    int fd = ::mkstemp(temp.data()); // created with mode 0600
    if (fd < 0) {
        setError(error, writefailure::message(path, errno));
        return false;
    }
    const QByteArray record = encodeRecord(bytes);
    // fsync comes before the rename, so the data is on disk before the name points at it.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, record.constData(), record.size())
              && ::fsync(fd) == 0;
    // errno is taken before close, which could change it.
    int savedErrno = errno;
    // A close error counts only when everything before it succeeded, so an earlier error number is
    // kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // rename replaces the target in one step, so no reader ever sees a half-written file.
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        setError(error, writefailure::message(path, savedErrno));
        return false;
    }
    // Make the rename itself durable.
    QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    // Errors here are ignored: the new record is already in place, and only its durability after a
    // crash is at stake.
    int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace settingsfile
