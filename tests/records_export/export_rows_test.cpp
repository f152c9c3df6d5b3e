// The thirteen column texts of an exported examination and the choice of
// examinations that go out.
#include <gtest/gtest.h>

#include "records/export/export_rows.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// Baseline examination that each test copies and then changes field by field. With sex 2, age unit
// 0 and address title 0 it exports as 女, "35岁" and the address in column 4 (地址), as
// CellsOfOneExamination expects.
ExportRecord examination()
{
    ExportRecord r;
    r.examTime = QDateTime(QDate(2024, 3, 5), QTime(9, 30));
    r.name = u"王芳"_s;
    r.sex = 2;
    r.age = u"35"_s;
    r.ageUnit = 0;
    r.addressTitle = 0;
    r.address = u"城关镇"_s;
    r.impression = u"肝胆胰脾未见异常"_s;
    r.department = u"内科"_s;
    r.referringDoctor = u"张医生"_s;
    r.examiningDoctor = u"李医生"_s;
    return r;
}

// An empty department is passed through unchanged. The Filter cases give the two days in either
// order, and "day after the range" shows that both days are included.
ExportFilter range(QDate from, QDate to, const QString& department = {})
{
    ExportFilter f;
    f.from = from;
    f.to = to;
    f.department = department;
    return f;
}

// The other tests index cells by position in this order: 2 is 性别, 3 is 年龄, 4 to 8 are the five
// address columns, 9 is 诊断.
TEST(ExportRows, HeaderHasThirteenColumns)
{
    EXPECT_EQ(exportHeader(),
              (QStringList{u"日期"_s, u"姓名"_s, u"性别"_s, u"年龄"_s, u"地址"_s, u"住院号"_s, u"门诊号"_s,
                           u"床号"_s, u"部位"_s, u"诊断"_s, u"送检科室"_s, u"送检医师"_s, u"检查医师"_s}));
}

TEST(ExportRows, DateText)
{
    // Each case drops the trailing zero parts of the time. Midnight prints only the date, and 9:00
    // stops at 时. A part is still printed when a later part is nonzero, as in 0时5分 and 14时0分7秒. An
    // invalid time gives an empty text.
    const struct { QDateTime time; QString text; } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), u"2024年3月5日"_s},
        {QDateTime(QDate(2024, 12, 25), QTime(9, 0)), u"2024年12月25日9时"_s},
        {QDateTime(QDate(2024, 3, 5), QTime(9, 30)), u"2024年3月5日9时30分"_s},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 5)), u"2024年3月5日0时5分"_s},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 0, 7)), u"2024年3月5日14时0分7秒"_s},
        {QDateTime(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dateText(c.time), c.text) << c.time.toString(Qt::ISODate).toStdString();
}

TEST(ExportRows, CellsOfOneExamination)
{
    // Columns 5 to 8 stay empty because address title 0 sends the address to column 4 only. The
    // age text is the stored age followed by the unit for code 0.
    EXPECT_EQ(exportCells(examination()),
              (QStringList{u"2024年3月5日9时30分"_s, u"王芳"_s, u"女"_s, u"35岁"_s, u"城关镇"_s, {}, {}, {}, {},
                           u"肝胆胰脾未见异常"_s, u"内科"_s, u"张医生"_s, u"李医生"_s}));
}

TEST(ExportRows, SexAgeAndAddressColumns)
{
    // Sex 1 maps to 男, 2 to 女, and any other code to 未知. Age units 0, 1 and 2 add 岁, 月 and 天.
    // Address titles 0 to 4 pick columns 4 to 8 in turn. Codes outside these ranges leave the age
    // bare and the address in no column (-1).
    const struct { int sex; int ageUnit; int addressTitle; QString sexText; QString age; int addressColumn; } cases[] = {
        {1, 0, 0, u"男"_s, u"3岁"_s, 4},
        {2, 1, 1, u"女"_s, u"3月"_s, 5},
        {0, 2, 2, u"未知"_s, u"3天"_s, 6},
        {0, 0, 3, u"未知"_s, u"3岁"_s, 7},
        {1, 0, 4, u"男"_s, u"3岁"_s, 8},
        // Codes the database never holds: no unit, no address column.
        {7, 9, 9, u"未知"_s, u"3"_s, -1},
        {1, -1, -1, u"男"_s, u"3"_s, -1},
    };
    for (const auto& c : cases) {
        ExportRecord r = examination();
        r.sex = c.sex;
        r.age = u"3"_s;
        r.ageUnit = c.ageUnit;
        r.addressTitle = c.addressTitle;
        r.address = u"A-12"_s;
        const QStringList cells = exportCells(r);
        ASSERT_EQ(cells.size(), 13);
        EXPECT_EQ(cells[2], c.sexText);
        EXPECT_EQ(cells[3], c.age);
        // Checks every one of the five address columns, so the address must appear in exactly one
        // of them and nowhere else.
        for (int column = 4; column <= 8; ++column)
            EXPECT_EQ(cells[column], column == c.addressColumn ? u"A-12"_s : QString())
                << "title " << c.addressTitle << " column " << column;
    }
}

TEST(ExportRows, Filter)
{
    const QDate first(2024, 3, 1);
    const QDate tenth(2024, 3, 10);
    auto at = [](QDate day, QTime time) { return QDateTime(day, time); };
    // A person filter over all departments (所有科) and the same ten days. The name is compared
    // exactly, and the sex caption must match the stored code: 女 matches 2 and 不详 matches 0.
    auto person = [&](const QString& name, const QString& sex) {
        ExportFilter f = range(first, tenth, u"所有科"_s);
        f.thisPerson = true;
        f.personName = name;
        f.personSex = sex;
        return f;
    };
    // Only the filter input varies from case to case. Icons 0 and 2 pass, while 4 and 6 (year,
    // month and open month items) are left out. Spaces in the filter's department, including a
    // full-width one, are dropped, but the stored department is compared as it stands and with
    // case kept. A record with no date never passes.
    const struct {
        const char* what;
        QDateTime time;
        int icon;
        QString department;
        QString name;
        int sex;
        ExportFilter filter;
        bool passes;
    } cases[] = {
        {"first day of the range", at(first, QTime(0, 0)), 0, u"内科"_s, u"王芳"_s, 2, range(first, tenth), true},
        {"late on the last day", at(tenth, QTime(23, 59, 59)), 0, u"内科"_s, u"王芳"_s, 2, range(first, tenth), true},
        {"boxes in either order", at(tenth, QTime(18, 0)), 0, u"内科"_s, u"王芳"_s, 2, range(tenth, first), true},
        {"day after the range", at(tenth.addDays(1), QTime(0, 0)), 0, u"内科"_s, u"王芳"_s, 2, range(tenth, first), false},
        {"day before the range", at(first.addDays(-1), QTime(23, 0)), 0, u"内科"_s, u"王芳"_s, 2, range(first, tenth), false},
        {"other examination icon", at(first, QTime(9, 0)), 2, u"内科"_s, u"王芳"_s, 2, range(first, tenth), true},
        {"year or month item", at(first, QTime(9, 0)), 4, u"内科"_s, u"王芳"_s, 2, range(first, tenth), false},
        {"open month item", at(first, QTime(9, 0)), 6, u"内科"_s, u"王芳"_s, 2, range(first, tenth), false},
        {"every department", at(first, QTime(9, 0)), 0, u"外科"_s, u"王芳"_s, 2, range(first, tenth, u"所有科"_s), true},
        {"same department", at(first, QTime(9, 0)), 0, u"外科"_s, u"王芳"_s, 2, range(first, tenth, u"外科"_s), true},
        {"spaces typed in the box", at(first, QTime(9, 0)), 0, u"外科"_s, u"王芳"_s, 2, range(first, tenth, u" 外　科 "_s), true},
        {"other department", at(first, QTime(9, 0)), 0, u"内科"_s, u"王芳"_s, 2, range(first, tenth, u"外科"_s), false},
        {"stored value keeps its spaces", at(first, QTime(9, 0)), 0, u"外 科"_s, u"王芳"_s, 2, range(first, tenth, u"外科"_s), false},
        {"department is case-sensitive", at(first, QTime(9, 0)), 0, u"icu"_s, u"王芳"_s, 2, range(first, tenth, u"ICU"_s), false},
        {"this person", at(first, QTime(9, 0)), 0, u"内科"_s, u"王芳"_s, 2,
         person(u"王芳"_s, u"女"_s), true},
        {"name only begins alike", at(first, QTime(9, 0)), 0, u"内科"_s, u"王芳芳"_s, 2,
         person(u"王芳"_s, u"女"_s), false},
        {"same name, other sex", at(first, QTime(9, 0)), 0, u"内科"_s, u"王芳"_s, 1,
         person(u"王芳"_s, u"女"_s), false},
        {"unknown sex box matches code 0", at(first, QTime(9, 0)), 0, u"内科"_s, u"王芳"_s, 0,
         person(u"王芳"_s, u"不详"_s), true},
        {"no date stored", QDateTime(), 0, u"内科"_s, u"王芳"_s, 2, range(first, tenth), false},
    };
    // Every other field comes from examination(), so each case differs from a passing record only
    // in the fields its row sets.
    for (const auto& c : cases) {
        ExportRecord r = examination();
        r.examTime = c.time;
        r.icon = c.icon;
        r.department = c.department;
        r.name = c.name;
        r.sex = c.sex;
        EXPECT_EQ(passesExportFilter(r, c.filter), c.passes) << c.what;
    }
}

TEST(ExportRows, SheetRowsKeepFilingOrder)
{
    QList<ExportRecord> records;
    // The days are filed as 9, 2, 5, 20. The reversed range from 10 down to 1 drops day 20.
    for (int day : {9, 2, 5, 20}) {
        ExportRecord r = examination();
        r.examTime = QDateTime(QDate(2024, 3, day), QTime(8, 0));
        r.name = u"病人%1"_s.arg(day);
        records.append(r);
    }
    const QList<QStringList> rows =
        exportSheetRows(selectForExport(records, range(QDate(2024, 3, 10), QDate(2024, 3, 1))));
    // One header row plus three data rows. They stay in input order 9, 2, 5, which shows that
    // neither selection nor export sorts by date.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], exportHeader());
    EXPECT_EQ(rows[1][1], u"病人9"_s);
    EXPECT_EQ(rows[2][1], u"病人2"_s);
    EXPECT_EQ(rows[3][1], u"病人5"_s);
}

} // namespace
