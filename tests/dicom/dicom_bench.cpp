// Times the worklist query of 50 patients and the sending of one examination
// (two 1920 x 1080 pictures and the report) against DCMTK's own peers on
// 127.0.0.1, each beside the same work done by DCMTK's findscu / storescu in
// the same run, and the longest time the window's thread spent on one event
// meanwhile (measured as the capture preview bench does: every event the
// application dispatches is timed).
#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <vector>

#include "dicom/dicom_outbox.h"
#include "dicom/ui/worklist_window.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "tests/dicom/dicom_peers.h"

using namespace Qt::StringLiterals;
using namespace dicom_test;

namespace {

// Wraps every event delivery and keeps the longest one handled on the application's own thread;
// main resets longestNs before each measured run.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    qint64 longestNs = 0;
    bool notify(QObject* receiver, QEvent* event) override
    {
        QElapsedTimer t;
        t.start();
        const bool done = QApplication::notify(receiver, event);
        // Events of the sending and query threads pass here too.
        if (QThread::currentThread() == thread())
            longestNs = std::max(longestNs, t.nsecsElapsed());
        return done;
    }
};

// Polls while processing events in slices of up to 5 ms, so queued signals from the worker threads
// reach the window. After 30 seconds it returns whether or not the condition held.
template <typename F>
void waitFor(F condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Takes the vector by value, so sorting leaves the caller's data alone. With five runs, index 2 is
// the exact middle: {9,3,5,4,7} sorts to {3,4,5,7,9} and gives 5. An even count gives the upper
// middle value, and an empty one gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The time covers the whole process from start to exit, startup included; output is discarded and
// the wait is capped at 30 seconds.
double runTool(const QString& program, const QStringList& args)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(30000);
    return t.nsecsElapsed() / 1e6;
}

// Builds a full-HD picture with varied content; seed shifts the red and blue bytes, so frame(1)
// and frame(2) differ. At x 0, y 0 and seed 1 the pixel is red 0, green 0, blue 1.
QImage frame(int seed)
{
    QImage img(1920, 1080, QImage::Format_RGB888);
    for (int y = 0; y < img.height(); ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            // Format_RGB888 stores three bytes per pixel in R, G, B order, hence the 3 * x
            // offsets.
            line[3 * x] = uchar((x + seed) / 8);
            line[3 * x + 1] = uchar(y / 5);
            line[3 * x + 2] = uchar(((x ^ y) + seed) & 0xff);
        }
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    // Only fatal DCMTK messages are logged, so they do not mix with the result lines.
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    QTextStream out(stdout);
    const QString station = u"US_STATION"_s;
    const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);

    // --- worklist of 50 patients
    WorklistPeer ris;
    for (int i = 0; i < 50; ++i)
        ris.addEntry(u"p%1"_s.arg(i),
                     worklistDump(u"患者^%1号"_s.arg(i), u"P%1"_s.arg(i), i % 2 ? u"M"_s : u"F"_s, u"19700101"_s,
                                  u"ACC%1"_s.arg(i), u"1.2.826.0.1.%1"_s.arg(i), today, station, u"内科"_s, u"王^医生"_s),
                     "GB18030");
    if (!ris.start()) {
        out << "wlmscpfs did not start\n";
        return 1;
    }
    // The window, and later the outbox, read the settings through lambdas that capture s by
    // reference, so the PACS assigned to s further down reaches the outbox.
    dicom::Settings s{station, {ris.ae(), u"127.0.0.1"_s, ris.port()}, {}, u"ISO_IR 192"_s, u"GB18030"_s, false, 5};
    dicom::WorklistWindow window([&s] { return s; }, nullptr);
    window.show();
    std::vector<double> ours, theirs;
    qint64 longestWorklist = 0;
    QTemporaryDir scratch;
    const QString queryPath = scratch.filePath(u"q.dump"_s);
    {
        QFile q(queryPath);
        q.open(QIODevice::WriteOnly);
        // findscu needs the query as a DICOM file, so it is written as a text dump for dump2dcm.
        // The query asks for patient name and ID of steps scheduled for modality US at this
        // station today.
        q.write(u"(0010,0010) PN []\n(0010,0020) LO []\n(0040,0100) SQ (Sequence with undefined length #=1)\n"
                 "  (fffe,e000) na (Item with undefined length #=3)\n    (0008,0060) CS [US]\n"
                 "    (0040,0001) AE [%1]\n    (0040,0002) DA [%2]\n  (fffe,e00d) na (ItemDelimitationItem)\n"
                 "(fffe,e0dd) na (SequenceDelimitationItem)\n"_s.arg(station, today).toUtf8());
    }
    QProcess::execute(u"dump2dcm"_s, {u"-q"_s, queryPath, scratch.filePath(u"q.dcm"_s)});
    for (int run = 0; run < 5; ++run) {
        // The reset makes each run's longest event stand alone, while longestWorklist keeps the
        // maximum over the five.
        app.longestNs = 0;
        QElapsedTimer t;
        t.start();
        window.query();
        // The time spans the query and the filling of the table, ending once the window no longer
        // reports querying.
        waitFor([&] { return !window.querying(); });
        ours.push_back(t.nsecsElapsed() / 1e6);
        longestWorklist = std::max(longestWorklist, app.longestNs);
        if (qEnvironmentVariableIsSet("DICOM_BENCH_EACH"))
            out << u"  run %1: longest %2 ms\n"_s.arg(run).arg(app.longestNs / 1e6, 0, 'f', 1);
        theirs.push_back(runTool(u"findscu"_s, {u"-W"_s, u"-aet"_s, station, u"-aec"_s, ris.ae(), u"127.0.0.1"_s,
                                                QString::number(ris.port()), scratch.filePath(u"q.dcm"_s)}));
    }
    // The count is the table's rows after the last run.
    out << u"worklist of %1 patients: %2 ms (findscu, the same query as a process: %3 ms), median of 5\n"_s
               .arg(window.table()->rowCount())
               .arg(median(ours), 0, 'f', 1)
               .arg(median(theirs), 0, 'f', 1);
    out << u"  window thread: longest event %1 ms while querying and filling the list\n"_s.arg(longestWorklist / 1e6, 0, 'f', 1);
    out.flush();

    // --- one examination to the PACS
    StorePeer pacs;
    pacs.start();
    s.pacs = {u"PACS_TEST"_s, u"127.0.0.1"_s, pacs.port()};
    const QString dbPath = scratch.filePath(u"bench.edb"_s);
    // The fresh record database gives the outbox a file to keep its queue in and gives the bench
    // item numbers.
    records::RecordDatabase::createRecordDatabase(dbPath);
    auto file = records::RecordFile::open(dbPath);
    dicom::Outbox outbox([&file] { return file.get(); }, [&s] { return s; });
    outbox.attach();
    records::RecordDatabase db(*file);
    const QImage a = frame(1), b = frame(2);
    std::vector<double> send, store;
    qint64 longestSend = 0;
    for (int run = 0; run < 5; ++run) {
        app::Examination rec;
        rec.time = QDateTime::currentDateTime();
        rec.name = u"王小明"_s;
        // Filing an examination creates a record whose item number keys the outbox entry, so
        // status() can be polled for it.
        const int item = file->readAt(db.itemRow(db.fileExamination(rec).index), records::fieldname::itemNumber()).toInt();
        dicom::ExaminationToSend e;
        e.item = item;
        e.identity.patientName = u"王^小明"_s;
        e.identity.studyTime = QDateTime::currentDateTime();
        e.pictures = {a, b};
        e.report.title = u"超声检查报告单"_s;
        e.report.examination.name = u"王小明"_s;
        e.report.examination.findings = u"肝脏大小形态正常，包膜光整，实质回声均匀。"_s;
        e.report.examination.time = QDateTime::currentDateTime();
        e.report.picture = a;
        app.longestNs = 0;
        QElapsedTimer t;
        t.start();
        // Timing runs from enqueue until the state is Sent, covering building, queueing and
        // transfer.
        outbox.enqueue(e);
        waitFor([&] { return outbox.status(item).state == dicom::Outbox::State::Sent; });
        send.push_back(t.nsecsElapsed() / 1e6);
        longestSend = std::max(longestSend, app.longestNs);
        if (qEnvironmentVariableIsSet("DICOM_BENCH_EACH"))
            out << u"  run %1: longest %2 ms\n"_s.arg(run).arg(app.longestNs / 1e6, 0, 'f', 1);
    }
    // The same three objects by storescu, as files.
    QList<QVariantList> rows;
    // The three newest rows by id are read back as bytes and saved as files, so storescu sends the
    // same data.
    file->sideQuery(u"SELECT object FROM dicom_outbox ORDER BY id DESC LIMIT 3"_s, {}, &rows);
    QStringList files;
    for (int i = 0; i < rows.size(); ++i) {
        const QString p = scratch.filePath(u"o%1.dcm"_s.arg(i));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(rows.at(i).at(0).toByteArray());
        files.append(p);
    }
    // Each run sends all three files in one storescu process.
    for (int run = 0; run < 5; ++run)
        store.push_back(runTool(u"storescu"_s, QStringList{u"-xy"_s, u"-aet"_s, station, u"-aec"_s, u"PACS_TEST"_s,
                                                           u"127.0.0.1"_s, QString::number(pacs.port())}
                                                   + files));
    out << u"one examination (2 pictures 1920x1080 + report PDF), filing to stored: %1 ms (storescu of the same 3 "
           "built objects: %2 ms), median of 5\n"_s
               .arg(median(send), 0, 'f', 1)
               .arg(median(store), 0, 'f', 1);
    out << u"  window thread: longest event %1 ms while building, queueing and sending\n"_s.arg(longestSend / 1e6, 0, 'f', 1);
    return 0;
}
