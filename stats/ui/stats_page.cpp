/*
 * Builds the statistics page and runs it. The constructor places the controls by the layout's
 * compact or wide placement and wires their signals, and request() turns the current control
 * values into a StatsRequest. runStatistics marks the record session as lent and counts on a
 * worker; the worker's result goes to showStatistics. showStatistics keeps a copy in m_stats,
 * fills the caption, chart and both tables, and enables printing and export. print, exportPdf and
 * exportSpreadsheet each work in the background from a copy of m_stats, with their own button
 * disabled until their callback runs. m_worker is non-null only while a count runs, which blocks a
 * second count and tells the destructor to wait.
 */
#include "stats/ui/stats_page.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <optional>

#include "admin/staff_lists.h"
#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/long_work_dialog.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "output/ui/report_printer.h"
#include "records/record_session.h"
#include "stats/impression_reading.h"
#include "stats/stats_query.h"
#include "stats/stats_sheet.h"
#include "stats/ui/stats_chart_widget.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace {

// Places on the page, compact and wide.
const app::Placement kRangeLabel{{8, 8, 44, 22}, {10, 8, 56, 26}};
const app::Placement kKind{{54, 6, 76, 24}, {68, 6, 96, 28}};
const app::Placement kFrom{{134, 6, 100, 24}, {168, 6, 124, 28}};
const app::Placement kUntil{{236, 6, 14, 24}, {294, 6, 20, 28}};
const app::Placement kTo{{252, 6, 100, 24}, {316, 6, 124, 28}};
const app::Placement kGroupingLabel{{362, 8, 32, 22}, {454, 8, 40, 26}};
const app::Placement kGrouping{{396, 6, 86, 24}, {496, 6, 108, 28}};
const app::Placement kRun{{500, 5, 70, 26}, {626, 4, 90, 30}};
const app::Placement kPrint{{576, 5, 70, 26}, {722, 4, 90, 30}};
const app::Placement kPdf{{652, 5, 76, 26}, {818, 4, 100, 30}};
const app::Placement kExcel{{734, 5, 86, 26}, {924, 4, 110, 30}};
const app::Placement kDepartmentLabel{{8, 38, 56, 22}, {10, 44, 70, 26}};
const app::Placement kDepartment{{66, 36, 100, 24}, {82, 42, 128, 28}};
const app::Placement kDoctorLabel{{174, 38, 56, 22}, {220, 44, 70, 26}};
const app::Placement kDoctor{{232, 36, 90, 24}, {292, 42, 116, 28}};
const app::Placement kSexLabel{{330, 38, 30, 22}, {418, 44, 40, 26}};
const app::Placement kSex{{362, 36, 56, 24}, {460, 42, 70, 28}};
const app::Placement kAgeLabel{{426, 38, 30, 22}, {540, 44, 40, 26}};
const app::Placement kAge{{458, 36, 96, 24}, {582, 42, 120, 28}};
const app::Placement kTypeLabel{{562, 38, 56, 22}, {712, 44, 70, 26}};
const app::Placement kType{{620, 36, 90, 24}, {784, 42, 110, 28}};
const app::Placement kCaption{{8, 64, 964, 20}, {10, 78, 1240, 24}};
const app::Placement kDefinition{{8, 84, 964, 18}, {10, 102, 1240, 22}};
const app::Placement kChart{{8, 106, 540, 310}, {10, 130, 700, 380}};
const app::Placement kGroups{{556, 106, 416, 310}, {718, 130, 530, 380}};
const app::Placement kPhrases{{8, 424, 964, 222}, {10, 518, 1238, 262}};

// Sentinel first item of the department list: when the box shows exactly this text, request() sets
// no department filter; allDoctors works the same way for the doctor box.
QString allDepartments() { return u"所有科"_s; }
QString allDoctors() { return u"所有医师"_s; }
// Filter strings for the save dialog; exportSpreadsheet compares the chosen filter with xlsxType()
// to pick the extension, so the text here and in that comparison must stay identical.
QString xlsType() { return u"EXCEL(*.xls)"_s; }
QString xlsxType() { return u"EXCEL 2007(*.xlsx)"_s; }

// The label is parented to the page, so Qt deletes it with the page; callers that never touch it
// again can drop the returned pointer.
QLabel* label(QWidget* page, app::Layout l, const char* stem, const QString& text, const app::Placement& place)
{
    auto* w = new QLabel(text, page);
    app::placeControl(w, l, stem, place);
    w->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return w;
}

QComboBox* list(QWidget* page, app::Layout l, const char* stem, const QStringList& items, const app::Placement& place)
{
    auto* box = new QComboBox(page);
    app::placeControl(box, l, stem, place);
    box->addItems(items);
    return box;
}

// Read-only tables with whole-row selection and no row numbers; row height is 22 in the compact
// layout and 26 in the wide one.
QTableWidget* table(QWidget* page, app::Layout l, const char* stem, const app::Placement& place)
{
    auto* t = new QTableWidget(page);
    app::placeControl(t, l, stem, place);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(l == app::Layout::Compact ? 22 : 26);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

// The first row of rows is the header and fixes the column count; the rest are data rows. For
// example {{"医师","例数"},{"甲","12"}} gives two columns and one row. An empty list leaves a table
// with no rows and no columns.
void fill(QTableWidget* t, const QList<QStringList>& rows, int stretchColumn)
{
    t->clear();
    if (rows.isEmpty()) {
        t->setRowCount(0);
        t->setColumnCount(0);
        return;
    }
    t->setColumnCount(int(rows.first().size()));
    t->setHorizontalHeaderLabels(rows.first());
    t->setRowCount(int(rows.size() - 1));
    for (int r = 1; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            auto* item = new QTableWidgetItem(rows.at(r).at(c));
            // Column 0 and the stretch column stay left-aligned as text and every other column is
            // right-aligned as a figure; with stretchColumn -1, only column 0 stays left.
            if (c > 0 && c != stretchColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r - 1, c, item);
        }
    }
    // Widths are fitted to the contents first, so that the stretch set below overrides only the
    // one column it names.
    t->resizeColumnsToContents();
    // The group table keeps every column whole (dates, names) and scrolls
    // sideways when narrow; the phrase table gives the phrase the room.
    if (stretchColumn >= 0)
        t->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
}

} // namespace

StatsPage::StatsPage(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff, QWidget* parent)
    : app::Page(context, parent)
    , m_session(session)
    , m_staff(staff)
{
    const app::Layout l = context.layout();
    setObjectName(app::controlName(l, "统计页"));

    label(this, l, "统计期标签", u"统计期"_s, kRangeLabel);
    QStringList kinds;
    // The captions are added in enum order, so a combo index casts straight back to RangeKind in
    // request() and rangeKindChanged; the grouping and age-band lists below rely on the same
    // order.
    for (int k = 0; k < RangeKindCount; ++k)
        kinds << rangeKindCaption(RangeKind(k));
    m_kind = list(this, l, "统计期组合框", kinds, kKind);
    // Set before the signal is connected at the end of the constructor, so no handler runs here;
    // the explicit rangeKindChanged() call at the end fills the dates instead.
    m_kind->setCurrentIndex(int(RangeKind::ThisMonth));
    const QDate today = app::Clock::current().now().date();
    for (QDateEdit** box : {&m_from, &m_to}) {
        *box = new QDateEdit(today, this);
        (*box)->setCalendarPopup(true);
        (*box)->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    app::placeControl(m_from, l, "统计起始日期框", kFrom);
    auto* until = label(this, l, "统计至标签", u"至"_s, kUntil);
    until->setAlignment(Qt::AlignCenter);
    app::placeControl(m_to, l, "统计终止日期框", kTo);
    // The first of the month is only a starting value: rangeKindChanged() below overwrites both
    // dates unless the chosen kind is Custom.
    m_from->setDate(QDate(today.year(), today.month(), 1));

    label(this, l, "统计分组标签", u"分组"_s, kGroupingLabel);
    QStringList groupings;
    for (int g = 0; g < GroupingCount; ++g)
        groupings << groupingCaption(Grouping(g));
    m_grouping = list(this, l, "统计分组组合框", groupings, kGrouping);

    m_run = new QPushButton(u"统计"_s, this);
    app::placeControl(m_run, l, "统计按钮", kRun);
    m_print = new QPushButton(u"打印统计"_s, this);
    app::placeControl(m_print, l, "打印统计按钮", kPrint);
    m_pdf = new QPushButton(u"导出PDF"_s, this);
    app::placeControl(m_pdf, l, "统计导出PDF按钮", kPdf);
    m_excel = new QPushButton(u"导出EXCEL"_s, this);
    app::placeControl(m_excel, l, "统计导出EXCEL按钮", kExcel);

    label(this, l, "统计科室标签", u"送检科室"_s, kDepartmentLabel);
    // Editable, so a name missing from the staff lists can still be typed and used as a filter;
    // the list starts empty and refillLists() fills it.
    m_department = list(this, l, "统计科室组合框", {}, kDepartment);
    m_department->setEditable(true);
    label(this, l, "统计医师标签", u"检查医师"_s, kDoctorLabel);
    m_doctor = list(this, l, "统计医师组合框", {}, kDoctor);
    m_doctor->setEditable(true);
    label(this, l, "统计性别标签", u"性别"_s, kSexLabel);
    // request() casts the index back to Sex, so these three items must keep the order of the
    // enum's values; the report-type list below follows the same rule.
    m_sex = list(this, l, "统计性别组合框", {sexCaption(Sex::Any), sexCaption(Sex::Male), sexCaption(Sex::Female)}, kSex);
    label(this, l, "统计年龄标签", u"年龄"_s, kAgeLabel);
    QStringList bands;
    for (int b = 0; b < AgeBandCount; ++b)
        bands << ageBandCaption(AgeBand(b));
    m_age = list(this, l, "统计年龄组合框", bands, kAge);
    label(this, l, "统计报告类型标签", u"报告类型"_s, kTypeLabel);
    m_type = list(this, l, "统计报告类型组合框",
                  {reportTypeCaption(ReportType::Any), reportTypeCaption(ReportType::Colour),
                   reportTypeCaption(ReportType::BMode)},
                  kType);
    // Must run after both editable boxes exist; it is also connected to StaffLists::changed
    // further down.
    refillLists();

    m_caption = label(this, l, "统计说明标签", QString(), kCaption);
    m_definition = label(this, l, "阳性说明标签", positiveDefinition(), kDefinition);
    m_definition->setStyleSheet(u"color: #555555;"_s);
    m_chart = new StatsChartWidget(this);
    app::placeControl(m_chart, l, "统计图表", kChart);
    m_groups = table(this, l, "统计表格", kGroups);
    m_phrases = table(this, l, "常见诊断表格", kPhrases);

    // Hints are declared only when the context provides a hint line; without one the page works
    // the same, just without hints.
    if (app::HintLine* hints = context.hints()) {
        hints->declare(m_kind, u"选择统计的时间范围；“自定义”时在右边的日期框中填写起止日期。"_s);
        hints->declare(m_grouping, u"选择按检查医师、送检医师、送检科室或按日、月、年分组统计。"_s);
        hints->declare(m_run, u"按所选时间范围、分组和筛选条件统计检查例数、阳性率和常见诊断，并与上期比较。"_s);
        hints->declare(m_print, u"在默认打印机上用A4纸打印统计表和统计图。"_s);
        hints->declare(m_pdf, u"把统计表和统计图保存为PDF文件。"_s);
        hints->declare(m_excel, u"把统计表导出为EXCEL文件（.xls或.xlsx）。"_s);
        hints->declare(m_definition, positiveDefinition());
        hints->declare(m_chart, u"本期与上期的检查例数。"_s);
    }

    connect(m_kind, &QComboBox::currentIndexChanged, this, &StatsPage::rangeKindChanged);
    connect(m_run, &QPushButton::clicked, this, &StatsPage::runStatistics);
    connect(m_print, &QPushButton::clicked, this, &StatsPage::print);
    connect(m_pdf, &QPushButton::clicked, this, &StatsPage::exportPdf);
    connect(m_excel, &QPushButton::clicked, this, &StatsPage::exportSpreadsheet);
    connect(&staff, &admin::StaffLists::changed, this, &StatsPage::refillLists);
    // Brings the date boxes into line with the default kind and disables them, since the default
    // is not Custom.
    rangeKindChanged();
    // Nothing can be printed or exported until the first count has filled m_stats.
    for (QPushButton* b : {m_print, m_pdf, m_excel})
        b->setEnabled(false);
}

// The finishing callback is disconnected first so it cannot run on a page being torn down. The
// wait has no time limit (-1), and only then is the connection handed back to the session.
StatsPage::~StatsPage()
{
    // The counting uses the record connection: it ends before the page goes.
    if (m_worker) {
        disconnect(m_worker, nullptr, this, nullptr);
        m_worker->waitForFinished(-1);
        m_session.setLent(false);
    }
}

// Keeps whatever text the box showed across the refill, even a name no longer listed, because the
// boxes are editable. An empty text falls back to the "all" item; for example, a box showing 内科
// still shows 内科 after the staff list changes.
void StatsPage::refillLists()
{
    const QString department = m_department->currentText();
    m_department->clear();
    m_department->addItem(allDepartments());
    m_department->addItems(m_staff.departments());
    m_department->setCurrentText(department.isEmpty() ? allDepartments() : department);
    const QString doctor = m_doctor->currentText();
    m_doctor->clear();
    m_doctor->addItem(allDoctors());
    m_doctor->addItems(m_staff.examiningDoctors());
    m_doctor->setCurrentText(doctor.isEmpty() ? allDoctors() : doctor);
}

// Only Custom lets the user edit the dates. Any other kind rewrites both boxes from today's date,
// so the shown range always matches what will be counted.
void StatsPage::rangeKindChanged()
{
    const bool custom = RangeKind(m_kind->currentIndex()) == RangeKind::Custom;
    m_from->setEnabled(custom);
    m_to->setEnabled(custom);
    if (!custom) {
        const DateRange r = rangeFor(RangeKind(m_kind->currentIndex()), app::Clock::current().now().date());
        m_from->setDate(r.first);
        m_to->setDate(r.last);
    }
}

// The range is worked out from today's date at the time of the call, with the boxes' dates passed
// along, so a page left open across midnight counts the new day's range.
StatsRequest StatsPage::request() const
{
    StatsRequest r;
    r.kind = RangeKind(m_kind->currentIndex());
    r.range = rangeFor(r.kind, app::Clock::current().now().date(), m_from->date(), m_to->date());
    r.grouping = Grouping(m_grouping->currentIndex());
    const QString department = m_department->currentText().trimmed();
    if (department != allDepartments())
        r.filters.department = department;
    const QString doctor = m_doctor->currentText().trimmed();
    if (doctor != allDoctors())
        r.filters.examiningDoctor = doctor;
    r.filters.sex = Sex(m_sex->currentIndex());
    r.filters.ageBand = AgeBand(m_age->currentIndex());
    r.filters.reportType = ReportType(m_type->currentIndex());
    return r;
}

// Skipped while a count is running or when no record file is open, so opening the page never shows
// the no-database notice.
void StatsPage::activated()
{
    // The figures are brought up to date whenever the page is opened.
    if (!m_worker && m_session.file())
        runStatistics();
}

// A call made while a count is running returns without emitting finished(); only the running count
// will emit it.
void StatsPage::runStatistics()
{
    if (m_worker)
        return;
    const records::RecordFile* file = m_session.file();
    if (!file) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), u"还没有打开数据库，不能统计。"_s);
        // Emitted at once so that anyone waiting for finished() is released even though nothing
        // was counted.
        Q_EMIT finished(false);
        return;
    }
    // The request is read from the controls on the calling side; the worker lambda captures only
    // this copy and the file pointer, never the widgets.
    const StatsRequest r = request();
    context().setHint(u"正在统计……"_s);
    // The counting runs on a worker with the record connection, lent for
    // the while: the window paints but takes no input, so nothing else uses
    // the connection or closes it meanwhile.
    using Counted = std::optional<Statistics>;
    // Marked lent before the worker starts. The finishing callback clears it on every path, and
    // the destructor clears it if the page goes first.
    m_session.setLent(true);
    m_worker = app::runShownWork<Counted>(
        this, {QString(), false, -1},
        [file, r](app::LongWork&) -> Counted {
            // The query is built inside the worker, so all use of the connection happens on that
            // thread while it is lent.
            const StatsQuery query(Engine::SQLite, recordFileSource(*file));
            Statistics s;
            // A failed count becomes nullopt, which the callback reports as a read error instead
            // of showing partial figures.
            if (!computeStatistics(query, ImpressionReader::catalog(), r, s))
                return std::nullopt;
            return s;
        },
        [this](Counted counted) {
            // Both are cleared before any dialog opens, so a new count may start, and the
            // connection is usable again, while the error message is up.
            m_session.setLent(false);
            m_worker = nullptr;
            if (!counted) {
                context().setHint(QString());
                app::dialogs::error(this, app::dialogs::errorTitle(), u"统计时无法读取数据库，请稍后重试。"_s);
                Q_EMIT finished(false);
                return;
            }
            showStatistics(*counted);
            Q_EMIT finished(true);
        });
}

// Keeps its own copy of the figures for print and export. The group table gets no stretch column;
// the phrase table stretches column 1.
void StatsPage::showStatistics(const Statistics& s)
{
    m_stats = s;
    m_hasStats = true;
    m_caption->setText(statisticsCaption(s));
    m_chart->setChart(chartOf(s));
    fill(m_groups, stats::groupTable(s), -1);
    fill(m_phrases, stats::phraseTable(s), 1);
    for (QPushButton* b : {m_print, m_pdf, m_excel})
        b->setEnabled(true);
    // Shows the period's count, its positives with their percentage, and the previous period's
    // count, in that order.
    context().setHint(u"共%1例检查，阳性%2例（%3）；上期%4例。"_s.arg(s.total.count)
                          .arg(s.total.positive)
                          .arg(percentText(s.total.positive, s.total.count))
                          .arg(s.previousTotal.count));
}

void StatsPage::print()
{
    if (!m_hasStats)
        return;
    output::PrintJob job;
    job.docName = sheetTitle();
    job.what = u"统计表"_s;
    job.pageSize = sheetPageSize();
    job.marginMillimetres = sheetMarginsMillimetres();
    // The paint job captures a copy of m_stats, so a count that finishes while printing cannot
    // change what is printed.
    job.paint = [s = m_stats](QPainter& painter, QPagedPaintDevice& pages) { paintStatisticsSheet(painter, s, &pages); };
    // Disabled until the outcome arrives, which stops a second print job from being queued over
    // the first.
    m_print->setEnabled(false);
    output::printInBackground(std::move(job), this, [this](const output::PrintOutcome& outcome) {
        m_print->setEnabled(true);
        if (outcome.sent)
            context().setHint(u"统计表已送往打印机“%1”。"_s.arg(outcome.printer));
        else
            app::dialogs::error(this, app::dialogs::errorTitle(), outcome.reason);
        Q_EMIT printFinished(outcome.sent);
    });
}

void StatsPage::exportPdf()
{
    if (!m_hasStats)
        return;
    QString path = app::dialogs::saveFileName(this, u"导出PDF"_s, context().folders().desktopFolder, u"PDF(*.pdf)"_s);
    if (path.isEmpty())
        return;
    // The match is case-insensitive: "a.PDF" is kept as it is, and "a" becomes "a.pdf".
    if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        path += u".pdf"_s;
    // Drawn and written on a worker thread from a copy of the figures.
    m_pdf->setEnabled(false);
    app::runLongWork<QString>(
        this,
        [path, s = m_stats] {
            QString reason;
            if (writeStatisticsPdf(path, s, &reason))
                return QString();
            // An empty string means success to the callback, so a failure without a reason is
            // replaced by a general message rather than passing as success.
            return reason.isEmpty() ? u"统计表未能保存。"_s : reason;
        },
        [this, path](QString reason) {
            m_pdf->setEnabled(true);
            if (!reason.isEmpty()) {
                app::dialogs::error(this, app::dialogs::errorTitle(), reason);
                return;
            }
            context().setHint(u"统计表已保存到%1"_s.arg(QDir::toNativeSeparators(path)));
        });
}

void StatsPage::exportSpreadsheet()
{
    if (!m_hasStats)
        return;
    QString type;
    QString path = app::dialogs::saveFileName(this, u"导出EXCEL"_s, context().folders().desktopFolder,
                                         xlsType() + u";;"_s + xlsxType(), &type);
    if (path.isEmpty())
        return;
    // A name already ending in .xls or .xlsx in any case is kept. Otherwise the chosen filter
    // decides: "stats" with the xlsx filter becomes "stats.xlsx", and with any other filter it
    // becomes "stats.xls".
    if (!path.endsWith(u".xls"_s, Qt::CaseInsensitive) && !path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        path += type == xlsxType() ? u".xlsx"_s : u".xls"_s;
    m_excel->setEnabled(false);
    app::runLongWork<records::SpreadsheetResult>(
        this, [path, s = m_stats] { return exportStatistics(path, s); },
        [this, path](records::SpreadsheetResult result) {
            m_excel->setEnabled(true);
            if (!result.written()) {
                app::dialogs::error(this, app::dialogs::errorTitle(), result.message);
                return;
            }
            context().setHint(u"统计表已导出到%1"_s.arg(QDir::toNativeSeparators(path)));
        });
}

} // namespace stats
