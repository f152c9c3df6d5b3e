#include "output/ui/report_printer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>

#include "output/report_painter.h"

using namespace Qt::StringLiterals;

namespace output {

PrintOutcome printPages(const PrintJob& job)
{
    PrintOutcome outcome;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // Without a printer Qt would quietly "print" into nothing; the
        // sonographer must know the document did not go out.
        outcome.reason = u"没有找到默认打印机，%1未能打印。\r\n请安装打印机并设为默认打印机，或先用“导出PDF%1”保存%1。"_s.arg(job.what);
        return outcome;
    }
    outcome.printer = info.printerName();

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(job.docName);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(job.pageSize);
    printer.setPageMargins(job.marginMillimetres, QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome.reason = u"打印机“%1”无法开始打印，%2未能打印。\r\n请检查打印机是否连接、开机并有纸。"_s.arg(outcome.printer, job.what);
        return outcome;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    useHundredthsOfMillimetre(painter);
    job.paint(painter, printer);
    if (!painter.end()) {
        outcome.reason = u"打印机“%1”未能接收%2。\r\n请检查打印机后重新打印。"_s.arg(outcome.printer, job.what);
        return outcome;
    }
    outcome.sent = true;
    return outcome;
}

void printInBackground(PrintJob job, QObject* context, std::function<void(const PrintOutcome&)> done)
{
    // The answer goes through the application object, which outlives every
    // page, and is dropped there when the page that asked has gone meanwhile.
    QThread* thread = QThread::create([job = std::move(job), receiver = QPointer<QObject>(context), done = std::move(done)]() {
        const PrintOutcome outcome = printPages(job);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, outcome] {
                if (receiver)
                    done(outcome);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

namespace {

PrintJob reportJob(const ReportValues& values, Paper paper)
{
    const ReportLayout& layout = printedPageLayout(paper);
    PrintJob job;
    job.docName = values.title;
    job.pageSize = QPageSize(layout.pageMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    job.marginMillimetres = layout.marginMillimetres;
    job.paint = [values, &layout](QPainter& painter, QPagedPaintDevice& pages) {
        paintReport(painter, layout, values, &pages);
    };
    return job;
}

} // namespace

PrintOutcome printReport(const ReportValues& values, Paper paper)
{
    // Laying out a text longer than any pages can hold would keep the
    // printer thread busy for minutes and feed the spooler hundreds of pages.
    if (const QString tooLong = reportTooLongReason(values); !tooLong.isEmpty())
        return {false, {}, tooLong};
    return printPages(reportJob(values, paper));
}

void printReportInBackground(const ReportValues& values, Paper paper, QObject* context,
                             std::function<void(const PrintOutcome&)> done)
{
    if (const QString tooLong = reportTooLongReason(values); !tooLong.isEmpty()) {
        // Answered as a finished job is, after the caller has returned.
        QMetaObject::invokeMethod(
            context, [done = std::move(done), tooLong] { done({false, {}, tooLong}); }, Qt::QueuedConnection);
        return;
    }
    printInBackground(reportJob(values, paper), context, std::move(done));
}

} // namespace output
