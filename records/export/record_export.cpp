#include "records/export/record_export.h"

#include "records/record_schema.h"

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

} // namespace

bool readExportRecords(const RecordFile& file, const ExportFilter& filter, QList<ExportRecord>& out)
{
    out.clear();
    // The database narrows the rows down to examination items of the day
    // range; the export's own filter then decides exactly, as for any row.
    const QDate low = qMin(filter.from, filter.to);
    const QDate high = qMax(filter.from, filter.to);
    Condition narrow = Field(fieldname::icon()) < int(FolderClosedIcon);
    // Stored times compare as text, which holds for four-digit years.
    if (low.isValid() && high.isValid() && low.year() >= 1000 && high.year() < 9999)
        narrow = narrow && Field(fieldname::examTime()) >= QDateTime(low, QTime(0, 0))
                 && Field(fieldname::examTime()) < QDateTime(high.addDays(1), QTime(0, 0));
    return file.scan(
        exportFields(), narrow,
        [&](int, const QVariantList& v) {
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
}

QString nothingToExportMessage()
{
    return u"数据库中没有找到符合条件的记录，不能导出。"_s;
}

ExportOutcome exportExaminations(const RecordFile& file, const ExportFilter& filter, const QString& path,
                                 const ExportProgress& progress)
{
    ExportOutcome outcome;
    QList<ExportRecord> records;
    if (!readExportRecords(file, filter, records)) {
        outcome.message = u"读取数据库失败，没有导出。"_s;
        return outcome;
    }
    if (records.isEmpty()) {
        outcome.status = ExportOutcome::NothingFound;
        outcome.message = nothingToExportMessage();
        return outcome;
    }
    const SpreadsheetResult written =
        writeSpreadsheet(path, spreadsheetFormatFor(path), exportSheetRows(records), progress);
    switch (written.status) {
    case SpreadsheetResult::Written: outcome.status = ExportOutcome::Written; break;
    case SpreadsheetResult::Cancelled: outcome.status = ExportOutcome::Cancelled; break;
    case SpreadsheetResult::Refused: outcome.status = ExportOutcome::Refused; break;
    case SpreadsheetResult::Failed: outcome.status = ExportOutcome::Failed; break;
    }
    outcome.rows = records.size();
    outcome.message = written.message;
    return outcome;
}

} // namespace records
