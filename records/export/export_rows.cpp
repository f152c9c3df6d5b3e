#include "records/export/export_rows.h"

#include "app/examination.h"
#include "records/record_schema.h"
#include "records/record_search.h"

using namespace Qt::StringLiterals;

namespace records {

int sexCode(const QString& sexText)
{
    return app::sexCode(app::sexFromCaption(sexText).value_or(app::Sex::Unknown));
}

QStringList exportHeader()
{
    QStringList header{u"日期"_s, u"姓名"_s, u"性别"_s, u"年龄"_s};
    // One column per address title, in the order of their codes.
    for (int code = 0; const std::optional<app::AddressTitle> title = app::addressTitleFromCode(code); ++code)
        header << app::addressTitleCaption(*title);
    return header << u"诊断"_s << u"送检科室"_s << u"送检医师"_s << u"检查医师"_s;
}

QStringList exportCells(const ExportRecord& r)
{
    // The stored codes read through the one table of app/examination.h; a
    // code that is none of them gives 未知, no unit, no address column.
    const QString sexCaption = app::sexCaption(app::sexFromCode(r.sex));
    const QString sex = sexCaption.isEmpty() ? u"未知"_s : sexCaption;
    const std::optional<app::AgeUnit> unit = app::ageUnitFromCode(r.ageUnit);

    // 地址 goes to the one column its title names: 地址, 住院号, 门诊号, 床号 or 部位.
    QStringList addressColumns(5);
    if (const std::optional<app::AddressTitle> title = app::addressTitleFromCode(r.addressTitle))
        addressColumns[app::addressTitleCode(*title)] = r.address;

    QStringList cells{dateText(r.examTime), r.name, sex, r.age + (unit ? app::ageUnitCaption(*unit) : QString())};
    cells += addressColumns;
    cells += QStringList{r.impression, r.department, r.referringDoctor, r.examiningDoctor};
    return cells;
}

bool passesExportFilter(const ExportRecord& r, const ExportFilter& f)
{
    if (r.icon >= FolderClosedIcon)
        return false; // year and month items
    const int a = dayNumber(f.from);
    const int b = dayNumber(f.to);
    const int day = dayNumber(r.examTime);
    if (day < qMin(a, b) || day > qMax(a, b))
        return false;
    const QString department = app::withoutBlanks(f.department);
    if (!department.isEmpty() && department != u"所有科"_s && r.department != department)
        return false;
    if (f.thisPerson && (r.name != f.personName || r.sex != sexCode(f.personSex)))
        return false;
    return true;
}

QList<ExportRecord> selectForExport(const QList<ExportRecord>& records, const ExportFilter& filter)
{
    QList<ExportRecord> out;
    for (const ExportRecord& r : records) {
        if (passesExportFilter(r, filter))
            out.append(r);
    }
    return out;
}

QList<QStringList> exportSheetRows(const QList<ExportRecord>& records)
{
    QList<QStringList> rows;
    rows.reserve(records.size() + 1);
    rows.append(exportHeader());
    for (const ExportRecord& r : records)
        rows.append(exportCells(r));
    return rows;
}

} // namespace records
