#pragma once
// Where every item of the report goes: the printed page in 0.01 mm for 16K and
// A4 paper, and the 570 x 770 pixel report picture saved to the desktop. One
// table per target; the drawing routine reads nothing else.

#include <QList>
#include <QMarginsF>
#include <QRect>
#include <QSizeF>
#include <QString>

#include "output/report_values.h"

namespace output {

struct TextPlace {
    int x = 0;
    int y = 0;
};

// A wrapped report text: where it starts, its wrap width in bytes, where its
// band ends (the next item below it), and the point sizes to try, largest
// first, until the text fits its band.
struct TextBand {
    int x = 0;
    int y = 0;
    int bottom = 0;
    int lineBytes = 0;
    QList<int> pointSizes;
};

struct Rule {
    int x1 = 0;
    int x2 = 0;
    int y = 0;
};

// The x positions that depend on the length of the address caption.
struct AddressColumns {
    int address = 0;         // the address value
    int departmentCaption = 0;
    int department = 0;
    Rule addressRule;
    Rule departmentRule;
};

struct ReportLayout {
    // The unit of one layout step in millimetres on paper (0.01), or 0 for
    // the report picture, whose unit is a screen pixel.
    double unitMillimetres = 0.01;
    QSizeF pageMillimetres;     // printed page only
    QMarginsF marginMillimetres; // printed page only
    int width = 0;  // drawing area in layout units
    int height = 0;

    // Title: bold, large size up to titleMaxBytes, else small; x from the byte
    // length as centre - bytes * step / 4.
    int titleLargePoints = 0;
    int titleSmallPoints = 0;
    int titleMaxBytes = 26;
    int titleCentre = 0;
    int titleLargeStep = 0;
    int titleSmallStep = 0;
    int titleOffsetX = 0;
    int titleY = 0;

    int captionPoints = 0; // bold captions of the particulars
    TextPlace nameCaption, sexCaption, ageCaption, addressCaption;
    int plainCaptionPoints = 0;
    TextPlace findingsCaption, impressionCaption, remarkCaption;
    TextPlace dateCaption, referringCaption, examiningCaption;

    int valuePoints = 0;
    TextPlace name, sex, age;
    int valueY = 0; // the address and department values
    AddressColumns twoCharacterTitle;
    AddressColumns threeCharacterTitle;

    TextBand findings, impression, remark;

    TextPlace date, referringDoctor, examiningDoctor;
    int footPoints = 0;
    TextPlace disclaimer;
    bool showsReview = false;
    TextPlace review;

    int penWidth = 0;
    Rule nameRule, sexRule, ageRule;
    Rule dateRule, referringRule, examiningRule;

    QRect picture;
    // Built-in logo rectangle; an own logo starts there, is moved by the
    // offsets and enlarged by the extra width and height (scaled by
    // logoScale, rounded, for the report picture).
    QRect logo;
    double logoScale = 1.0;

    // The examination date on the first page ends here at most: a long date
    // steps down in size rather than run into "送检医师".
    int dateRight = 0;

    // Pages after the first (the report picture's further pictures alike):
    // the title and the name, sex and age as on the first page, the
    // examination date where the address stands, then the lines that did not
    // fit, each text under its caption marked "（续）".
    TextPlace continuedDateCaption, continuedDate;
    Rule continuedDateRule;
    int continuedTop = 0;    // the first caption's top
    int continuedBottom = 0; // no text line reaches below this
    int continuedGap = 0;    // between the end of one text and the next caption
    // "第N页/共M页" on every page of a report of more than one page; x is
    // where it ends on the right.
    TextPlace pageNumber;
    // "编号：…" of the room's own number, in the foot's size, between the
    // title and the particulars; x is where it ends on the right.
    TextPlace roomNumber;

    // Extra space between the lines of a wrapped text (the report picture
    // adds 2 pixels to the font's line height).
    int extraLineSpacing = 0;
    // Screen pixels per point of the report picture's fonts; 0 on paper.
    double pixelsPerPoint = 0;
};

const ReportLayout& printedPageLayout(Paper paper);
const ReportLayout& reportPictureLayout();

} // namespace output
