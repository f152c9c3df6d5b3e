/*
 * Captions, date arithmetic and filter text for a statistics request. rangeFor turns a range kind
 * and today's date into whole days. previousRange steps back from that range for the comparison
 * period. rangeText and filtersText turn a request into caption text. Every function is
 * independent and depends only on its arguments.
 */
#include "stats/stats_request.h"

using namespace Qt::StringLiterals;

namespace stats {

QString groupingCaption(Grouping g)
{
    // Each switch names every value of its enum; the empty return after it is reached only for a
    // value outside the enum.
    switch (g) {
    case Grouping::ExaminingDoctor: return u"检查医师"_s;
    case Grouping::ReferringDoctor: return u"送检医师"_s;
    case Grouping::Department: return u"送检科室"_s;
    case Grouping::Day: return u"按日"_s;
    case Grouping::Month: return u"按月"_s;
    case Grouping::Year: return u"按年"_s;
    }
    return {};
}

bool isTimeGrouping(Grouping g) { return g == Grouping::Day || g == Grouping::Month || g == Grouping::Year; }

QString rangeKindCaption(RangeKind k)
{
    switch (k) {
    case RangeKind::Today: return u"今天"_s;
    case RangeKind::ThisWeek: return u"本周"_s;
    case RangeKind::ThisMonth: return u"本月"_s;
    case RangeKind::ThisYear: return u"本年"_s;
    case RangeKind::Custom: return u"自定义"_s;
    }
    return {};
}

DateRange rangeFor(RangeKind kind, const QDate& today, const QDate& from, const QDate& to)
{
    switch (kind) {
    case RangeKind::Today: return {today, today};
    case RangeKind::ThisWeek: {
        // dayOfWeek runs from Monday 1 to Sunday 7. On Thursday 2024-03-07 the offset is 1 - 4 =
        // -3, giving Monday 2024-03-04. A Sunday steps back six days.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case RangeKind::ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        // The first of the next month minus one day: for February 2024 that is 1 March - 1 = 29
        // February.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case RangeKind::ThisYear: return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case RangeKind::Custom: return from <= to ? DateRange{from, to} : DateRange{to, from};
    }
    return {};
}

// Only range.first is read, so for ThisMonth the range is expected to start on the 1st. Each
// result ends the day before range.first.
DateRange previousRange(const DateRange& range, RangeKind kind)
{
    if (!range.isValid())
        return {};
    switch (kind) {
    case RangeKind::Today: return {range.first.addDays(-1), range.first.addDays(-1)};
    case RangeKind::ThisWeek: return {range.first.addDays(-7), range.first.addDays(-1)};
    case RangeKind::ThisMonth: {
        // Stepping back one month from the 1st of a month gives the 1st of the month before.
        const QDate first = range.first.addMonths(-1);
        return {first, range.first.addDays(-1)};
    }
    case RangeKind::ThisYear: return {range.first.addYears(-1), range.first.addDays(-1)};
    // Custom steps back by the range's own length. 2024-03-10 to 2024-03-19 is 10 days, so the
    // result is 2024-02-29 to 2024-03-09.
    case RangeKind::Custom: return {range.first.addDays(-range.days()), range.first.addDays(-1)};
    }
    return {};
}

namespace {
// No leading zeros are written, so 5 March 2024 reads "2024年3月5日".
QString dayText(const QDate& d) { return u"%1年%2月%3日"_s.arg(d.year()).arg(d.month()).arg(d.day()); }
} // namespace

QString rangeText(const DateRange& range)
{
    if (!range.isValid())
        return {};
    if (range.first == range.last)
        return dayText(range.first);
    return dayText(range.first) + u"至"_s + dayText(range.last);
}

QString sexCaption(Sex s)
{
    switch (s) {
    case Sex::Any: return u"不限"_s;
    case Sex::Male: return u"男"_s;
    case Sex::Female: return u"女"_s;
    }
    return {};
}

QString ageBandCaption(AgeBand b)
{
    switch (b) {
    case AgeBand::Any: return u"不限"_s;
    case AgeBand::Infant: return u"1岁以下"_s;
    case AgeBand::Child: return u"1-17岁"_s;
    case AgeBand::Young: return u"18-44岁"_s;
    case AgeBand::Middle: return u"45-59岁"_s;
    case AgeBand::Old: return u"60岁及以上"_s;
    }
    return {};
}

QString reportTypeCaption(ReportType t)
{
    switch (t) {
    case ReportType::Any: return u"不限"_s;
    case ReportType::Colour: return u"彩超报告"_s;
    case ReportType::BMode: return u"B超报告"_s;
    }
    return {};
}

QString filtersText(const Filters& f)
{
    QStringList parts;
    if (!f.department.isEmpty())
        parts << u"送检科室：%1"_s.arg(f.department);
    if (!f.examiningDoctor.isEmpty())
        parts << u"检查医师：%1"_s.arg(f.examiningDoctor);
    if (f.sex != Sex::Any)
        parts << u"性别：%1"_s.arg(sexCaption(f.sex));
    if (f.ageBand != AgeBand::Any)
        parts << u"年龄：%1"_s.arg(ageBandCaption(f.ageBand));
    if (f.reportType != ReportType::Any)
        parts << u"报告类型：%1"_s.arg(reportTypeCaption(f.reportType));
    // Parts keep a fixed order, department first and report type last, joined by a full-width
    // semicolon.
    return parts.join(u"；"_s);
}

} // namespace stats
