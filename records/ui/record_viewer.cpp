/*
 * Builds the "诊断" group, placing each label and box for the compact or wide window, and moves one
 * examination into those controls and back out. showRecord() reads the record through
 * readExamination() and hands it to showExamination(), which turns the stored CR LF line breaks
 * into plain ones and decodes the picture for the canvas. examination() reverses those conversions
 * and returns the picture's stored bytes unchanged; what the controls cannot give back (record
 * number, picture bytes, age unit, address title) is held in fields. showEmpty() and reset()
 * differ in what they keep: reset() also restores the department, captions and record number.
 */
#include "records/ui/record_viewer.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/ui/layout.h"
#include "app/ui/plain_text_box.h"
#include "records/filing_picture.h"
#include "records/record_file.h"
#include "records/record_database.h"
#include "app/ui/particulars_places.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

using namespace app::particulars_places;

// The rest of the viewer inside its group; the particulars and the report
// texts sit where the examination form has them (app/ui/particulars_places.h).
const app::Placement kCanvas{{17, 74, 472, 184}, {18, 80, 592, 231}};
const app::Placement kFindingsTitle{{4, 262, 200, 22}, {6, 316, 300, 24}};

// placeControl() names the control by layout and stem and sets its geometry from the placement for
// that layout.
QLabel* label(QWidget* parent, app::Layout l, const char* stem, const QString& caption, const app::Placement& p)
{
    auto* w = new QLabel(caption, parent);
    app::placeControl(w, l, stem, p);
    return w;
}

template <class Edit>
Edit* edit(QWidget* parent, app::Layout l, const char* stem, const app::Placement& p)
{
    auto* w = new Edit(parent);
    app::placeControl(w, l, stem, p);
    return w;
}

} // namespace

RecordViewer::RecordViewer(app::Layout layout, QWidget* parent)
    : QGroupBox(u"诊断"_s, parent)
    , m_layout(layout)
{
    const app::Layout l = layout;
    // This group's object name is chosen here per layout instead of through controlName().
    setObjectName(l == app::Layout::Compact ? u"小记录诊断分组框"_s : u"诊断分组框1"_s);
    label(this, l, "记录姓名标签", u"姓名"_s, kNameLabel);
    m_name = edit<QLineEdit>(this, l, "记录姓名编辑框", kName);
    label(this, l, "记录性别标签", u"性别"_s, kSexLabel);
    m_sex = edit<QLineEdit>(this, l, "记录性别编辑框", kSex);
    label(this, l, "记录年龄标签", u"年龄"_s, kAgeLabel);
    m_age = edit<QLineEdit>(this, l, "记录年龄编辑框", kAge);
    m_ageUnit = label(this, l, "记录岁标签", u"岁"_s, kAgeUnit);
    // The address and department controls get no placement here; setAddressTitle(), called at the
    // end of the constructor, gives them their geometry.
    m_addressLabel = new QLabel(this);
    m_addressLabel->setObjectName(app::controlName(l, "记录地址标签"));
    m_address = new QLineEdit(this);
    m_address->setObjectName(app::controlName(l, "记录地址编辑框"));
    m_departmentLabel = new QLabel(u"科室"_s, this);
    m_departmentLabel->setObjectName(app::controlName(l, "记录科室标签"));
    m_department = new QLineEdit(this);
    m_department->setObjectName(app::controlName(l, "记录科室编辑框"));
    label(this, l, "记录日期标签", u"检查日期"_s, kDateLabel);
    m_date = edit<QDateEdit>(this, l, "记录日期框", kDate);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    // Until a record is shown the date box holds today.
    m_date->setDate(QDate::currentDate());
    label(this, l, "记录送检医师标签", u"送检医师"_s, kReferringLabel);
    m_referring = edit<QLineEdit>(this, l, "记录送检医师编辑框", kReferring);
    label(this, l, "记录检查医师标签", u"检查医师"_s, kExaminingLabel);
    m_examining = edit<QLineEdit>(this, l, "记录检查医师编辑框", kExamining);
    m_canvas = label(this, l, "记录画板", QString(), kCanvas);
    m_canvas->setAlignment(Qt::AlignCenter);
    m_canvas->setFrameShape(QFrame::StyledPanel);
    label(this, l, "记录描述标签", u"超声所见："_s, kFindingsTitle);
    m_findings = edit<app::PlainTextBox>(this, l, "记录描述编辑框", kFindings);
    label(this, l, "记录结论标签", u"超声提示："_s, kImpressionTitle);
    m_impression = edit<app::PlainTextBox>(this, l, "记录结论编辑框", kImpression);
    label(this, l, "记录备注标签", u"备注："_s, kRemarkTitle);
    m_remark = edit<app::PlainTextBox>(this, l, "记录备注编辑框", kRemark);
    setAddressTitle(app::AddressTitle::Address);
}

void RecordViewer::setAddressTitle(app::AddressTitle title)
{
    m_addressTitle = title;
    const QString caption = app::addressTitleCaption(title);
    m_addressLabel->setText(caption);
    // The longer captions take more room; the address box (and in the
    // compact window the department beside it) move right to make it.
    const int w = caption.size() == 3 ? 36 : 26;
    if (m_layout == app::Layout::Compact) {
        m_addressLabel->setGeometry(254, 18, w, 22);
        m_address->setGeometry(256 + w, 18, 88, 22);
        m_departmentLabel->setGeometry(352 + w, 18, 26, 22);
        m_department->setGeometry(378 + w, 18, 108 - w, 22);
    } else {
        m_addressLabel->setGeometry(323, 20, w, 24);
        m_address->setGeometry(325 + w, 20, 132 - w, 24);
        m_departmentLabel->setGeometry(459, 20, 26, 24);
        m_department->setGeometry(487, 20, 124, 24);
    }
}

void RecordViewer::showRecord(const records::RecordFile& file, int number)
{
    // The number is stored before the record is read, so shownRecord() names it from here on.
    m_shownRecord = number;
    showExamination(records::readExamination(file, number));
}

void RecordViewer::showExamination(const app::Examination& exam)
{
    m_name->setText(exam.name);
    m_sex->setText(app::sexCaption(exam.sex));
    m_age->setText(exam.age);
    // The enum is kept besides the caption, so examination() can return the unit without reading
    // it back from the label text.
    m_ageUnitValue = exam.ageUnit;
    m_ageUnit->setText(app::ageUnitCaption(exam.ageUnit));
    setAddressTitle(exam.addressTitle);
    m_address->setText(exam.address);
    m_department->setText(exam.department);
    // Report texts are stored with CR LF line breaks.
    const auto report = [](QString text) { return text.replace(u"\r\n"_s, u"\n"_s); };
    m_findings->setPlainText(report(exam.findings));
    m_impression->setPlainText(report(exam.impression));
    m_remark->setPlainText(report(exam.remark));
    m_date->setDateTime(exam.time);
    m_referring->setText(exam.referringDoctor);
    m_examining->setText(exam.examiningDoctor);
    // The stored bytes are kept unchanged for examination(); the canvas only gets an image decoded
    // for its own size.
    m_pictureBytes = exam.picture;
    m_canvas->setPixmap(QPixmap::fromImage(records::decodeShownPicture(m_pictureBytes, m_canvas->size())));
}

void RecordViewer::showEmpty()
{
    // The department box, the age unit, the address caption and the shown record number are left
    // as they were.
    for (QLineEdit* e : {m_name, m_sex, m_age, m_address, m_referring, m_examining})
        e->clear();
    for (QPlainTextEdit* e : {m_findings, m_impression, m_remark})
        e->clear();
    m_date->setDateTime(QDateTime::currentDateTime());
    m_pictureBytes.clear();
    m_canvas->clear();
}

void RecordViewer::reset()
{
    showEmpty();
    m_department->clear();
    // Puts the unit, the address caption and the record number back to what the constructor and
    // the header start with.
    m_ageUnitValue = app::AgeUnit::Years;
    m_ageUnit->setText(app::ageUnitCaption(m_ageUnitValue));
    setAddressTitle(app::AddressTitle::Address);
    m_shownRecord = 0;
}

app::Examination RecordViewer::examination() const
{
    app::Examination e;
    e.name = m_name->text();
    // A sex box whose text is no known caption gives Unknown.
    e.sex = app::sexFromCaption(m_sex->text()).value_or(app::Sex::Unknown);
    e.age = m_age->text();
    e.ageUnit = m_ageUnitValue;
    e.addressTitle = m_addressTitle;
    e.address = m_address->text();
    e.department = m_department->text();
    // Example: "a\nb" in a box gives "a\r\nb", matching how the texts are stored.
    const auto report = [](const QPlainTextEdit* edit) { return edit->toPlainText().replace(u"\n"_s, u"\r\n"_s); };
    e.findings = report(m_findings);
    e.impression = report(m_impression);
    e.remark = report(m_remark);
    e.time = m_date->dateTime();
    e.referringDoctor = m_referring->text();
    e.examiningDoctor = m_examining->text();
    e.picture = m_pictureBytes;
    return e;
}

} // namespace records
