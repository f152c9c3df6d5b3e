#include "workstation/dicom_station.h"

#include <QDateEdit>
#include <QPushButton>

#include "admin/report_options.h"
#include "admin/ui/settings_places.h"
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
#include "records/ui/record_places.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/diagnosis_places.h"
#include "report/ui/exam_form.h"

using namespace Qt::StringLiterals;

DicomStation::DicomStation(AppContext& context, records::RecordSession& session, admin::ReportOptions& options,
                           QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_session(session)
    , m_options(options)
    , m_settings(dicom::Settings::load(context.settings()))
{
    m_outbox = new dicom::Outbox([this] { return m_session.file(); }, [this] { return m_settings; }, this);
    m_outbox->setHeld([this] { return m_session.isLent(); });
}

void DicomStation::attach(DiagnosisPage& diagnosis, RecordPage& records, QWidget& settingsPage,
                          const ComposeCanvas& compose, output::ReportOutputControls& diagnosisPrinting,
                          output::ReportOutputControls& recordPrinting)
{
    const Layout layout = m_context.layout();
    m_diagnosis = &diagnosis;
    m_records = &records;
    m_compose = &compose;
    m_diagnosisPrinting = &diagnosisPrinting;
    m_recordPrinting = &recordPrinting;

    m_worklistButton = new QPushButton(u"工作列表"_s, &diagnosis);
    placeControl(m_worklistButton, layout, "工作列表按钮", diagnosis_places::kWorklistButton);
    m_worklistButton->setToolTip(u"从 RIS 的工作列表选择今天的患者，填入姓名、性别、年龄、送检科室和医师。"_s);
    connect(m_worklistButton, &QPushButton::clicked, this, &DicomStation::openWorklist);
    // A new patient is typed by hand until the worklist is asked again.
    connect(diagnosis.form().newButton(), &QPushButton::clicked, this, [this] { m_chosen.reset(); });

    m_strip = new dicom::SendStatusStrip(*m_outbox, &records);
    placeControl(m_strip, layout, "发送状态条", record_places::kSendStrip);
    connect(&records, &RecordPage::recordShown, this, [this](int row) {
        m_shownRow = row;
        m_strip->showItem(itemNumberOf(row));
    });
    connect(m_strip, &dicom::SendStatusStrip::sendRequested, this, &DicomStation::sendRecord);

    m_group = new dicom::DicomSettingsGroup(m_context, &settingsPage);
    placeControl(m_group, layout, "DICOM分组框", admin::settings_places::kDicomGroup);
    connect(m_group, &dicom::DicomSettingsGroup::changed, this, [this] {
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
    if (!m_window) {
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
    ExamForm& form = m_diagnosis->form();
    const dicom::Age age = dicom::ageOn(entry.birthDate, form.dateBox()->date());
    form.fillParticulars(entry.name, entry.sex, age.value, age.unit, entry.department, entry.referringPhysician);
    m_chosen = entry;
}

void DicomStation::examinationFiled(int index)
{
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    const int row = db->itemRow(index);
    const int item = itemNumberOf(row);
    if (item <= 0)
        return;
    dicom::StudyIdentity identity;
    const ExamFields f = m_diagnosis->form().fields();
    identity.patientName = f.name;
    identity.sex = f.sex;
    identity.referringPhysician = f.referringDoctor;
    identity.studyTime = m_diagnosis->form().dateBox()->dateTime();
    const bool fromWorklist = m_chosen.has_value();
    if (fromWorklist) {
        // The RIS's own spelling and identifiers, so the PACS files the
        // objects under its order.
        identity.patientName = m_chosen->rawName;
        identity.patientId = m_chosen->patientId;
        identity.birthDate = m_chosen->birthDate;
        identity.accessionNumber = m_chosen->accessionNumber;
        identity.studyUid = m_chosen->studyUid;
        identity.studyDescription = m_chosen->requestedProcedure;
        identity.referringPhysician = m_chosen->referringPhysician;
    }
    identity = m_outbox->studyOf(item, identity);
    if (fromWorklist)
        m_outbox->rememberStudy(item, identity, true);
    m_chosen.reset();
    if (m_records)
        m_strip->showItem(item);
    if (!m_settings.autoSend)
        return;
    dicom::ExaminationToSend exam;
    exam.item = item;
    exam.identity = identity;
    exam.fromWorklist = fromWorklist;
    for (const QImage& p : {m_compose->previousPicture(), m_compose->currentPicture()}) {
        if (!p.isNull())
            exam.pictures.append(p);
    }
    exam.report = m_diagnosisPrinting->snapshot();
    exam.paper = m_options.paperIsA4() ? output::Paper::A4 : output::Paper::Sixteenmo;
    m_outbox->enqueue(exam);
}

void DicomStation::sendRecord(int item)
{
    records::RecordFile* f = m_session.file();
    if (!f || m_shownRow <= 0 || itemNumberOf(m_shownRow) != item)
        return;
    dicom::ExaminationToSend exam = dicom::examinationFromRecord(*f, m_shownRow);
    exam.report = m_recordPrinting->snapshot();
    exam.paper = m_options.paperIsA4() ? output::Paper::A4 : output::Paper::Sixteenmo;
    m_outbox->enqueue(exam);
}
