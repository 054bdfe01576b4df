/*
 * Tests serial date conversion, building dates and times from parts that may overflow their unit,
 * the fixed text forms used for display and the error log, and the error log records themselves.
 * The log tests fix the clock with setNowOverride and clear it again with an invalid QDateTime, so
 * the timestamp in each record is known.
 */
#include "Dates.h"
#include "ErrorLog.h"
#include "TestPaths.h"

#include <QFile>
#include <gtest/gtest.h>

// Serials count whole days from 1899-12-30 with the time as a fraction, so noon on 1900-01-01 is 2
// days plus 0.5.
TEST(Dates, SerialDatesCountDaysFromTheEpoch)
{
    EXPECT_DOUBLE_EQ(rt::toSerialDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(rt::toSerialDate(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_DOUBLE_EQ(rt::toSerialDate(QDateTime(QDate(2001, 1, 1), QTime(0, 0))), 36892.0);
    EXPECT_EQ(rt::fromSerialDate(36892.75), QDateTime(QDate(2001, 1, 1), QTime(18, 0)));
    const QDateTime t(QDate(2026, 12, 13), QTime(22, 4, 42));
    EXPECT_EQ(rt::fromSerialDate(rt::toSerialDate(t)), t);
}

// Out-of-range parts carry into the next unit. Month 13 becomes January of the next year, day 0 is
// the last day of the previous month, and in the leap year 2024 February 30 is March 1; 10:61:75
// becomes 11:02:15.
TEST(Dates, PartsCarryIntoTheNextUnit)
{
    EXPECT_EQ(rt::dateSerial(2026, 13, 1), QDate(2027, 1, 1));
    EXPECT_EQ(rt::dateSerial(2026, 1, 32), QDate(2026, 2, 1));
    EXPECT_EQ(rt::dateSerial(2026, 3, 0), QDate(2026, 2, 28));
    EXPECT_EQ(rt::dateSerial(2026, 0, 1), QDate(2025, 12, 1));
    EXPECT_EQ(rt::dateSerial(2024, 2, 30), QDate(2024, 3, 1));
    EXPECT_EQ(rt::dateTimeFromParts(2026, 12, 31, 23, 60, 0),
              QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_EQ(rt::dateTimeFromParts(2026, 1, 1, 10, 61, 75),
              QDateTime(QDate(2026, 1, 1), QTime(11, 2, 15)));
    EXPECT_DOUBLE_EQ(rt::timeSerial(12, 0, 0), 0.5);
}

// Both forms drop the time at exactly midnight. Parsing a date that does not exist, or text that
// is no date, gives an invalid QDateTime instead of raising.
TEST(Dates, FixedTextForms)
{
    const QDateTime t(QDate(2026, 12, 13), QTime(22, 4, 42));
    EXPECT_EQ(rt::formatLogDateTime(t), QStringLiteral("2026-12-13 22:04:42"));
    EXPECT_EQ(rt::formatLogDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 0))),
              QStringLiteral("2026-01-02"));
    EXPECT_EQ(rt::formatDateTime(t), QStringLiteral("13/12/2026 22:04:42"));
    EXPECT_EQ(rt::formatDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0))),
              QStringLiteral("01/01/2000"));
    EXPECT_EQ(rt::parseDateTime(QStringLiteral("13/12/2026 22:04:42")), t);
    EXPECT_EQ(rt::parseDateTime(QStringLiteral("01/01/2000")),
              QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_FALSE(rt::parseDateTime(QStringLiteral("31/02/2026")).isValid());
    EXPECT_FALSE(rt::parseDateTime(QStringLiteral("hoy")).isValid());
}

// Double quotes in the description become single quotes and the line break becomes a space, so the
// record stays on one line. The date sits between # marks, and an empty source is still written as
// two quotes.
TEST(ErrorLog, RecordIsOneLineOfSevenFields)
{
    const RuntimeError e(1001, QStringLiteral("Comunicador"),
                         QStringLiteral("dijo \"no\"\r\nsegunda línea"), 2);
    const QString r = errorlog::formatRecord(e, QDateTime(QDate(2026, 12, 13), QTime(22, 4, 42)),
                                             QStringLiteral("Comunicador"),
                                             QStringLiteral("MandarAlCom"));
    EXPECT_EQ(r, QStringLiteral("1001,\"Comunicador\",\"dijo 'no' segunda línea\",2,"
                                "#2026-12-13 22:04:42#,\"Comunicador\",\"MandarAlCom\""));
    const QString neg = errorlog::formatRecord(RuntimeError(ErrorNumber::ObjectErrorBase, {}, QStringLiteral("x")),
                                               QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                               QStringLiteral("o"), QStringLiteral("p"));
    EXPECT_TRUE(neg.startsWith(QStringLiteral("-2147221504,\"\",\"x\",0,#2026-01-01#,")));
}

// Each record ends in CR LF, so splitting on LF leaves a trailing CR on each line and an empty
// last piece. A path under a missing directory returns false, and appending an empty line writes
// just CR LF.
TEST(ErrorLog, RecordsAccumulateInOrderAndAFailedWriteIsReportedNotThrown)
{
    auto dir = testsupport::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("prog.err"));
    rt::setNowOverride(QDateTime(QDate(2026, 12, 13), QTime(22, 4, 42)));
    EXPECT_TRUE(errorlog::appendRecord(path, RuntimeError(5), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(errorlog::appendRecord(path, RuntimeError(6), QStringLiteral("c"), QStringLiteral("d")));
    rt::setNowOverride(QDateTime());
    const QByteArray text = testsupport::readFile(path);
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("5,") && lines[0].endsWith("\"b\"\r"));
    EXPECT_TRUE(lines[1].startsWith("6,") && lines[1].endsWith("\"d\"\r"));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_FALSE(errorlog::appendRecord(dir->filePath(QStringLiteral("no/such/dir/x.err")),
                                        RuntimeError(5), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_TRUE(errorlog::appendLine(path, QString()));
    EXPECT_TRUE(testsupport::readFile(path).endsWith("\r\n\r\n"));
}
