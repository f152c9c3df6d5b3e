#pragma once
// One report as it is printed or exported: a snapshot of the values taken at
// the click, so that drawing never reads a control or the record database.

#include <QDate>
#include <QImage>
#include <QString>

namespace output {

enum class Paper { Sixteenmo, A4 }; // 16K (197 x 271 mm) or A4 (210 x 297 mm)

// Offsets of an own logo, in 0.01 mm: moved right and down, widened and
// heightened.
struct LogoPlacement {
    bool own = false; // an own logo is moved and enlarged; the built-in one never
    int shiftX = 0;
    int shiftY = 0;
    int extraWidth = 0;
    int extraHeight = 0;
};

struct ReportValues {
    QString title;
    QString name;
    QString sex;
    QString age; // with its unit, e.g. "45岁"
    QString addressTitle; // "地址", "住院号", ...; another length leaves out the address
    QString address;
    QString department;
    QString findings;
    QString impression;
    QString remark;
    QDate date;
    QString referringDoctor;
    QString examiningDoctor;
    bool reviewEnabled = false; // the printed page only; the report picture never shows it
    QImage picture; // the diagnosis picture; a null picture draws nothing
    QImage logo;    // null: no logo
    LogoPlacement logoPlacement;
};

// Name, sex, age, address and department are printed with every blank
// (half- and full-width) removed.
QString withoutBlanks(const QString& text);

// "2024年3月7日": the printed date, no leading zeros.
QString reportDateText(const QDate& date);

} // namespace output
