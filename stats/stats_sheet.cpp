/*
 * Lays out the statistics sheet from top to bottom in hundredths of a millimetre, and writes it as
 * a PDF or a spreadsheet. SheetDrawing keeps a running y cursor: each paragraph, chart or table
 * draws there and moves the cursor down. Tables call newPage, which puts the cursor back at the
 * top. paintStatisticsSheet fixes the order of the parts. writeStatisticsPdf sets up a writer and
 * painter in those units and commits the file only after painting has ended.
 */
#include "stats/stats_sheet.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

#include "app/atomic_file.h"
#include "output/report_painter.h"
#include "stats/impression_reading.h"
#include "stats/statistics.h"
#include "stats/stats_chart.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace {

// The A4 area inside 15 mm margins: 210 - 30 = 180 mm wide and 297 - 30 = 267 mm high.
constexpr double kWidth = 18000;  // 180 mm
constexpr double kHeight = 26700; // 267 mm

QFont sheetFont(double points, bool bold = false)
{
    QFont font(output::reportFontFamily());
    // One point is 1/72 inch, which is 2540/72 ≈ 35.28 hundredths of a millimetre. So 9 pt becomes
    // 317.5, rounded to 318 units; the size is set in pixels because the painter's unit is 0.01
    // mm.
    font.setPixelSize(int(std::lround(points * 2540.0 / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

class SheetDrawing {
public:
    SheetDrawing(QPainter& painter, QPagedPaintDevice* pages)
        : m_p(painter)
        , m_pages(pages)
    {
    }

    // A wrapped paragraph across the page.
    void paragraph(const QString& text, const QFont& font)
    {
        m_p.setFont(font);
        // Measures the wrapped height with the page height as the limit. A paragraph is never
        // split across pages; 150 units of space follow it.
        const QRectF r = m_p.boundingRect(QRectF(0, m_y, kWidth, kHeight), Qt::TextWordWrap, text);
        m_p.setPen(Qt::black);
        m_p.drawText(QRectF(0, m_y, kWidth, r.height()), Qt::TextWordWrap, text);
        m_y += r.height() + 150;
    }

    void chart(const ChartData& c, double height)
    {
        paintChart(m_p, QRectF(0, m_y, kWidth, height), c, sheetFont(9));
        m_y += height + 300;
    }

    // A table with ruled rows; the first row is the header, repeated on
    // every new page. Returns false when the page ran out without pages.
    // Columns up to textColumns - 1 hold text (left), the rest figures (right).
    bool table(const QList<QStringList>& rows, const QList<double>& widths, int textColumns = 1)
    {
        const QFont font = sheetFont(9);
        const QFont bold = sheetFont(9, true);
        // Measured against the painter's device so the height matches its resolution; each row is
        // 1.45 line heights.
        const double rowHeight = QFontMetricsF(font, m_p.device()).height() * 1.45;
        double total = 0;
        for (double w : widths)
            total += w;
        auto drawRow = [&](const QStringList& cells, bool header) {
            m_p.setFont(header ? bold : font);
            if (header)
                m_p.fillRect(QRectF(0, m_y, kWidth, rowHeight), QColor(0xee, 0xf2, 0xf7));
            double x = 0;
            for (int c = 0; c < widths.size(); ++c) {
                // Widths are relative shares of kWidth. The group table's widths add up to 9.9, so
                // its first column gets 18000 × 2.6 / 9.9 ≈ 4727.
                const double w = kWidth * widths.at(c) / total;
                const QString text = c < cells.size() ? cells.at(c) : QString();
                m_p.setPen(Qt::black);
                const Qt::Alignment align = c < textColumns || header ? Qt::AlignLeft : Qt::AlignRight;
                // 80 units of padding on each side, hence w - 160. Longer text is cut with an
                // ellipsis, and header cells are always left-aligned.
                m_p.drawText(QRectF(x + 80, m_y, w - 160, rowHeight), align | Qt::AlignVCenter,
                             QFontMetricsF(m_p.font(), m_p.device()).elidedText(text, Qt::ElideRight, w - 160));
                x += w;
            }
            m_p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 10));
            m_p.drawLine(QPointF(0, m_y + rowHeight), QPointF(kWidth, m_y + rowHeight));
            m_y += rowHeight;
        };
        if (rows.isEmpty())
            return true;
        // Room for the header and one row is needed first; otherwise the table starts on a new
        // page so the header is not left alone at the foot.
        if (m_y + rowHeight * 2 > kHeight && !newPage())
            return false;
        drawRow(rows.first(), true);
        for (int i = 1; i < rows.size(); ++i) {
            // When a row would pass the foot, a new page is started and the header is repeated at
            // its top.
            if (m_y + rowHeight > kHeight) {
                if (!newPage())
                    return false;
                drawRow(rows.first(), true);
            }
            drawRow(rows.at(i), false);
        }
        m_y += 300;
        return true;
    }

    double y() const { return m_y; }

private:
    bool newPage()
    {
        // Without a paged device, or when the device refuses a new page, this returns false and
        // leaves the cursor where it was.
        if (!m_pages || !m_pages->newPage())
            return false;
        m_y = 0;
        return true;
    }

    QPainter& m_p;
    QPagedPaintDevice* m_pages;
    double m_y = 0;
};

} // namespace

QString sheetTitle() { return u"超声检查工作量统计"_s; }

QPageSize sheetPageSize() { return QPageSize(QPageSize::A4); }

QMarginsF sheetMarginsMillimetres() { return {15, 15, 15, 15}; }

void paintStatisticsSheet(QPainter& painter, const Statistics& s, QPagedPaintDevice* pages)
{
    SheetDrawing d(painter, pages);
    d.paragraph(sheetTitle(), sheetFont(16, true));
    d.paragraph(statisticsCaption(s), sheetFont(10));
    d.paragraph(positiveDefinition(), sheetFont(8));
    d.chart(chartOf(s), 7500);
    // If the group table ran out of pages, the phrase table is not attempted.
    if (!d.table(groupTable(s), {2.6, 1, 1, 1.1, 1, 1.1, 1.2, 0.9}))
        return;
    if (s.phrases.isEmpty())
        return;
    d.paragraph(u"常见诊断短语（按超声所见库短语计，每例检查每个短语计一次）"_s, sheetFont(10, true));
    // The first two columns hold text and are left-aligned; the rest are right-aligned figures.
    d.table(phraseTable(s), {0.6, 5.2, 0.9, 1.1, 1.0}, 2);
}

bool writeStatisticsPdf(const QString& path, const Statistics& s, QString* reason)
{
    // Written whole under a temporary name, then put in place.
    app::AtomicFile file(path);
    if (!file.open()) {
        if (reason)
            *reason = u"文件“%1”无法写入。"_s.arg(path);
        return false;
    }
    {
        // The inner block ends the writer and painter before commit, so nothing is still writing
        // to the device when the file is put in place.
        QPdfWriter writer(file.device());
        writer.setCreator(u"澄衡超声工作站"_s);
        writer.setTitle(sheetTitle());
        writer.setResolution(1200);
        writer.setPageSize(sheetPageSize());
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(sheetMarginsMillimetres(), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) {
            // The file is cancelled rather than committed, so no partly written sheet is put in
            // place.
            file.cancel();
            if (reason)
                *reason = u"文件“%1”无法写入。"_s.arg(path);
            return false;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        // Switches the painter to 0.01 mm units, which the layout constants and sheetFont sizes
        // assume.
        output::useHundredthsOfMillimetre(painter);
        paintStatisticsSheet(painter, s, &writer);
        painter.end();
    }
    if (!file.commit()) {
        if (reason)
            *reason = u"文件“%1”无法写入（%2）。"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

records::SpreadsheetResult exportStatistics(const QString& path, const Statistics& s)
{
    QList<QStringList> rows;
    // Row order: title, caption, group table, then an empty row and the phrase table when there
    // are phrases, and finally an empty row and the definition of positive.
    rows << QStringList{sheetTitle()} << QStringList{statisticsCaption(s)};
    rows << groupTable(s);
    if (!s.phrases.isEmpty()) {
        rows << QStringList{};
        rows << phraseTable(s);
    }
    rows << QStringList{} << QStringList{positiveDefinition()};
    return records::writeSpreadsheet(path, records::spreadsheetFormatFor(path), rows);
}

} // namespace stats
