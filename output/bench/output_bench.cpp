// output-bench: how long a report takes from the click to the printer's
// spooler, to a PDF and to the desktop picture, with the composed picture of
// a 1920 x 1080 frame (about 3,855 x 1,503). Median of several runs.

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/app_resources.h"
#include "output/report_painter.h"
#include "output/ui/report_printer.h"

using namespace Qt::StringLiterals;

namespace {

// Times each run in milliseconds, sorts the runs and returns the middle one. With 7 runs that is
// the fourth-fastest, so single slow outliers do not count. runs must be at least one.
template <class F>
double median(int runs, F&& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

output::ReportValues sampleReport()
{
    output::ReportValues v;
    v.title = u"XX医院超声影像报告单"_s;
    v.examination.name = u"张三"_s;
    v.examination.sex = app::Sex::Male;
    v.examination.age = u"45"_s;
    v.examination.addressTitle = app::AddressTitle::InpatientNumber;
    v.examination.address = u"20240307"_s;
    v.examination.department = u"内科"_s;
    v.examination.findings = u"肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。胆囊形态大小正常，壁薄光滑，"
                 u"胆汁透声性好，囊腔内未见异常回声。"_s.repeated(3);
    v.examination.impression = u"1、肝胆未见明显异常声像。"_s;
    v.examination.remark = u"肥胖者及部分老年人组织透声性差可能明显影响图象清晰度。"_s;
    v.examination.time = QDateTime(QDate(2024, 3, 7), QTime(0, 0));
    v.examination.referringDoctor = u"李四"_s;
    v.examination.examiningDoctor = u"王五"_s;
    // A grey pattern stands in for the frame so the JPEG and PDF encoders meet realistic detail.
    // At x = 0, y = 0, g = 60; elsewhere g stays roughly within 10 to 126, well inside 0 to 255.
    QImage picture(3855, 1503, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int g = int(60 + 50 * std::sin((x * 3 + y) / 41.0) + (x * y % 17));
            line[x] = qRgb(g, g, g);
        }
    }
    v.picture = picture;
    v.logo = app::builtInLogo();
    return v;
}

// Pads the label to 44 columns so the times line up.
void line(const char* what, double ms) { std::printf("%-44s %9.1f ms\n", what, ms); }

} // namespace

int main(int argc, char** argv)
{
    // No window is shown; the offscreen platform serves where no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::initAppResources();
    // Odd, so the median is a single measured run.
    const int runs = 7;
    const output::ReportValues report = sampleReport();
    // The PDF and JPEG are written here and removed with the folder when main returns.
    QTemporaryDir dir;

    line("PDF page written (16K)", median(runs, [&] {
        // The copy is made inside the timed work, so its cost counts as it would at the click.
        const output::ReportValues copy = report; // the snapshot taken at the click
        output::writeReportPdf(dir.filePath(u"r.pdf"_s), output::Paper::Sixteenmo, copy);
    }));
    line("report picture drawn and saved as JPEG 100", median(runs, [&] {
        const output::ReportValues copy = report;
        output::renderReportPicture(copy).save(dir.filePath(u"r.jpg"_s), "JPG", 100);
    }));
    // Printing is only measured when the machine has a default printer; otherwise a note replaces
    // the time.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        std::printf("%-44s %s\n", "print handed to the spooler", "no default printer here");
    } else {
        bool sent = true;
        const double ms = median(runs, [&] {
            const output::ReportValues copy = report;
            // Any failed run turns sent false for good; the call stands first so every run still
            // prints.
            sent = output::printReport(copy, output::Paper::Sixteenmo).sent && sent;
        });
        line("print handed to the spooler (16K)", ms);
        std::printf("  printer \"%s\"%s\n", qPrintable(printer.printerName()), sent ? "" : " (a job failed)");
    }
    return 0;
}
