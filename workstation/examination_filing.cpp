#include "workstation/examination_filing.h"

#include <QDateEdit>
#include <QPushButton>

#include "admin/staff_lists.h"
#include "app/long_work.h"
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

ExaminationFiling::ExaminationFiling(DiagnosisPage& diagnosis, RecordPage& records, admin::StaffLists& staff,
                                     QObject* parent)
    : QObject(parent)
    , m_encoding(this)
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
    // A second click while the picture of the first is being encoded files
    // nothing more.
    if (m_encoding.isRunning())
        return;
    // The form and the picture as they are at the click: the sonographer may
    // go on typing while the picture is encoded.
    const QImage picture = m_picture ? m_picture() : QImage();
    auto exam = std::make_shared<records::ExaminationRecord>(examinationWith(QImage()));
    if (picture.isNull()) {
        store(*exam, false);
        return;
    }
    // Encoding the report picture is most of a filing's time: it runs off
    // the window's thread, under the wait cursor once it lasts.
    auto bytes = std::make_shared<QByteArray>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_encoding, &LongWork::finished, this, [this, exam, bytes, connection] {
        disconnect(*connection);
        exam->picture = *bytes;
        // A report picture that could not be encoded is not filed without it
        // under "记录成功！": the sonographer would only find the record
        // without its picture later.
        store(*exam, exam->picture.isEmpty());
    });
    m_encoding.start([picture, bytes] { *bytes = records::filingPictureBytes(picture); });
}

void ExaminationFiling::store(const records::ExaminationRecord& exam, bool pictureLost)
{
    ExamForm& form = m_diagnosis.form();
    records::FilingResult result{-1, records::FilingFailure::PictureNotEncoded};
    if (!pictureLost) {
        // The database commit waits for the disk.
        WaitCursor waiting;
        result = m_records.fileExamination(exam);
    }
    if (!result.ok()) {
        form.setFilingIndicator(u"记录失败！"_s);
        dialogs::error(m_diagnosis.window(), dialogs::errorTitle(), records::filingFailureMessage(result.failure));
        Q_EMIT finished(false);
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
    Q_EMIT filed(result.index);
    Q_EMIT finished(true);
}
