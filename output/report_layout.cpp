/*
 * Builds the fixed positions and sizes of every element of a report. The printed page has one
 * table per paper, in 0.01 mm units, and the desktop picture has one in pixels. The two public
 * functions hand out references to static tables built on first use, so every caller shares the
 * same values.
 */
#include "output/report_layout.h"

namespace output {
namespace {

// The printed page. Both papers share the x positions; the lower half of A4
// sits lower, and the title and logo sit higher on A4 because its top margin
// is larger.
ReportLayout printedPage(Paper paper)
{
    const bool a4 = paper == Paper::A4;
    // A position that differs between 16K and A4.
    auto byPaper = [a4](int sixteenmo, int onA4) { return a4 ? onA4 : sixteenmo; };

    ReportLayout l;
    l.unitMillimetres = 0.01;
    // Page sizes in millimetres; 16K is 197 × 271 here.
    l.pageMillimetres = a4 ? QSizeF(210, 297) : QSizeF(197, 271);
    l.marginMillimetres = a4 ? QMarginsF(18, 21, 0, 0) : QMarginsF(17, 10, 0, 0);
    // The page less its left and top margins, in 0.01 mm: A4 is 21000 − 1800 = 19200 wide, 16K
    // 19700 − 1700 = 18000.
    l.width = a4 ? 21000 - 1800 : 19700 - 1700;
    l.height = a4 ? 29700 - 2100 : 27100 - 1000;

    l.titleLargePoints = 24;
    l.titleSmallPoints = 19;
    l.titleCentre = 8350;
    l.titleLargeStep = 850;
    l.titleSmallStep = 660;
    l.titleY = byPaper(180, 0);

    l.captionPoints = 16;
    l.nameCaption = {0, 1880};
    l.sexCaption = {4000, 1880};
    l.ageCaption = {6500, 1880};
    l.addressCaption = {9000, 1880};

    l.plainCaptionPoints = 16;
    l.findingsCaption = {0, 9150};
    // On A4 the impression and remark sit 500 units (5 mm) lower, and the date row sits 1000 units
    // lower.
    l.impressionCaption = {0, byPaper(16900, 17400)};
    l.remarkCaption = {0, byPaper(20410, 20910)};
    l.dateCaption = {0, byPaper(22860, 23860)};
    l.referringCaption = {5500, byPaper(22860, 23860)};
    l.examiningCaption = {11000, byPaper(22860, 23860)};

    l.valuePoints = 13;
    l.name = {1250, 1880};
    l.sex = {5250, 1880};
    l.age = {7750, 1880};
    l.valueY = 1880;
    // Positions for an address caption of two characters and of three; the three-character set
    // starts 564 units further right (10814 − 10250).
    l.twoCharacterTitle = {10250, 13000, 14250, {10100, 12900, 2430}, {14100, 16630, 2430}};
    l.threeCharacterTitle = {10814, 13564, 14814, {10664, 13464, 2430}, {14664, 16630, 2430}};

    // Each text block takes the next caption's y as its third value, so moving that caption moves
    // the block's end with it.
    l.findings = {0, 9750, l.impressionCaption.y, 74, {13, 12, 11, 10}};
    l.impression = {0, byPaper(17500, 18000), l.remarkCaption.y, 74, {13, 12, 11, 10}};
    l.remark = {0, byPaper(21010, 21510), l.dateCaption.y, 97, {10, 9, 8}};

    l.date = {2300, byPaper(22860, 23860)};
    l.referringDoctor = {7800, byPaper(22860, 23860)};
    l.examiningDoctor = {13300, byPaper(22860, 23860)};
    l.footPoints = 12;
    l.disclaimer = {1500, byPaper(23680, 24680)};
    l.showsReview = true;
    l.review = {12100, byPaper(23680, 24680)};

    l.penWidth = 20;
    l.nameRule = {1050, 3900, 2430};
    l.sexRule = {5050, 6400, 2430};
    l.ageRule = {7550, 8900, 2430};
    l.dateRule = {2100, 5400, byPaper(23410, 24410)};
    l.referringRule = {7600, 10900, byPaper(23410, 24410)};
    l.examiningRule = {13100, 16600, byPaper(23410, 24410)};

    l.dateRight = 5400; // the end of the date's underline, before "送检医师" at 5500
    // On continued pages the date takes the address caption's place, at x 9000 on the values' row.
    l.continuedDateCaption = {9000, 1880};
    l.continuedDate = {11450, 1880};
    l.continuedDateRule = {11250, 16630, 2430};
    l.continuedTop = 2900;
    // Continued pages end where the disclaimer starts.
    l.continuedBottom = l.disclaimer.y;
    l.continuedGap = 300;
    l.pageNumber = {16630, byPaper(24400, 25400)};
    l.roomNumber = {16630, byPaper(1250, 1150)};

    l.picture = QRect(30, 2590, 16614, 6476);
    // -200 and -300 units are 2 and 3 mm.
    l.logo = QRect(0, byPaper(-200, -300), 1500, 1500);
    l.logoScale = 1.0;
    l.extraLineSpacing = 0;
    l.pixelsPerPoint = 0;
    return l;
}

// The report picture saved to the desktop: 570 x 770 screen pixels, fonts at
// the screen's 96 dots per inch.
ReportLayout reportPicture()
{
    ReportLayout l;
    l.unitMillimetres = 0;
    l.width = 570;
    l.height = 770;

    l.titleLargePoints = 19;
    l.titleSmallPoints = 16;
    l.titleCentre = 237;
    l.titleLargeStep = 24;
    l.titleSmallStep = 19;
    l.titleOffsetX = 48;
    l.titleY = 40;

    l.captionPoints = 11;
    l.nameCaption = {48, 88};
    l.sexCaption = {162, 88};
    l.ageCaption = {233, 88};
    l.addressCaption = {304, 88};

    l.plainCaptionPoints = 11;
    l.findingsCaption = {48, 295};
    l.impressionCaption = {48, 515};
    l.remarkCaption = {48, 615};
    l.dateCaption = {48, 695};
    l.referringCaption = {204, 695};
    l.examiningCaption = {361, 695};

    l.valuePoints = 10;
    l.name = {83, 89};
    l.sex = {198, 89};
    l.age = {269, 89};
    l.valueY = 89;
    l.twoCharacterTitle = {340, 417, 454, {335, 414, 104}, {449, 520, 104}};
    l.threeCharacterTitle = {356, 431, 470, {351, 431, 104}, {465, 520, 104}};

    l.findings = {48, 313, l.impressionCaption.y, 72, {10, 9, 8, 7}};
    l.impression = {48, 533, l.remarkCaption.y, 72, {10, 9, 8, 7}};
    l.remark = {48, 633, l.dateCaption.y, 86, {8, 7, 6}};

    l.date = {114, 696};
    l.referringDoctor = {271, 696};
    l.examiningDoctor = {427, 696};
    l.footPoints = 9;
    l.disclaimer = {91, 718};
    l.showsReview = false;

    l.penWidth = 1;
    l.nameRule = {78, 159, 104};
    l.sexRule = {191, 230, 104};
    l.ageRule = {262, 301, 104};
    l.dateRule = {108, 201, 711};
    l.referringRule = {264, 358, 711};
    l.examiningRule = {420, 520, 711};

    l.dateRight = 201;
    l.continuedDateCaption = {304, 88};
    l.continuedDate = {368, 89};
    l.continuedDateRule = {364, 520, 104};
    l.continuedTop = 118;
    l.continuedBottom = l.disclaimer.y;
    l.continuedGap = 10;
    l.pageNumber = {520, 740};
    l.roomNumber = {520, 70};

    l.picture = QRect(48, 109, 472, 184);
    l.logo = QRect(48, 29, 43, 43);
    // 43 / 1500 scales the printed logo's 1500-unit square down to the picture's 43-pixel one.
    l.logoScale = 43.0 / 1500.0;
    l.extraLineSpacing = 2;
    // 96 / 72 ≈ 1.333 pixels per point, so 10 points are 13.3 pixels.
    l.pixelsPerPoint = 96.0 / 72.0;
    return l;
}

} // namespace

const ReportLayout& printedPageLayout(Paper paper)
{
    // Both papers' tables are built on the first call, whichever paper is asked for; C++ makes
    // this static initialisation thread-safe.
    static const ReportLayout sixteenmo = printedPage(Paper::Sixteenmo);
    static const ReportLayout a4 = printedPage(Paper::A4);
    return paper == Paper::A4 ? a4 : sixteenmo;
}

const ReportLayout& reportPictureLayout()
{
    // Built once on first use and shared, like the printed tables.
    static const ReportLayout picture = reportPicture();
    return picture;
}

} // namespace output
