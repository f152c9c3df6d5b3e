#include "workstation/examination_filing.h"

#include "admin/staff_lists.h"
#include "app/long_work.h"
#include "app/ui/dialogs.h"
#include "records/filing_picture.h"
#include "records/record_schema.h"
#include "records/record_values.h"
#include "records/ui/record_page.h"
#include "report/ui/diagnosis_page.h"

using namespace Qt::StringLiterals;

namespace workstation {

ExaminationFiling::ExaminationFiling(report::DiagnosisPage& diagnosis, records::RecordPage& records, admin::StaffLists& staff,
                                     QObject* parent)
    : QObject(parent)
    , m_encoding(this)
    , m_diagnosis(diagnosis)
    , m_records(records)
    , m_staff(staff)
{
}

void ExaminationFiling::file(const app::Examination& given)
{
    // A second click while the picture of the first is being encoded files
    // nothing more.
    if (m_encoding.isRunning())
        return;
    // The form and the picture as they are at the click: the sonographer may
    // go on typing while the picture is encoded.
    const QImage picture = m_picture ? m_picture() : QImage();
    auto exam = std::make_shared<app::Examination>(given);
    exam->picture.clear();
    if (picture.isNull()) {
        store(*exam, false);
        return;
    }
    // Encoding the report picture is most of a filing's time: it runs off
    // the window's thread, under the wait cursor once it lasts.
    auto bytes = std::make_shared<QByteArray>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&m_encoding, &app::LongWork::finished, this, [this, exam, bytes, connection] {
        disconnect(*connection);
        exam->picture = *bytes;
        // A report picture that could not be encoded is not filed without it
        // under "记录成功！": the sonographer would only find the record
        // without its picture later.
        store(*exam, exam->picture.isEmpty());
    });
    m_encoding.start([picture, bytes] { *bytes = records::filingPictureBytes(picture); });
}

void ExaminationFiling::store(const app::Examination& exam, bool pictureLost)
{
    records::FilingResult result{-1, records::FilingFailure::PictureNotEncoded};
    if (!pictureLost) {
        // The database commit waits for the disk.
        app::WaitCursor waiting;
        result = m_records.fileExamination(exam);
    }
    if (!result.ok()) {
        m_diagnosis.showFilingOutcome(false);
        app::dialogs::error(m_diagnosis.window(), app::dialogs::errorTitle(), records::filingFailureMessage(result.failure));
        Q_EMIT finished(false);
        return;
    }
    // The lists learn what the record keeps (its fields hold 30 bytes), not
    // a longer text typed into the form.
    const auto kept = [](const QString& field, const QString& text) {
        for (const records::FieldDef& f : records::recordFields()) {
            if (f.name == field)
                return records::detail::cutToBytes(app::withoutBlanks(text), f.maxLength);
        }
        return app::withoutBlanks(text);
    };
    m_staff.learnFromFiling(kept(records::fieldname::department(), exam.department),
                            kept(records::fieldname::referringDoctor(), exam.referringDoctor),
                            kept(records::fieldname::examiningDoctor(), exam.examiningDoctor));
    // Learning refills the form's lists, which may count as a change of the
    // form: the outcome is shown last.
    m_diagnosis.showFilingOutcome(true);
    Q_EMIT filed(result.index, exam);
    Q_EMIT finished(true);
}

} // namespace workstation
