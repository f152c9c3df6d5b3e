/*
 * Wires the department server into the shell. The constructor loads the stored server settings and
 * builds an upload queue that reads the session's open record file and the cached settings through
 * lambdas, so both are looked up each time they are used. The settings group and the state label
 * are built without a parent for the pages to place, and networkTabs sets the group beside the
 * DICOM group. A login calls databaseOpened and a filing calls examinationFiled with an item
 * index. The queue's hintChanged signal drives showHint, which shares the context's hint line with
 * other subsystems.
 */
#include "workstation/department_station.h"

#include <QApplication>
#include <QGroupBox>
#include <QProgressDialog>
#include <QTabWidget>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "department/ui/department_settings_group.h"
#include "department/ui/upload_state_label.h"
#include "department/upload_queue.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/ui/record_page.h"

using namespace Qt::StringLiterals;

namespace workstation {

DepartmentStation::DepartmentStation(app::AppContext& context, records::RecordSession& session, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_session(session)
{
    m_settings = department::ServerSettings::load(m_context.settings(), m_context.folders().accessoryFolder);
    m_queue = new department::UploadQueue([this] { return m_session.file(); }, [this] { return m_settings; }, this);
    // setHeld takes a predicate, so the lent state is read whenever the queue asks rather than
    // fixed at construction.
    m_queue->setHeld([this] { return m_session.isLent(); });
    connect(m_queue, &department::UploadQueue::hintChanged, this, &DepartmentStation::showHint);

    // No parent here; addTab in networkTabs later reparents it into the tab widget.
    m_group = new department::DepartmentSettingsGroup(m_context, nullptr);
    m_group->setObjectName(app::controlName(m_context.layout(), "科室服务器分组框"));
    connect(m_group, &department::DepartmentSettingsGroup::changed, this, [this] {
        // The cached settings are replaced before attach, so the queue's settings lambda already
        // returns the new values when it resumes.
        m_settings = m_group->settings();
        m_queue->attach();
    });
    connect(m_group, &department::DepartmentSettingsGroup::historyRequested, this, &DepartmentStation::uploadHistory);
    m_label = new department::UploadStateLabel(*m_queue, nullptr);
}

QTabWidget* DepartmentStation::networkTabs(QWidget* dicomGroup)
{
    m_tabs = new QTabWidget;
    m_tabs->addTab(dicomGroup, u"DICOM"_s);
    m_tabs->addTab(m_group, u"科室服务器"_s);
    m_tabs->setDocumentMode(true);
    // The tabs name the groups; their own titles would take a row.
    if (auto* box = qobject_cast<QGroupBox*>(dicomGroup))
        box->setTitle(QString());
    m_group->setTitle(QString());
    return m_tabs;
}

void DepartmentStation::attach(records::RecordPage& records)
{
    // The page reports a row, but the label wants an item number, so itemNumberOf translates the
    // row.
    connect(&records, &records::RecordPage::recordShown, this, [this](int row) { m_label->showItem(itemNumberOf(row)); });
}

void DepartmentStation::databaseOpened()
{
    m_queue->attach();
    // 0 is what itemNumberOf gives when there is no record, so the label drops whatever it showed
    // from the previous database.
    if (m_label)
        m_label->showItem(0);
    // Refreshes the hint line at once from the newly attached queue instead of waiting for
    // hintChanged.
    showHint();
}

int DepartmentStation::itemNumberOf(int row) const
{
    records::RecordFile* f = m_session.file();
    // A missing file or a row of 0 or less gives 0, and toInt also gives 0 for a field that is not
    // a number.
    return f && row > 0 ? f->readAt(row, records::fieldname::itemNumber()).toInt() : 0;
}

void DepartmentStation::examinationFiled(int index)
{
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    // The index maps to a row, and the row to its item number; only positive numbers are queued.
    const int item = itemNumberOf(db->itemRow(index));
    if (item > 0)
        m_queue->examinationFiled(item);
}

void DepartmentStation::showHint()
{
    const QString text = m_queue->hint();
    // Only our own words are taken back; another subsystem's hint stays.
    if (text.isEmpty()) {
        // Example: the queue said the server was unreachable, then another subsystem set its own
        // hint. When the queue's hint turns empty, the line holds the other text, so it is left
        // alone.
        if (!m_shownHint.isEmpty() && m_context.hints() && m_context.hints()->text() == m_shownHint)
            m_context.setHint(QString());
    } else {
        m_context.setHint(text);
    }
    // Remembered even when empty, so a later empty hint never clears text set by someone else.
    m_shownHint = text;
}

void DepartmentStation::uploadHistory()
{
    const department::ServerSettings s = m_group->settings();
    // Unset settings get a fixed prompt for the host; set but incomplete ones show the reason the
    // settings give.
    if (!s.isSet() || !s.incompleteReason().isEmpty()) {
        app::dialogs::information(m_group, app::dialogs::noticeTitle(),
                             s.isSet() ? s.incompleteReason() : u"请先填写科室服务器的主机。"_s);
        return;
    }
    if (!m_session.file()) {
        app::dialogs::information(m_group, app::dialogs::noticeTitle(), u"请先登录记录数据库。"_s);
        return;
    }
    if (!app::dialogs::ask(m_group, app::dialogs::questionTitle(),
                      u"把本机记录数据库中设置科室服务器之前的检查也上传到服务器吗？\n"
                      "上传在后台进行，可以照常工作；已在服务器上的检查不会重复。"_s))
        return;
    // queueHistory runs before returning, so the wait cursor covers it and is restored before any
    // dialog opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int queued = m_queue->queueHistory();
    QApplication::restoreOverrideCursor();
    if (queued < 0) {
        app::dialogs::error(m_group, app::dialogs::errorTitle(), u"上传队列无法写入记录数据库。"_s);
        return;
    }
    // Counts everything waiting, not only what queueHistory just added, so the bar also covers
    // pending uploads from before.
    const int total = m_queue->waiting();
    if (total == 0) {
        app::dialogs::information(m_group, app::dialogs::doneTitle(), u"本机的检查都已在科室服务器上。"_s);
        return;
    }
    // Progress as the queue drains; closing the dialog leaves it draining.
    auto* progress = new QProgressDialog(u"正在上传本机历史记录……"_s, u"在后台继续"_s, 0, total, m_group);
    progress->setObjectName(app::controlName(m_context.layout(), "上传历史记录进度框"));
    progress->setWindowTitle(u"科室服务器"_s);
    // Deleting on close also drops the two queue connections below, because progress is their
    // context object.
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->setMinimumDuration(0);
    progress->setAutoClose(true);
    const auto update = [this, progress, total] {
        const int left = m_queue->waiting();
        progress->setLabelText(m_queue->lastFailure().isEmpty()
                                   ? u"正在上传本机历史记录：还有 %1 份。"_s.arg(left)
                                   : u"还有 %1 份等待上传：%2"_s.arg(left).arg(m_queue->lastFailure()));
        // left can exceed total if more examinations are filed meanwhile; qMin keeps the value
        // from going negative. Example: total 10, left 3 gives 7; left 12 gives 0.
        progress->setValue(total - qMin(total, left));
    };
    connect(m_queue, &department::UploadQueue::changed, progress, update);
    connect(m_queue, &department::UploadQueue::hintChanged, progress, update);
    // Cancel only closes the dialog; nothing here stops the queue.
    connect(progress, &QProgressDialog::canceled, progress, &QWidget::close);
    // Called once so the count shows before any queue signal arrives.
    update();
    progress->show();
}

} // namespace workstation
