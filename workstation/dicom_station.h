#pragma once
// The station's DICOM services in the shell: the sending queue of the open
// record database, the worklist patient chosen for the examination form, and
// the DICOM controls of the pages (the button "工作列表" of the diagnosis
// page, the sending state of the record page, the group of the settings
// page: built here, placed by the pages). Filing hands the examination to
// the queue when sending is automatic.

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include "dicom/dicom_outbox.h"
#include "dicom/dicom_settings.h"
#include "dicom/ui/worklist_window.h"
#include "dicom/worklist_entry.h"
#include "output/report_values.h"
class QPushButton;
namespace admin {
class ReportOptions;
}

namespace records {
class RecordSession;
}
namespace output {
class ReportOutputControls;
}
namespace dicom {
class DicomSettingsGroup;
class SendStatusStrip;
} // namespace dicom

namespace app {
class AppContext;
}

namespace capture {
class ComposeCanvas;
}

namespace report {
class DiagnosisPage;
}

namespace records {
class RecordPage;
}

namespace workstation {

class DicomStation : public QObject {
    Q_OBJECT
public:
    DicomStation(app::AppContext& context, records::RecordSession& session, admin::ReportOptions& options, QObject* parent);

    // Connects the controls with the pages that hold them. printing: the
    // report snapshots (title and logo included) of the diagnosis and record
    // pages.
    void attach(report::DiagnosisPage& diagnosis, records::RecordPage& records, const capture::ComposeCanvas& compose,
                output::ReportOutputControls& diagnosisPrinting, output::ReportOutputControls& recordPrinting);

    // After a login: the queue of the database resumes.
    void databaseOpened();
    // After 记录备案 stored the examination as the item with that 项目索引.
    void examinationFiled(int index, const app::Examination& exam);

    dicom::Outbox& outbox() const { return *m_outbox; }
    const dicom::Settings& settings() const { return m_settings; }
    QPushButton* worklistButton() const { return m_worklistButton; }
    dicom::WorklistWindow* worklistWindow() const { return m_window; }
    dicom::SendStatusStrip* sendStrip() const { return m_strip; }
    dicom::DicomSettingsGroup* settingsGroup() const { return m_group; }
    // The worklist patient the form was filled from, until 新建 or filing.
    const std::optional<dicom::WorklistEntry>& chosenPatient() const { return m_chosen; }

    void openWorklist();
    void fillFrom(const dicom::WorklistEntry& entry);

private:
    int itemNumberOf(int row) const;
    void sendRecord(int item);

    app::AppContext& m_context;
    records::RecordSession& m_session;
    admin::ReportOptions& m_options;
    dicom::Settings m_settings;
    dicom::Outbox* m_outbox = nullptr;
    report::DiagnosisPage* m_diagnosis = nullptr;
    records::RecordPage* m_records = nullptr;
    const capture::ComposeCanvas* m_compose = nullptr;
    output::ReportOutputControls* m_diagnosisPrinting = nullptr;
    output::ReportOutputControls* m_recordPrinting = nullptr;
    QPushButton* m_worklistButton = nullptr;
    QPointer<dicom::WorklistWindow> m_window;
    dicom::SendStatusStrip* m_strip = nullptr;
    dicom::DicomSettingsGroup* m_group = nullptr;
    std::optional<dicom::WorklistEntry> m_chosen;
    int m_shownRow = 0;
};

} // namespace workstation
