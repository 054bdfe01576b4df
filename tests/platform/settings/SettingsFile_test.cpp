/*
 * Checks the settings file's save and read round trip through settingsfile::writeRecord and
 * settingsfile::readRecord: bytes come back whole, the saved file is owner-only, and a shorter
 * save leaves no bytes of the longer one. Damaged or missing files give no record, and a failed
 * save keeps the earlier file and reports the reason as one Spanish sentence. The
 * settings_save_loop program, run as a child process and killed at random moments, checks that
 * every interrupted save leaves one of its two records whole. The permission tests keep
 * ReadOnlyFolder and EnforcePermissions objects alive only around the writes that must fail.
 */
#include "PermissionChecks.h"
#include "PropertyBag.h"
#include "SettingsFile.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>

namespace {

TEST(SettingsFile, RecordReadsBackWhole)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("AdminHv7203.dll"));
    // The explicit length of 10 keeps the leading NUL and the 0xFF byte (3 bytes plus the 7 of
    // "payload"); built from the literal alone, the array would end at the first NUL and be empty.
    const QByteArray bytes("\x00\x01\xFFpayload", 10);
    ASSERT_TRUE(settingsfile::writeRecord(path, bytes));
    auto back = settingsfile::readRecord(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes);
}

TEST(SettingsFile, FileIsOwnerOnlyAndNoTemporaryFileStays)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("AdminHv7203.dll"));
    ASSERT_TRUE(settingsfile::writeRecord(path, "uno"));
    // The second save replaces an existing file, so the listing at the end shows that neither save
    // left a temporary file beside the target.
    ASSERT_TRUE(settingsfile::writeRecord(path, "dos"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // Only the permission bits are compared: 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files), QStringList{"AdminHv7203.dll"});
}

TEST(SettingsFile, ShorterSaveLeavesOnlyTheNewRecord)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("s.dll"));
    ASSERT_TRUE(settingsfile::writeRecord(path, QByteArray(500, 'x')));
    // The first record is 500 bytes and the second 5, so comparing the whole file with
    // encodeRecord("corto") shows that no tail of the longer record survives.
    ASSERT_TRUE(settingsfile::writeRecord(path, "corto"));
    EXPECT_EQ(testsupport::readFile(path), settingsfile::encodeRecord("corto"));
    EXPECT_EQ(settingsfile::readRecord(path).value_or("?"), QByteArray("corto"));
}

TEST(SettingsFile, DamagedOrMissingFilesGiveNothing)
{
    auto dir = testsupport::makeTempDir();
    // A valid encoded record; most cases below cut it or change one byte of it.
    const QByteArray good = settingsfile::encodeRecord("contenido");
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Each case breaks one thing: a cut after 6 bytes, a cut of the last byte, one byte too many,
    // a different byte at offset 4, 0 or 5, or a plain text file.
    const Case cases[] = {
        {"empty", {}},
        {"header only cut", good.left(6)},
        {"body cut", good.left(good.size() - 1)},
        {"bytes after the record", good + "x"},
        {"wrong tag", QByteArray(good).replace(4, 1, "\x12")},
        {"wrong mark", QByteArray(good).replace(0, 1, "X")},
        {"lower bound not 0", QByteArray(good).replace(5, 1, "\x01")},
        {"text file", "Clave=hola\n"},
    };
    for (const Case& c : cases) {
        const QString path = dir->filePath(QString::fromUtf8(c.what));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        QString error;
        EXPECT_FALSE(settingsfile::readRecord(path, &error).has_value()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    // For a missing file only the absence of a record is checked, not the error text.
    EXPECT_FALSE(settingsfile::readRecord(dir->filePath(QStringLiteral("missing"))).has_value());
}

TEST(SettingsFile, FailedSaveKeepsThePreviousFile)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("s.dll"));
    ASSERT_TRUE(settingsfile::writeRecord(path, "anterior"));
    bool saved = true;
    QString error;
    {
        // Both objects live only inside this block, so only the write at the next lines runs under
        // them; the read-back after the block runs without them.
        testsupport::ReadOnlyFolder readOnly(dir->path());
        testsupport::EnforcePermissions checks;
        ASSERT_TRUE(checks.active());
        saved = settingsfile::writeRecord(path, "nuevo", &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    // value_or("?") turns a missing record into a failed comparison instead of dereferencing an
    // empty optional.
    EXPECT_EQ(settingsfile::readRecord(path).value_or("?"), QByteArray("anterior"));
}

// A failed save says why in the user's language, as far as the file system tells.
TEST(SettingsFile, FailedSaveSaysWhy)
{
    auto dir = testsupport::makeTempDir();
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("bloqueada")));
    // A folder named like the target makes the "es una carpeta" case; "bloqueada" is made
    // read-only below for its own case.
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("s.dll")));
    struct Case {
        const char* what;
        QString path;
        const char* reason;
    };
    // Each path fails for exactly one reason, and the expected text is "No se pudo guardar el
    // archivo <path>: <reason>"; the long-name case uses a 300-character file name.
    const Case cases[] = {
        {"a folder in the file's place", dir->filePath(QStringLiteral("s.dll")), "es una carpeta"},
        {"missing folder", dir->filePath(QStringLiteral("falta/s.dll")), "la carpeta no existe"},
        {"read-only folder", dir->filePath(QStringLiteral("bloqueada/s.dll")),
         "no se permite escribir en la carpeta"},
        {"name too long", dir->filePath(QString(300, QLatin1Char('n'))), "el nombre es demasiado largo"},
    };
    // Unlike the previous test, these objects stay alive for the whole loop.
    testsupport::ReadOnlyFolder readOnly(dir->filePath(QStringLiteral("bloqueada")));
    testsupport::EnforcePermissions checks;
    ASSERT_TRUE(checks.active());
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(settingsfile::writeRecord(c.path, "nuevo", &error)) << c.what;
        // Comparing as std::string makes gtest print both sentences when they differ.
        EXPECT_EQ(error.toStdString(),
                  QStringLiteral("No se pudo guardar el archivo %1: %2").arg(c.path, QString::fromUtf8(c.reason)).toStdString())
            << c.what;
    }
}

// A process killed in the middle of a save leaves either the previous or the new file,
// always whole: a real process saving large contents in a loop is killed at random moments.
TEST(SettingsFile, SaveKilledPartWayLeavesAWholeFile)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("AdminHv7203.dll"));
    // Count of rounds that found the 'a' record (PUERTO 1) and the 'b' record (PUERTO 2).
    int seenA = 0, seenB = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess saver;
        // The helper writes 2,000,000 'a' with PUERTO 1 and 3,000,000 'b' with PUERTO 2 in turn,
        // without end, to the path given.
        saver.start(QStringLiteral(SETTINGS_SAVE_LOOP), {path});
        ASSERT_TRUE(saver.waitForStarted());
        // Waiting for "listo" means one whole save is already on disk before the kill; a kill
        // before that could leave no file at all and fail the readRecord check for a reason the
        // test does not cover.
        ASSERT_TRUE(saver.waitForReadyRead(10000));
        ASSERT_TRUE(saver.readAll().startsWith("listo"));
        // bounded(5, 60) gives 5 to 59 ms, so the kills land at different points of a save.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 60));
        ::kill(pid_t(saver.processId()), SIGKILL);
        saver.waitForFinished();

        auto record = settingsfile::readRecord(path);
        ASSERT_TRUE(record.has_value()) << "round " << round;
        PropertyBag bag;
        ASSERT_TRUE(bag.setContents(*record)) << "round " << round;
        const int port = bag.readValue(QStringLiteral("PUERTO"), 0).toInt();
        const QString clave = bag.readValue(QStringLiteral("Clave")).toString();
        // A torn mix of the two records would fail either the contents check or the port check
        // below.
        if (port == 1) {
            EXPECT_EQ(clave, QString(2'000'000, QLatin1Char('a')));
            ++seenA;
        } else {
            EXPECT_EQ(port, 2);
            EXPECT_EQ(clave, QString(3'000'000, QLatin1Char('b')));
            ++seenB;
        }
    }
    // Each of the 6 rounds must have counted exactly one whole record.
    EXPECT_EQ(seenA + seenB, 6);
    // The next save removes what the killed saves left behind.
    ASSERT_TRUE(settingsfile::writeRecord(path, "fin"));
    // Only the settings file is left in the folder after that save.
    EXPECT_EQ(QDir(dir->path()).entryList(QDir::Files), QStringList{"AdminHv7203.dll"});
}

} // namespace
