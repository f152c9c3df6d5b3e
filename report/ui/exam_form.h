#pragma once
// The examination form of the diagnosis page: the patient's particulars, the
// examination date, the referring department and doctor, the examining
// doctor and the three report texts, with the filing button whose caption
// tells whether the form was filed since its last change.

#include <QDate>
#include <QObject>
#include <QString>

#include "app/examination.h"
#include "app/layout_kind.h"
#include "app/ui/right_click_button.h"
#include "report/ui/report_text_edit.h"
namespace admin {
class ReportOptions;
class StaffLists;
}
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace app {
class AppContext;
class ClickableLabel;
class NumberEdit;
}

namespace report {

class PopupComboBox;
class SexEdit;

class ExamForm : public QObject {
    Q_OBJECT
public:
    // Builds the form's controls: the particulars and report texts in
    // `group`, the filing and new-examination buttons and the clearing strip
    // on `page`.
    ExamForm(app::AppContext& context, admin::StaffLists& staff, admin::ReportOptions& options, QWidget* page, QWidget* group);

    // The examination as the form holds it: the age unit and the address
    // title as the form keeps them (never read back from their captions),
    // report texts with CR LF line breaks, the particulars and doctors
    // without blanks (app::withoutBlanks), the identifiers of the worklist
    // entry it was filled from. No picture: that is the capture's.
    app::Examination examination() const;

    // 新建: clears the organ selection and the diagnosis picture (through the
    // signals below), empties the particulars and the report texts, marks
    // the form unfiled and puts the cursor into the name box. Department,
    // doctors, date, age unit and address title stay for the next patient.
    void newExamination();

    // Applies an input font size to the three report texts; `store` writes it
    // to the settings. The report options announce it to the settings page.
    void setReportFontSize(int size, bool store);

    // The filing button's caption: "记录备案" until filed, "记录成功！" after.
    QString filingIndicator() const;
    void setFilingIndicator(const QString& caption);
    void resetFilingIndicator();

    // Particulars taken from another system (a worklist entry): the name,
    // the age, an unknown sex or an empty department or referring doctor
    // leaves its box as it is; the age unit is taken with an age. The
    // entry's identifiers go with the examination until 新建 or
    // forgetExternalIdentity(). The form counts as changed.
    void fillParticulars(const app::Examination& from);
    void forgetExternalIdentity() { m_external = {}; }

    // Appends composed text to the findings or the impression, replaces the
    // remark. Texts may use CR LF line breaks.
    void appendFindings(const QString& text);
    void appendImpression(const QString& text);
    void replaceRemark(const QString& text);

    // Controls other parts of the page attach to.
    QPushButton* filingButton() const { return m_filingButton; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* personalTemplateButton() const { return m_templateButton; }
    QPlainTextEdit* findingsEdit() const { return m_findings; }
    QPlainTextEdit* impressionEdit() const { return m_impression; }
    QPlainTextEdit* remarkEdit() const { return m_remark; }
    QLineEdit* nameEdit() const { return m_name; }
    QDateEdit* dateBox() const { return m_date; }

Q_SIGNALS:
    // NewExamination and the clearing strip ask the organ selection and the
    // picture subsystem to clear what they own.
    void selectionClearRequested();
    void diagnosisPictureClearRequested();
    // A right click on 新建 after clearing the form: grab a picture for the
    // new patient when the video runs.
    void newExaminationGrabRequested();
    // The particulars were cleared for a new patient (either button on 新建).
    void newPatientStarted();

private:
    void buildParticulars(QWidget* group);
    void buildReportTexts(QWidget* group);
    void buildButtons(QWidget* page);
    void declareHints(QWidget* page, QWidget* group);
    void connectResets();

    void chooseAddressTitle(app::AddressTitle title);
    // None: the stored setting names no title; the caption stays empty (and
    // wide) until one is chosen, and the examination says 地址.
    void applyAddressTitle(std::optional<app::AddressTitle> title);
    void setAgeUnit(app::AgeUnit unit);
    void departmentPopupOpening();
    void departmentChosen(int index);
    void departmentEdited(const QString& text);
    void fillReferringDoctors(const QString& department);
    void refillStaffLists();
    void applyOptions();
    void popUpReportMenu(ReportTextEdit* editor, const QPoint& globalPos);
    void newExaminationWithGrab();
    void clearDiagnosis(bool keepRemark);
    void clearForNewPatient();
    void updateTemplateButtonOnCaption(const QPoint& pos);
    void hideTemplateButtonByDefault();

    app::AppContext& m_context;
    admin::StaffLists& m_staff;
    admin::ReportOptions& m_options;
    app::Layout m_layout;

    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    app::ClickableLabel* m_sexLabel = nullptr;
    SexEdit* m_sex = nullptr;
    app::ClickableLabel* m_ageLabel = nullptr;
    app::NumberEdit* m_age = nullptr;
    app::ClickableLabel* m_ageUnit = nullptr;
    app::ClickableLabel* m_addressLabel = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_departmentLabel = nullptr;
    PopupComboBox* m_department = nullptr;
    QLabel* m_dateLabel = nullptr;
    QDateEdit* m_date = nullptr;
    PopupComboBox* m_referringDoctor = nullptr;
    PopupComboBox* m_examiningDoctor = nullptr;
    app::ClickableLabel* m_findingsTitle = nullptr;
    app::ClickableLabel* m_impressionTitle = nullptr;
    app::ClickableLabel* m_remarkTitle = nullptr;
    ReportTextEdit* m_findings = nullptr;
    ReportTextEdit* m_impression = nullptr;
    ReportTextEdit* m_remark = nullptr;
    QPushButton* m_templateButton = nullptr;
    app::RightClickButton* m_filingButton = nullptr;
    app::RightClickButton* m_newButton = nullptr;
    app::ClickableLabel* m_clearingStrip = nullptr;

    QMenu* m_ageUnitMenu = nullptr;
    QMenu* m_addressMenu = nullptr;
    QMenu* m_reportMenu = nullptr;

    app::AgeUnit m_ageUnitValue = app::AgeUnit::Years;
    std::optional<app::AddressTitle> m_addressTitle;
    app::ExternalIdentity m_external;

    // The department shown when its drop-down list was opened, without blanks.
    QString m_rememberedDepartment;
};

} // namespace report
