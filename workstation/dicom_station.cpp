/*
 * Wires DICOM sending into the shell. The constructor builds an outbox that reads the session's
 * file and the cached settings through lambdas, plus controls without a parent that the pages
 * place. attach must run before any filing, worklist or send request, because it stores the pages
 * and printing controls that those paths dereference. A worklist choice fills the diagnosis form
 * and stays in m_chosen until a new examination starts or a filing goes through. examinationFiled
 * merges that choice into the study identity and, when sending is automatic, enqueues pictures
 * with a report snapshot; sendRecord enqueues the record on show when the strip asks.
 */
#include "workstation/dicom_station.h"

#include <QPushButton>

#include "admin/report_options.h"
#include "app/ui/app_context.h"
#include "app/ui/layout.h"
#include "capture/diagnosis_picture.h"
#include "dicom/ui/dicom_settings_group.h"
#include "dicom/ui/send_status_strip.h"
#include "dicom/ui/worklist_window.h"
#include "output/ui/report_output_controls.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/ui/record_page.h"
#include "report/ui/diagnosis_page.h"

using namespace Qt::StringLiterals;

namespace workstation {

DicomStation::DicomStation(app::AppContext& context, records::RecordSession& session, admin::ReportOptions& options,
                           QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_session(session)
    , m_options(options)
    , m_settings(dicom::Settings::load(context.settings()))
{
    m_outbox = new dicom::Outbox([this] { return m_session.file(); }, [this] { return m_settings; }, this);
    // The lent state is read through this predicate each time the outbox asks.
    m_outbox->setHeld([this] { return m_session.isLent(); });
    // The pages take these and put them at their places.
    m_worklistButton = new QPushButton(u"工作列表"_s);
    m_worklistButton->setToolTip(u"从 RIS 的工作列表选择今天的患者，填入姓名、性别、年龄、送检科室和医师。"_s);
    m_strip = new dicom::SendStatusStrip(*m_outbox, nullptr);
    m_group = new dicom::DicomSettingsGroup(m_context, nullptr);
    m_group->setObjectName(app::controlName(m_context.layout(), "DICOM分组框"));
}

void DicomStation::attach(report::DiagnosisPage& diagnosis, records::RecordPage& records, const capture::ComposeCanvas& compose,
                          output::ReportOutputControls& diagnosisPrinting, output::ReportOutputControls& recordPrinting)
{
    m_diagnosis = &diagnosis;
    m_records = &records;
    m_compose = &compose;
    m_diagnosisPrinting = &diagnosisPrinting;
    m_recordPrinting = &recordPrinting;

    connect(m_worklistButton, &QPushButton::clicked, this, &DicomStation::openWorklist);
    // A new patient is typed by hand until the worklist is asked again.
    connect(&diagnosis, &report::DiagnosisPage::newExaminationStarted, this, [this] { m_chosen.reset(); });

    connect(&records, &records::RecordPage::recordShown, this, [this](int row) {
        m_shownRow = row;
        m_strip->showItem(itemNumberOf(row));
    });
    connect(m_strip, &dicom::SendStatusStrip::sendRequested, this, &DicomStation::sendRecord);

    connect(m_group, &dicom::DicomSettingsGroup::changed, this, [this] {
        // The settings are reloaded from storage rather than taken from the group, then pump is
        // called so the outbox works with the new values.
        m_settings = dicom::Settings::load(m_context.settings());
        m_outbox->pump();
    });
}

void DicomStation::databaseOpened()
{
    m_outbox->attach();
    if (m_strip)
        m_strip->showItem(0);
}

int DicomStation::itemNumberOf(int row) const
{
    records::RecordFile* f = m_session.file();
    return f && row > 0 ? f->readAt(row, records::fieldname::itemNumber()).toInt() : 0;
}

void DicomStation::openWorklist()
{
    // m_window is a QPointer, so after the window closes and deletes itself it reads null and a
    // fresh window is built; an open window is reused and queried again.
    if (!m_window) {
        // Parented to the diagnosis page's window, so attach must have run; the settings lambda
        // lets later changes reach an open window.
        m_window = new dicom::WorklistWindow([this] { return m_settings; }, m_diagnosis->window());
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &dicom::WorklistWindow::chosen, this, &DicomStation::fillFrom);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->query();
}

void DicomStation::fillFrom(const dicom::WorklistEntry& entry)
{
    if (!m_diagnosis)
        return;
    // The particulars come from the entry together with the date of the examination on the form.
    m_diagnosis->fillParticulars(dicom::particularsOf(entry, m_diagnosis->examination().time.date()));
    m_chosen = entry;
}

void DicomStation::examinationFiled(int index, const app::Examination& filed)
{
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    const int row = db->itemRow(index);
    const int item = itemNumberOf(row);
    // Filings without a positive item number are skipped entirely and keep the worklist choice.
    if (item <= 0)
        return;
    // The worklist's patient ID, accession number and study UID came with
    // the examination.
    dicom::StudyIdentity identity = dicom::studyIdentityOf(filed);
    const bool fromWorklist = m_chosen.has_value();
    if (fromWorklist) {
        // The RIS's own spelling, so the PACS files the objects under its
        // order.
        identity.patientName = m_chosen->rawName;
        identity.birthDate = m_chosen->birthDate;
        identity.studyDescription = m_chosen->requestedProcedure;
        identity.referringPhysician = m_chosen->referringPhysician;
    }
    // The identity returned by studyOf is used from here on; only a worklist-based one is stored
    // for the item.
    identity = m_outbox->studyOf(item, identity);
    if (fromWorklist)
        m_outbox->rememberStudy(item, identity, true);
    // Cleared once a filing gets this far, so the next examination is not tied to this worklist
    // patient.
    m_chosen.reset();
    if (m_records)
        m_strip->showItem(item);
    // Without automatic sending, only the strip's state changes; sending waits for a request from
    // the strip.
    if (!m_settings.autoSend)
        return;
    dicom::ExaminationToSend exam;
    exam.item = item;
    exam.identity = identity;
    exam.fromWorklist = fromWorklist;
    // The previous picture comes before the current one, and null pictures are dropped, so an exam
    // may carry none.
    for (const QImage& p : {m_compose->previousPicture(), m_compose->currentPicture()}) {
        if (!p.isNull())
            exam.pictures.append(p);
    }
    // The report as printed now (title, logo, picture), of the examination
    // as it was filed.
    exam.report = m_diagnosisPrinting->snapshot();
    exam.report.examination = filed;
    // Any option other than A4 maps to sixteenmo.
    exam.paper = m_options.paperIsA4() ? output::Paper::A4 : output::Paper::Sixteenmo;
    m_outbox->enqueue(exam);
}

void DicomStation::sendRecord(int item)
{
    records::RecordFile* f = m_session.file();
    // A request is honoured only while its item is still the record shown; a stale request, or no
    // record shown, does nothing.
    if (!f || m_shownRow <= 0 || itemNumberOf(m_shownRow) != item)
        return;
    // Built from the stored record rather than the form, with the record page's snapshot as the
    // report.
    dicom::ExaminationToSend exam = dicom::examinationFromRecord(*f, m_shownRow);
    exam.report = m_recordPrinting->snapshot();
    exam.paper = m_options.paperIsA4() ? output::Paper::A4 : output::Paper::Sixteenmo;
    m_outbox->enqueue(exam);
}

} // namespace workstation
