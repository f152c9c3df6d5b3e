#pragma once
// The export strip of the page 记录: the button that exports every
// examination of the day range ("导出全员") or only those of the patient the
// record viewer shows ("导出此人"), the toggle label beside it, the
// department filter and the two date boxes.
//
// One export at a time: the strip's controls rest while one runs, with a
// progress dialog whose cancel writes nothing.

#include <QWidget>

#include <functional>

#include "records/export/export_rows.h"

class AppContext;
class ClickableLabel;
class QComboBox;
class QDateEdit;
class QPushButton;
namespace admin {
class StaffLists;
}

namespace records {
class RecordSession;
}

// The patient the record viewer shows (its name and sex boxes).
struct ViewedPatient {
    QString name;
    QString sex;
};

class ExportStrip : public QWidget {
    Q_OBJECT
public:
    ExportStrip(AppContext& context, records::RecordSession& session, admin::StaffLists& staff,
                std::function<ViewedPatient()> viewedPatient, QWidget* page);

    static QString exportAllCaption();
    static QString exportPersonCaption();

    QPushButton* button() const { return m_button; }
    bool exporting() const { return m_exporting; }

    // The filter the controls describe now.
    records::ExportFilter filter() const;

    // The button's click: runs the variant its caption names.
    void startExport();
    // The toggle label pressed: the caption switches variant.
    void toggleVariant();
    // Another database: the strip as at the start (all examinations, all
    // departments, today to today).
    void reset();

private:
    void refillDepartments();
    void runExport(const records::ExportFilter& filter, const QString& path);

    AppContext& m_context;
    records::RecordSession& m_session;
    admin::StaffLists& m_staff;
    std::function<ViewedPatient()> m_viewedPatient;
    QPushButton* m_button = nullptr;
    ClickableLabel* m_toggle = nullptr;
    QComboBox* m_department = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    bool m_exporting = false;
};
