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
//   - counting a year, and showing one examination with its picture.
// Unless --keep, the examinations are removed again at the end.
#include <QCoreApplication>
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
    e = c.exec("INSERT INTO examination (uuid, room, room_sequence, exam_day, day_number, name, sex, age, department, "
               "exam_time, referring_doctor, examining_doctor, findings, impression) "
               "SELECT gen_random_uuid(), 'GEN', g, (now() - (g % 3650) * interval '1 day')::date, 100000 + g, "
               "'病人' || g, 1 + g % 2, (g % 80)::text, '科室' || (g % 20), now() - (g % 3650) * interval '1 day', "
               "'医生' || (g % 50), '医师' || (g % 10), "
               "(ARRAY['肝脏大小形态正常，包膜光滑。','胆囊壁毛糙，囊内见强回声团。','右肾见无回声区，边界清。'])[1 + g % 3] "
               "|| ' 编号' || g, "
               "(ARRAY['肝胆胰脾未见明显异常声像','胆囊结石','右肾囊肿'])[1 + g % 3] "
               "FROM generate_series(1, $1) g",
               {n});
    if (e.ok())
        e = c.exec("ANALYZE examination");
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
    if (!keep)
        c.exec("DELETE FROM examination WHERE room IN ('GEN', 'BENCH')");
    return 0;
}
