// The printed page read back from the PDF it makes: where the items land, in
// millimetres from the paper's corner, as pdftotext sees them.
#include <gtest/gtest.h>

#include <QPainter>

#include <optional>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "output/report_painter.h"

using namespace Qt::StringLiterals;

namespace {

struct Word {
    QString text;
    double x = 0; // left edge, millimetres from the paper's left edge
    double top = 0;
    double bottom = 0;
    int page = 0;
};

constexpr double millimetresPerPoint = 25.4 / 72.0;

// Every word of a PDF with its box, through poppler's pdftotext.
QList<Word> wordsOf(const QString& pdf)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression item(
        uR"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    auto it = item.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(u"<page"_s)) {
            ++page;
            continue;
        }
        words.append({m.captured(4), m.captured(1).toDouble() * millimetresPerPoint,
                      m.captured(2).toDouble() * millimetresPerPoint,
                      m.captured(3).toDouble() * millimetresPerPoint, page});
    }
    return words;
}

// A copy of the first word starting so, since the list is often a temporary.
std::optional<Word> find(const QList<Word>& words, const QString& start)
{
    for (const Word& w : words)
        if (w.text.startsWith(start))
            return w;
    return std::nullopt;
}

output::ReportValues sample()
{
    output::ReportValues v;
    v.title = u"澄衡医院超声影像报告单"_s;
    v.name = u"张 三"_s;
    v.sex = u"男"_s;
    v.age = u"45岁"_s;
    v.addressTitle = u"住院号"_s;
    v.address = u"A1024"_s;
    v.department = u"内科"_s;
    v.findings = u"肝脏大小形态正常，包膜光滑，实质回声均匀。"_s;
    v.impression = u"1、肝未见明显异常声像。"_s;
    v.remark = u"仅供参考。"_s;
    v.date = QDate(2024, 3, 7);
    v.referringDoctor = u"李四"_s;
    v.examiningDoctor = u"王五"_s;
    return v;
}

class ReportPdf : public ::testing::Test {
protected:
    QList<Word> render(const output::ReportValues& values, output::Paper paper = output::Paper::Sixteenmo)
    {
        const QString path = m_dir.filePath(u"report.pdf"_s);
        QString reason;
        EXPECT_TRUE(output::writeReportPdf(path, paper, values, &reason)) << reason.toStdString();
        return wordsOf(path);
    }
    QTemporaryDir m_dir;
};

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
    EXPECT_TRUE(find(words, u"(仅供疾病诊断参考"_s).has_value());
}

TEST_F(ReportPdf, LowerHalfOfA4SitsLower)
{
    const QList<Word> words = render(sample(), output::Paper::A4);
    const std::optional<Word> impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(impression.has_value());
    EXPECT_NEAR(impression->x, 18, 0.5);
    EXPECT_NEAR(impression->top, 21 + 174.0, 1.0);
}

TEST_F(ReportPdf, AddressCaptionDecidesTheAddressColumns)
{
    struct Case {
        const char* caption;
        bool shown;
        double departmentCaptionX;
    };
    for (const Case& c : {Case{"地址", true, 13000}, Case{"门诊号", true, 13564}, Case{"部位备注", false, 0}}) {
        output::ReportValues v = sample();
        v.addressTitle = QString::fromUtf8(c.caption);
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
    EXPECT_NEAR(review->x, 17 + 121.0, 0.5);
}

TEST_F(ReportPdf, TitleSizeAndPlaceFollowItsLength)
{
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
    for (int i = 1; i <= 17; ++i)
        lines << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    v.findings = lines.join(u"\r\n"_s);
    QList<Word> words = render(v);
    const std::optional<Word> last = find(words, u"第17行"_s);
    std::optional<Word> impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(last && impression);
    EXPECT_EQ(last->page, 1);
    EXPECT_LT(last->bottom, impression->top);

    for (int i = 18; i <= 60; ++i)
        lines << u"第%1行：肝脏大小形态正常，包膜光滑。"_s.arg(i);
    v.findings = lines.join(u"\r\n"_s);
    words = render(v);
    const std::optional<Word> first = find(words, u"第1行"_s);
    const std::optional<Word> lastOfAll = find(words, u"第60行"_s);
    impression = find(words, u"超声提示："_s);
    ASSERT_TRUE(first && lastOfAll && impression);
    EXPECT_EQ(first->page, 1);
    EXPECT_EQ(lastOfAll->page, 2);
    for (const Word& w : words)
        if (w.page == 1 && w.text.startsWith(u"第"_s)) {
            EXPECT_LT(w.bottom, impression->top) << w.text.toStdString();
        }
}

TEST(ReportLayoutNumbers, TitleAndLogo)
{
    const output::ReportLayout& page = output::printedPageLayout(output::Paper::Sixteenmo);
    const output::ReportLayout& picture = output::reportPictureLayout();
    EXPECT_EQ(output::titleX(page, 26), 2825);
    EXPECT_EQ(output::titleX(page, 28), 3730);
    EXPECT_EQ(output::titleX(picture, 26), 129);

    EXPECT_EQ(output::logoRect(page, {}), QRect(0, -200, 1500, 1500));
    EXPECT_EQ(output::logoRect(output::printedPageLayout(output::Paper::A4), {}), QRect(0, -300, 1500, 1500));
    // An own logo moved 2.5 mm right and widened by 2 mm; the built-in logo
    // ignores offsets.
    const output::LogoPlacement own{true, 250, 0, 200, 0};
    EXPECT_EQ(output::logoRect(page, own), QRect(250, -200, 1700, 1500));
    EXPECT_EQ(output::logoRect(page, {false, 250, 0, 200, 0}), QRect(0, -200, 1500, 1500));
    EXPECT_EQ(output::logoRect(picture, own), QRect(48 + 7, 29, 43 + 6, 43));
}

TEST(ReportPicture, PictureAndLogoLandInTheirRectangles)
{
    output::ReportValues v = sample();
    v.picture = QImage(200, 100, QImage::Format_RGB32);
    v.picture.fill(Qt::red);
    v.logo = QImage(10, 10, QImage::Format_RGB32);
    v.logo.fill(Qt::blue);
    const QImage picture = output::renderReportPicture(v);
    EXPECT_EQ(picture.size(), QSize(570, 770));
    EXPECT_EQ(picture.pixelColor(48 + 236, 109 + 92), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(48 + 20, 29 + 20), QColor(Qt::blue));
    v.logo = QImage();
    EXPECT_EQ(output::renderReportPicture(v).pixelColor(48 + 20, 29 + 20), QColor(Qt::white));
}

} // namespace
