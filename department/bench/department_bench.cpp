// Figures of the department server, each beside a baseline taken in the same
// run:
//
//   department-bench URL [N] [--keep]
//
// URL names an empty database (postgresql://user:password@host:port/db).
// The server gets N examinations (100,000 unless given) spread over ten
// years, written by one INSERT … SELECT from generate_series, with short
// texts from a handful of phrases and no pictures (a picture lives in its
// own table and is never read by the tree, the counts or the search). Then:
//   - filing one examination with a 40 KB picture into a room's file pair,
//     beside the same filing followed by its upload to the server (median of 15);
//   - a keyword with no hit through the trigram index, beside a bare
//     sequential read of the same column;
//   - counting a year, and showing one examination with its picture;
//   - five filing processes at once for a minute (--filers SECONDS to
//     change it), each storing examinations as fast as it can: the stored
//     count equals the sum the processes report, with no duplicate and no
//     gap in the day's numbers.
// Unless --keep, the examinations are removed again at the end.
#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "department/server_connection.h"
#include "department/server_examination_store.h"
#include "department/server_store.h"
#include "records/pair_examination_store.h"
#include "records/record_database.h"
#include "records/record_file.h"

using namespace Qt::StringLiterals;
using namespace department;

namespace {

void line(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); std::fflush(stdout); }

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

app::Examination sample(int i)
{
    app::Examination e;
    e.name = u"患者%1"_s.arg(i);
    e.sex = i % 2 ? app::Sex::Male : app::Sex::Female;
    e.age = QString::number(20 + i % 60);
    e.department = u"内科"_s;
    e.time = QDateTime::currentDateTime();
    e.referringDoctor = u"李医生"_s;
    e.examiningDoctor = u"王医生"_s;
    e.findings = u"肝脏大小形态正常，包膜光滑，实质回声均匀。"_s;
    e.impression = u"肝胆胰脾未见明显异常声像"_s;
    e.picture = QByteArray(40 * 1024, char(i));
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool keep = args.removeAll(u"--keep"_s) > 0;
    int filerSeconds = 60;
    int filer = -1; // this process is filer number `filer`
    for (const QString& option : {u"--filers"_s, u"--filer"_s}) {
        const int at = int(args.indexOf(option));
        if (at >= 0 && at + 1 < args.size()) {
            (option == u"--filers"_s ? filerSeconds : filer) = args.at(at + 1).toInt();
            args.remove(at, 2);
        }
    }
    ServerSettings s;
    QString password;
    if (args.isEmpty() || !ServerSettings::fromUrl(args.at(0), &s, &password)) {
        std::fprintf(stderr, "usage: department-bench postgresql://user:password@host:port/db [N] [--keep]\n");
        return 2;
    }
    const int n = args.size() > 1 ? args.at(1).toInt() : 100000;
    QTemporaryDir dir;
    s.room = u"BENCH"_s;
    s.passfile = passfilePath(dir.path());
    if (!password.isEmpty())
        storePassword(s.passfile, s, password);
    ServerConnection c;
    ServerError e = c.open(s);
    if (!e.ok()) {
        std::fprintf(stderr, "%s\n", failureText(e, s).toUtf8().constData());
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (filer >= 0) {
        // One filing process: stores until the time is up, prints how many.
        int stored = 0, failed = 0;
        while (t.elapsed() < qint64(n) * 1000) {
            app::Examination x = sample(stored);
            x.picture.resize(4096);
            const StoreOutcome o = storeExamination(c, {QUuid::createUuid(), u"FILER%1"_s.arg(filer), stored + 1, x});
            (o.error.ok() && !o.replay ? stored : failed)++;
        }
        std::printf("%d %d\n", stored, failed);
        return 0;
    }
    // In steps: one statement stays well inside the connection's statement
    // time limit.
    constexpr int kChunk = 100000;
    for (int from = 1; from <= n && e.ok(); from += kChunk) {
        e = c.exec("INSERT INTO examination (uuid, room, room_sequence, exam_day, day_number, name, sex, age, department, "
                   "exam_time, referring_doctor, examining_doctor, findings, impression) "
                   "SELECT gen_random_uuid(), 'GEN', g, (now() - (g % 3650) * interval '1 day')::date, 100000 + g, "
                   "'病人' || g, 1 + g % 2, (g % 80)::text, '科室' || (g % 20), now() - (g % 3650) * interval '1 day', "
                   "'医生' || (g % 50), '医师' || (g % 10), "
                   "(ARRAY['肝脏大小形态正常，包膜光滑。','胆囊壁毛糙，囊内见强回声团。','右肾见无回声区，边界清。'])[1 + g % 3] "
                   "|| ' 编号' || g, "
                   "(ARRAY['肝胆胰脾未见明显异常声像','胆囊结石','右肾囊肿'])[1 + g % 3] "
                   "FROM generate_series($1::int, $2::int) g",
                   {from, qMin(n, from + kChunk - 1)});
    }
    if (e.ok())
        e = c.exec("VACUUM ANALYZE examination"); // as autovacuum would soon: counts read the index alone
    if (!e.ok()) {
        std::fprintf(stderr, "%s\n", e.detail.toUtf8().constData());
        return 1;
    }
    line(u"server: %1 examinations written in %2 s"_s.arg(n).arg(t.elapsed() / 1000.0, 0, 'f', 1));

    // Filing: the room's pair alone, and the pair followed by the upload.
    const QString path = dir.filePath(u"room.edb"_s);
    records::RecordDatabase::createRecordDatabase(path);
    auto file = records::RecordFile::open(path);
    records::RecordDatabase db(*file);
    records::PairExaminationStore pair(db);
    QList<double> local, uploaded;
    for (int i = 0; i < 15; ++i) {
        t.restart();
        pair.file(sample(i));
        local.append(t.nsecsElapsed() / 1e6);
        t.restart();
        const QString key = pair.file(sample(100 + i));
        storeExamination(c, {QUuid::createUuid(), s.room, key.toInt(), sample(100 + i)});
        uploaded.append(t.nsecsElapsed() / 1e6);
    }
    line(u"filing (median of 15): file pair %1 ms | file pair + upload %2 ms (%3x)"_s.arg(median(local), 0, 'f', 1)
             .arg(median(uploaded), 0, 'f', 1)
             .arg(median(uploaded) / qMax(0.001, median(local)), 0, 'f', 2));

    ServerExaminationStore store(s);
    QList<double> search, bare;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        const auto hits = store.search(u"不存在的词%1"_s.arg(i), 100);
        search.append(t.nsecsElapsed() / 1e6);
        QueryResult r;
        t.restart();
        c.exec("SELECT count(*) FROM examination WHERE strpos(search_text, $1) > 0", {u"不存在的词%1"_s.arg(i)}, &r);
        bare.append(t.nsecsElapsed() / 1e6);
    }
    line(u"keyword with no hit (median of 5): trigram search %1 ms | bare sequential read %2 ms"_s
             .arg(median(search), 0, 'f', 1)
             .arg(median(bare), 0, 'f', 1));

    QList<double> count, show;
    const int year = QDate::currentDate().year() - 1;
    int counted = 0;
    for (int i = 0; i < 5; ++i) {
        t.restart();
        counted = store.count({year, 1, 1}, {year, 12, 31});
        count.append(t.nsecsElapsed() / 1e6);
    }
    const auto month = store.examinations(QDate::currentDate().year(), QDate::currentDate().month());
    for (int i = 0; i < 5 && !month.isEmpty(); ++i) {
        t.restart();
        store.load(month.at(i % month.size()).key);
        show.append(t.nsecsElapsed() / 1e6);
    }
    line(u"count of %1 (%2 examinations, median of 5): %3 ms; show one examination with its picture: %4 ms"_s.arg(year)
             .arg(counted)
             .arg(median(count), 0, 'f', 1)
             .arg(median(show), 0, 'f', 1));
    // Five filing processes at once.
    QList<QProcess*> filers;
    for (int i = 0; i < 5; ++i) {
        auto* p = new QProcess(&app);
        p->start(QCoreApplication::applicationFilePath(),
                 {args.at(0), QString::number(filerSeconds), u"--filer"_s, QString::number(i)});
        filers.append(p);
    }
    int reported = 0, failures = 0;
    for (QProcess* p : std::as_const(filers)) {
        p->waitForFinished(-1);
        const QList<QByteArray> parts = p->readAllStandardOutput().trimmed().split(' ');
        reported += parts.value(0).toInt();
        failures += parts.value(1).toInt();
    }
    QueryResult r;
    c.exec("SELECT count(*), count(DISTINCT uuid), "
           "(SELECT count(*) FROM (SELECT exam_day, max(day_number) - min(day_number) + 1 - count(*) AS gap FROM examination "
           " WHERE room <> 'GEN' GROUP BY exam_day) d WHERE gap <> 0) "
           "FROM examination WHERE room LIKE 'FILER%'",
           {}, &r);
    line(u"five filing processes for %1 s: %2 stored as reported %3 (%4 distinct UUIDs, %5 failed tries, "
         "%6 days with a gap in their numbers)"_s.arg(filerSeconds)
             .arg(r.number(0, 0))
             .arg(reported)
             .arg(r.number(0, 1))
             .arg(failures)
             .arg(r.number(0, 2)));
    if (!keep)
        c.exec("DELETE FROM examination WHERE room IN ('GEN', 'BENCH') OR room LIKE 'FILER%'");
    return 0;
}
