#include "records/export/record_export.h"

#include "app/examination.h"
#include "records/examination_store.h"
#include "records/record_schema.h"
#include "records/record_search.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// The fields the export reads, in the order of ExportRecord.
QStringList exportFields()
{
    using namespace fieldname;
    return {icon(),    examTime(),     name(),       sex(),        age(),           ageUnit(),
            addressTitle(), address(), impression(), department(), referringDoctor(), examiningDoctor()};
}

// The examination time as stored ("yyyy-MM-ddTHH:mm:ss.zzz"): the wall-clock
// time that was filed. Only its date and time of day are used, so it is held
// without a time zone (as UTC): a local-time conversion for each of tens of
// thousands of rows took most of a large export's time.
QDateTime storedWallClock(const QString& stored)
{
    if (stored.size() < 19)
        return {};
    const auto part = [&](int from, int length) { return QStringView(stored).mid(from, length).toInt(); };
    return QDateTime(QDate(part(0, 4), part(5, 2), part(8, 2)), QTime(part(11, 2), part(14, 2), part(17, 2)), Qt::UTC);
}

// The export's filter as the database's own condition, so that the
// database can count the examinations before any is read. exact is false
// when the day range cannot be put to the database (a year outside
// 1000..9998): the condition then takes more, and the filter decides.
Condition exportCondition(const ExportFilter& filter, bool* exact)
{
    using namespace fieldname;
    const QDate low = qMin(filter.from, filter.to);
    const QDate high = qMax(filter.from, filter.to);
    Condition c = Field(icon()) < int(FolderClosedIcon);
    // Stored times compare as text, which holds for four-digit years.
    *exact = low.isValid() && high.isValid() && low.year() >= 1000 && high.year() < 9999;
    if (*exact)
        c = c && Field(examTime()) >= QDateTime(low, QTime(0, 0)) && Field(examTime()) < QDateTime(high.addDays(1), QTime(0, 0));
    const QString dept = app::withoutBlanks(filter.department);
    if (!dept.isEmpty() && dept != u"所有科"_s)
        c = c && Field(department()) == dept;
    if (filter.thisPerson)
        c = c && Field(name()) == filter.personName && Field(sex()) == sexCode(filter.personSex);
    return c;
}

// How often reading reports its progress.
constexpr int kReadProgressStep = 256;

} // namespace

bool readExportRecords(const RecordFile& file, const ExportFilter& filter, QList<ExportRecord>& out,
                       const std::function<bool(qsizetype)>& progress)
{
    out.clear();
    // The database narrows the rows down; the export's own filter then
    // decides exactly, as for any row.
    bool exact = false;
    const Condition narrow = exportCondition(filter, &exact);
    bool stopped = false;
    qsizetype seen = 0;
    const bool read = file.scan(
        exportFields(), narrow,
        [&](int, const QVariantList& v) {
            // The scan cannot be left early: once stopped, the rest is passed over.
            if (stopped)
                return;
            if (progress && ++seen % kReadProgressStep == 0 && !progress(seen)) {
                stopped = true;
                return;
            }
            ExportRecord r;
            r.icon = v.at(0).toInt();
            r.examTime = storedWallClock(v.at(1).toString());
            r.name = v.at(2).toString();
            r.sex = v.at(3).toInt();
            r.age = v.at(4).toString();
            r.ageUnit = v.at(5).toInt();
            r.addressTitle = v.at(6).toInt();
            r.address = v.at(7).toString();
            r.impression = v.at(8).toString();
            r.department = v.at(9).toString();
            r.referringDoctor = v.at(10).toString();
            r.examiningDoctor = v.at(11).toString();
            if (passesExportFilter(r, filter))
                out.append(r);
        },
        true);
    if (stopped)
        out.clear();
    return read && !stopped;
}

qsizetype countExportRecords(const RecordFile& file, const ExportFilter& filter, bool* exact)
{
    bool isExact = false;
    const qsizetype n = file.count(exportCondition(filter, &isExact));
    if (exact)
        *exact = isExact;
    return n;
}

QString nothingToExportMessage()
{
    return u"数据库中没有找到符合条件的记录，不能导出。"_s;
}

namespace {

// The outcome of an export that ends without writing.
ExportOutcome ended(ExportOutcome::Status status, const QString& message = {})
{
    ExportOutcome outcome;
    outcome.status = status;
    outcome.message = message;
    return outcome;
}

// Writes the rows read (the reading took the first n steps of progress).
ExportOutcome writeExport(const QList<ExportRecord>& records, const QString& path, const ExportProgress& progress)
{
    ExportOutcome outcome;
    const qsizetype n = records.size();
    const ExportProgress writing = [&](qsizetype done, qsizetype rowsTotal) {
        return !progress || progress(n + done, n + rowsTotal);
    };
    const SpreadsheetResult written =
        writeSpreadsheet(path, spreadsheetFormatFor(path), exportSheetRows(records), writing);
    switch (written.status) {
    case SpreadsheetResult::Written: outcome.status = ExportOutcome::Written; break;
    case SpreadsheetResult::Cancelled: outcome.status = ExportOutcome::Cancelled; break;
    case SpreadsheetResult::Refused: outcome.status = ExportOutcome::Refused; break;
    case SpreadsheetResult::Failed: outcome.status = ExportOutcome::Failed; break;
    }
    outcome.rows = n;
    outcome.message = written.message;
    return outcome;
}

} // namespace

ExportOutcome exportExaminations(ExaminationStore& store, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress)
{
    const SpreadsheetFormat format = spreadsheetFormatFor(path);
    const QDate low = qMin(filter.from, filter.to);
    const QDate high = qMax(filter.from, filter.to);
    store.clearLastError();
    const QList<ExaminationSummary> found = store.between(low, high);
    if (!store.lastError().isEmpty())
        return ended(ExportOutcome::Failed, u"读取科室服务器失败，没有导出：%1"_s.arg(store.lastError()));
    // The selection is known before any examination is read whole: one the
    // format cannot hold is refused at once.
    const qsizetype expected = found.size();
    const QString department = app::withoutBlanks(filter.department);
    const bool narrowed = filter.thisPerson || (!department.isEmpty() && department != u"所有科"_s);
    if (!narrowed && expected > maxDataRows(format))
        return ended(ExportOutcome::Refused, tooManyRowsMessage(format, expected));
    const qsizetype total = 2 * expected + 1;
    if (progress && !progress(0, total))
        return ended(ExportOutcome::Cancelled);
    QList<ExportRecord> records;
    qsizetype seen = 0;
    for (const ExaminationSummary& s : found) {
        if (progress && !progress(++seen, total))
            return ended(ExportOutcome::Cancelled);
        // Deleted meanwhile from another room: no longer part of the export.
        const std::optional<app::Examination> e = store.loadWithoutPicture(s.key);
        if (!e) {
            if (store.lastError().isEmpty())
                continue;
            return ended(ExportOutcome::Failed, u"读取科室服务器失败，没有导出：%1"_s.arg(store.lastError()));
        }
        ExportRecord r;
        r.icon = e->sex == app::Sex::Male ? int(MaleExamIcon) : int(OtherExamIcon);
        // The wall-clock time, as a stored row gives it.
        r.examTime = QDateTime(e->time.date(), e->time.time(), Qt::UTC);
        r.name = e->name;
        r.sex = app::sexCode(e->sex);
        r.age = e->age;
        r.ageUnit = app::ageUnitCode(e->ageUnit);
        r.addressTitle = app::addressTitleCode(e->addressTitle);
        r.address = e->address;
        r.impression = e->impression;
        r.department = e->department;
        r.referringDoctor = e->referringDoctor;
        r.examiningDoctor = e->examiningDoctor;
        if (passesExportFilter(r, filter))
            records.append(r);
    }
    if (records.isEmpty())
        return ended(ExportOutcome::NothingFound, nothingToExportMessage());
    if (records.size() > maxDataRows(format))
        return ended(ExportOutcome::Refused, tooManyRowsMessage(format, records.size()));
    return writeExport(records, path, progress);
}

ExportOutcome exportExaminations(const RecordFile& file, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress)
{
    const SpreadsheetFormat format = spreadsheetFormatFor(path);
    // One count first: a selection the format cannot hold is refused at
    // once, before tens of thousands of rows are read for nothing.
    bool exact = false;
    const qsizetype expected = countExportRecords(file, filter, &exact);
    if (exact && expected == 0)
        return ended(ExportOutcome::NothingFound, nothingToExportMessage());
    if (exact && expected > maxDataRows(format))
        return ended(ExportOutcome::Refused, tooManyRowsMessage(format, expected));

    // The progress runs over the reading and then the writing: each
    // examination once read and once written, plus the header row.
    const qsizetype total = 2 * expected + 1;
    if (progress && !progress(0, total))
        return ended(ExportOutcome::Cancelled);
    bool cancelled = false;
    QList<ExportRecord> records;
    const bool read = readExportRecords(file, filter, records, [&](qsizetype seen) {
        cancelled = progress && !progress(qMin(seen, expected), total);
        return !cancelled;
    });
    if (cancelled)
        return ended(ExportOutcome::Cancelled);
    if (!read)
        return ended(ExportOutcome::Failed, u"读取数据库失败，没有导出。"_s);
    if (records.isEmpty())
        return ended(ExportOutcome::NothingFound, nothingToExportMessage());
    return writeExport(records, path, progress);
}

} // namespace records
