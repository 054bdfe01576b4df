// Only a regular file of at most 16 MiB is read as the settings file: a FIFO would block the
// read (and the program's start) for ever, a link to a character device would be read
// without end. Anything that is not a regular file counts as damaged.
#include "FifoHangGuard.h"
#include "SettingsFile.h"
#include "TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(SettingsFileKind, FifoIsNotWaitedForAndCountsAsDamaged)
{
    auto dir = testsupport::makeTempDir();
    const QString fifo = dir->filePath(QStringLiteral("AdminHv7203.dll"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir->filePath(QStringLiteral("enlace.dll"));
    ASSERT_TRUE(QFile::link(fifo, link));
    for (const QString& path : {fifo, link}) {
        testsupport::FifoHangGuard guard(fifo);
        QString error;
        const auto record = settingsfile::readRecord(path, &error);
        EXPECT_FALSE(guard.finish()) << path.toStdString() << ": the read waited for a writer";
        EXPECT_FALSE(record.has_value()) << path.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("dañado"))) << error.toStdString();
    }
}

TEST(SettingsFileKind, DevicesAndFoldersCountAsDamaged)
{
    auto dir = testsupport::makeTempDir();
    struct Case {
        const char* what;
        QString target;
    };
    const Case cases[] = {
        {"link to /dev/zero", QStringLiteral("/dev/zero")},
        {"link to /dev/urandom", QStringLiteral("/dev/urandom")},
        {"link to /dev/null", QStringLiteral("/dev/null")},
        {"link to a folder", dir->path()},
    };
    for (const Case& c : cases) {
        const QString path = dir->filePath(QString::fromUtf8(c.what).replace('/', '_'));
        ASSERT_TRUE(QFile::link(c.target, path)) << c.what;
        QString error;
        EXPECT_FALSE(settingsfile::readRecord(path, &error).has_value()) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("dañado"))) << c.what << ": " << error.toStdString();
    }
}

TEST(SettingsFileKind, RegularFileUpTo16MiBReadsAlsoThroughALink)
{
    auto dir = testsupport::makeTempDir();
    // A record that fills exactly 16 MiB: the largest file that is read.
    const qint64 limit = 16 * 1024 * 1024;
    const QByteArray big(int(limit - settingsfile::encodeRecord({}).size()), 'a');
    const QString grande = dir->filePath(QStringLiteral("grande.dll"));
    ASSERT_TRUE(settingsfile::writeRecord(grande, big));
    ASSERT_EQ(QFile(grande).size(), limit);
    EXPECT_EQ(settingsfile::readRecord(grande).value_or(QByteArray()).size(), big.size());

    const QString link = dir->filePath(QStringLiteral("enlace.dll"));
    ASSERT_TRUE(QFile::link(grande, link));
    EXPECT_EQ(settingsfile::readRecord(link).value_or(QByteArray()).size(), big.size());

    // One byte more, even as a file with a hole, is not read.
    const QString mayor = dir->filePath(QStringLiteral("mayor.dll"));
    {
        QFile f(mayor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(limit + 1));
    }
    QString error;
    EXPECT_FALSE(settingsfile::readRecord(mayor, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
