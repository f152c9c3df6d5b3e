#pragma once
// The page 诊断: examination form, organ and disease selection, pictures, filing and printing.
//
// The page is built complete in its constructor. It builds the form, the
// selection, the quick buttons and the personal template pages itself; the
// controls of other subsystems (the capture's video group, picture list and
// diagnosis canvas, the print button, the logo check box, the worklist
// button) are built by the shell and handed over in DiagnosisParts, and the
// page puts them at the places of diagnosis_places.h. What the user asks for
// (filing, a new examination) goes to the shell as signals.

#include <functional>

#include "app/examination.h"
#include "app/ui/page.h"
class QGroupBox;
class QPushButton;
class QTabWidget;
namespace admin {
class ReportOptions;
class StaffLists;
}

namespace report {

class ExamForm;
class OrganSelection;
class PersonalTemplateWindow;

class PersonalTemplates;

// The services the page works with, the shell's.
struct DiagnosisServices {
    admin::StaffLists& staff;
    admin::ReportOptions& options;
    // The personal template and note stores behind the window "个人模板" and
    // the wide layout's pages "个人模板" and "个人备注".
    report::PersonalTemplates& personalTemplates;
};

// Controls of other subsystems, built by the shell for this page. Any may be
// missing (null or empty): the page then goes without it.
struct DiagnosisParts {
    // Builds the video group, the picture list (with the room beside it for
    // its buttons) and the diagnosis canvas on `page` at the rectangles given.
    std::function<void(QWidget* page, const QRect& videoGroup, const QRect& pictureList,
                       const QRect& pictureButtons, const QRect& diagnosisCanvas)>
        capture;
    QWidget* printButton = nullptr;    // "打印报告"
    QWidget* logoCheckBox = nullptr;   // "显示医疗标志"
    QWidget* worklistButton = nullptr; // "工作列表"
};

class DiagnosisPage : public app::Page {
    Q_OBJECT
public:
    DiagnosisPage(app::AppContext& context, const DiagnosisServices& services, const DiagnosisParts& parts,
                  QWidget* parent);

    ExamForm& form() const { return *m_form; }
    OrganSelection& selection() const { return *m_selection; }
    // Compact: the two pages of region boxes. Wide: "快捷模板" and the pages
    // of the personal templates and notes.
    QTabWidget* templateTabs() const { return m_templateTabs; }
    QGroupBox* formGroup() const { return m_formGroup; }

    // The examination being entered (without its picture, which is the
    // capture's), as filed, printed and exported.
    app::Examination examination() const;

    // Takes the keyboard focus off a button so it loses its focus frame.
    void parkFocus();

    PersonalTemplateWindow* personalTemplateWindow() const { return m_personalWindow; }
    void openPersonalTemplateWindow();
    // After a record is filed or a report exported: the window's template
    // tree closes every expanded organ.
    void collapsePersonalTemplateTree();

    // What the shell did with the user's requests.
    //
    // A filing ended: stored, the selection is cleared for the next patient,
    // the worklist identifiers are let go and the filing button says
    // "记录成功！"; not stored, it says "记录失败！" and the form stays.
    void showFilingOutcome(bool stored);
    // Particulars from a worklist entry (see ExamForm::fillParticulars).
    void fillParticulars(const app::Examination& from);
    // Clears the organ selection (before a desktop export, for the next patient).
    void clearSelection();
    // The diagnosis picture was changed by hand: the form counts as changed.
    void diagnosisPictureChangedByHand();

Q_SIGNALS:
    // 记录备案 was clicked: file this examination (the picture is the capture's).
    void fileRequested(const app::Examination& examination);
    // 新建 was clicked (left or right button): a new patient.
    void newExaminationStarted();
    // The capture is asked to clear the diagnosis picture (新建, the clearing
    // strip), or to grab a picture for the new patient (right click on 新建).
    void diagnosisPictureClearRequested();
    void newExaminationGrabRequested();

private:
    void buildQuickButtons(QWidget* quickGroup);
    void buildPersonalTemplatePages();
    void placeParts(const DiagnosisParts& parts);
    void quickDescription();
    void quickConclusion();
    void quickRemark();
    void clearSelectionByButton();

    admin::ReportOptions& m_options;
    report::PersonalTemplates& m_personalStores;
    QGroupBox* m_formGroup = nullptr;
    QTabWidget* m_templateTabs = nullptr;
    QWidget* m_focusPark = nullptr;
    ExamForm* m_form = nullptr;
    OrganSelection* m_selection = nullptr;
    PersonalTemplateWindow* m_personalWindow = nullptr;
};

} // namespace report
