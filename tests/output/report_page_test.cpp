// The printed page read back from the PDF it makes: where the items land, in
// millimetres from the paper's corner, as pdftotext sees them.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include <optional>
#include <tuple>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "output/report_painter.h"

using namespace Qt::StringLiterals;

namespace {

// Units are millimetres converted from PDF points by wordsOf; page counts from 1.
struct Word {
    QString text;
    double x = 0; // left edge, millimetres from the paper's left edge
    double right = 0;
    double top = 0;
    double bottom = 0;
    int page = 0;
};

// A point is 1/72 inch and an inch is 25.4 mm, so 72 points give 25.4 mm.
constexpr double millimetresPerPoint = 25.4 / 72.0;

// Every word of a PDF with its box, through poppler's pdftotext.
QList<Word> wordsOf(const QString& pdf)
{
    // pdftotext -bbox writes an HTML listing to standard output. If it cannot run, the output is
    // empty and so is the list, which the first placement test asserts against.
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    // One pattern matches either the start of a page element or a whole word element. Words
    // therefore come out in document order, with the page counter raised before each page's words.
    // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the text.
    static const QRegularExpression item(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    auto it = item.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page"_s)) {
            ++page;
            continue;
        }
        // Fields are filled in the order text, x, right, top, bottom, page, hence captures 5, 1,
        // 3, 2, 4.
        words.append({m.captured(5), m.captured(1).toDouble() * millimetresPerPoint,
                      m.captured(3).toDouble() * millimetresPerPoint, m.captured(2).toDouble() * millimetresPerPoint,
                      m.captured(4).toDouble() * millimetresPerPoint, page});
    }
    return words;
}

// A copy of the first word starting so (on the given page, 0: any), since
// the list is often a temporary.
std::optional<Word> find(const QList<Word>& words, const QString& start, int page = 0)
{
    // Returns the earliest match in document order, so a word that occurs again later on the page
    // is not seen.
    for (const Word& w : words)
        if (w.text.startsWith(start) && (page == 0 || w.page == page))
            return w;
    return std::nullopt;
}

output::ReportValues sample()
{
    output::ReportValues v;
    v.title = u"澄衡医院超声影像报告单"_s;
    v.examination.name = u"张 三"_s;
    v.examination.sex = app::Sex::Male;
    v.examination.age = u"45"_s;
    v.examination.addressTitle = app::AddressTitle::InpatientNumber;
    v.examination.address = u"A1024"_s;
    v.examination.department = u"内科"_s;
    v.examination.findings = u"肝脏大小形态正常，包膜光滑，实质回声均匀。"_s;
    v.examination.impression = u"1、肝未见明显异常声像。"_s;
    v.examination.remark = u"仅供参考。"_s;
    // Midnight, so only the date part is expected on the page.
    v.examination.time = QDateTime(QDate(2024, 3, 7), QTime(0, 0));
    v.examination.referringDoctor = u"李四"_s;
    v.examination.examiningDoctor = u"王五"_s;
    return v;
}

class ReportPdf : public ::testing::Test {
protected:
    // Each call overwrites report.pdf in the fixture's folder and reads it back. A failed write is
    // reported with its reason, but whatever words are read are still returned.
    QList<Word> render(const output::ReportValues& values, output::Paper paper = output::Paper::Sixteenmo)
    {
        const QString path = m_dir.filePath(u"report.pdf"_s);
        QString reason;
        EXPECT_TRUE(output::writeReportPdf(path, paper, values, &reason)) << reason.toStdString();
        return wordsOf(path);
    }
    QTemporaryDir m_dir;
};

// Expected positions are in hundredths of a millimetre from the 17 mm left and 10 mm top margins.
// For example, 性别 at 4000 is expected 57 mm from the paper's left edge, within 0.5 mm across and 1
// mm down.
TEST_F(ReportPdf, ParticularsAndCaptionsSitWhereTheLayoutPutsThem)
{
    const QList<Word> words = render(sample());
    ASSERT_FALSE(words.isEmpty()) << "pdftotext read no text";
    struct Expected {
        const char* word;
        double x; // 0.01 mm inside the 17 mm margin
        double y; // 0.01 mm below the 10 mm margin (top of the text)
    };
    const Expected expected[] = {
        {"姓名", 0, 1880},       {"性别", 4000, 1880},     {"住院号", 9000, 1880},
        {"科室", 13564, 1880},   {"A1024", 10814, 1880},   {"内科", 14814, 1880},
        {"张三", 1250, 1880},    {"超声所见：", 0, 9150},   {"肝脏大小", 0, 9750},
        {"超声提示：", 0, 16900}, {"1、肝未见", 0, 17500},  {"2024年3月7日", 2300, 22860},
        {"王五", 13300, 22860},
    };
    for (const Expected& e : expected) {
        const std::optional<Word> w = find(words, QString::fromUtf8(e.word));
        ASSERT_TRUE(w.has_value()) << e.word;
        EXPECT_NEAR(w->x, 17 + e.x / 100, 0.5) << e.word;
        EXPECT_NEAR(w->top, 10 + e.y / 100, 1.0) << e.word;
    }
    EXPECT_FALSE(find(words, u"审核"_s).has_value()) << "no review caption unless the review option is on";
    EXPECT_TRUE(find(words, u"（仅供疾病诊断参考，不作证明用）"_s).has_value());
    EXPECT_FALSE(find(words, u"第1页"_s).has_value()) << "a report of one page carries no page number";
}

TEST_F(ReportPdf, LowerHalfOfA4SitsLower)
{
    // On A4 the margins are 18 mm and 21 mm, and the impression caption sits 174 mm below the top
    // margin, at 195 mm.
    const QList<Word> words = render(sample(), output::Paper::A4);
    const std::optional<Word> impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(impression.has_value());
    EXPECT_NEAR(impression->x, 18, 0.5);
    EXPECT_NEAR(impression->top, 21 + 174.0, 1.0);
}

TEST_F(ReportPdf, AddressCaptionDecidesTheAddressColumns)
{
    // Every title is two or three characters wide; the columns follow.
    struct Case {
        const char* caption;
        app::AddressTitle title;
        bool shown;
        double departmentCaptionX;
    };
    // 科室 moves to 130 mm past the margin for 地址 and 部位 but stays at 135.64 mm for 门诊号, as it does
    // for 住院号 in the first test. shown is true in all three cases.
    for (const Case& c : {Case{"地址", app::AddressTitle::Address, true, 13000},
                          Case{"门诊号", app::AddressTitle::OutpatientNumber, true, 13564},
                          Case{"部位", app::AddressTitle::BodyPart, true, 13000}}) {
        output::ReportValues v = sample();
        v.examination.addressTitle = c.title;
        // The first render checks only that the caption is drawn; the second gives the words for
        // the column checks.
        EXPECT_TRUE(find(render(v), QString::fromUtf8(c.caption)).has_value()) << c.caption;
        const QList<Word> words = render(v);
        const std::optional<Word> department = find(words, u"科室"_s);
        EXPECT_EQ(department.has_value(), c.shown) << c.caption;
        EXPECT_EQ(find(words, u"A1024"_s).has_value(), c.shown) << c.caption;
        if (department) {
            EXPECT_NEAR(department->x, 17 + c.departmentCaptionX / 100, 0.5) << c.caption;
        }
    }
}

TEST_F(ReportPdf, ReviewCaptionOnlyWithTheReviewOption)
{
    output::ReportValues v = sample();
    v.reviewEnabled = true;
    const std::optional<Word> review = find(render(v), u"审核："_s);
    ASSERT_TRUE(review.has_value());
    // The review caption is 121 mm past the left margin, at 138 mm.
    EXPECT_NEAR(review->x, 17 + 121.0, 0.5);
}

TEST_F(ReportPdf, TitleSizeAndPlaceFollowItsLength)
{
    // Thirteen characters are expected 28.25 mm past the margin and fourteen at 37.30 mm: the
    // longer title is drawn smaller and starts further right. Only its first three characters are
    // searched for.
    for (const auto& [title, x] : {std::pair{u"一二三四五六七八九十一二三"_s, 2825},  // 26 bytes, 24 pt
                                   std::pair{u"一二三四五六七八九十一二三四"_s, 3730}}) { // 28 bytes, 19 pt
        output::ReportValues v = sample();
        v.title = title;
        const std::optional<Word> w = find(render(v), title.left(3));
        ASSERT_TRUE(w.has_value());
        EXPECT_NEAR(w->x, 17 + x / 100.0, 0.5) << title.toStdString();
    }
}

// A findings text too long for its band steps down in size instead of
// running into the impression; only what does not fit even at the smallest
// size goes on to a second page.
TEST_F(ReportPdf, LongTextStepsDownInsteadOfOverlapping)
{
    output::ReportValues v = sample();
    QStringList lines;
    // Seventeen lines joined by CRLF must still fit on page 1 above the impression caption.
    for (int i = 1; i <= 17; ++i)
        lines << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    v.examination.findings = lines.join(u"\r\n"_s);
    QList<Word> words = render(v);
    const std::optional<Word> last = find(words, u"第17行"_s);
    std::optional<Word> impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(last && impression);
    EXPECT_EQ(last->page, 1);
    EXPECT_LT(last->bottom, impression->top);

    for (int i = 18; i <= 60; ++i)
        lines << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    v.examination.findings = lines.join(u"\r\n"_s);
    words = render(v);
    const std::optional<Word> first = find(words, u"第1行"_s);
    const std::optional<Word> lastOfAll = find(words, u"第60行"_s);
    impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(first && lastOfAll && impression);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(lastOfAll->page, 2);
    for (const Word& w : words)
        if (w.page == 1 && w.text.contains(u"行："_s)) {
            EXPECT_LT(w.bottom, impression->top) << w.text.toStdString();
        }
}

// What does not fit on the first page goes on to pages that say whose
// report they continue and which text, each numbered.
TEST_F(ReportPdf, ContinuationPagesNameThePatientTheDateAndTheTextTheyContinue)
{
    output::ReportValues v = sample();
    QStringList findings, impression;
    // Sixty findings lines and thirty impression items need at least two pages. reportPageCount,
    // worked out from the layout without drawing, must equal the pages pdftotext found.
    for (int i = 1; i <= 60; ++i)
        findings << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    for (int i = 1; i <= 30; ++i)
        impression << u"%1、第%1条提示，建议复查。"_s.arg(i);
    v.examination.findings = findings.join(u"\r\n"_s);
    v.examination.impression = impression.join(u"\r\n"_s);
    const QList<Word> words = render(v);
    int pages = 0;
    // The page count is the highest page of any word, since pages are numbered from 1.
    for (const Word& w : words)
        pages = std::max(pages, w.page);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(output::reportPageCount(output::printedPageLayout(output::Paper::Sixteenmo), v), pages);

    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // Every page carries 第n页/共N页, and pages after the first repeat name, sex, age with its
        // unit and the examination date.
        EXPECT_TRUE(find(words, u"第%1页/共%2页"_s.arg(page).arg(pages), page).has_value());
        if (page == 1)
            continue;
        for (const QString& shown : {u"姓名"_s, u"张三"_s, u"性别"_s, u"男"_s, u"年龄"_s, u"45岁"_s,
                                     u"检查日期"_s, u"2024年3月7日"_s}) {
            EXPECT_TRUE(find(words, shown, page).has_value()) << shown.toStdString();
        }
    }
    // The findings go on under their caption; the impression's items that
    // did not fit follow under theirs, never under the findings'.
    const std::optional<Word> findingsGoOn = find(words, u"超声所见（续）："_s, 2);
    const std::optional<Word> lastFinding = find(words, u"第60行"_s);
    const std::optional<Word> impressionGoesOn = find(words, u"超声提示（续）："_s);
    const std::optional<Word> lastItem = find(words, u"30、"_s);
    ASSERT_TRUE(findingsGoOn && lastFinding && impressionGoesOn && lastItem);
    EXPECT_EQ(lastFinding->page, 2);
    EXPECT_LT(findingsGoOn->bottom, lastFinding->top);
    const std::optional<Word> captionOverLastItem = find(words, u"超声提示（续）："_s, lastItem->page);
    ASSERT_TRUE(captionOverLastItem.has_value()) << "a page the impression runs on to names it again";
    EXPECT_LT(captionOverLastItem->bottom, lastItem->top);
    // Only when the impression continues on page 2 itself must it start below the last finding.
    if (impressionGoesOn->page == 2) {
        EXPECT_LT(lastFinding->bottom, impressionGoesOn->top);
    }
    // Every continued impression item on a later page has the continuation caption above it on its
    // own page.
    for (const Word& w : words) {
        if (w.page > 1 && w.text.contains(u"条提示"_s)) {
            const std::optional<Word> caption = find(words, u"超声提示（续）："_s, w.page);
            ASSERT_TRUE(caption.has_value()) << w.text.toStdString();
            EXPECT_LT(caption->bottom, w.top) << w.text.toStdString();
        }
    }
}

// The room's own number stands at the top right of every page, between the
// title and the particulars, on both papers; a report without one has none.
TEST_F(ReportPdf, TheRoomNumberStandsAtTheTopRightOfEveryPage)
{
    // Without roomNumber nothing starting with 编号 is printed.
    EXPECT_FALSE(find(render(sample()), u"编号"_s).has_value());
    output::ReportValues v = sample();
    v.roomNumber = u"B2-20240307-0012"_s;
    QStringList findings;
    for (int i = 1; i <= 60; ++i)
        findings << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    v.examination.findings = findings.join(u"\r\n"_s);
    // Sixteenmo has margins of 17 mm and 10 mm, A4 of 18 mm and 21 mm. On both papers the number's
    // right edge is 166.3 mm past the left margin, more than 5 mm below the top margin and above
    // page 1's 姓名, on both pages of the 60-line report.
    for (const auto& [paper, left, top] : {std::tuple{output::Paper::Sixteenmo, 17.0, 10.0},
                                           std::tuple{output::Paper::A4, 18.0, 21.0}}) {
        SCOPED_TRACE(left);
        const QList<Word> words = render(v, paper);
        const std::optional<Word> name = find(words, u"姓名"_s, 1);
        ASSERT_TRUE(name.has_value());
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE(page);
            const std::optional<Word> number = find(words, u"编号：B2-20240307-0012"_s, page);
            ASSERT_TRUE(number.has_value());
            EXPECT_NEAR(number->right, left + 166.3, 0.5);
            EXPECT_LT(number->bottom, name->top);
            EXPECT_GT(number->top, top + 5);
        }
    }
}

// The examination date ends before "送检医师", however long the date.
TEST_F(ReportPdf, ExaminationDateLeavesRoomForTheNextCaption)
{
    for (const output::Paper paper : {output::Paper::Sixteenmo, output::Paper::A4}) {
        output::ReportValues v = sample();
        // A two-digit month and day make a long date; it must end more than 0.3 mm before 送检医师 on
        // either paper.
        v.examination.time = QDateTime(QDate(2026, 12, 13), QTime(0, 0));
        const QList<Word> words = render(v, paper);
        const std::optional<Word> date = find(words, u"2026年12月13日"_s);
        const std::optional<Word> referring = find(words, u"送检医师"_s);
        ASSERT_TRUE(date && referring);
        EXPECT_LT(date->right, referring->x - 0.3);
    }
}

TEST(ReportLayoutNumbers, TitleAndLogo)
{
    // Layout numbers without drawing. titleX takes the title's byte length, giving 2825 and 3730
    // hundredths of a millimetre on the printed page, and 129 in the picture layout's own units.
    const output::ReportLayout& page = output::printedPageLayout(output::Paper::Sixteenmo);
    const output::ReportLayout& picture = output::reportPictureLayout();
    EXPECT_EQ(output::titleX(page, 26), 2825);
    EXPECT_EQ(output::titleX(page, 28), 3730);
    EXPECT_EQ(output::titleX(picture, 26), 129);

    // The built-in logo is 1500 by 1500, starting 200 above the origin on sixteenmo and 300 above
    // on A4.
    EXPECT_EQ(output::logoRect(page, {}), QRect(0, -200, 1500, 1500));
    EXPECT_EQ(output::logoRect(output::printedPageLayout(output::Paper::A4), {}), QRect(0, -300, 1500, 1500));
    // An own logo moved 2.5 mm right and widened by 2 mm; the built-in logo
    // ignores offsets.
    const output::LogoPlacement own{true, 250, 0, 200, 0};
    // The x offset of 250 moves the left edge, and the extra width of 200 widens 1500 to 1700.
    EXPECT_EQ(output::logoRect(page, own), QRect(250, -200, 1700, 1500));
    EXPECT_EQ(output::logoRect(page, {false, 250, 0, 200, 0}), QRect(0, -200, 1500, 1500));
    // In the picture the same offsets become 7 and 6, added to the picture logo's left edge of 48
    // and width of 43.
    EXPECT_EQ(output::logoRect(picture, own), QRect(48 + 7, 29, 43 + 6, 43));
}

// The report picture has the printed page's further pages as further
// pictures: a text never ends mid-word at its band's end without a trace.
TEST(ReportPicture, TextsTooLongForOnePictureGoOnInTheNext)
{
    output::ReportValues v = sample();
    // The sample fits in one picture.
    EXPECT_EQ(output::renderReportPictures(v).size(), 1);
    QString findings;
    // Seventy sentences with no line breaks form one long paragraph that needs a second 570×770
    // picture. The first of the list must equal what renderReportPicture alone gives.
    for (int i = 1; i <= 70; ++i)
        findings += u"第%1句：肝脏大小形态正常，包膜光滑，实质回声均匀。"_s.arg(i);
    v.examination.findings = findings;
    const QList<QImage> pictures = output::renderReportPictures(v);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures.at(1).size(), QSize(570, 770));
    EXPECT_EQ(output::renderReportPicture(v), pictures.at(0));
    // The second picture carries text in its body, under the particulars.
    int dark = 0;
    // Counts pixels darker than grey 128 in the second picture's body, x 48 to 519 and y 130 to
    // 699; more than 500 shows text was drawn there.
    for (int y = 130; y < 700; ++y)
        for (int x = 48; x < 520; ++x)
            dark += qGray(pictures.at(1).pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
}

TEST(ReportPicture, PictureAndLogoLandInTheirRectangles)
{
    output::ReportValues v = sample();
    // A red 200×100 picture and a blue 10×10 logo. One pixel is checked inside each rectangle:
    // (284, 201) for the picture and (68, 49) for the logo, 20 px in from its 48, 29 corner.
    v.picture = QImage(200, 100, QImage::Format_RGB32);
    v.picture.fill(Qt::red);
    v.logo = QImage(10, 10, QImage::Format_RGB32);
    v.logo.fill(Qt::blue);
    const QImage picture = output::renderReportPicture(v);
    EXPECT_EQ(picture.size(), QSize(570, 770));
    EXPECT_EQ(picture.pixelColor(48 + 236, 109 + 92), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(48 + 20, 29 + 20), QColor(Qt::blue));
    v.logo = QImage();
    // With no logo the same pixel stays white, so nothing is drawn in its place.
    EXPECT_EQ(output::renderReportPicture(v).pixelColor(48 + 20, 29 + 20), QColor(Qt::white));
}

// A text longer than any report's pages can hold would take minutes to lay
// out: every text of the page is measured, the one too long is named, and no
// file is left behind.
TEST(ReportTooLong, EachTextIsMeasuredAndNoPdfIsWritten)
{
    using output::ReportValues;
    using Field = QString& (*)(ReportValues&);
    // Each field is reached through a captureless lambda that converts to a function pointer
    // returning the field by reference, so one loop can set any of the texts.
    const struct {
        Field field;
        const char* caption;
    } fields[] = {
        {[](ReportValues& v) -> QString& { return v.examination.findings; }, "超声所见"},
        {[](ReportValues& v) -> QString& { return v.examination.impression; }, "超声提示"},
        {[](ReportValues& v) -> QString& { return v.examination.remark; }, "备注"},
        {[](ReportValues& v) -> QString& { return v.examination.name; }, "姓名"},
        {[](ReportValues& v) -> QString& { return v.examination.address; }, "地址"},
        {[](ReportValues& v) -> QString& { return v.examination.department; }, "科别"},
        {[](ReportValues& v) -> QString& { return v.title; }, "标题"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"报告.pdf"_s);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.caption);
        ReportValues v = sample();
        // kLongestReportText characters are accepted. One more gives a reason that begins with the
        // field's caption and the count 20001, which is kLongestReportText plus one.
        f.field(v) = QString(output::kLongestReportText, u'字');
        EXPECT_TRUE(output::reportTooLongReason(v).isEmpty()) << "a text at the limit is drawn";
        f.field(v) += u'字';
        const QString reason = output::reportTooLongReason(v);
        EXPECT_TRUE(reason.startsWith(u"“"_s + QString::fromUtf8(f.caption) + u"”有20001个字"_s)) << reason.toStdString();

        QString said;
        // writeReportPdf refuses with the very same reason and leaves the folder without any file,
        // hidden ones included.
        EXPECT_FALSE(output::writeReportPdf(path, output::Paper::A4, v, &said));
        EXPECT_EQ(said, reason);
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no file, not even a temporary one";
    }
}

} // namespace
