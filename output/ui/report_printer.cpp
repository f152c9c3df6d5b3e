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

PrintOutcome printReport(const ReportValues& values, Paper paper)
{
    PrintOutcome outcome;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // Without a printer Qt would quietly "print" into nothing; the
        // sonographer must know the report did not go out.
        outcome.reason = u"没有找到默认打印机，报告未能打印。\r\n请安装打印机并设为默认打印机，或先用“导出PDF报告”保存报告。"_s;
        return outcome;
    }
    outcome.printer = info.printerName();

    const ReportLayout& layout = printedPageLayout(paper);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(values.title);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(layout.pageMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(layout.marginMillimetres, QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&printer)) {
        outcome.reason = u"打印机“%1”无法开始打印，报告未能打印。\r\n请检查打印机是否连接、开机并有纸。"_s.arg(outcome.printer);
        return outcome;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    useHundredthsOfMillimetre(painter);
    paintReport(painter, layout, values, &printer);
    if (!painter.end()) {
        outcome.reason = u"打印机“%1”未能接收报告。\r\n请检查打印机后重新打印。"_s.arg(outcome.printer);
        return outcome;
    }
    outcome.sent = true;
    return outcome;
}

void printReportInBackground(const ReportValues& values, Paper paper, QObject* context,
                             std::function<void(const PrintOutcome&)> done)
{
    // The answer goes through the application object, which outlives every
    // page, and is dropped there when the page that asked has gone meanwhile.
    QThread* thread = QThread::create([values, paper, receiver = QPointer<QObject>(context), done = std::move(done)]() {
        const PrintOutcome outcome = printReport(values, paper);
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

} // namespace output
