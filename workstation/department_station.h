#pragma once
// The station's department server in the shell: the upload queue of the
// record database logged in to, fed by every filing; the group "科室服务器"
// on the settings page (sharing the DICOM group's place, one tab each); the
// upload state of the record shown on the record page; the hint line saying
// when the server cannot be reached and how many examinations wait.

#include <QObject>

#include "department/server_settings.h"
class QTabWidget;

namespace records {
class RecordSession;
}
namespace department {
class DepartmentSettingsGroup;
class UploadQueue;
class UploadStateLabel;
} // namespace department

namespace app {
class AppContext;
}

namespace records {
class RecordPage;
}

namespace workstation {

class DepartmentStation : public QObject {
    Q_OBJECT
public:
    DepartmentStation(app::AppContext& context, records::RecordSession& session, QObject* parent);

    // The settings page's network groups, built without a page: the DICOM
    // group (the DICOM station's) and "科室服务器" as two tabs, since the page
    // has one place for them. The page takes and places the tabs.
    QTabWidget* networkTabs(QWidget* dicomGroup);
    // The upload state of the record shown, built without a page; the record
    // page takes and places it.
    department::UploadStateLabel* stateLabel() const { return m_label; }
    // Follows the record shown on the record page.
    void attach(records::RecordPage& records);

    // After a login: the queue of the database resumes.
    void databaseOpened();
    // After 记录备案 stored the examination as the item with that 项目索引.
    void examinationFiled(int index);

    department::UploadQueue& queue() const { return *m_queue; }
    department::DepartmentSettingsGroup* settingsGroup() const { return m_group; }
    QTabWidget* settingsTabs() const { return m_tabs; }

private:
    int itemNumberOf(int row) const;
    // "上传历史记录": queues the pair's older examinations, with a progress
    // dialog while they go up.
    void uploadHistory();
    void showHint();

    app::AppContext& m_context;
    records::RecordSession& m_session;
    department::ServerSettings m_settings; // as stored; read again after each change on the settings page
    department::UploadQueue* m_queue = nullptr;
    department::DepartmentSettingsGroup* m_group = nullptr;
    department::UploadStateLabel* m_label = nullptr;
    QTabWidget* m_tabs = nullptr;
    QString m_shownHint;
};

} // namespace workstation
