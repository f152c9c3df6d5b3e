#include "output/report_values.h"

using namespace Qt::StringLiterals;

namespace output {

QString withoutBlanks(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    result.remove(QChar(0x3000)); // full-width blank
    return result;
}

QString reportDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return u"%1年%2月%3日"_s.arg(date.year()).arg(date.month()).arg(date.day());
}

} // namespace output
