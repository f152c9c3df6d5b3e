#include "records/export/export_rows.h"

#include "records/record_schema.h"
#include "records/record_search.h"

using namespace Qt::StringLiterals;

namespace records {

int sexCode(const QString& sexText)
{
    if (sexText == u"男"_s)
        return 1;
    if (sexText == u"女"_s)
        return 2;
    return 0;
}

QStringList exportHeader()
{
    return {u"日期"_s, u"姓名"_s, u"性别"_s, u"年龄"_s, u"地址"_s, u"住院号"_s, u"门诊号"_s,
            u"床号"_s, u"部位"_s, u"诊断"_s, u"送检科室"_s, u"送检医师"_s, u"检查医师"_s};
}

QStringList exportCells(const ExportRecord& r)
{
    QString sex = u"未知"_s;
    if (r.sex == 1)
        sex = u"男"_s;
    else if (r.sex == 2)
        sex = u"女"_s;

    QString unit;
    switch (r.ageUnit) {
    case 0: unit = u"岁"_s; break;
    case 1: unit = u"月"_s; break;
    case 2: unit = u"天"_s; break;
    default: break;
    }

    // 地址 goes to the one column its title names: 地址, 住院号, 门诊号, 床号 or 部位.
    QStringList addressColumns(5);
    if (r.addressTitle >= 0 && r.addressTitle < 5)
        addressColumns[r.addressTitle] = r.address;

    QStringList cells{dateText(r.examTime), r.name, sex, r.age + unit};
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
    const QString department = withoutSpaces(f.department);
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
