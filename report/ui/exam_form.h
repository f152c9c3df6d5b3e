#pragma once
// The examination form of the diagnosis page: the patient's particulars, the
// examination date, the referring department and doctor, the examining
// doctor and the three report texts, with the filing button whose caption
// tells whether the form was filed since its last change.

#include <QDate>
#include <QObject>
#include <QString>

#include "app/layout_kind.h"
#include "app/ui/right_click_button.h"
#include "report/ui/report_text_edit.h"

class AppContext;
class ClickableLabel;
class NumberEdit;
class PopupComboBox;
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
class SexEdit;

// What filing and printing read from the form. Report texts carry CR LF line
// breaks; the age unit and the address title are the captions shown.
struct ExamFields {
    QString name;
    QString sex;
    QString age;
    QString ageUnit;
    QString addressTitle;
    QString address;
    QString department;
    QDate examDate;
    QString referringDoctor;
    QString examiningDoctor;
    QString findings;
    QString impression;
    QString remark;
};

class ExamForm : public QObject {
    Q_OBJECT
public:
    // Builds the form's controls: the particulars and report texts in
    // `group`, the filing and new-examination buttons and the clearing strip
    // on `page`.
    ExamForm(AppContext& context, admin::StaffLists& staff, admin::ReportOptions& options, QWidget* page, QWidget* group);

    ExamFields fields() const;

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
    // sex, age with its unit, department and referring doctor; an empty
    // value leaves its box as it is. The form counts as changed.
    void fillParticulars(const QString& name, const QString& sex, const QString& age, const QString& ageUnit,
                         const QString& department, const QString& referringDoctor);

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

private:
    void buildParticulars(QWidget* group);
    void buildReportTexts(QWidget* group);
    void buildButtons(QWidget* page);
    void declareHints(QWidget* page, QWidget* group);
    void connectResets();

    void chooseAddressTitle(int code);
    void applyAddressTitle(const QString& caption);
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

    AppContext& m_context;
    admin::StaffLists& m_staff;
    admin::ReportOptions& m_options;
    Layout m_layout;

    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_name = nullptr;
    ClickableLabel* m_sexLabel = nullptr;
    SexEdit* m_sex = nullptr;
    ClickableLabel* m_ageLabel = nullptr;
    NumberEdit* m_age = nullptr;
    ClickableLabel* m_ageUnit = nullptr;
    ClickableLabel* m_addressLabel = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_departmentLabel = nullptr;
    PopupComboBox* m_department = nullptr;
    QLabel* m_dateLabel = nullptr;
    QDateEdit* m_date = nullptr;
    PopupComboBox* m_referringDoctor = nullptr;
    PopupComboBox* m_examiningDoctor = nullptr;
    ClickableLabel* m_findingsTitle = nullptr;
    ClickableLabel* m_impressionTitle = nullptr;
    ClickableLabel* m_remarkTitle = nullptr;
    ReportTextEdit* m_findings = nullptr;
    ReportTextEdit* m_impression = nullptr;
    ReportTextEdit* m_remark = nullptr;
    QPushButton* m_templateButton = nullptr;
    RightClickButton* m_filingButton = nullptr;
    RightClickButton* m_newButton = nullptr;
    ClickableLabel* m_clearingStrip = nullptr;

    QMenu* m_ageUnitMenu = nullptr;
    QMenu* m_addressMenu = nullptr;
    QMenu* m_reportMenu = nullptr;

    // The department shown when its drop-down list was opened, without blanks.
    QString m_rememberedDepartment;
};
