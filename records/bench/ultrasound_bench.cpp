// Figures for the record database at realistic sizes.
//
//   ultrasound-bench generate N FILE.edb   a database of N examinations
//   ultrasound-bench run FILE.edb          times the main operations on a copy
//   ultrasound-bench search FILE.edb       times searching, showing and counting only
//   ultrasound-bench export FILE.edb       times the spreadsheet export and the backup only
//   ultrasound-bench backup FILE.edb       times the backup beside cp + sync only
//   ultrasound-bench file FILE.edb [N]     times filing N examinations (5) in place
//
// `run` prints one line per operation: its median time over several runs and,
// beside it, the time SQLite alone takes to read the same rows, as the floor
// the operation is measured against.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

#include "records/bench/bench_extensions.h"
#include "records/filing_picture.h"
#include "records/export/record_export.h"
#include "records/record_backup.h"
#include "records/record_database.h"
#include "records/record_search.h"
#include "records/record_schema.h"
#include "records/record_tree_model.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

void say(const QString& line) { std::printf("%s\n", line.toUtf8().constData()); std::fflush(stdout); }

// ---------------------------------------------------------------------------
// Sample examinations

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林"};
const char* const kGiven[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛"};
const char* const kDepartments[] = {"内科", "外科", "妇产科", "儿科", "急诊科", "体检中心"};
const char* const kAddressTitles[] = {"地址", "住院号", "门诊号", "床号", "部位"};
const char* const kDoctors[] = {"刘医生", "陈医生", "周医生", "孙医生", "郑医生"};

const char* const kFindings[] = {
    "肝脏：形态大小正常，包膜光滑，实质回声均匀，肝内管道结构清晰，门静脉内径正常。",
    "胆囊：大小形态正常，壁光滑，腔内未见明显异常回声。",
    "胰腺：大小形态正常，实质回声均匀，主胰管未见扩张。",
    "脾脏：大小形态正常，实质回声均匀。",
    "双肾：大小形态正常，包膜光滑，实质回声均匀，集合系统未见分离。",
    "甲状腺：左右叶大小正常，实质回声欠均匀，右叶可见一低回声结节，大小约 mm× mm，边界清，CDFI：周边可见血流信号。",
    "子宫：前位，大小正常，肌层回声均匀，内膜厚约 mm，双侧附件区未见明显异常回声。",
};
const char* const kImpressions[] = {"肝胆胰脾双肾未见明显异常", "胆囊结石", "脂肪肝（轻度）", "甲状腺右叶结节（TI-RADS 3类）", "子宫及双附件未见明显异常"};

// A few pictures of ultrasound-like speckle, about 40 KB as JPEG at quality 75.
QList<QByteArray> samplePictures()
{
    QList<QByteArray> pictures;
    auto* rng = QRandomGenerator::global();
    for (int k = 0; k < 6; ++k) {
        QImage img(520, 400, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const double dx = x - 260.0, dy = y - 40.0;
                const bool inSector = dy > 0 && std::abs(dx) < dy * 0.9 && dx * dx + dy * dy < 350.0 * 350.0;
                int v = inSector ? int(60 + rng->bounded(70) + 40 * std::sin((x + y * (k + 1)) / 37.0)) : 0;
                v = std::clamp(v, 0, 255);
                img.setPixel(x, y, qRgb(v, v, v));
            }
        }
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPG", 75);
        pictures.append(jpeg);
    }
    return pictures;
}

app::Examination sampleExam(const QDateTime& when, const QList<QByteArray>& pictures)
{
    auto* rng = QRandomGenerator::global();
    auto pick = [&](const auto& list) { return QString::fromUtf8(list[rng->bounded(int(std::size(list)))]); };
    app::Examination e;
    e.time = when;
    e.name = pick(kSurnames) + pick(kGiven);
    e.sex = rng->bounded(2) ? app::Sex::Male : app::Sex::Female;
    e.age = QString::number(1 + rng->bounded(90));
    e.ageUnit = app::AgeUnit::Years;
    e.addressTitle = app::addressTitleFromCaption(pick(kAddressTitles)).value_or(app::AddressTitle::Address);
    e.address = QString::number(100000 + rng->bounded(900000));
    e.department = pick(kDepartments);
    QStringList findings;
    for (int i = 0; i < 4; ++i)
        findings << pick(kFindings);
    e.findings = findings.join(u"\r\n"_s);
    e.impression = pick(kImpressions);
    e.remark = u"建议定期复查。"_s;
    e.referringDoctor = pick(kDoctors);
    e.examiningDoctor = pick(kDoctors);
    e.picture = pictures.at(rng->bounded(int(pictures.size())));
    if (const auto& texts = bench::extensions().sampleTexts)
        texts(e, *rng);
    return e;
}

int generate(int n, const QString& path)
{
    if (n <= 0 || !RecordDatabase::createRecordDatabase(path)) {
        say(u"cannot create "_s + path);
        return 1;
    }
    auto file = RecordFile::open(path);
    if (!file)
        return 1;
    RecordDatabase db(*file);
    const QList<QByteArray> pictures = samplePictures();
    // Ten years of examinations, in date order, a few minutes apart.
    const QDateTime start(QDate(2015, 1, 5), QTime(8, 0));
    const qint64 span = start.secsTo(QDateTime(QDate(2024, 12, 28), QTime(17, 0)));
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        // Batches of examinations share one commit; each filing inside is
        // still its own nested transaction.
        if (i % 500 == 0)
            file->begin();
        db.fileExamination(sampleExam(start.addSecs(span * i / n), pictures));
        if (i % 500 == 499 || i == n - 1)
            file->commit();
        if ((i + 1) % 10000 == 0)
            say(u"%1 examinations, %2 s"_s.arg(i + 1).arg(t.elapsed() / 1000.0, 0, 'f', 1));
    }
    say(u"%1 rows in %2 (%3 MB)"_s
            .arg(file->count())
            .arg(path)
            .arg((QFileInfo(path).size() + QFileInfo(RecordFile::dataPathFor(path)).size()) / 1e6, 0, 'f', 0));
    return 0;
}

// ---------------------------------------------------------------------------
// Timing

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e6;
}

// A bare connection to the pair for the reference reads.
struct Bare {
    sqlite3* db = nullptr;
    explicit Bare(const QString& edb)
    {
        sqlite3_open_v2(QFile::encodeName(edb).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray attach = "ATTACH DATABASE '" + QFile::encodeName(RecordFile::dataPathFor(edb)).replace('\'', "''") + "' AS edt";
        sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
    }
    ~Bare() { sqlite3_close_v2(db); }
    // Reads every column of every row the statement returns.
    void read(const char* sql, std::initializer_list<qint64> args = {}) const
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int i = 1;
        for (qint64 a : args)
            sqlite3_bind_int64(s, i++, a);
        volatile qint64 sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sink = sink + sqlite3_column_bytes(s, c);
        }
        sqlite3_finalize(s);
    }
};

void report(const char* what, const std::vector<double>& ours, const std::vector<double>& bare)
{
    say(u"%1 %2 ms   (bare SQLite read of the same rows: %3 ms)"_s
            .arg(QString::fromUtf8(what), -32)
            .arg(median(ours), 9, 'f', 2)
            .arg(median(bare), 8, 'f', 2));
}

bool copyPair(const QString& from, const QString& to)
{
    QFile::remove(to);
    QFile::remove(RecordFile::dataPathFor(to));
    return QFile::copy(from, to) && QFile::copy(RecordFile::dataPathFor(from), RecordFile::dataPathFor(to));
}

// A search as the record page runs it: steps of about 15 ms, the first one
// of 64 records. Times the first step that finds something, the longest
// step (how long "停止搜索" can wait) and the whole pass.
struct SearchTimes {
    double firstHits = -1, longestStep = 0, total = 0;
    int hits = 0;
};

SearchTimes timeSearch(const RecordFile& file, const SearchCriteria& c)
{
    SearchTimes t;
    QElapsedTimer all;
    all.start();
    RecordSearch search(file, c);
    QList<SearchHit> hits;
    int batch = 64;
    bool more = true;
    while (more) {
        QElapsedTimer step;
        step.start();
        more = search.step(batch, hits);
        const double ms = double(step.nsecsElapsed()) / 1e6;
        t.longestStep = std::max(t.longestStep, ms);
        if (t.firstHits < 0 && !hits.isEmpty())
            t.firstHits = double(all.nsecsElapsed()) / 1e6;
        batch = int(std::clamp<qint64>(qint64(batch * 15 / std::max(1.0, ms)), 16, 20000));
    }
    t.total = double(all.nsecsElapsed()) / 1e6;
    t.hits = int(hits.size());
    return t;
}

// The record tree as the record page shows it: login (open and the years),
// expanding the last year and its last month, each beside what a bare
// SQLite connection needs for the same: opening and counting the records,
// and reading the children's rows by their parent.
void treeFigures(const QString& path)
{
    const int runs = 5;
    std::vector<double> ours, bare;
    int years = 0;
    for (int r = 0; r < runs; ++r) {
        RecordTreeModel model;
        ours.push_back(timeMs([&] {
            auto f = RecordFile::open(path);
            RecordDatabase db(*f, &model);
            db.loadTree();
            years = model.rowCount();
        }));
        bare.push_back(timeMs([&] {
            Bare b(path);
            b.read("SELECT COUNT(*) FROM records");
        }));
    }
    say(u"%1 records, %2 years"_s.arg(RecordFile::open(path)->count()).arg(years));
    report("login (open + years)", ours, bare);

    auto file = RecordFile::open(path);
    RecordTreeModel model;
    RecordDatabase db(*file, &model);
    db.loadTree();
    if (model.rowCount() == 0)
        return;
    const int lastYear = model.itemIndex(model.index(model.rowCount() - 1, 0));
    const char* const childrenSql = "SELECT f2, f11, f4, f5 FROM records WHERE f3 = ? ORDER BY id";
    int lastMonth = -1;
    std::size_t shown = 0;
    const auto expandFigures = [&](const char* what, int item) {
        std::vector<double> o, b0;
        file.reset();
        {
            Bare b(path);
            for (int r = 0; r < runs; ++r)
                b0.push_back(timeMs([&] { b.read(childrenSql, {item}); }));
        }
        file = RecordFile::open(path);
        RecordDatabase d(*file, &model);
        for (int r = 0; r < runs; ++r) {
            d.loadTree();
            o.push_back(timeMs([&] {
                const QModelIndex i = model.indexOf(item);
                if (model.canFetchMore(i))
                    model.fetchMore(i);
                shown = std::size_t(model.rowCount(i));
                if (shown > 0)
                    lastMonth = model.itemIndex(model.index(int(shown) - 1, 0, i));
            }));
        }
        report(what, o, b0);
        say(u"    %1 items"_s.arg(shown));
    };
    expandFigures("expand the last year", lastYear);
    if (lastMonth >= 0)
        expandFigures("expand its last month", lastMonth);
}

void searchFigures(const QString& path)
{
    const int runs = 5;
    // The fourteen searched fields, read bare.
    const char* const wholeRecordSql =
        "SELECT r.f11, r.f12, r.f13, r.f14, r.f15, r.f16, r.f17, r.f18, d.f19, d.f20, d.f21, r.f22, r.f23, r.f24 "
        "FROM records r LEFT JOIN edt.data d ON d.id = r.id ORDER BY r.id DESC";
    struct Case {
        const char* what;
        SearchCriteria criteria;
        const char* bareSql;
    } cases[] = {
        {"search, whole record, no hit", {{}, {}, {}, u"无此词语"_s, {}, KeywordScope::WholeRecord},
         wholeRecordSql},
        {"search, Latin keyword, no hit", {{}, {}, {}, u"Qwerty"_s, {}, KeywordScope::WholeRecord},
         wholeRecordSql},
        {"search, whole record, many hits", {{}, {}, {}, u"肝"_s, {}, KeywordScope::WholeRecord},
         wholeRecordSql},
        {"search, name only", {u"王伟"_s, {}, {}, {}, {}, KeywordScope::WholeRecord},
         "SELECT f11, f12, f13, f22, f23 FROM records ORDER BY id DESC"},
    };
    // A pair written before the pictures had their own table is upgraded
    // at its first exclusive opening.
    {
        const double ms = timeMs([&] { RecordFile::open(path); });
        say(u"%1 %2 ms"_s.arg(u"open (upgrading an older pair)"_s, -32).arg(ms, 9, 'f', 2));
    }
    // The bare reads first: our connection holds the pair exclusively.
    std::vector<std::vector<double>> bareTimes;
    for (const Case& c : cases) {
        Bare b(path);
        bareTimes.emplace_back();
        for (int r = 0; r < runs; ++r)
            bareTimes.back().push_back(timeMs([&] { b.read(c.bareSql); }));
    }
    auto file = RecordFile::open(path);
    RecordTreeModel model;
    RecordDatabase db(*file, &model);
    db.loadTree();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        std::vector<double> total, first, longest;
        const std::vector<double>& bare = bareTimes.at(k);
        int hits = 0;
        for (int r = 0; r < runs; ++r) {
            const SearchTimes t = timeSearch(*file, c.criteria);
            total.push_back(t.total);
            first.push_back(t.firstHits);
            longest.push_back(t.longestStep);
            hits = t.hits;
        }
        report(c.what, total, bare);
        say(u"    %1 hits; first hits after %2 ms; longest step %3 ms"_s.arg(hits)
                .arg(median(first), 0, 'f', 2)
                .arg(median(longest), 0, 'f', 2));
    }

    // Showing a clicked record: every field, the picture decoded at the
    // viewer's size.
    std::vector<double> ours, bare;
    const int shown = file->count() / 3;
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeMs([&] {
            const int row = db.itemRow(shown);
            for (const FieldDef& f : file->fields()) {
                if (f.type != FieldType::Bytes)
                    file->readAt(row, f.name);
            }
            decodeShownPicture(file->readAt(row, fn::picture()).toByteArray(), QSize(472, 184));
        }));
        bare.push_back(timeMs([&] {
            QImage full;
            full.loadFromData(file->readAt(db.itemRow(shown), fn::picture()).toByteArray());
        }));
    }
    say(u"%1 %2 ms   (decoding the picture whole instead: %3 ms)"_s
            .arg(u"show a clicked record"_s, -32)
            .arg(median(ours), 9, 'f', 2)
            .arg(median(bare), 8, 'f', 2));

    // A composed picture of a 1920 x 1080 frame (about 3,855 x 1,503):
    // encoding it for filing, and decoding it for the viewer.
    {
        QImage big(3855, 1503, QImage::Format_RGB32);
        auto* rng = QRandomGenerator::global();
        for (int y = 0; y < big.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(big.scanLine(y));
            for (int x = 0; x < big.width(); ++x) {
                const int v = int(60 + rng->bounded(40) + 40 * std::sin((x + y) / 37.0));
                line[x] = qRgb(v, v, v);
            }
        }
        QByteArray bytes;
        std::vector<double> encode, scaled, whole;
        for (int r = 0; r < runs; ++r) {
            encode.push_back(timeMs([&] { bytes = filingPictureBytes(big); }));
            scaled.push_back(timeMs([&] { decodeShownPicture(bytes, QSize(472, 184)); }));
            whole.push_back(timeMs([&] { QImage().loadFromData(bytes); }));
        }
        say(u"%1 %2 ms   (%3 KB)"_s.arg(u"encode a 3855 x 1503 picture"_s, -32)
                .arg(median(encode), 9, 'f', 2)
                .arg(bytes.size() / 1024));
        say(u"%1 %2 ms   (decoding it whole instead: %3 ms)"_s.arg(u"decode it at the viewer's size"_s, -32)
                .arg(median(scaled), 9, 'f', 2)
                .arg(median(whole), 8, 'f', 2));
    }

    // Counting the last year.
    ours.clear();
    const int lastYear = file->largestValue(fn::itemIndex(), Field(fn::parentIndex()) == -1).toInt();
    int counted = 0;
    for (int r = 0; r < runs; ++r) {
        ours.push_back(timeMs([&] {
            counted = db.subtreeEnd(lastYear) - lastYear - file->count(Field(fn::parentIndex()) == lastYear);
        }));
    }
    say(u"%1 %2 ms   (%3 examinations)"_s.arg(u"count the last year"_s, -32).arg(median(ours), 9, 'f', 2).arg(counted));
}

// Reads a file through once, so that the first timed round finds it in the
// kernel's cache as the later rounds and the plain copies do.
void readThrough(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray buffer(16 * 1024 * 1024, Qt::Uninitialized);
    while (f.read(buffer.data(), buffer.size()) > 0) {
    }
}

// Backup of the pair beside cp of the same files and sync, taken in turns
// so both see the same disk and the same load, with their ratio: the pair is
// held exclusively, so the backup copies the files with the kernel's copy
// and compares the copy with the source. The first backup of a pair not yet
// quick-checked (no background check since login) also checks the source's
// pages while it copies; it is shown apart.
void benchBackup(const RecordFile& file, const QString& path, const QString& outFolder)
{
    readThrough(path);
    readThrough(RecordFile::dataPathFor(path));
    const QString backups = QDir(outFolder).filePath(u"backups"_s);
    const QString copies = QDir(outFolder).filePath(u"cp"_s);
    std::vector<double> backupMs, cpMs;
    double firstMs = -1;
    const bool checkedBefore = file.foundSoundRecently();
    BackupResult backup;
    for (int r = 0; r < 4; ++r) {
        QDir(backups).removeRecursively();
        QDir().mkpath(backups);
        QProcess::execute(u"sync"_s, {});
        const double ms = timeMs([&] { backup = backupDatabase(file, path, backups, QDateTime::currentDateTime()); });
        if (r == 0 && !checkedBefore)
            firstMs = ms;
        else
            backupMs.push_back(ms);
        QDir(backups).removeRecursively();
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        QProcess::execute(u"sync"_s, {});
        cpMs.push_back(timeMs([&] {
            QProcess::execute(u"cp"_s, {path, RecordFile::dataPathFor(path), copies});
            QProcess::execute(u"sync"_s, {});
        }));
        QDir(copies).removeRecursively();
    }
    const double cp = std::max(1.0, median(cpMs));
    say(u"%1 %2 ms   (cp of the same files and sync: %3 ms; %4 MB)%5"_s.arg(u"backup (checked)"_s, -32)
            .arg(median(backupMs), 9, 'f', 2)
            .arg(cp, 0, 'f', 2)
            .arg(backup.bytes / 1e6, 0, 'f', 0)
            .arg(backup.ok() ? QString() : u" FAILED: "_s + backup.message));
    say(u"%1 %2 x    (target 1.10; %3)"_s.arg(u"backup / (cp + sync)"_s, -32)
            .arg(median(backupMs) / cp, 9, 'f', 2)
            .arg(file.isExclusive() ? u"kernel copy, read back and compared with the source while it syncs"_s
                                    : u"online backup"_s));
    if (firstMs >= 0)
        say(u"%1 %2 ms   (%3 x cp + sync; the source's pages quick-checked while copying)"_s
                .arg(u"first backup, pair not yet checked"_s, -32)
                .arg(firstMs, 9, 'f', 2)
                .arg(firstMs / cp, 0, 'f', 2));
}

// The spreadsheet export of the last year's examinations and of 65,535
// examinations in both formats, and a backup of the pair beside a plain copy
// of the same files.
void benchExportAndBackup(const QString& path)
{
    auto file = RecordFile::open(path);
    QTemporaryDir out(QFileInfo(path).absolutePath() + u"/bench-out-XXXXXX"_s);
    const QDateTime last = file->largestValue(fn::examTime(), Field(fn::icon()) < int(FolderClosedIcon)).toDateTime();
    ExportFilter year;
    year.from = QDate(last.date().year(), 1, 1);
    year.to = QDate(last.date().year(), 12, 31);
    for (const QString& suffix : {u"xls"_s, u"xlsx"_s}) {
        std::vector<double> ms;
        qsizetype rows = 0;
        for (int r = 0; r < 3; ++r) {
            ms.push_back(timeMs([&] {
                const ExportOutcome o = exportExaminations(*file, year, out.filePath(u"year."_s + suffix));
                rows = o.written() ? o.rows : -1;
            }));
        }
        say(u"%1 %2 ms   (%3 rows, reading included)"_s.arg(u"export one year to ."_s + suffix, -32)
                .arg(median(ms), 9, 'f', 2)
                .arg(rows));
    }

    // 65,535 examinations: as many as an .xls holds.
    QList<ExportRecord> records;
    ExportFilter every;
    every.from = QDate(1000, 1, 1);
    every.to = QDate(9998, 12, 31);
    const double readMs = timeMs([&] { readExportRecords(*file, every, records); });
    if (records.size() > 65535)
        records.resize(65535);
    const QList<QStringList> sheet = exportSheetRows(records);
    for (const auto& [suffix, format] : {std::pair{u"xls"_s, SpreadsheetFormat::Xls}, std::pair{u"xlsx"_s, SpreadsheetFormat::Xlsx}}) {
        bool ok = true;
        std::vector<double> ms;
        for (int r = 0; r < 3; ++r) {
            ms.push_back(timeMs([&] {
                ok = writeSpreadsheet(out.filePath(u"all."_s + suffix), format, sheet).written() && ok;
            }));
        }
        say(u"%1 %2 ms   (%3 rows; reading every examination took %4 ms)%5"_s
                .arg(u"export up to 65,535 rows to ."_s + suffix, -32)
                .arg(median(ms), 9, 'f', 2)
                .arg(records.size())
                .arg(readMs, 0, 'f', 0)
                .arg(ok ? QString() : u" FAILED"_s));
    }

    benchBackup(*file, path, out.path());
}

// The machine's load while the figures were taken (others may be working).
void sayLoad()
{
    QFile loadavg(u"/proc/loadavg"_s);
    if (loadavg.open(QIODevice::ReadOnly))
        say(u"load average: "_s + QString::fromUtf8(loadavg.readAll()).section(u' ', 0, 2));
}

// Filing alone, in place: each examination its own transaction, as the
// record page files it. The examinations filed stay in the file.
int fileFigures(const QString& path, int runs)
{
    auto file = RecordFile::open(path);
    if (!file) {
        say(u"not a record database: "_s + path);
        return 1;
    }
    RecordDatabase db(*file);
    const QList<QByteArray> pictures = samplePictures();
    QDateTime when = QDateTime::currentDateTime();
    file->goLast();
    if (const QDateTime last = file->read(fn::examTime()).toDateTime(); last.isValid())
        when = last.addSecs(600);
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        const app::Examination e = sampleExam(when.addSecs(r * 600), pictures);
        ms.push_back(timeMs([&] { db.fileExamination(e); }));
    }
    std::sort(ms.begin(), ms.end());
    say(u"%1 %2 ms   (fastest %3 ms, slowest %4 ms, %5 filings)"_s.arg(u"file one examination"_s, -32)
            .arg(median(ms), 9, 'f', 2)
            .arg(ms.front(), 0, 'f', 2)
            .arg(ms.back(), 0, 'f', 2)
            .arg(runs));
    return 0;
}

int run(const QString& original)
{
    if (!RecordFile::open(original)) {
        say(u"not a record database: "_s + original);
        return 1;
    }
    // Work on a copy beside the original (same disk).
    const QString path = QFileInfo(original).absolutePath() + u"/bench-copy.edb"_s;
    if (!copyPair(original, path)) {
        say(u"cannot copy the database"_s);
        return 1;
    }
    const int runs = 5;
    std::vector<double> ours, bare;
    const QList<QByteArray> pictures = samplePictures();
    int rows = 0;

    // Login: open the pair and load the whole tree into the view's model.
    for (int r = 0; r < runs; ++r) {
        RecordTreeModel model;
        ours.push_back(timeMs([&] {
            auto f = RecordFile::open(path);
            RecordDatabase db(*f, &model);
            db.loadTree();
            rows = model.itemCount();
        }));
        Bare b(path);
        bare.push_back(timeMs([&] { b.read("SELECT id, f3, f11, f4, f5 FROM records ORDER BY id"); }));
    }
    say(u"%1 rows"_s.arg(rows));
    report("login (open + loadTree)", ours, bare);

    auto file = RecordFile::open(path);
    RecordTreeModel model;
    RecordDatabase db(*file, &model);
    db.loadTree();

    // Filing one examination with all its fields and its picture.
    ours.clear();
    bare.clear();
    QDateTime when = QDateTime::currentDateTime();
    {
        file->goLast();
        const QDateTime last = file->read(fn::examTime()).toDateTime();
        if (last.isValid())
            when = last.addSecs(600);
    }
    for (int r = 0; r < runs; ++r) {
        const app::Examination e = sampleExam(when.addSecs(r * 600), pictures);
        ours.push_back(timeMs([&] { db.fileExamination(e); }));
    }
    file.reset();
    for (int r = 0; r < runs; ++r) {
        Bare b(path);
        bare.push_back(timeMs([&] {
            b.read("SELECT r.*, d.*, p.* FROM records r LEFT JOIN edt.data d ON d.id = r.id "
                   "LEFT JOIN edt.pictures p ON p.id = r.id WHERE r.id = (SELECT MAX(id) FROM records)");
        }));
    }
    report("file one examination", ours, bare);

    // Deleting a month in the middle of the file.
    std::unique_ptr<RecordDatabase> tree;
    auto reopen = [&] {
        tree.reset();
        file.reset(); // the old connection's lock goes before the new one opens
        file = RecordFile::open(path);
        tree = std::make_unique<RecordDatabase>(*file, &model);
        tree->loadTree();
    };
    ours.clear();
    bare.clear();
    for (int r = 0; r < runs; ++r) {
        reopen();
        // The month of the middle row.
        const int middle = file->count() / 2;
        tree->goToItem(middle);
        const int parent = file->read(fn::parentIndex()).toInt();
        const bool exam = file->read(fn::icon()).toInt() < FolderClosedIcon;
        const int month = exam ? parent : parent == -1 ? middle + 1 : middle;
        const int end = tree->subtreeEnd(month);
        tree.reset();
        file.reset();
        {
            Bare b(path);
            bare.push_back(timeMs([&] {
                b.read("SELECT r.*, d.*, p.* FROM records r LEFT JOIN edt.data d ON d.id = r.id "
                       "LEFT JOIN edt.pictures p ON p.id = r.id WHERE r.f2 BETWEEN ? AND ?",
                       {month, end});
                b.read("SELECT f2, f3 FROM records WHERE f2 > ?", {end});
            }));
        }
        reopen();
        ours.push_back(timeMs([&] { tree->deleteSubtree(month); }));
    }
    report("delete a month in the middle", ours, bare);

    // subtreeEnd of the last year.
    ours.clear();
    bare.clear();
    const int lastYear = file->largestValue(fn::itemIndex(), Field(fn::parentIndex()) == -1).toInt();
    int end = 0;
    for (int r = 0; r < runs; ++r)
        ours.push_back(timeMs([&] { end = tree->subtreeEnd(lastYear); }));
    tree.reset();
    file.reset();
    for (int r = 0; r < runs; ++r) {
        Bare b(path);
        bare.push_back(timeMs([&] { b.read("SELECT f2, f3 FROM records WHERE f2 >= ?", {lastYear}); }));
    }
    report("subtreeEnd of the last year", ours, bare);
    say(u"(last year item %1, subtree end %2)"_s.arg(lastYear).arg(end));

    searchFigures(path);
    sayLoad();
    benchExportAndBackup(path);
    sayLoad();

    QFile::remove(path);
    QFile::remove(RecordFile::dataPathFor(path));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"generate"_s)
        return generate(args.at(2).toInt(), args.at(3));
    if (args.size() == 3 && args.at(1) == u"run"_s)
        return run(args.at(2));
    if (args.size() == 3 && args.at(1) == u"search"_s) { // the reading lines alone, on the file itself
        searchFigures(args.at(2));
        return 0;
    }
    if (args.size() == 3 && args.at(1) == u"tree"_s) { // login and the tree alone, on the file itself
        treeFigures(args.at(2));
        return 0;
    }
    if (args.size() == 3 && args.at(1) == u"export"_s) { // the export and backup lines alone, on the file itself
        sayLoad();
        benchExportAndBackup(args.at(2));
        sayLoad();
        return 0;
    }
    if (args.size() == 3 && args.at(1) == u"backup"_s) { // the backup lines alone, on the file itself
        sayLoad();
        QTemporaryDir out(QFileInfo(args.at(2)).absolutePath() + u"/bench-out-XXXXXX"_s);
        if (auto file = RecordFile::open(args.at(2)))
            benchBackup(*file, args.at(2), out.path());
        sayLoad();
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args.at(1) == u"file"_s) // filing alone, on the file itself
        return fileFigures(args.at(2), args.size() == 4 ? std::max(1, args.at(3).toInt()) : 5);
    if (const auto& more = bench::extensions().command) {
        if (const int rc = more(args); rc >= 0)
            return rc;
    }
    say(u"usage: ultrasound-bench generate N FILE.edb | ultrasound-bench run|search|tree|export FILE.edb | "
        "ultrasound-bench backup FILE.edb | ultrasound-bench file FILE.edb [N]"_s + bench::extensions().usage);
    return 2;
}
