/*
 * Lays out and draws the report for every target through one class, ReportPages, built from a
 * layout table and a snapshot of values. Its constructor fits each of the three texts into its
 * first-page band by trying smaller point sizes, then paginate assigns the leftover lines to
 * further pages as pieces; paint draws any page from that fixed plan. paintReport,
 * reportPageCount, writeReportPdf and renderReportPictures each build a ReportPages from the same
 * inputs, so the page count and the drawn pages agree. The PDF and picture writers go through an
 * atomic file, so a failed write leaves no partial output under the target name.
 */
#include "output/report_painter.h"

#include "app/atomic_file.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QImageWriter>
#include <QPdfWriter>
#include <QStringList>

#include <cmath>

#include "app/gbk_text.h"
#include "output/wrap_report_text.h"

using namespace Qt::StringLiterals;

namespace output {
namespace {

// Pixel size (in layout units) of a font of so many points.
int unitsPerPoints(const ReportLayout& layout, int points)
{
    // On the report picture a point is pixelsPerPoint pixels, e.g. 12 pt at 1.5 gives 18 pixels;
    // on paper 12 pt gives 12 * 2540 / 72 ≈ 423 units. Either way the size is never below 1.
    if (layout.pixelsPerPoint > 0)
        return std::max(1, static_cast<int>(std::lround(points * layout.pixelsPerPoint)));
    // 1 pt = 1/72 inch = 2540/72 hundredths of a millimetre.
    return std::max(1, static_cast<int>(std::lround(points * 2540.0 / 72.0)));
}

QFont reportFont(const ReportLayout& layout, int points, bool bold)
{
    QFont font(reportFontFamily());
    font.setPixelSize(unitsPerPoints(layout, points));
    font.setBold(bold);
    // Outline faces are preferred over bitmap ones, so the font scales to any pixel size.
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QStringList linesOf(const QString& wrapped)
{
    // Wrapped text uses CRLF breaks; trailing empty lines are dropped so a final break does not
    // count as a line needing room or a page.
    QStringList lines = wrapped.split(u"\r\n"_s);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The report on as many pages as its texts need. The first page is laid out
// as the layout table places everything; a text too long for its band steps
// down in size, and the lines that do not fit even at the smallest size go on
// to further pages, each of which repeats the title, the patient's name, sex,
// age and examination date, and the caption of the text it continues.
class ReportPages {
public:
    ReportPages(const ReportLayout& layout, const ReportValues& values);

    // The first page plus the further pages paginate opened; never below 1.
    int count() const { return 1 + m_continued; }
    void paint(QPainter& painter, int page) const;

private:
    // One of the three texts: its font on the first page and its lines.
    struct Text {
        QString caption;
        QFont font;
        qreal lineHeight = 0;
        QStringList lines;
        // How many lines, from the start, are drawn in the band on the first page; lines from this
        // index on go into pieces.
        int onFirstPage = 0;
    };
    // Lines [from, from + count) of a text on a further page, under its
    // caption at captionY.
    struct Piece {
        int page = 0;
        int text = 0;
        int from = 0;
        int count = 0;
        // Top of the "（续）" caption on that page in layout units; the lines start captionToLines
        // below it.
        qreal captionY = 0;
    };

    Text fit(const TextBand& band, const QString& caption, const QString& text) const;
    void paginate();

    void paintFirstPage(QPainter& painter) const;
    void paintContinuedPage(QPainter& painter, int page) const;
    void paintTitle(QPainter& painter) const;
    void paintNameSexAge(QPainter& painter) const;
    void paintPageNumber(QPainter& painter, int page) const;
    void setFont(QPainter& painter, int points, bool bold) const
    {
        painter.setFont(reportFont(m_layout, points, bold));
    }
    static void text(QPainter& painter, TextPlace place, const QString& text);
    void textWithin(QPainter& painter, TextPlace place, int right, int points, const QString& text) const;
    static void lines(QPainter& painter, const Text& text, int from, int count, qreal x, qreal y);
    static void rule(QPainter& painter, const Rule& rule);
    const AddressColumns* addressColumns() const;
    const TextBand& bandOf(int text) const;

    // Held by reference: the layout and values must outlive the object, which every use in this
    // file keeps within the owning call.
    const ReportLayout& m_layout;
    const ReportValues& m_values;
    // The examination as printed: particulars and doctors without blanks.
    const app::Examination m_exam;
    // The index order 0, 1, 2 matches bandOf and the order in which paginate places continuations.
    Text m_texts[3]; // findings, impression, remark
    QList<Piece> m_pieces;
    int m_continued = 0; // pages after the first
};

ReportPages::ReportPages(const ReportLayout& layout, const ReportValues& values)
    : m_layout(layout), m_values(values), m_exam(app::withoutBlanks(values.examination))
{
    // All three texts must be fitted before paginate, which reads each text's onFirstPage and
    // lineHeight.
    m_texts[0] = fit(layout.findings, u"超声所见"_s, m_exam.findings);
    m_texts[1] = fit(layout.impression, u"超声提示"_s, m_exam.impression);
    m_texts[2] = fit(layout.remark, u"备注"_s, m_exam.remark);
    paginate();
}

const TextBand& ReportPages::bandOf(int text) const
{
    // Any index other than 0 or 1 gives the remark band.
    return text == 0 ? m_layout.findings : text == 1 ? m_layout.impression : m_layout.remark;
}

ReportPages::Text ReportPages::fit(const TextBand& band, const QString& caption, const QString& text) const
{
    Text t;
    t.caption = caption;
    // The text is wrapped once at the band's byte width, so the line count stays fixed while only
    // the font size changes.
    t.lines = linesOf(wrapReportText(text, band.lineBytes));
    const qreal room = band.bottom - band.y;
    // Sizes are tried largest first; the loop stops at the first whose lines fit the band's
    // height, otherwise the last size stays set. E.g. a band 3000 units high with 20 lines fits at
    // a line height of 150 but not 160.
    for (int points : band.pointSizes) {
        t.font = reportFont(m_layout, points, false);
        t.lineHeight = QFontMetricsF(t.font).lineSpacing() + m_layout.extraLineSpacing;
        if (t.lines.size() * t.lineHeight <= room)
            break;
    }
    // At least one line stays on the first page even when none fits the band; with room 3000 and
    // line height 160, 18 lines go on the first page.
    t.onFirstPage = std::max(1, std::min<int>(t.lines.size(), static_cast<int>(room / t.lineHeight)));
    // An empty text gets max(1, 0) = 1 above; this brings it back to the line count, 0.
    t.onFirstPage = std::min<int>(t.onFirstPage, t.lines.size());
    return t;
}

// Places the lines that did not fit on the first page: the texts in their
// order, each starting under its "（续）" caption, a new page whenever the
// room runs out (and the caption again on it).
void ReportPages::paginate()
{
    const ReportLayout& l = m_layout;
    // The first page's distance from the findings caption to its first line, reused for each
    // continued caption of every text.
    const qreal captionToLines = l.findings.y - l.findingsCaption.y;
    int page = 0;
    qreal y = l.continuedBottom; // no page open yet
    for (int t = 0; t < 3; ++t) {
        const Text& text = m_texts[t];
        int from = text.onFirstPage;
        while (from < text.lines.size()) {
            // A new page opens for the first piece, or when not even the caption and one line fit
            // below y.
            if (page == 0 || y + captionToLines + text.lineHeight > l.continuedBottom) {
                ++page;
                y = l.continuedTop;
            }
            // Whole lines that fit between the lines' top and continuedBottom; e.g. bottom 25000,
            // y 5000, gap 600, line height 150 gives 129. At least one is placed even when room is
            // zero, so the loop always advances.
            const int room = static_cast<int>((l.continuedBottom - y - captionToLines) / text.lineHeight);
            const int count = std::min<int>(std::max(1, room), text.lines.size() - from);
            m_pieces.append({page, t, from, count, y});
            from += count;
            // y moves past this piece's lines plus the gap, where the next text's caption would
            // start.
            y += captionToLines + count * text.lineHeight + l.continuedGap;
            if (from < text.lines.size())
                y = l.continuedBottom; // the rest goes on the next page
        }
    }
    // The last page number used equals the count of further pages; 0 when every text fit on the
    // first page.
    m_continued = page;
}

void ReportPages::text(QPainter& painter, TextPlace place, const QString& text)
{
    if (text.isEmpty())
        return;
    // The layout gives the top-left corner of the text; the painter writes on
    // the baseline.
    const QFontMetricsF metrics(painter.font());
    painter.drawText(QPointF(place.x, place.y + metrics.ascent()), text);
}

// At the given size, or smaller (by up to three points) when the text would
// reach beyond right.
void ReportPages::textWithin(QPainter& painter, TextPlace place, int right, int points, const QString& text) const
{
    // If even points - 3 is too wide, the text is drawn at points - 3 anyway; the smaller font
    // stays set on the painter afterwards.
    for (int p = points; p >= points - 3; --p) {
        setFont(painter, p, false);
        if (place.x + QFontMetricsF(painter.font()).horizontalAdvance(text) <= right)
            break;
    }
    ReportPages::text(painter, place, text);
}

void ReportPages::lines(QPainter& painter, const Text& text, int from, int count, qreal x, qreal y)
{
    painter.setFont(text.font);
    const QFontMetricsF metrics(text.font);
    // Each line's top is y plus i line heights; the ascent moves it to the baseline as in text().
    for (int i = 0; i < count; ++i)
        painter.drawText(QPointF(x, y + i * text.lineHeight + metrics.ascent()), text.lines.at(from + i));
}

void ReportPages::rule(QPainter& painter, const Rule& rule)
{
    painter.drawLine(QPointF(rule.x1, rule.y), QPointF(rule.x2, rule.y));
}

const AddressColumns* ReportPages::addressColumns() const
{
    // The column set follows the caption's character count: two-character and three-character
    // captions each have their own x positions for the address and department.
    switch (app::addressTitleCaption(m_exam.addressTitle).size()) {
    case 2:
        return &m_layout.twoCharacterTitle;
    case 3:
        return &m_layout.threeCharacterTitle;
    default:
        return nullptr; // another caption leaves out the address and the department
    }
}

void ReportPages::paint(QPainter& painter, int page) const
{
    // The pen is set on every page, so rules share its width on each page.
    painter.setPen(QPen(Qt::black, m_layout.penWidth));
    if (page == 0)
        paintFirstPage(painter);
    else
        paintContinuedPage(painter, page);
    paintPageNumber(painter, page);
}

void ReportPages::paintTitle(QPainter& painter) const
{
    // Length in GBK bytes, where a CJK character takes two, the unit of titleMaxBytes and the
    // title steps.
    const int titleBytes = app::gbk::byteLength(m_values.title);
    setFont(painter, titleIsLarge(m_layout, titleBytes) ? m_layout.titleLargePoints : m_layout.titleSmallPoints,
            true);
    text(painter, {titleX(m_layout, titleBytes), m_layout.titleY}, m_values.title);
}

void ReportPages::paintNameSexAge(QPainter& painter) const
{
    const ReportLayout& l = m_layout;
    setFont(painter, l.captionPoints, true);
    text(painter, l.nameCaption, u"姓名"_s);
    text(painter, l.sexCaption, u"性别"_s);
    text(painter, l.ageCaption, u"年龄"_s);
    setFont(painter, l.valuePoints, false);
    text(painter, l.name, m_exam.name);
    text(painter, l.sex, app::sexCaption(m_exam.sex));
    text(painter, l.age, m_exam.ageText());
    rule(painter, l.nameRule);
    rule(painter, l.sexRule);
    rule(painter, l.ageRule);
}

void ReportPages::paintFirstPage(QPainter& painter) const
{
    const ReportLayout& l = m_layout;
    const ReportValues& v = m_values;
    const app::Examination& e = m_exam;
    // Null when the caption has neither two nor three characters; the department caption, address,
    // department and their rules are then left out.
    const AddressColumns* columns = addressColumns();

    paintTitle(painter);
    paintNameSexAge(painter);

    setFont(painter, l.captionPoints, true);
    text(painter, l.addressCaption, app::addressTitleCaption(e.addressTitle));
    if (columns)
        text(painter, {columns->departmentCaption, l.addressCaption.y}, u"科室"_s);

    setFont(painter, l.plainCaptionPoints, false);
    text(painter, l.findingsCaption, u"超声所见："_s);
    text(painter, l.impressionCaption, u"超声提示："_s);
    text(painter, l.remarkCaption, u"备注："_s);
    text(painter, l.dateCaption, u"检查日期"_s);
    text(painter, l.referringCaption, u"送检医师"_s);
    text(painter, l.examiningCaption, u"检查医师"_s);

    setFont(painter, l.valuePoints, false);
    if (columns) {
        text(painter, {columns->address, l.valueY}, e.address);
        text(painter, {columns->department, l.valueY}, e.department);
    }

    // Only the lines that fit each band are drawn here; the rest belong to further pages.
    for (int t = 0; t < 3; ++t)
        lines(painter, m_texts[t], 0, m_texts[t].onFirstPage, bandOf(t).x, bandOf(t).y);

    textWithin(painter, l.date, l.dateRight, l.valuePoints, reportDateText(e.time.date()));
    // textWithin may have left a smaller font set, so the value size is set again before the
    // doctors' names.
    setFont(painter, l.valuePoints, false);
    text(painter, l.referringDoctor, e.referringDoctor);
    text(painter, l.examiningDoctor, e.examiningDoctor);

    setFont(painter, l.footPoints, false);
    text(painter, l.disclaimer, u"（仅供疾病诊断参考，不作证明用）"_s);
    // Drawn only when the layout has a place for it and the values enable it.
    if (l.showsReview && v.reviewEnabled)
        text(painter, l.review, u"审核："_s);

    if (columns) {
        rule(painter, columns->addressRule);
        rule(painter, columns->departmentRule);
    }
    rule(painter, l.dateRule);
    rule(painter, l.referringRule);
    rule(painter, l.examiningRule);

    // Each image is stretched to its rectangle; a null image is skipped.
    if (!v.picture.isNull())
        painter.drawImage(QRectF(l.picture), v.picture);
    if (!v.logo.isNull())
        painter.drawImage(QRectF(logoRect(l, v.logoPlacement)), v.logo);
}

void ReportPages::paintContinuedPage(QPainter& painter, int page) const
{
    const ReportLayout& l = m_layout;
    paintTitle(painter);
    paintNameSexAge(painter);
    setFont(painter, l.captionPoints, true);
    text(painter, l.continuedDateCaption, u"检查日期"_s);
    setFont(painter, l.valuePoints, false);
    text(painter, l.continuedDate, reportDateText(m_exam.time.date()));
    rule(painter, l.continuedDateRule);

    // The same distance paginate used, so captions and lines land where their pieces were planned.
    const qreal captionToLines = l.findings.y - l.findingsCaption.y;
    // All pieces are scanned for every page; those of other pages are skipped.
    for (const Piece& piece : m_pieces) {
        if (piece.page != page)
            continue;
        const Text& t = m_texts[piece.text];
        const TextBand& band = bandOf(piece.text);
        setFont(painter, l.plainCaptionPoints, false);
        text(painter, {band.x, static_cast<int>(piece.captionY)}, t.caption + u"（续）："_s);
        lines(painter, t, piece.from, piece.count, band.x, piece.captionY + captionToLines);
    }
}

void ReportPages::paintPageNumber(QPainter& painter, int page) const
{
    // A one-page report carries no page number.
    if (count() < 2)
        return;
    setFont(painter, m_layout.footPoints, false);
    const QString number = u"第%1页/共%2页"_s.arg(page + 1).arg(count());
    const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(number);
    // pageNumber.x is the right end, so the text's width is subtracted; e.g. x 18000 and width
    // 2100 start it at 15900.
    text(painter, {static_cast<int>(m_layout.pageNumber.x - width), m_layout.pageNumber.y}, number);
}

} // namespace

QString reportFontFamily() { return u"AR PL UMing CN"_s; }

int titleX(const ReportLayout& layout, int titleBytes)
{
    const int step = titleIsLarge(layout, titleBytes) ? layout.titleLargeStep : layout.titleSmallStep;
    // Centres the title by its byte length: e.g. centre 9800, 20 bytes and step 400 give 9800 -
    // 2000 = 7800, then the offset is added.
    return static_cast<int>(layout.titleCentre - titleBytes * step / 4.0 + layout.titleOffsetX);
}

// A title of exactly titleMaxBytes still takes the large size.
bool titleIsLarge(const ReportLayout& layout, int titleBytes) { return titleBytes <= layout.titleMaxBytes; }

QRect logoRect(const ReportLayout& layout, const LogoPlacement& placement)
{
    // The built-in logo keeps the layout rectangle; offsets apply only to an own logo.
    if (!placement.own)
        return layout.logo;
    // Offsets are scaled by logoScale and rounded, e.g. a shift of 150 at a scale of 0.2 gives 30.
    auto scaled = [&layout](int value) { return static_cast<int>(std::lround(value * layout.logoScale)); };
    return QRect(layout.logo.x() + scaled(placement.shiftX), layout.logo.y() + scaled(placement.shiftY),
                 layout.logo.width() + scaled(placement.extraWidth),
                 layout.logo.height() + scaled(placement.extraHeight));
}

int reportPageCount(const ReportLayout& layout, const ReportValues& values)
{
    // Runs the full fitting and pagination just to count, so the answer matches what paintReport
    // draws from the same layout and values.
    return ReportPages(layout, values).count();
}

void paintReport(QPainter& painter, const ReportLayout& layout, const ReportValues& values,
                 QPagedPaintDevice* pages)
{
    const ReportPages report(layout, values);
    report.paint(painter, 0);
    // Without a paged device only page 0 is drawn; if newPage fails, the remaining pages are not
    // drawn and nothing is reported.
    for (int page = 1; pages && page < report.count(); ++page) {
        if (!pages->newPage())
            return;
        report.paint(painter, page);
    }
}

void useHundredthsOfMillimetre(QPainter& painter)
{
    // Device dots per 0.01 mm: at 1200 dpi one unit is about 0.47 dots.
    const qreal dotsPerUnitX = painter.device()->logicalDpiX() / 2540.0;
    const qreal dotsPerUnitY = painter.device()->logicalDpiY() / 2540.0;
    painter.scale(dotsPerUnitX, dotsPerUnitY);
}

QString reportTooLongReason(const ReportValues& values)
{
    const app::Examination& e = values.examination;
    // Seven texts are checked in this order; the first over the limit is the one reported.
    const std::pair<const QString*, const char16_t*> texts[] = {
        {&e.findings, u"超声所见"}, {&e.impression, u"超声提示"}, {&e.remark, u"备注"},
        {&e.name, u"姓名"},         {&e.address, u"地址"},       {&e.department, u"科别"},
        {&values.title, u"标题"},
    };
    for (const auto& [text, caption] : texts) {
        // size() counts UTF-16 code units, so the limit is on those, not on GBK bytes.
        if (text->size() > kLongestReportText)
            return u"“%1”有%2个字，超出报告页能容纳的长度（最多%3个字），报告没有生成。请删减后再试。"_s
                .arg(QString::fromUtf16(caption))
                .arg(text->size())
                .arg(kLongestReportText);
    }
    return {};
}

bool writeReportPdf(const QString& path, Paper paper, const ReportValues& values, QString* reason)
{
    // Checked before the file is opened, so an over-long report leaves any existing file at path
    // untouched.
    if (const QString tooLong = reportTooLongReason(values); !tooLong.isEmpty()) {
        if (reason)
            *reason = tooLong;
        return false;
    }
    const ReportLayout& layout = printedPageLayout(paper);
    // Written whole or not at all: a full disk leaves the earlier file (or
    // none), never an empty PDF under the report's name.
    app::AtomicFile file(path);
    if (!file.open()) {
        if (reason)
            *reason = u"文件“%1”无法写入：%2。"_s.arg(path, file.errorString());
        return false;
    }
    // The writer writes into the atomic file's device, not into path itself.
    QPdfWriter writer(file.device());
    writer.setCreator(u"澄衡超声工作站"_s);
    writer.setTitle(values.title);
    writer.setResolution(1200);
    // ExactMatch keeps the layout's page size instead of snapping it to a nearby standard size.
    writer.setPageSize(QPageSize(layout.pageMillimetres, QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageOrientation(QPageLayout::Portrait);
    // The painter's origin then lies inside these margins, where paintReport expects it.
    writer.setPageMargins(layout.marginMillimetres, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (reason)
            *reason = u"文件“%1”无法写入。"_s.arg(path);
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Must follow begin, since the scale reads the writer's resolution through the painter's
    // device.
    useHundredthsOfMillimetre(painter);
    paintReport(painter, layout, values, &writer);
    // commit runs only after end succeeded; an empty file error string is replaced by a generic
    // "无法写入".
    if (!painter.end() || !file.commit()) {
        if (reason)
            *reason = u"PDF报告未能保存到“%1”：%2。请检查磁盘是否已满。"_s.arg(
                path, file.errorString().isEmpty() ? u"无法写入"_s : file.errorString());
        return false;
    }
    return true;
}

QList<QImage> renderReportPictures(const ReportValues& values)
{
    const ReportLayout& layout = reportPictureLayout();
    const ReportPages report(layout, values);
    QList<QImage> pictures;
    for (int page = 0; page < report.count(); ++page) {
        // Each page is a fresh white image of the layout's pixel size with its own painter.
        QImage picture(layout.width, layout.height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        // Rules are drawn without antialiasing, while text and scaled images are smoothed.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        report.paint(painter, page);
        // Ended first, so the appended image holds every stroke of the page.
        painter.end();
        pictures.append(picture);
    }
    return pictures;
}

QImage renderReportPicture(const ReportValues& values)
{
    // Renders every page but returns the first; there is always one, since the count is never
    // below 1.
    return renderReportPictures(values).constFirst();
}

} // namespace output

namespace output {

bool writeReportPicture(const QString& path, const QImage& picture, QString* reason, const char* format)
{
    app::AtomicFile file(path);
    bool written = file.open();
    if (written) {
        QImageWriter writer(file.device(), format);
        // Only the jpg format gets quality 100; other formats use their writer's defaults.
        if (qstrcmp(format, "jpg") == 0)
            writer.setQuality(100);
        // commit runs only after a successful encode.
        written = writer.write(picture) && file.commit();
    }
    if (!written && reason)
        *reason = file.errorString().isEmpty() ? u"图片无法编码"_s : file.errorString();
    return written;
}

} // namespace output
