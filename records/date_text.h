#pragma once
// Dates as the record screens show them: the day number by which date ranges
// are compared, and the date text of the search list and the spreadsheet
// export.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace records {

// year × 10000 + month × 100 + day; 0 for no date. The time of day is ignored.
int dayNumber(const QDate& date);
int dayNumber(const QDateTime& time);

// Year, month and day without leading zeros, then the time of day down to
// its last non-zero part ("2024年3月5日", "2024年3月5日9时30分"); nothing
// after the day at midnight; empty for no date.
QString dateText(const QDateTime& time);
// The same from a date and a time of day read apart.
QString dateText(const QDate& date, const QTime& time);

} // namespace records
