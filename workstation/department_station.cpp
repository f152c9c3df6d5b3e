#include "workstation/department_station.h"

#include <QGroupBox>
#include <QTabWidget>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "department/server_examination_store.h"
#include "department/ui/department_settings_group.h"
#include "department/ui/history_upload.h"
#include "department/room_number.h"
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
    m_queue->setHeld([this] { return m_session.isLent(); });
    connect(m_queue, &department::UploadQueue::hintChanged, this, &DepartmentStation::showHint);

    m_group = new department::DepartmentSettingsGroup(m_context, nullptr);
    m_group->setObjectName(app::controlName(m_context.layout(), "科室服务器分组框"));
    connect(m_group, &department::DepartmentSettingsGroup::changed, this, [this] {
        m_settings = m_group->settings();
        m_queue->attach();
        handOverRecords();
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
    connect(&records, &records::RecordPage::recordShown, this, [this](int row) {
        m_shownItem = itemNumberOf(row);
        m_shownNumber = roomNumberOf(m_shownItem);
        m_label->showItem(m_shownItem);
    });
    m_records = &records;
    handOverRecords();
}

void DepartmentStation::handOverRecords()
{
    if (!m_records)
        return;
    records::DepartmentRecords source;
    const department::ServerSettings s = m_settings;
    if (s.isSet() && s.incompleteReason().isEmpty()) {
        // Each user of the store (the page's worker, an export) gets its own
        // connection, made on its own thread.
        source.makeStore = [s]() -> std::unique_ptr<records::ExaminationStore> {
            return std::make_unique<department::ServerExaminationStore>(s);
        };
        source.who = u"检查室 %1"_s.arg(s.room);
    }
    m_records->setDepartmentRecords(std::move(source));
}

void DepartmentStation::databaseOpened()
{
    m_queue->attach();
    m_shownItem = 0;
    m_shownNumber.clear();
    m_lastFiled.reset();
    if (m_label)
        m_label->showItem(0);
    showHint();
}

int DepartmentStation::itemNumberOf(int row) const
{
    records::RecordFile* f = m_session.file();
    return f && row > 0 ? f->readAt(row, records::fieldname::itemNumber()).toInt() : 0;
}

void DepartmentStation::examinationFiled(int index, const app::Examination& exam)
{
    m_lastFiled.reset();
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    const int item = itemNumberOf(db->itemRow(index));
    if (item <= 0)
        return;
    m_queue->examinationFiled(item);
    m_lastFiled = exam;
    m_lastFiled->picture.clear();
    m_lastFiledNumber = roomNumberOf(item);
    // The record page shows the new record before its number is given.
    if (item == m_shownItem)
        m_shownNumber = m_lastFiledNumber;
}

QString DepartmentStation::roomNumberOf(int item) const
{
    const records::RecordFile* f = m_session.file();
    if (!f || item <= 0)
        return {};
    const std::optional<department::RoomNumber> n = department::roomNumberOf(*f, item);
    return n ? n->text() : QString();
}

QString DepartmentStation::roomNumberOfForm(const app::Examination& form) const
{
    if (!m_lastFiled)
        return {};
    app::Examination shown = form;
    shown.picture.clear();
    return app::withoutBlanks(shown) == app::withoutBlanks(*m_lastFiled) ? m_lastFiledNumber : QString();
}

void DepartmentStation::showHint()
{
    const QString text = m_queue->hint();
    // Only our own words are taken back; another subsystem's hint stays.
    if (text.isEmpty()) {
        if (!m_shownHint.isEmpty() && m_context.hints() && m_context.hints()->text() == m_shownHint)
            m_context.setHint(QString());
    } else {
        m_context.setHint(text);
    }
    m_shownHint = text;
}

void DepartmentStation::uploadHistory()
{
    const department::ServerSettings s = m_group->settings();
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
                      u"把本机记录数据库中的检查都上传到科室服务器吗？\n"
                      "上传时窗口暂不能操作，可以随时取消；已在服务器上的检查不会重复。"_s))
        return;
    department::uploadHistory(m_session, m_group, s, [this, s](const department::MigrationResult& r) {
        // The marks the upload wrote: the queue and the record page follow.
        m_queue->attach();
        showHint();
        const QString text = department::historyUploadText(r, s);
        if (r.error.ok())
            app::dialogs::information(m_group, r.stopped ? app::dialogs::noticeTitle() : app::dialogs::doneTitle(), text);
        else
            app::dialogs::error(m_group, app::dialogs::errorTitle(), text);
    });
}

} // namespace workstation
