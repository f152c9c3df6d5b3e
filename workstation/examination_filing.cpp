#include "workstation/examination_filing.h"

#include <QDateEdit>
#include <QPushButton>

#include "admin/staff_lists.h"
#include "app/ui/dialogs.h"
#include "records/filing_picture.h"
#include "records/record_schema.h"
#include "records/record_search.h"
#include "records/record_values.h"
#include "records/ui/record_page.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/exam_form.h"
#include "report/ui/organ_selection.h"

using namespace Qt::StringLiterals;

ExaminationFiling::ExaminationFiling(DiagnosisPage& diagnosis, RecordPage& records, StaffLists& staff,
                                     QObject* parent)
    : QObject(parent)
    , m_diagnosis(diagnosis)
    , m_records(records)
    , m_staff(staff)
{
    connect(diagnosis.form().filingButton(), &QPushButton::clicked, this, &ExaminationFiling::file);
}

records::ExaminationRecord ExaminationFiling::examination() const
{
    return examinationWith(m_picture ? m_picture() : QImage());
}

records::ExaminationRecord ExaminationFiling::examinationWith(const QImage& picture) const
{
    const ExamForm& form = m_diagnosis.form();
    const ExamFields f = form.fields();
    records::ExaminationRecord exam;
    exam.time = form.dateBox()->dateTime();
    exam.name = f.name;
    exam.sex = f.sex;
    exam.age = f.age;
    exam.ageUnit = f.ageUnit;
    exam.addressTitle = f.addressTitle;
    exam.address = f.address;
    exam.findings = f.findings;
    exam.impression = f.impression;
    exam.remark = f.remark;
    exam.referringDoctor = f.referringDoctor;
    exam.examiningDoctor = f.examiningDoctor;
    exam.department = f.department;
    exam.picture = records::filingPictureBytes(picture);
    return exam;
}

void ExaminationFiling::file()
{
    ExamForm& form = m_diagnosis.form();
    const QImage picture = m_picture ? m_picture() : QImage();
    const records::ExaminationRecord exam = examinationWith(picture);
    // A report picture that could not be encoded is not filed without it under "记录成功！": the sonographer
    // would only find the record without its picture later.
    const bool pictureLost = !picture.isNull() && exam.picture.isEmpty();
    const records::FilingResult result = pictureLost ? records::FilingResult{-1, records::FilingFailure::PictureNotEncoded}
                                                     : m_records.fileExamination(exam);
    if (!result.ok()) {
        form.setFilingIndicator(u"记录失败！"_s);
        dialogs::error(m_diagnosis.window(), dialogs::errorTitle(), records::filingFailureMessage(result.failure));
        return;
    }
    m_diagnosis.selection().clearSelection();
    // The lists learn what the record keeps (its fields hold 30 bytes), not
    // a longer text typed into the form.
    const auto kept = [](const QString& field, const QString& text) {
        for (const records::FieldDef& f : records::recordFields()) {
            if (f.name == field)
                return records::detail::cutToBytes(records::withoutSpaces(text), f.maxLength);
        }
        return records::withoutSpaces(text);
    };
    m_staff.learnFromFiling(kept(records::fieldname::department(), exam.department),
                            kept(records::fieldname::referringDoctor(), exam.referringDoctor),
                            kept(records::fieldname::examiningDoctor(), exam.examiningDoctor));
    // Learning refills the form's lists, which may count as a change of the
    // form: the caption is set last.
    form.setFilingIndicator(u"记录成功！"_s);
    Q_EMIT filed();
}
