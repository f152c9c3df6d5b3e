#pragma once
// The export strip of the page 记录: the button that exports every
// examination of the day range ("导出全员") or only those of the patient the
// record viewer shows ("导出此人"), the toggle label beside it, the
// department filter and the two date boxes.
//
// One export at a time, on a worker thread with the record connection: the
// window paints but takes no input while it runs, with a progress dialog
// whose cancel writes nothing.

#include <QWidget>

#include <functional>

#include "records/export/export_rows.h"
class QComboBox;
class QDateEdit;
class QPushButton;
namespace admin {
class StaffLists;
}

namespace app {
class AppContext;
class ClickableLabel;
}

namespace records {

class RecordSession;
struct ExportOutcome;

// The patient the record viewer shows (its name and sex boxes).
struct ViewedPatient {
    QString name;
    QString sex;
};

class ExportStrip : public QWidget {
    Q_OBJECT
public:
    ExportStrip(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff,
                std::function<ViewedPatient()> viewedPatient, QWidget* page);

    // What the button exports; its caption is drawn from it.
    enum class Choice { AllExaminations, ThisPerson };
    static QString caption(Choice choice);
    Choice choice() const { return m_choice; }

    QPushButton* button() const { return m_button; }
    bool exporting() const { return m_exporting; }

    // The filter the controls describe now.
    records::ExportFilter filter() const;

    // The button's click: starts the export of the current choice (the
    // result follows when the work is done; exporting() meanwhile).
    void startExport();
    // The toggle label pressed: the other choice.
    void toggleVariant();

Q_SIGNALS:
    // An export has ended (written, cancelled, refused or failed), after its
    // message.
    void exportFinished();

public:
    // Another database: the strip as at the start (all examinations, all
    // departments, today to today).
    void reset();

private:
    void refillDepartments();
    void setChoice(Choice choice);
    void runExport(const records::ExportFilter& filter, const QString& path);
    void tell(const records::ExportOutcome& outcome, const QString& path);

    app::AppContext& m_context;
    records::RecordSession& m_session;
    admin::StaffLists& m_staff;
    std::function<ViewedPatient()> m_viewedPatient;
    QPushButton* m_button = nullptr;
    app::ClickableLabel* m_toggle = nullptr;
    QComboBox* m_department = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    Choice m_choice = Choice::AllExaminations;
    bool m_exporting = false;
};

} // namespace records
