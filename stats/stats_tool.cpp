// ultrasound-stats: the statistics of a record database written as the page
// prints them (.pdf, A4) or exports them (.xlsx, .xls), for scripted monthly
// sheets and for looking at the sheet without a window.
//
//   ultrasound-stats DB.edb OUT.pdf|OUT.xlsx|OUT.xls [--month YYYY-MM] [--by GROUPING]
//
// Without --month, the month of the last examination; GROUPING is one of the
// page's captions (检查医师, 送检医师, 送检科室, 按日, 按月, 按年).
#include <QDate>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "records/record_file.h"
#include "records/record_schema.h"
#include "stats/impression_reading.h"
#include "stats/statistics.h"
#include "stats/stats_query.h"
#include "stats/stats_sheet.h"

using namespace Qt::StringLiterals;

namespace {

int fail(const QString& text, int status = 1)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString month, by;
    for (qsizetype i = 0; i + 1 < args.size();) {
        if (args.at(i) == u"--month"_s || args.at(i) == u"--by"_s) {
            (args.at(i) == u"--month"_s ? month : by) = args.at(i + 1);
            args.remove(i, 2);
        } else {
            ++i;
        }
    }
    if (args.size() != 2)
        return fail(u"usage: ultrasound-stats DB.edb OUT.pdf|OUT.xlsx|OUT.xls [--month YYYY-MM] [--by GROUPING]"_s, 2);

    records::RecordFile::OpenError error = records::RecordFile::OpenError::None;
    auto file = records::RecordFile::open(args.at(0), records::RecordFile::Sharing::Exclusive, &error);
    if (!file)
        return fail(error == records::RecordFile::OpenError::InUse ? u"数据库正在使用中：%1"_s.arg(args.at(0))
                                                                   : u"无法打开数据库：%1"_s.arg(args.at(0)));
    stats::StatsRequest request;
    request.kind = stats::RangeKind::ThisMonth;
    QDate day = month.isEmpty() ? file->largestValue(records::fieldname::examTime()).toDateTime().date()
                                : QDate::fromString(month + u"-01"_s, Qt::ISODate);
    if (!day.isValid())
        return fail(u"没有检查记录，或月份不对（应为YYYY-MM）。"_s, month.isEmpty() ? 1 : 2);
    request.range = stats::rangeFor(request.kind, day);
    if (!by.isEmpty()) {
        bool known = false;
        for (int g = 0; g < stats::GroupingCount && !known; ++g) {
            if (stats::groupingCaption(stats::Grouping(g)) == by) {
                request.grouping = stats::Grouping(g);
                known = true;
            }
        }
        if (!known)
            return fail(u"未知的分组：%1"_s.arg(by), 2);
    }

    stats::Statistics s;
    const stats::StatsQuery query(stats::Engine::SQLite, stats::recordFileSource(*file));
    if (!stats::computeStatistics(query, stats::ImpressionReader::catalog(), request, s))
        return fail(u"统计时无法读取数据库。"_s);
    const QString out = args.at(1);
    if (out.endsWith(u".pdf"_s, Qt::CaseInsensitive)) {
        QString reason;
        if (!stats::writeStatisticsPdf(out, s, &reason))
            return fail(reason);
    } else if (const records::SpreadsheetResult r = stats::exportStatistics(out, s); !r.written()) {
        return fail(r.message);
    }
    return 0;
}
