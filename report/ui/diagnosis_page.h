#pragma once
// The page 诊断: examination form, organ and disease selection, pictures, filing and printing.
//
// This page builds the form, the selection and the quick buttons; the video
// group, the picture list, the diagnosis canvas and the print button are
// added by their subsystems at the places of diagnosis_places.h, and filing
// attaches to the form's filing button.

#include "app/ui/page.h"
#include "output/report_values.h"

class CapturePanel;
class ExamForm;
class OrganSelection;
class PersonalTemplateWindow;
class QGroupBox;
class QPushButton;
class QTabWidget;
namespace admin {
class ReportOptions;
class StaffLists;
}
struct CaptureServices;
namespace report {
class PersonalTemplates;
}

class DiagnosisPage : public Page {
    Q_OBJECT
public:
    DiagnosisPage(AppContext& context, admin::StaffLists& staff, admin::ReportOptions& options, CaptureServices& capture,
                  QWidget* parent);

    ExamForm& form() const { return *m_form; }
    OrganSelection& selection() const { return *m_selection; }
    // Compact: the two pages of region boxes. Wide: "快捷模板" and the pages
    // of the personal templates and notes.
    QTabWidget* templateTabs() const { return m_templateTabs; }
    QGroupBox* formGroup() const { return m_formGroup; }
    // The video group, the picture list and the diagnosis canvas.
    CapturePanel& capture() const { return *m_capture; }

    void windowFirstActivated() override;

    // Takes the keyboard focus off a button so it loses its focus frame.
    void parkFocus();

    // Personal templates: the template button opens the window "个人模板";
    // the wide layout also shows the template and note pages beside
    // "快捷模板". The stores are the shell's.
    void attachPersonalTemplates(report::PersonalTemplates& stores);
    PersonalTemplateWindow* personalTemplateWindow() const { return m_personalWindow; }
    void openPersonalTemplateWindow();
    // After a record is filed or a report exported: the window's template
    // tree closes every expanded organ.
    void collapsePersonalTemplateTree();
    // The examination being entered, as printed and exported (particulars,
    // texts, date, doctors and the diagnosis picture); the title and the
    // logo are added by the print button.
    output::ReportValues reportValues() const;

private:
    void buildQuickButtons(QWidget* quickGroup);
    void quickDescription();
    void quickConclusion();
    void quickRemark();
    void clearSelectionByButton();

    admin::ReportOptions& m_options;
    QGroupBox* m_formGroup = nullptr;
    QTabWidget* m_templateTabs = nullptr;
    QWidget* m_focusPark = nullptr;
    ExamForm* m_form = nullptr;
    OrganSelection* m_selection = nullptr;
    CapturePanel* m_capture = nullptr;
    report::PersonalTemplates* m_personalStores = nullptr;
    PersonalTemplateWindow* m_personalWindow = nullptr;
};
