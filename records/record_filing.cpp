/*
 * Files an examination into a year, month and examination tree kept as records in the record file,
 * and reads one back. fileExamination opens a transaction on m_file. It reuses the last year and
 * month items when their captions match the examination's date, and appends new ones when they do
 * not. It then appends the examination item, writes its fields, and either commits or rolls back.
 * Only after a commit is the attached tree view told of the new items. readExamination reverses
 * the field writes, reading each field by record number.
 */
#include "records/record_database.h"

#include "records/record_schema.h"
#include "records/record_search.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace fieldname;

namespace {

FilingFailure filingFailure(RecordFile::Failure f)
{
    // None and Other both become FilingFailure::Other, so a caller always gets a failure value
    // back.
    switch (f) {
    case RecordFile::Failure::DiskFull:
        return FilingFailure::DiskFull;
    case RecordFile::Failure::NotWritable:
        return FilingFailure::NotWritable;
    case RecordFile::Failure::InUse:
        return FilingFailure::InUse;
    case RecordFile::Failure::None:
    case RecordFile::Failure::Other:
        break;
    }
    return FilingFailure::Other;
}

} // namespace

// Returns the child with the largest item index under parent, where -1 means top level. It returns
// -1 when there is no child or goToItem fails, and fileExamination reads the caption only after a
// non-negative result.
int RecordDatabase::lastChild(int parent)
{
    const Condition under = Field(parentIndex()) == parent;
    // largestValue yields 0 both for no match and for a real 0, so existence is checked first.
    if (!m_file.exists(under))
        return -1;
    // The largest index counts as the last child: children 5, 9 and 12 give 12.
    const int last = m_file.largestValue(itemIndex(), under).toInt();
    return goToItem(last) ? last : -1;
}

FilingResult RecordDatabase::fileExamination(const app::Examination& given)
{
    const app::Examination exam = app::withoutBlanks(given);
    const QDate day = exam.time.date();
    // No zero padding is used, so month 3 gives the caption 3月.
    const QString yearName = QString::number(day.year()) + u"年"_s;
    const QString monthName = QString::number(day.month()) + u"月"_s;
    const QString& name = exam.name;
    // An examination of unknown sex has always been stored as female.
    const int sex = exam.sex == app::Sex::Male ? 1 : 2;
    // Sex code 1 picks MaleExamIcon and code 2 picks OtherExamIcon; the selected icon is the next
    // number, added when the view is told.
    const int examIcon = sex == 1 ? int(MaleExamIcon) : int(OtherExamIcon);

    // Every append and write happens inside one transaction, so a failure leaves neither new
    // folders nor a half-written examination.
    if (!m_file.begin())
        return {-1, filingFailure(m_file.lastFailure())};
    // Only the last year and its last month are compared: an examination
    // dated earlier than the last one filed gets new items at the end.
    int year = lastChild(-1);
    int month = -1;
    if (year >= 0 && m_file.read(caption()).toString() != yearName)
        year = -1;
    if (year >= 0) {
        month = lastChild(year);
        if (month >= 0 && m_file.read(caption()).toString() != monthName)
            month = -1;
    }
    // These flags are remembered so that the view is sent only the folders created here.
    const bool newYear = year < 0, newMonth = month < 0;
    if (newYear)
        year = appendRow(-1, yearName, FolderClosedIcon);
    // A failed year append leaves year at -1, so no month or examination row is appended and ok is
    // false.
    if (year >= 0 && newMonth)
        month = appendRow(year, monthName, FolderClosedIcon);
    // Day 5 with a given name gives the caption "5—" followed by that name.
    const QString examCaption = QString::number(day.day()) + u"—"_s + name;
    const int index = month >= 0 ? appendRow(month, examCaption, examIcon) : -1;
    // The && chain stops at the first failed write, and that write's failure is the one reported.
    bool ok = index >= 0 && m_file.write(fieldname::sex(), sex) && m_file.write(fieldname::name(), name)
              && m_file.write(age(), exam.age) && m_file.write(ageUnit(), app::ageUnitCode(exam.ageUnit))
              && m_file.write(addressTitle(), app::addressTitleCode(exam.addressTitle))
              && m_file.write(address(), exam.address) && m_file.write(findings(), exam.findings)
              && m_file.write(impression(), exam.impression) && m_file.write(remark(), exam.remark)
              && m_file.write(examTime(), exam.time) && m_file.write(referringDoctor(), exam.referringDoctor)
              && m_file.write(examiningDoctor(), exam.examiningDoctor) && m_file.write(department(), exam.department)
              && m_file.write(picture(), exam.picture);
    if (!ok) {
        // The failure is read before rollback so that it describes the step that failed.
        const FilingFailure why = filingFailure(m_file.lastFailure());
        m_file.rollback();
        return {-1, why};
    }
    // A failed commit returns without touching the view.
    if (!m_file.commit())
        return {-1, filingFailure(m_file.lastFailure())};
    // The tree view learns of the items only once they are stored.
    if (m_view) {
        if (newYear)
            m_view->append({-1, yearName, int(FolderClosedIcon), int(FolderClosedIcon) + 1, year});
        if (newMonth)
            m_view->append({year, monthName, int(FolderClosedIcon), int(FolderClosedIcon) + 1, month});
        m_view->append({month, m_file.read(caption()).toString(), examIcon, examIcon + 1, index});
    }
    return {index, FilingFailure::None};
}

app::Examination readExamination(const RecordFile& file, int number)
{
    const auto value = [&](const QString& field) { return file.readAt(number, field); };
    app::Examination exam;
    exam.name = value(name()).toString();
    exam.sex = app::sexFromCode(value(sex()).toInt());
    exam.age = value(age()).toString();
    // Codes that do not map fall back to Years and Address.
    exam.ageUnit = app::ageUnitFromCode(value(ageUnit()).toInt()).value_or(app::AgeUnit::Years);
    exam.addressTitle = app::addressTitleFromCode(value(addressTitle()).toInt()).value_or(app::AddressTitle::Address);
    exam.address = value(address()).toString();
    exam.department = value(department()).toString();
    exam.time = value(examTime()).toDateTime();
    exam.referringDoctor = value(referringDoctor()).toString();
    exam.examiningDoctor = value(examiningDoctor()).toString();
    exam.findings = value(findings()).toString();
    exam.impression = value(impression()).toString();
    exam.remark = value(remark()).toString();
    exam.picture = value(picture()).toByteArray();
    return exam;
}

} // namespace records
