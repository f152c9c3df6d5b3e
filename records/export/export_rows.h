#pragma once
// The rows of an examination export: which examinations go out, and the
// thirteen column texts each of them becomes. Pure functions over plain
// values, so the records page and the command-line tool share them.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/date_text.h"

namespace records {

// The fields of one stored item that the export reads.
struct ExportRecord {
    int icon = 0;              // 图片索引: below 4 for an examination item
    QDateTime examTime;        // 时间
    QString name;              // 姓名
    int sex = 0;               // 性别: 1 male, 2 female, 0 unknown
    QString age;               // 年龄
    int ageUnit = 0;           // 年龄单位: 0 years, 1 months, 2 days
    int addressTitle = 0;      // 地址标识: which column 地址 goes to
    QString address;           // 地址
    QString impression;        // 诊断
    QString department;        // 送检科室
    QString referringDoctor;   // 送检医师
    QString examiningDoctor;   // 检查医师
};

// Which examinations an export takes.
struct ExportFilter {
    QDate from;                // one end of the day range (either order)
    QDate to;                  // the other end
    QString department;        // the department box's text; "所有科" or empty: every department
    bool thisPerson = false;   // "导出此人": only the viewed patient's examinations
    QString personName;        // the viewer's name box
    QString personSex;         // the viewer's sex box ("男", "女", anything else)
};

// The sex code of the viewer's sex box: "男" 1, "女" 2, anything else 0.
int sexCode(const QString& sexText);

QStringList exportHeader();
QStringList exportCells(const ExportRecord& record);

bool passesExportFilter(const ExportRecord& record, const ExportFilter& filter);

// The records that pass, in the order given (the order they were filed).
QList<ExportRecord> selectForExport(const QList<ExportRecord>& records, const ExportFilter& filter);

// Every row of the sheet: the header, then one row per record.
QList<QStringList> exportSheetRows(const QList<ExportRecord>& records);

} // namespace records
