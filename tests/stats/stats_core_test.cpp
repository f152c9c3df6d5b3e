// The statistics without a window: the figures of a small database across
// the turn of the year and the leap day, with filters; the one impression
// rule against texts the catalog composes; the rounding of rates and the
// chart's ticks; the printed sheet read back from a PDF and the tables read
// back from the workbooks.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"
#include "stats/impression_reading.h"
#include "stats/statistics.h"
#include "stats/stats_chart.h"
#include "stats/stats_query.h"
#include "stats/stats_sheet.h"
#include "tests/stats/stats_fixture.h"

using namespace Qt::StringLiterals;
using namespace stats;

namespace {

// "label n/p|before m" for each group row.
QStringList figures(const Statistics& s)
{
    // One row per group. For example, "2024-01 5/3|0" means 5 examinations with 3 positive, and 0
    // in the comparison period. "|-" appears when the group has no comparison figure.
    QStringList out;
    for (const GroupFigures& g : s.groups) {
        QString row = u"%1 %2/%3"_s.arg(g.label).arg(g.now.count).arg(g.now.positive);
        row += g.hasBefore ? u"|%1"_s.arg(g.before.count) : u"|-"_s;
        out << row;
    }
    return out;
}

// One row of the aggregation table: the request fields, then the expected total, positive and
// previous-period counts. Rows are compared only when listed, and the row count only when rowCount
// is not -1.
struct AggregationCase {
    const char* what;
    RangeKind kind;
    DateRange range;
    Grouping grouping;
    Filters filters;
    QStringList rows; // figures(); empty entries skip the comparison of the rows
    qint64 total, positive, previousTotal;
    int rowCount = -1; // when rows are not listed
};

// Each default means no restriction on that field. The doctor comes last even though it is
// assigned first.
Filters filters(QString department = {}, Sex sex = Sex::Any, AgeBand band = AgeBand::Any,
                ReportType type = ReportType::Any, QString doctor = {})
{
    Filters f;
    f.department = std::move(department);
    f.examiningDoctor = std::move(doctor);
    f.sex = sex;
    f.ageBand = band;
    f.reportType = type;
    return f;
}

TEST(StatisticsTest, AggregationCases)
{
    stats_fixture::Database fixture;
    ASSERT_TRUE(fixture.file);
    const StatsQuery query(Engine::SQLite, recordFileSource(*fixture.file));
    const QDate d31(2023, 12, 31), d1(2024, 1, 1);
    // The totals are the sums of the listed rows. For example, the year by month case gives 5+1+1
    // = 7 examinations with 3+0+1 = 4 positive, and a previous total of 1 (February) + 1
    // (December) = 2. The February doctors case has a current total of 1 and a previous total of
    // 1+3+1 = 5.
    const AggregationCase cases[] = {
        {"the last minute of the year and the first of the next fall on their own days", RangeKind::Custom,
         {d31, d1}, Grouping::Day, {}, {u"2023-12-31 1/0|0"_s, u"2024-01-01 2/2|0"_s}, 3, 2, 0},
        {"a year by month: every month listed, empty ones too, beside last year's", RangeKind::ThisYear,
         {QDate(2024, 1, 1), QDate(2024, 12, 31)}, Grouping::Month, {},
         {u"2024-01 5/3|0"_s, u"2024-02 1/0|1"_s, u"2024-03 1/1|0"_s, u"2024-04 0/0|0"_s, u"2024-05 0/0|0"_s,
          u"2024-06 0/0|0"_s, u"2024-07 0/0|0"_s, u"2024-08 0/0|0"_s, u"2024-09 0/0|0"_s, u"2024-10 0/0|0"_s,
          u"2024-11 0/0|0"_s, u"2024-12 0/0|1"_s},
         7, 4, 2},
        {"by year across the turn", RangeKind::Custom, {QDate(2023, 1, 1), QDate(2024, 12, 31)}, Grouping::Year, {},
         {u"2023 2/1|0"_s, u"2024 7/4|0"_s}, 9, 5, 0},
        {"the leap day alone, the day before as the previous period", RangeKind::Today, {QDate(2024, 2, 29), QDate(2024, 2, 29)},
         Grouping::Day, {}, {u"2024-02-29 1/0|0"_s}, 1, 0, 0},
        {"March by day: the 30th and 31st have no day beside them in February", RangeKind::ThisMonth,
         {QDate(2024, 3, 1), QDate(2024, 3, 31)}, Grouping::Day, {}, {}, 1, 1, 1, 31},
        {"an empty week: every day listed with nothing", RangeKind::ThisWeek, {QDate(2024, 6, 10), QDate(2024, 6, 16)},
         Grouping::Day, {}, {}, 0, 0, 0, 7},
        {"an empty week by doctor: no rows at all", RangeKind::ThisWeek, {QDate(2024, 6, 10), QDate(2024, 6, 16)},
         Grouping::ExaminingDoctor, {}, {}, 0, 0, 0, 0},
        {"doctors who examined no one this month stand beside last month's figures", RangeKind::ThisMonth,
         {QDate(2024, 2, 1), QDate(2024, 2, 29)}, Grouping::ExaminingDoctor, {},
         {u"李医生 1/0|1"_s, u"王医生 0/0|3"_s, u"张医生 0/0|1"_s}, 1, 0, 5},
        {"January by doctor", RangeKind::ThisMonth, {QDate(2024, 1, 1), QDate(2024, 1, 31)}, Grouping::ExaminingDoctor, {},
         {u"王医生 3/1|0"_s, u"张医生 1/1|1"_s, u"李医生 1/1|0"_s}, 5, 3, 1},
        {"an empty referring doctor is a group of its own", RangeKind::ThisMonth, {QDate(2024, 1, 1), QDate(2024, 1, 31)},
         Grouping::ReferringDoctor, {}, {u"孙医生 2/0|0"_s, u"钱医生 2/2|0"_s, u" 1/1|0"_s, u"赵医生 0/0|1"_s}, 5, 3, 1},
        {"by department over the year", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)}, Grouping::Department,
         {}, {u"妇产科 3/1|0"_s, u"内科 2/1|2"_s, u"外科 2/2|0"_s}, 7, 4, 2},
        {"department and sex together", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)}, Grouping::Department,
         filters(u"内科"_s, Sex::Female), {u"内科 1/1|0"_s}, 1, 1, 0},
        {"sixty and over in surgery", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)},
         Grouping::ExaminingDoctor, filters(u"外科"_s, Sex::Any, AgeBand::Old), {u"李医生 1/1|0"_s}, 1, 1, 0},
        {"under a year old: an age in months", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)},
         Grouping::ExaminingDoctor, filters({}, Sex::Any, AgeBand::Infant), {u"李医生 1/0|0"_s}, 1, 0, 0},
        {"B-mode reports: findings without a CDFI clause", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)},
         Grouping::ExaminingDoctor, filters({}, Sex::Any, AgeBand::Any, ReportType::BMode), {u"李医生 1/0|0"_s}, 1, 0, 0},
        {"colour reports of one doctor aged 18 to 44 in medicine", RangeKind::ThisYear,
         {QDate(2024, 1, 1), QDate(2024, 12, 31)}, Grouping::Month,
         filters(u"内科"_s, Sex::Any, AgeBand::Young, ReportType::Colour, u"张医生"_s), {}, 1, 1, 0, 12},
        {"a filter nobody passes", RangeKind::ThisYear, {QDate(2024, 1, 1), QDate(2024, 12, 31)}, Grouping::Department,
         filters(u"儿科"_s), {}, 0, 0, 0, 0},
    };
    for (const AggregationCase& c : cases) {
        StatsRequest r;
        r.kind = c.kind;
        r.range = c.range;
        r.grouping = c.grouping;
        r.filters = c.filters;
        Statistics s;
        // An ASSERT inside the loop stops the whole test at the first query that fails, with that
        // case's description.
        ASSERT_TRUE(computeStatistics(query, ImpressionReader::catalog(), r, s)) << c.what;
        EXPECT_EQ(s.total.count, c.total) << c.what;
        EXPECT_EQ(s.total.positive, c.positive) << c.what;
        EXPECT_EQ(s.previousTotal.count, c.previousTotal) << c.what;
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(figures(s), c.rows) << c.what;
        }
        if (c.rowCount >= 0) {
            EXPECT_EQ(s.groups.size(), c.rowCount) << c.what;
        }
        // Only the March-by-day case meets all three conditions. Index 28 is 29 March, paired with
        // the leap day's single examination. Index 29 is 30 March, which has no February day
        // beside it.
        if (c.range.last == QDate(2024, 3, 31) && c.grouping == Grouping::Day && s.groups.size() == 31) {
            EXPECT_TRUE(s.groups.at(28).hasBefore) << "29 March beside the leap day";
            EXPECT_EQ(s.groups.at(28).before.count, 1);
            EXPECT_FALSE(s.groups.at(29).hasBefore) << "February has no 30th";
        }
    }
}

TEST(StatisticsTest, TablesCarryRatesAndTheTotal)
{
    stats_fixture::Database fixture;
    const StatsQuery query(Engine::SQLite, recordFileSource(*fixture.file));
    StatsRequest r;
    r.kind = RangeKind::ThisMonth;
    r.range = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    Statistics s;
    ASSERT_TRUE(computeStatistics(query, ImpressionReader::catalog(), r, s));
    // Row 0 is the header, rows 1 to 3 are the three January doctors, and row 4 is the total.
    const QList<QStringList> rows = groupTable(s);
    ASSERT_EQ(rows.size(), 5);
    // 王医生: 3 of 5 examinations is 60.0%, and 1 of 3 positive is 33.3%. The previous count is 0, so
    // the seventh column, a percentage, shows — as percentText does for a zero whole. The last
    // column is the difference 3 − 0 = +3.
    EXPECT_EQ(rows.at(1), (QStringList{u"王医生"_s, u"3"_s, u"60.0%"_s, u"1"_s, u"33.3%"_s, u"0"_s, u"—"_s, u"+3"_s}));
    // The total row: the previous count is 1, so the seventh column has a real percentage, and the
    // difference is 5 − 1 = +4.
    EXPECT_EQ(rows.at(4), (QStringList{u"合计"_s, u"5"_s, u"100.0%"_s, u"3"_s, u"60.0%"_s, u"1"_s, u"0.0%"_s, u"+4"_s}));
    // The phrases: gallstones twice, fatty liver once, each counted per examination.
    const QList<QStringList> phrases = phraseTable(s);
    ASSERT_EQ(phrases.size(), 3);
    // Each phrase rate is taken over the month's 5 examinations: 2/5 is 40.0% and 1/5 is 20.0%.
    EXPECT_EQ(phrases.at(1), (QStringList{u"1"_s, u"胆囊结石"_s, u"2"_s, u"40.0%"_s, u"0"_s}));
    EXPECT_EQ(phrases.at(2), (QStringList{u"2"_s, u"脂肪肝"_s, u"1"_s, u"20.0%"_s, u"0"_s}));
}

TEST(StatisticsTest, RatesRoundHalfAwayFromZeroInWholeNumbers)
{
    const struct {
        qint64 part, whole;
        const char16_t* text;
    } cases[] = {
        {1, 3, u"33.3%"}, {2, 3, u"66.7%"}, {1, 8, u"12.5%"}, {1, 16, u"6.3%"}, // 6.25 is not taken down to 6.2
        {1, 6, u"16.7%"}, {0, 5, u"0.0%"}, {5, 5, u"100.0%"}, {1, 0, u"—"}, {1, 2000, u"0.1%"}, {1, 2001, u"0.0%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentText(c.part, c.whole), QString::fromUtf16(c.text)) << c.part << "/" << c.whole;
}

TEST(StatisticsTest, RangesAndThePeriodBefore)
{
    const QDate leapDay(2024, 2, 29);
    // 29 February 2024 is a Thursday, and the week runs Monday the 26th to Sunday 3 March. This
    // month ends at the given day, not at the month's end.
    EXPECT_EQ(rangeFor(RangeKind::ThisWeek, leapDay), (DateRange{QDate(2024, 2, 26), QDate(2024, 3, 3)}));
    EXPECT_EQ(rangeFor(RangeKind::ThisMonth, leapDay), (DateRange{QDate(2024, 2, 1), leapDay}));
    EXPECT_EQ(previousRange({QDate(2024, 3, 1), QDate(2024, 3, 31)}, RangeKind::ThisMonth),
              (DateRange{QDate(2024, 2, 1), leapDay}));
    EXPECT_EQ(previousRange({QDate(2024, 1, 1), QDate(2024, 12, 31)}, RangeKind::ThisYear),
              (DateRange{QDate(2023, 1, 1), QDate(2023, 12, 31)}));
    EXPECT_EQ(previousRange({QDate(2024, 1, 1), QDate(2024, 1, 1)}, RangeKind::Today),
              (DateRange{QDate(2023, 12, 31), QDate(2023, 12, 31)}));
    // Custom dates given in reverse order are swapped. The period before a custom range has the
    // same length and ends the day before it: 1–10 March is 10 days, so 20–29 February.
    EXPECT_EQ(rangeFor(RangeKind::Custom, leapDay, QDate(2024, 3, 10), QDate(2024, 3, 1)),
              (DateRange{QDate(2024, 3, 1), QDate(2024, 3, 10)}));
    EXPECT_EQ(previousRange({QDate(2024, 3, 1), QDate(2024, 3, 10)}, RangeKind::Custom),
              (DateRange{QDate(2024, 2, 20), leapDay}));
}

TEST(StatisticsTest, TicksAreRoundNumbersCoveringTheLargestValue)
{
    const struct {
        double maximum;
        QList<double> ticks;
    } cases[] = {
        {0, {0, 1}},
        {3, {0, 1, 2, 3}},
        {7, {0, 2, 4, 6, 8}},
        {10, {0, 2, 4, 6, 8, 10}},
        {37, {0, 10, 20, 30, 40}},
        {1234, {0, 500, 1000, 1500}},
        {99999, {0, 20000, 40000, 60000, 80000, 100000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(niceTicks(c.maximum), c.ticks) << c.maximum;
}

// ---------------------------------------------------------------------------
// The impression rule against composed texts

QString composed(const report::SelectionState& s, bool colour = true) { return report::quickConclusion(s, colour); }

TEST(ImpressionRuleTest, EveryRegionTickedWithoutDiseaseIsNormal)
{
    const ImpressionReader& reader = ImpressionReader::catalog();
    // Region numbers run from 1 to Count inclusive. Each region is ticked alone with no disease
    // code and composed in colour mode.
    for (int r = 1; r <= report::region::Count; ++r) {
        // The follicle sentence is a result, not a normal sentence; ticking
        // an effusion region states the effusion.
        if (r == report::region::Ovulation || r == report::region::PleuralEffusion || r == report::region::Ascites)
            continue;
        report::SelectionState s;
        s[r].ticked = true;
        const QString text = composed(s);
        const ImpressionReading reading = reader.read(text);
        EXPECT_TRUE(reading.normal) << r << " " << text.toStdString();
    }
    // Whole composed examinations, as the quick buttons write them.
    for (const QStringList& selection : {
             QStringList{u"肝脏"_s, u"胆囊"_s, u"胰腺"_s, u"脾脏"_s, u"右肾"_s, u"左肾"_s},
             QStringList{u"子宫"_s, u"右附件"_s, u"左附件"_s},
             QStringList{u"右乳房"_s, u"左乳房"_s, u"甲状腺"_s},
             QStringList{u"右腿血管"_s, u"左腿血管"_s},
             QStringList{u"早孕"_s, u"子宫"_s},
         }) {
        const QString text = stats_fixture::impressionOf(selection);
        EXPECT_TRUE(reader.read(text).normal) << text.toStdString();
    }
    // An empty impression reads as normal.
    EXPECT_TRUE(reader.read(QString()).normal) << "nothing written, nothing found";
}

TEST(ImpressionRuleTest, EveryDiseaseIsPositiveAndCountedUnderItsCatalogPhrase)
{
    const ImpressionReader& reader = ImpressionReader::catalog();
    int checked = 0;
    for (const report::OrganTemplate& organ : report::organTemplates()) {
        for (const report::DiseaseOption& d : organ.diseases) {
            const report::Conclusion c =
                report::concludeRegion(organ.number, QString(d.code), report::ruleSideWordOf(organ.number), true);
            // concludeRegion is asked first, and only diseases that produce a conclusion are
            // composed and read.
            if (!c.produced)
                continue; // a "not shown" entry: its note stands in the normal sentence
            report::SelectionState s;
            s[organ.number] = {true, QString(d.code)};
            const QString text = composed(s);
            const ImpressionReading reading = reader.read(text);
            EXPECT_FALSE(reading.normal) << organ.name.toStdString() << " " << d.name.toStdString();
            QStringList found;
            for (int p : reading.phrases)
                found << reader.phrases().at(p);
            // The phrase as the catalog writes it stands in the text.
            bool inside = false;
            // The reading passes if any phrase found occurs in the catalog's conclusion phrase or
            // in the region's effusion line for that disease.
            for (const QString& f : std::as_const(found))
                inside = inside || c.phrase.contains(f)
                    || report::regions::effusionLine(organ.number, QString(d.code)).contains(f);
            EXPECT_TRUE(inside) << organ.name.toStdString() << " " << d.name.toStdString() << ": "
                                << text.toStdString() << " -> " << found.join(u" | "_s).toStdString();
            ++checked;
        }
    }
    // The count guards against the loops passing over an empty or shrunken catalog without
    // checking anything.
    EXPECT_GT(checked, 200);
}

TEST(ImpressionRuleTest, PhrasesInJoinedAndFilledInTexts)
{
    const ImpressionReader& reader = ImpressionReader::catalog();
    // Maps the reading's phrase indices to the reader's phrase texts, in the order the reading
    // lists them.
    auto phrasesOf = [&](const QString& text) {
        QStringList out;
        for (int p : reader.read(text).phrases)
            out << reader.phrases().at(p);
        return out;
    };
    const struct {
        const char* what;
        QString text;
        QStringList phrases;
        bool normal;
    } cases[] = {
        {"two findings of one region in one line are two phrases",
         stats_fixture::impressionOf({u"甲状腺=结节性甲状腺肿,甲状腺囊肿"_s}), {u"结节性甲状腺肿"_s, u"甲状腺囊肿"_s}, false},
        {"findings of two regions beside the normal sentence",
         stats_fixture::impressionOf({u"肝脏=脂肪肝"_s, u"胆囊=胆囊结石"_s, u"脾脏"_s}), {u"脂肪肝"_s, u"胆囊结石"_s}, false},
        {"a category filled into a blank", u"1、乳腺囊性增生，BI-RADS 3类。\r\n2、甲状腺未见明显异常声像。"_s,
         {u"乳腺囊性增生，BI-RADS  类"_s}, false},
        {"the heart's normal name is not its phrase 心", u"心脏未见明显异常声像。"_s, {}, true},
        {"free text is positive without a phrase", u"肝内钙化灶。"_s, {}, false},
        {"an effusion region ticked is its finding", stats_fixture::impressionOf({u"胸腔积液"_s}), {u"胸腔积液"_s}, false},
        {"pouch fluid in early pregnancy stands on its own line",
         stats_fixture::impressionOf({u"早孕=子宫直肠窝积液"_s}), {u"子宫直肠窝积液"_s}, false},
        {"a phrase repeated counts once", u"1、脂肪肝。\r\n2、脂肪肝。"_s, {u"脂肪肝"_s}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(phrasesOf(c.text), c.phrases) << c.what << ": " << c.text.toStdString();
        EXPECT_EQ(reader.read(c.text).normal, c.normal) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Paper and files

Statistics januaryByDoctor(const records::RecordFile& file)
{
    const StatsQuery query(Engine::SQLite, recordFileSource(file));
    StatsRequest r;
    r.kind = RangeKind::ThisMonth;
    r.range = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    Statistics s;
    // The same January request as TablesCarryRatesAndTheTotal, with the default grouping. The
    // returned flag is not checked here.
    computeStatistics(query, ImpressionReader::catalog(), r, s);
    return s;
}

TEST(StatisticsSheetTest, ThePdfShowsTheTablesFigures)
{
    stats_fixture::Database fixture;
    const Statistics s = januaryByDoctor(*fixture.file);
    const QString pdf = fixture.dir.filePath(u"统计.pdf"_s);
    QString reason;
    ASSERT_TRUE(writeStatisticsPdf(pdf, s, &reason)) << reason.toStdString();
    QProcess p;
    // pdftotext -layout writes the text to standard output ("-") with each table row kept on one
    // line. This lets the regular expression below check the column order across whitespace.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& expected :
         {sheetTitle(), u"2024年1月1日至2024年1月31日"_s, u"王医生"_s, u"33.3%"_s, u"60.0%"_s, u"合计"_s, u"胆囊结石"_s,
          u"40.0%"_s, u"检查医师"_s, u"阳性率"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // The rows read in order: 王医生 3 examinations, 1 positive.
    EXPECT_TRUE(text.contains(QRegularExpression(u"王医生\\s+3\\s+60\\.0%\\s+1\\s+33\\.3%"_s))) << text.toStdString();
}

TEST(StatisticsSheetTest, BothWorkbooksHoldTheTables)
{
    stats_fixture::Database fixture;
    const Statistics s = januaryByDoctor(*fixture.file);
    for (const QString& name : {u"统计.xlsx"_s, u"统计.xls"_s}) {
        const QString path = fixture.dir.filePath(name);
        ASSERT_TRUE(exportStatistics(path, s).written()) << name.toStdString();
        QProcess python;
        // READ_SHEET_SCRIPT is run with the workbook path. It prints JSON whose "rows" array holds
        // one array of cell strings per row.
        python.start(u"/usr/bin/python3"_s, {QString::fromUtf8(READ_SHEET_SCRIPT), path});
        ASSERT_TRUE(python.waitForFinished(600000) && python.exitCode() == 0)
            << python.readAllStandardError().toStdString();
        const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).object()[u"rows"_s].toArray();
        QStringList lines;
        for (const QJsonValue& row : rows) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << cell.toString();
            // Trailing empty cells are dropped before joining with |, so a row padded out to a
            // wider sheet still equals its expected line.
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            lines << cells.join(u"|"_s);
        }
        // The first row of each workbook is the sheet title, the same text the PDF shows.
        EXPECT_EQ(lines.value(0), sheetTitle()) << name.toStdString();
        EXPECT_TRUE(lines.contains(u"王医生|3|60.0%|1|33.3%|0|—|+3"_s)) << lines.join(u"\n"_s).toStdString();
        EXPECT_TRUE(lines.contains(u"1|胆囊结石|2|40.0%|0"_s)) << lines.join(u"\n"_s).toStdString();
    }
}

} // namespace
