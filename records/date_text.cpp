/*
 * Turns dates into a comparable day number and into Chinese date text; the date-and-time overloads
 * give 0 or empty text for an invalid value before the date-only code runs.
 */
#include "records/date_text.h"

using namespace Qt::StringLiterals;

namespace records {

int dayNumber(const QDate& date)
{
    if (!date.isValid())
        return 0;
    // 2024-03-05 gives 20240305; month and day stay below 100, so comparing the numbers orders
    // days as the dates themselves order.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

int dayNumber(const QDateTime& time)
{
    return time.isValid() ? dayNumber(time.date()) : 0;
}

QString dateText(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return dateText(time.date(), time.time());
}

QString dateText(const QDate& d, const QTime& t)
{
    QString text = u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day());
    // Checks from the seconds down, so 9:00:05 still writes 9时0分5秒 while 9:30:00 stops at 9时30分.
    if (t.second() != 0)
        text += u"%1时%2分%3秒"_s.arg(t.hour()).arg(t.minute()).arg(t.second());
    else if (t.minute() != 0)
        text += u"%1时%2分"_s.arg(t.hour()).arg(t.minute());
    else if (t.hour() != 0)
        text += u"%1时"_s.arg(t.hour());
    return text;
}

} // namespace records
