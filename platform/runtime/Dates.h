#pragma once
// Dates of the system: serial dates (days since 30 December 1899, the time of day as the
// fraction), dates and times built from parts with carry, and the fixed text forms.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace rt {

double toSerialDate(const QDateTime& when);
QDateTime fromSerialDate(double serial);

// A date from year, month and day with carry: month 13 is January of the next year, day 32
// of January is 1 February, day 0 is the last day of the month before.
QDate dateSerial(int year, int month, int day);
// A time from hours, minutes and seconds with carry, as a fraction of a day (may exceed 1).
double timeSerial(int hours, int minutes, int seconds);
// A date and time from parts with carry (minute 60 is the next hour, hour 24 the next day).
QDateTime dateTimeFromParts(int year, int month, int day, int hours, int minutes, int seconds);

// The error log's form: "yyyy-mm-dd hh:mm:ss", the date alone at exactly midnight.
QString formatLogDateTime(const QDateTime& when);

// The user interface's forms: "dd/mm/yyyy", "HH:MM:SS", and the two joined by a blank
// (the date alone at exactly midnight).
QString formatDate(const QDate& date);
QString formatTime(const QTime& time);
QString formatDateTime(const QDateTime& when);

// Reads the user interface's forms back ("dd/mm/yyyy" with an optional "HH:MM[:SS]").
// An invalid QDateTime when the text is no such date.
QDateTime parseDateTime(const QString& text);
// The calendar date of such a text, read without the PC's time zone (a day whose midnight
// the clocks skip is still that day). An invalid QDate when the text is no such date.
QDate parseDate(const QString& text);

// The PC clock, in one place so that tests can fix it.
QDateTime now();
void setNowOverride(const QDateTime& fixed); // an invalid value restores the real clock

} // namespace rt
