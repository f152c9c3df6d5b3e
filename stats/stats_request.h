#pragma once
// What the statistics page asks: a date range, a grouping and filters. Plain
// values with their Chinese captions, shared by the query, the page, the
// printed sheet and the bench.

#include <QDate>
#include <QString>
#include <QStringList>

namespace stats {

enum class Grouping { ExaminingDoctor, ReferringDoctor, Department, Day, Month, Year };
constexpr int GroupingCount = 6;
QString groupingCaption(Grouping g); // "检查医师", …, "按日", "按月", "按年"
bool isTimeGrouping(Grouping g);

enum class RangeKind { Today, ThisWeek, ThisMonth, ThisYear, Custom };
constexpr int RangeKindCount = 5;
QString rangeKindCaption(RangeKind k); // "今天", "本周", "本月", "本年", "自定义"

// Whole days, both ends included.
struct DateRange {
    QDate first;
    QDate last;
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    qint64 days() const { return isValid() ? first.daysTo(last) + 1 : 0; }
    bool operator==(const DateRange& o) const { return first == o.first && last == o.last; }
};

// The range a kind stands for on the day `today`: the calendar week
// (Monday to Sunday), month or year that holds it; Custom takes from..to in
// either order.
DateRange rangeFor(RangeKind kind, const QDate& today, const QDate& from = {}, const QDate& to = {});
// The period before: the day, week, month or year before; a custom range
// gets the same number of days just before it.
DateRange previousRange(const DateRange& range, RangeKind kind);
// "2024年3月1日至2024年3月31日", one day alone without "至".
QString rangeText(const DateRange& range);

enum class Sex { Any, Male, Female };
QString sexCaption(Sex s); // "不限", "男", "女"

// Age bands in years; ages given in months or days are below one year.
enum class AgeBand { Any, Infant, Child, Young, Middle, Old };
constexpr int AgeBandCount = 6;
QString ageBandCaption(AgeBand b); // "不限", "1岁以下", "1-17岁", "18-44岁", "45-59岁", "60岁及以上"

// The report type is not stored with an examination: a colour Doppler
// report ("彩超报告") is told by a CDFI clause in its findings.
enum class ReportType { Any, Colour, BMode };
QString reportTypeCaption(ReportType t); // "不限", "彩超报告", "B超报告"

struct Filters {
    QString department;      // 送检科室, exactly; empty: every department
    QString examiningDoctor; // 检查医师, exactly; empty: every doctor
    Sex sex = Sex::Any;
    AgeBand ageBand = AgeBand::Any;
    ReportType reportType = ReportType::Any;
    bool any() const
    {
        return !department.isEmpty() || !examiningDoctor.isEmpty() || sex != Sex::Any || ageBand != AgeBand::Any
            || reportType != ReportType::Any;
    }
};
// "送检科室：内科；性别：女", empty when nothing is filtered.
QString filtersText(const Filters& f);

struct StatsRequest {
    RangeKind kind = RangeKind::ThisMonth;
    DateRange range;
    Grouping grouping = Grouping::ExaminingDoctor;
    Filters filters;
};

} // namespace stats
