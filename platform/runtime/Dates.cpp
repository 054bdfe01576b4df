#include "Dates.h"

#include <QRegularExpression>
#include <cmath>

namespace rt {

namespace {
const QDate kEpoch(1899, 12, 30);
QDateTime g_nowOverride;
} // namespace

double toSerialDate(const QDateTime& when)
{
    const qint64 days = kEpoch.daysTo(when.date());
    const double frac = when.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward in time from the day's start, but
    // the serial form keeps the whole part negative and the fraction as its magnitude.
    if (days < 0)
        return double(days) - frac;
    return double(days) + frac;
}

QDateTime fromSerialDate(double serial)
{
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        whole += serial < 0 ? -1 : 1;
    }
    // Round to whole seconds, as the clock texts show them.
    ms = (ms + 500) / 1000 * 1000;
    if (ms >= 86400000) {
        ms = 0;
        whole += serial < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate dateSerial(int year, int month, int day)
{
    // Carry months into years first, then let days run over from the first of the month.
    int m0 = month - 1;
    int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = ((m0 % 12) + 12) % 12 + 1;
    return QDate(y, m, 1).addDays(qint64(day) - 1);
}

double timeSerial(int hours, int minutes, int seconds)
{
    const qint64 total = qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
    return double(total) / 86400.0;
}

QDateTime dateTimeFromParts(int year, int month, int day, int hours, int minutes, int seconds)
{
    const qint64 total = qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
    qint64 dayCarry = total >= 0 ? total / 86400 : -((86399 - total) / 86400);
    const qint64 rest = total - dayCarry * 86400;
    const QDate d = dateSerial(year, month, day).addDays(dayCarry);
    return QDateTime(d, QTime(0, 0).addSecs(int(rest)));
}

QString formatLogDateTime(const QDateTime& when)
{
    const QTime t = when.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatDate(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

QString formatTime(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString formatDateTime(const QDateTime& when)
{
    const QTime t = when.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return formatDate(when.date());
    return formatDate(when.date()) + QLatin1Char(' ') + formatTime(t);
}

namespace {

// The date and time of a text in the user interface's forms; false when it is none.
bool readDateTime(const QString& text, QDate& date, QTime& time)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    date = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return false;
    time = QTime(0, 0);
    if (!m.captured(4).isEmpty()) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!time.isValid())
            return false;
    }
    return true;
}

} // namespace

QDateTime parseDateTime(const QString& text)
{
    QDate d;
    QTime t;
    if (!readDateTime(text, d, t))
        return {};
    return QDateTime(d, t);
}

QDate parseDate(const QString& text)
{
    QDate d;
    QTime t;
    return readDateTime(text, d, t) ? d : QDate();
}

QDateTime now()
{
    if (g_nowOverride.isValid())
        return g_nowOverride;
    const QDateTime n = QDateTime::currentDateTime();
    return QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second()));
}

void setNowOverride(const QDateTime& fixed) { g_nowOverride = fixed; }

} // namespace rt
