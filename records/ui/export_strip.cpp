/*
 * Builds the export strip under the record viewer: a button whose caption follows the current
 * choice, a toggle label that flips the choice, a department box refilled from the staff lists,
 * and two date boxes. startExport turns the controls into an ExportFilter, asks for a file name
 * and hands both to runExport, which runs exportExaminations on the record connection. tell then
 * reports the outcome as a hint or a dialog. m_exporting is set from the start of a run until its
 * answer, and clicks meanwhile are ignored.
 */
#include "records/ui/export_strip.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "admin/staff_lists.h"
#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/clickable_label.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "records/export/record_export.h"
#include "records/record_session.h"
#include "records/ui/record_work.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// The strip's place on the page and its controls' places within it.
// Beside the print button under the record viewer.
const app::Placement kStrip{{250, 614, 392, 28}, {316, 748, 508, 32}};
const app::Placement kButton{{0, 2, 72, 24}, {0, 2, 96, 28}};
const app::Placement kToggle{{73, 2, 16, 24}, {98, 2, 20, 28}};
const app::Placement kDepartment{{91, 2, 86, 24}, {122, 2, 120, 28}};
const app::Placement kFrom{{180, 2, 96, 24}, {246, 2, 120, 28}};
const app::Placement kUntil{{277, 2, 14, 24}, {368, 2, 20, 28}};
const app::Placement kTo{{292, 2, 96, 24}, {390, 2, 116, 28}};

// Both the reset value and what an empty box shows after a refill.
QString allDepartments() { return u"所有科"_s; }
QString xlsType() { return u"EXCEL(*.xls)"_s; }
QString xlsxType() { return u"EXCEL 2007(*.xlsx)"_s; }

// The name with the extension of the chosen type when it carries neither.
QString withExtension(const QString& path, const QString& type)
{
    // Case is ignored, and a name ending in either extension keeps it whatever type was chosen:
    // "a.xlsx" stays "a.xlsx" under the xls type, while "a" becomes "a.xlsx" under the xlsx type
    // and "a.xls" under any other.
    if (path.endsWith(u".xls"_s, Qt::CaseInsensitive) || path.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return path;
    return path + (type == xlsxType() ? u".xlsx"_s : u".xls"_s);
}

QDateEdit* dateBox(QWidget* parent)
{
    auto* box = new QDateEdit(parent);
    box->setCalendarPopup(true);
    box->setDisplayFormat(u"yyyy-MM-dd"_s);
    // Each box starts at the clock's today, the same date reset puts back.
    box->setDate(app::Clock::current().now().date());
    return box;
}

} // namespace

QString ExportStrip::caption(Choice choice)
{
    // Any choice other than ThisPerson falls through to the caption 导出全员.
    switch (choice) {
    case Choice::ThisPerson:
        return u"导出此人"_s;
    case Choice::AllExaminations:
        break;
    }
    return u"导出全员"_s;
}

ExportStrip::ExportStrip(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff,
                         std::function<ViewedPatient()> viewedPatient, QWidget* page)
    : QWidget(page)
    , m_context(context)
    , m_session(session)
    , m_staff(staff)
    , m_viewedPatient(std::move(viewedPatient))
{
    const app::Layout l = context.layout();
    app::placeControl(this, l, "导出条", kStrip);

    m_button = new QPushButton(caption(m_choice), this);
    app::placeControl(m_button, l, "导出按钮", kButton);
    m_toggle = new app::ClickableLabel(u"⇄"_s, this);
    app::placeControl(m_toggle, l, "导出调节标签", kToggle);
    // The wide layout's toggle label carries no 大.
    if (l == app::Layout::Wide)
        m_toggle->setObjectName(u"导出调节标签"_s);
    m_toggle->setAlignment(Qt::AlignCenter);
    m_toggle->setCursor(Qt::PointingHandCursor);

    m_department = new QComboBox(this);
    app::placeControl(m_department, l, "导出科组合框", kDepartment);
    // Editable, so a department not in the list can be typed; currentText carries it into the
    // filter.
    m_department->setEditable(true);
    refillDepartments();

    m_from = dateBox(this);
    app::placeControl(m_from, l, "甲日期框", kFrom);
    auto* until = new QLabel(u"至"_s, this);
    app::placeControl(until, l, "导出至标签", kUntil);
    until->setAlignment(Qt::AlignCenter);
    m_to = dateBox(this);
    app::placeControl(m_to, l, "乙日期框", kTo);

    if (app::HintLine* hints = context.hints()) {
        hints->declare(m_button, u"点击旁边的切换钮可切换导出的内容。"_s);
        hints->declare(m_toggle, u"点击切换钮可切换导出的内容。"_s);
    }

    connect(m_button, &QPushButton::clicked, this, &ExportStrip::startExport);
    connect(m_toggle, &app::ClickableLabel::leftPressed, this, &ExportStrip::toggleVariant);
    // The department list is refilled each time the staff lists change.
    connect(&staff, &admin::StaffLists::changed, this, &ExportStrip::refillDepartments);
}

void ExportStrip::setChoice(Choice choice)
{
    m_choice = choice;
    m_button->setText(caption(choice));
}

void ExportStrip::reset()
{
    setChoice(Choice::AllExaminations);
    m_department->setCurrentText(allDepartments());
    const QDate today = app::Clock::current().now().date();
    m_from->setDate(today);
    m_to->setDate(today);
}

void ExportStrip::refillDepartments()
{
    // The typed or selected text survives the refill, even when the new items no longer hold it;
    // an empty box comes back as 所有科.
    const QString text = m_department->currentText();
    m_department->clear();
    m_department->addItems(m_staff.exportDepartmentItems());
    m_department->setCurrentText(text.isEmpty() ? allDepartments() : text);
}

void ExportStrip::toggleVariant()
{
    // Each click alternates between the two choices and updates the caption.
    setChoice(m_choice == Choice::AllExaminations ? Choice::ThisPerson : Choice::AllExaminations);
}

records::ExportFilter ExportStrip::filter() const
{
    records::ExportFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.department = m_department->currentText();
    f.thisPerson = m_choice == Choice::ThisPerson;
    // The viewed patient is asked for only with 导出此人 and only when a callback was given; without
    // one personName stays empty and startExport returns.
    if (f.thisPerson && m_viewedPatient) {
        const ViewedPatient p = m_viewedPatient();
        f.personName = p.name;
        f.personSex = p.sex;
    }
    return f;
}

void ExportStrip::startExport()
{
    if (m_exporting)
        return;
    const records::ExportFilter f = filter();
    // "导出此人" with no patient in the viewer does nothing at all.
    if (f.thisPerson && f.personName.isEmpty())
        return;
    if (!m_session.file()) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), u"还没有打开数据库，不能导出。"_s);
        return;
    }
    QString type;
    // The dialog starts on the desktop folder; type receives the chosen filter, which
    // withExtension uses when the name has no extension.
    const QString chosen = app::dialogs::saveFileName(this, u"导出EXCEL"_s, m_context.folders().desktopFolder,
                                                 xlsType() + u";;"_s + xlsxType(), &type);
    if (chosen.isEmpty())
        return;
    runExport(f, withExtension(chosen, type));
}

void ExportStrip::runExport(const records::ExportFilter& f, const QString& path)
{
    m_exporting = true;
    // The file pointer is read on the window thread and captured; the worker uses it with the
    // filter and path copied into the lambda.
    records::RecordFile* file = m_session.file();
    records::runOnRecordConnection<records::ExportOutcome>(
        m_session, this, {u"正在导出检查记录……"_s, true, 400},
        [file, f, path](app::LongWork& work) {
            return records::exportExaminations(*file, f, path, work.progressSteps());
        },
        [this, path](records::ExportOutcome outcome) {
            // Cleared before tell shows its message, so a new export can start as soon as the
            // dialog closes.
            m_exporting = false;
            tell(outcome, path);
            Q_EMIT exportFinished();
        });
}

void ExportStrip::tell(const records::ExportOutcome& outcome, const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (outcome.status) {
    case records::ExportOutcome::Written:
        // Written reports the row count and the path with native separators; Cancelled only a
        // hint.
        m_context.setHint(u"已导出%1条检查记录到%2"_s.arg(outcome.rows).arg(shown));
        break;
    case records::ExportOutcome::Cancelled:
        m_context.setHint(u"导出已取消，没有写入文件。"_s);
        break;
    // NothingFound and Refused both show the outcome's own message as a notice; only Failed gets
    // an error dialog.
    case records::ExportOutcome::NothingFound:
        app::dialogs::information(this, app::dialogs::noticeTitle(), outcome.message);
        break;
    case records::ExportOutcome::Refused:
        app::dialogs::information(this, app::dialogs::noticeTitle(), outcome.message);
        break;
    case records::ExportOutcome::Failed:
        app::dialogs::error(this, app::dialogs::errorTitle(), outcome.message);
        break;
    }
}

} // namespace records
