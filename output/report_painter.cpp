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
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QStringList linesOf(const QString& wrapped)
{
    QStringList lines = wrapped.split(u"\r\n"_s);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

class ReportDrawing {
public:
    ReportDrawing(QPainter& painter, const ReportLayout& layout, const ReportValues& values)
        : m_painter(painter), m_layout(layout), m_values(values)
    {
    }

    // Returns the lines that did not fit, with their font, for a next page.
    void draw();
    void drawOverflow(QPagedPaintDevice* pages);

private:
    void setFont(int points, bool bold) { m_painter.setFont(reportFont(m_layout, points, bold)); }
    void text(TextPlace place, const QString& text);
    void band(const TextBand& band, const QString& text);
    void rule(const Rule& rule);
    const AddressColumns* addressColumns() const;

    struct Overflow {
        QFont font;
        qreal lineHeight = 0;
        QStringList lines;
    };

    QPainter& m_painter;
    const ReportLayout& m_layout;
    const ReportValues& m_values;
    QList<Overflow> m_overflow;
};

void ReportDrawing::text(TextPlace place, const QString& text)
{
    if (text.isEmpty())
        return;
    // The layout gives the top-left corner of the text; the painter writes on
    // the baseline.
    const QFontMetricsF metrics(m_painter.font());
    m_painter.drawText(QPointF(place.x, place.y + metrics.ascent()), text);
}

void ReportDrawing::band(const TextBand& band, const QString& text)
{
    const QStringList lines = linesOf(wrapReportText(text, band.lineBytes));
    if (lines.isEmpty())
        return;
    const qreal room = band.bottom - band.y;
    QFont font;
    qreal lineHeight = 0;
    for (int points : band.pointSizes) {
        font = reportFont(m_layout, points, false);
        lineHeight = QFontMetricsF(font).lineSpacing() + m_layout.extraLineSpacing;
        if (lines.size() * lineHeight <= room)
            break;
    }
    m_painter.setFont(font);
    const QFontMetricsF metrics(font);
    const int fitting = std::max(1, std::min<int>(lines.size(), static_cast<int>(room / lineHeight)));
    for (int i = 0; i < fitting; ++i)
        m_painter.drawText(QPointF(band.x, band.y + i * lineHeight + metrics.ascent()), lines.at(i));
    if (fitting < lines.size())
        m_overflow.append({font, lineHeight, lines.mid(fitting)});
}

void ReportDrawing::rule(const Rule& rule)
{
    m_painter.drawLine(QPointF(rule.x1, rule.y), QPointF(rule.x2, rule.y));
}

const AddressColumns* ReportDrawing::addressColumns() const
{
    switch (m_values.addressTitle.size()) {
    case 2:
        return &m_layout.twoCharacterTitle;
    case 3:
        return &m_layout.threeCharacterTitle;
    default:
        return nullptr; // another caption leaves out the address and the department
    }
}

void ReportDrawing::draw()
{
    const ReportLayout& l = m_layout;
    const ReportValues& v = m_values;
    const AddressColumns* columns = addressColumns();

    m_painter.setPen(QPen(Qt::black, l.penWidth));

    const int titleBytes = gbk::byteLength(v.title);
    setFont(titleIsLarge(l, titleBytes) ? l.titleLargePoints : l.titleSmallPoints, true);
    text({titleX(l, titleBytes), l.titleY}, v.title);

    setFont(l.captionPoints, true);
    text(l.nameCaption, u"姓名"_s);
    text(l.sexCaption, u"性别"_s);
    text(l.ageCaption, u"年龄"_s);
    text(l.addressCaption, v.addressTitle);
    if (columns)
        text({columns->departmentCaption, l.addressCaption.y}, u"科室"_s);

    setFont(l.plainCaptionPoints, false);
    text(l.findingsCaption, u"超声所见："_s);
    text(l.impressionCaption, u"超声提示："_s);
    text(l.remarkCaption, u"备注："_s);
    text(l.dateCaption, u"检查日期"_s);
    text(l.referringCaption, u"送检医师"_s);
    text(l.examiningCaption, u"检查医师"_s);

    setFont(l.valuePoints, false);
    text(l.name, withoutBlanks(v.name));
    text(l.sex, withoutBlanks(v.sex));
    text(l.age, withoutBlanks(v.age));
    if (columns) {
        text({columns->address, l.valueY}, withoutBlanks(v.address));
        text({columns->department, l.valueY}, withoutBlanks(v.department));
    }

    band(l.findings, v.findings);
    band(l.impression, v.impression);

    setFont(l.valuePoints, false);
    text(l.date, reportDateText(v.date));
    text(l.referringDoctor, v.referringDoctor);
    text(l.examiningDoctor, v.examiningDoctor);

    setFont(l.footPoints, false);
    text(l.disclaimer, u"(仅供疾病诊断参考，不作证明用）"_s);
    if (l.showsReview && v.reviewEnabled)
        text(l.review, u"审核："_s);

    band(l.remark, v.remark);

    rule(l.nameRule);
    rule(l.sexRule);
    rule(l.ageRule);
    if (columns) {
        rule(columns->addressRule);
        rule(columns->departmentRule);
    }
    rule(l.dateRule);
    rule(l.referringRule);
    rule(l.examiningRule);

    if (!v.picture.isNull())
        m_painter.drawImage(QRectF(l.picture), v.picture);
    if (!v.logo.isNull())
        m_painter.drawImage(QRectF(logoRect(l, v.logoPlacement)), v.logo);
}

void ReportDrawing::drawOverflow(QPagedPaintDevice* pages)
{
    if (m_overflow.isEmpty() || !pages || !pages->newPage())
        return;
    qreal y = 0;
    for (const Overflow& part : std::as_const(m_overflow)) {
        m_painter.setFont(part.font);
        const QFontMetricsF metrics(part.font);
        for (const QString& line : part.lines) {
            if (y + part.lineHeight > m_layout.height) {
                if (!pages->newPage())
                    return;
                y = 0;
            }
            m_painter.drawText(QPointF(0, y + metrics.ascent()), line);
            y += part.lineHeight;
        }
    }
}

} // namespace

QString reportFontFamily() { return u"AR PL UMing CN"_s; }

int titleX(const ReportLayout& layout, int titleBytes)
{
    const int step = titleIsLarge(layout, titleBytes) ? layout.titleLargeStep : layout.titleSmallStep;
    return static_cast<int>(layout.titleCentre - titleBytes * step / 4.0 + layout.titleOffsetX);
}

bool titleIsLarge(const ReportLayout& layout, int titleBytes) { return titleBytes <= layout.titleMaxBytes; }

QRect logoRect(const ReportLayout& layout, const LogoPlacement& placement)
{
    if (!placement.own)
        return layout.logo;
    auto scaled = [&layout](int value) { return static_cast<int>(std::lround(value * layout.logoScale)); };
    return QRect(layout.logo.x() + scaled(placement.shiftX), layout.logo.y() + scaled(placement.shiftY),
                 layout.logo.width() + scaled(placement.extraWidth),
                 layout.logo.height() + scaled(placement.extraHeight));
}

void paintReport(QPainter& painter, const ReportLayout& layout, const ReportValues& values,
                 QPagedPaintDevice* pages)
{
    ReportDrawing drawing(painter, layout, values);
    drawing.draw();
    drawing.drawOverflow(pages);
}

void useHundredthsOfMillimetre(QPainter& painter)
{
    const qreal dotsPerUnitX = painter.device()->logicalDpiX() / 2540.0;
    const qreal dotsPerUnitY = painter.device()->logicalDpiY() / 2540.0;
    painter.scale(dotsPerUnitX, dotsPerUnitY);
}

QString reportTooLongReason(const ReportValues& values)
{
    const std::pair<const QString*, const char16_t*> texts[] = {
        {&values.findings, u"超声所见"}, {&values.impression, u"超声提示"}, {&values.remark, u"备注"},
        {&values.name, u"姓名"},         {&values.address, u"地址"},       {&values.department, u"科别"},
        {&values.title, u"标题"},
    };
    for (const auto& [text, caption] : texts) {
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
    if (const QString tooLong = reportTooLongReason(values); !tooLong.isEmpty()) {
        if (reason)
            *reason = tooLong;
        return false;
    }
    const ReportLayout& layout = printedPageLayout(paper);
    // Written whole or not at all: a full disk leaves the earlier file (or
    // none), never an empty PDF under the report's name.
    AtomicFile file(path);
    if (!file.open()) {
        if (reason)
            *reason = u"文件“%1”无法写入：%2。"_s.arg(path, file.errorString());
        return false;
    }
    QPdfWriter writer(file.device());
    writer.setCreator(u"澄衡超声工作站"_s);
    writer.setTitle(values.title);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(layout.pageMillimetres, QPageSize::Millimeter, QString(),
                                 QPageSize::ExactMatch));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(layout.marginMillimetres, QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (reason)
            *reason = u"文件“%1”无法写入。"_s.arg(path);
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    useHundredthsOfMillimetre(painter);
    paintReport(painter, layout, values, &writer);
    if (!painter.end() || !file.commit()) {
        if (reason)
            *reason = u"PDF报告未能保存到“%1”：%2。请检查磁盘是否已满。"_s.arg(
                path, file.errorString().isEmpty() ? u"无法写入"_s : file.errorString());
        return false;
    }
    return true;
}

QImage renderReportPicture(const ReportValues& values)
{
    const ReportLayout& layout = reportPictureLayout();
    QImage picture(layout.width, layout.height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintReport(painter, layout, values);
    painter.end();
    return picture;
}

} // namespace output

namespace output {

bool writeReportPicture(const QString& path, const QImage& picture, QString* reason)
{
    AtomicFile file(path);
    bool written = file.open();
    if (written) {
        QImageWriter writer(file.device(), "jpg");
        writer.setQuality(100);
        written = writer.write(picture) && file.commit();
    }
    if (!written && reason)
        *reason = file.errorString().isEmpty() ? u"图片无法编码"_s : file.errorString();
    return written;
}

} // namespace output
