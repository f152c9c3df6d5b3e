#include "workstation/department_station.h"

#include <QGroupBox>
#include <QTabWidget>

#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "department/ui/department_settings_group.h"
#include "department/ui/upload_state_label.h"
#include "department/upload_queue.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/ui/record_page.h"
#include "records/ui/record_places.h"

using namespace Qt::StringLiterals;

DepartmentStation::DepartmentStation(AppContext& context, records::RecordSession& session, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_session(session)
{
    m_settings = department::ServerSettings::load(m_context.settings(), m_context.folders().accessoryFolder);
    m_queue = new department::UploadQueue([this] { return m_session.file(); }, [this] { return m_settings; }, this);
    connect(m_queue, &department::UploadQueue::hintChanged, this, &DepartmentStation::showHint);
}

void DepartmentStation::attach(RecordPage& records, QWidget& settingsPage, QWidget* dicomGroup)
{
    const Layout layout = m_context.layout();
    m_group = new department::DepartmentSettingsGroup(m_context, &settingsPage);
    if (dicomGroup) {
        // The settings page has no free place: the DICOM group and this one
        // take turns in its place.
        m_tabs = new QTabWidget(&settingsPage);
        m_tabs->setObjectName(controlName(layout, "网络设置标签页"));
        m_tabs->setGeometry(dicomGroup->geometry());
        m_tabs->addTab(dicomGroup, u"DICOM"_s);
        m_tabs->addTab(m_group, u"科室服务器"_s);
        m_tabs->setDocumentMode(true);
        // The tabs name the groups; their own titles would take a row.
        if (auto* box = qobject_cast<QGroupBox*>(dicomGroup))
            box->setTitle(QString());
        m_group->setTitle(QString());
        m_group->setObjectName(controlName(layout, "科室服务器分组框"));
    } else {
        placeControl(m_group, layout, "科室服务器分组框", record_places::kSendStrip);
    }
    connect(m_group, &department::DepartmentSettingsGroup::changed, this, [this] {
        m_settings = m_group->settings();
        m_queue->attach();
    });

    m_label = new department::UploadStateLabel(*m_queue, &records);
    placeControl(m_label, layout, "上传状态标签", record_places::kUploadState);
    connect(&records, &RecordPage::recordShown, this, [this](int row) { m_label->showItem(itemNumberOf(row)); });
}

void DepartmentStation::databaseOpened()
{
    m_queue->attach();
    if (m_label)
        m_label->showItem(0);
    showHint();
}

int DepartmentStation::itemNumberOf(int row) const
{
    records::RecordFile* f = m_session.file();
    return f && row > 0 ? f->readAt(row, records::fieldname::itemNumber()).toInt() : 0;
}

void DepartmentStation::examinationFiled(int index)
{
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    const int item = itemNumberOf(db->itemRow(index));
    if (item > 0)
        m_queue->examinationFiled(item);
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
