#pragma once
// One report as it is printed or exported: a snapshot of the values taken at
// the click, so that drawing never reads a control or the record database.

#include <QDate>
#include <QImage>
#include <QString>

#include "app/examination.h"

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

// The examination as printed, with what only the printed page adds: the
// title, the review caption, the logo and the decoded diagnosis picture.
// Everything else (particulars, date, doctors, texts) is the examination's;
// its captions come from the table in app/examination.h.
struct ReportValues {
    app::Examination examination; // its picture bytes are not drawn: `picture` is
    QString title;
    bool reviewEnabled = false; // the printed page only; the report picture never shows it
    QImage picture; // the diagnosis picture; a null picture draws nothing
    QImage logo;    // null: no logo
    LogoPlacement logoPlacement;
    // The room's own number of a filed examination ("B2-20261214-0007"),
    // printed as "编号：…" at the top right of every page; empty (no room
    // code, or not filed) draws nothing.
    QString roomNumber;
};

// "2024年3月7日": the printed date, no leading zeros.
QString reportDateText(const QDate& date);

} // namespace output
