/*
 * Formats a date for the report as year, month and day without leading zeros; an invalid date
 * gives an empty string.
 */
#include "output/report_values.h"

using namespace Qt::StringLiterals;

namespace output {

QString reportDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return u"%1年%2月%3日"_s.arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace output
