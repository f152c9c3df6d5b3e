#pragma once
// The station's department server in the shell: the upload queue of the
// record database logged in to, fed by every filing; the group "科室服务器"
// on the settings page (sharing the DICOM group's place, one tab each); the
// upload state of the record shown on the record page; the hint line saying
// when the server cannot be reached and how many examinations wait.

#include <QObject>

#include <optional>

#include "app/examination.h"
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
    // Follows the record shown on the record page, and hands it the
    // department server's records (again after each change of the settings).
    void attach(records::RecordPage& records);

    // After a login: the queue of the database resumes.
    void databaseOpened();
    // After 记录备案 stored the examination as the item with that 项目索引.
    void examinationFiled(int index, const app::Examination& exam);

    // The room's own number to print on a report ("B2-20261214-0007"), or
    // empty: for the form on the diagnosis page, the number of the
    // examination filed last when the form still holds it unchanged (a
    // report printed before filing has no number yet); for the record page,
    // the number the record shown was given at filing.
    QString roomNumberOfForm(const app::Examination& form) const;
    QString roomNumberOfShownRecord() const { return m_shownNumber; }

    department::UploadQueue& queue() const { return *m_queue; }
    department::DepartmentSettingsGroup* settingsGroup() const { return m_group; }
    QTabWidget* settingsTabs() const { return m_tabs; }

private:
    int itemNumberOf(int row) const;
    QString roomNumberOf(int item) const;
    // "上传历史记录": every examination of the pair to the server, with a
    // progress dialog and 取消.
    void uploadHistory();
    void showHint();
    void handOverRecords();

    app::AppContext& m_context;
    records::RecordSession& m_session;
    department::ServerSettings m_settings; // as stored; read again after each change on the settings page
    department::UploadQueue* m_queue = nullptr;
    department::DepartmentSettingsGroup* m_group = nullptr;
    department::UploadStateLabel* m_label = nullptr;
    QTabWidget* m_tabs = nullptr;
    QString m_shownHint;
    // Read when the record is shown or filed, so that printing never reads
    // the database (it may be lent to a backup then).
    int m_shownItem = 0;   // the record page's record (项目编号)
    QString m_shownNumber; // and its room number
    // The examination filed last from the form and its number.
    std::optional<app::Examination> m_lastFiled;
    QString m_lastFiledNumber;
    records::RecordPage* m_records = nullptr;
};

} // namespace workstation
