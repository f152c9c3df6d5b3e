// The department server against a real PostgreSQL 15 started on 127.0.0.1
// by this program: connection failures told apart, the schema refused when
// newer, storing once by UUID, numbering under concurrent filing, stale
// changes refused, and the upload queue of a room's file pair across a
// server restart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <thread>

#include "department/migration.h"
#include "department/room_number.h"
#include "department/server_connection.h"
#include "department/server_examination_store.h"
#include "department/server_settings.h"
#include "department/server_store.h"
#include "department/upload_queue.h"
#include "records/pair_examination_store.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "tests/department/test_cluster.h"
#include "tests/support/loopback.h"

using namespace Qt::StringLiterals;
using namespace department;
using department_test::TestCluster;

namespace {

// The program's one cluster (department_test::sharedCluster); each test
// uses databases of its own.
TestCluster* g_cluster = nullptr;


class DepartmentServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The cluster is fetched only when it can run; otherwise g_cluster stays null and every
        // test skips in SetUp.
        if (TestCluster::unavailableReason().isEmpty())
            g_cluster = department_test::sharedCluster();
    }
    void SetUp() override
    {
        const QString why = TestCluster::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(g_cluster);
        // The cluster is started before each test, because a test may have stopped it.
        ASSERT_TRUE(g_cluster->start()) << g_cluster->error().toStdString();
    }
    // A fresh database for this test.
    ServerSettings freshDatabase(const QString& room = u"R1"_s)
    {
        // Database names t1, t2 and so on come from one static counter shared by every fixture
        // built on this class, so they are unique within the run. EXPECT is used rather than
        // ASSERT because a fatal assertion can only return from a void function.
        const QString name = u"t%1"_s.arg(++s_databases);
        EXPECT_TRUE(g_cluster->createDatabase(name)) << g_cluster->error().toStdString();
        return g_cluster->settings(name, room);
    }
    static inline int s_databases = 0;
};

template <typename F>
bool waitFor(F condition, int ms = 20000)
{
    // Defaults to 20 seconds, long enough for uploads that connect and retry.
    return test_support::waitFor(condition, ms);
}

app::Examination sample(const QString& name, const QDateTime& time, const QByteArray& picture = {})
{
    // Every field is filled, including a CRLF line break in the findings, so the equality checks
    // after a round trip cover all of them.
    app::Examination e;
    e.name = name;
    e.sex = app::Sex::Female;
    e.age = u"45"_s;
    e.ageUnit = app::AgeUnit::Years;
    e.addressTitle = app::AddressTitle::InpatientNumber;
    e.address = u"12床"_s;
    e.department = u"妇产科"_s;
    e.time = time;
    e.referringDoctor = u"李医生"_s;
    e.examiningDoctor = u"王医生"_s;
    e.findings = u"子宫大小正常。\r\n双附件未见明显异常。"_s;
    e.impression = u"子宫附件未见明显异常声像"_s;
    e.remark = u"建议复查"_s;
    e.picture = picture;
    return e;
}

QByteArray pictureBytes(int seed)
{
    // Not a real JPEG: the server stores bytes, whatever they are.
    QByteArray b(40000, '\0');
    // Byte i is (31i + 7·seed) & 0xff; for seed 1 the first bytes are 7, 38 and 69. Different
    // seeds give different contents of the same 40000-byte size.
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 31 + seed * 7) & 0xff);
    return b;
}

qlonglong countRows(const ServerSettings& s, const QByteArray& sql = "SELECT count(*) FROM examination")
{
    // Each call opens a connection of its own. -1 marks a failed connection or query, kept apart
    // from a real count of 0.
    ServerConnection c;
    if (!c.open(s).ok())
        return -1;
    QueryResult r;
    return c.exec(sql, {}, &r).ok() ? r.number(0, 0) : -1;
}

} // namespace

TEST_F(DepartmentServer, ConnectionFailuresAreToldApartInTheirOwnWords)
{
    const ServerSettings good = freshDatabase();
    QTemporaryDir dir;
    // Each case copies the working settings and spoils one thing, so only that one cause can
    // explain its failure.
    ServerSettings wrongPassword = good;
    wrongPassword.passfile = dir.filePath(u"pass"_s);
    ASSERT_TRUE(storePassword(wrongPassword.passfile, wrongPassword, u"not-it"_s));
    ServerSettings noPassword = good;
    noPassword.passfile.clear();
    ServerSettings noHost = good;
    noHost.host = u"no-such-host.invalid"_s;
    ServerSettings refused = good;
    // Port 1 is used unless the server itself listens on port 1; in that case port 2 keeps the two
    // apart.
    refused.port = good.port == 1 ? 2 : 1; // nothing listens on the privileged port 1
    ServerSettings noDatabase = good;
    noDatabase.database = u"nowhere"_s;

    // A database holding someone else's tables, and one a newer program set up.
    const ServerSettings foreign = freshDatabase();
    {
        ServerConnection c;
        ASSERT_TRUE(c.open(foreign, 5, false).ok());
        // The database gets an examination table of its own shape before the program's schema is
        // set up on it.
        ASSERT_TRUE(c.exec("CREATE TABLE examination (x int)").ok());
    }
    const ServerSettings newer = freshDatabase();
    {
        ServerConnection c;
        ASSERT_TRUE(c.open(newer).ok());
        // The normal open sets up the schema; a version row of 99 then makes the database look as
        // if a newer program had set it up.
        ASSERT_TRUE(c.exec("INSERT INTO schema_version (version) VALUES (99)").ok());
    }

    const struct {
        const char* what;
        ServerSettings settings;
        ServerFailure kind;
        QString words;
    } cases[] = {
        {"host not found", noHost, ServerFailure::HostNotFound, u"找不到科室服务器的主机"_s},
        {"refused", refused, ServerFailure::Refused, u"拒绝连接"_s},
        {"wrong password", wrongPassword, ServerFailure::WrongPassword, u"密码不对"_s},
        {"no password", noPassword, ServerFailure::NoPassword, u"要求密码"_s},
        {"no database", noDatabase, ServerFailure::NoDatabase, u"没有数据库“nowhere”"_s},
        {"foreign tables", foreign, ServerFailure::ForeignSchema, u"不是科室服务器的数据库"_s},
        {"newer schema", newer, ServerFailure::NewerSchema, u"第 99 版"_s},
    };
    QSet<QString> texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ServerConnection connection;
        const ServerError e = connection.open(c.settings, 3);
        // Kinds are compared as int; the detail text is printed when they differ.
        EXPECT_EQ(int(e.kind), int(c.kind)) << e.detail.toStdString();
        EXPECT_FALSE(connection.isOpen());
        const QString text = failureText(e, c.settings);
        EXPECT_TRUE(text.contains(c.words)) << text.toStdString();
        texts.insert(text);
    }
    // One distinct text per case, so no two failures share a message.
    EXPECT_EQ(texts.size(), int(std::size(cases)));

    // The newer schema was left as it was.
    ServerConnection c;
    // The database still opens and the version stays 99: a newer schema is neither migrated nor
    // rolled back.
    ASSERT_TRUE(c.open(newer, 5, false).ok());
    QueryResult r;
    ASSERT_TRUE(c.exec("SELECT max(version) FROM schema_version", {}, &r).ok());
    EXPECT_EQ(r.number(0, 0), 99);
}

TEST_F(DepartmentServer, TheSchemaIsAppliedOnceAndThePictureColumnIsStoredOutOfLine)
{
    const ServerSettings s = freshDatabase();
    // Two opens in a row; the second must find the schema in place and add nothing.
    for (int i = 0; i < 2; ++i) {
        ServerConnection c;
        ASSERT_TRUE(c.open(s).ok());
    }
    // One schema_version row per known version means each migration step ran once.
    EXPECT_EQ(countRows(s, "SELECT count(*) FROM schema_version"), knownSchemaVersion());
    // 'e': external, uncompressed.
    ServerConnection c;
    ASSERT_TRUE(c.open(s).ok());
    QueryResult r;
    ASSERT_TRUE(c.exec("SELECT attstorage FROM pg_attribute WHERE attrelid = 'examination_picture'::regclass "
                       "AND attname = 'jpeg'", {}, &r)
                    .ok());
    EXPECT_EQ(r.text(0, 0), u"e"_s);
    // The pg_trgm extension must be installed after setup.
    ASSERT_TRUE(c.exec("SELECT count(*) FROM pg_extension WHERE extname = 'pg_trgm'", {}, &r).ok());
    EXPECT_EQ(r.number(0, 0), 1);
}

TEST_F(DepartmentServer, AReplayOfTheSameUploadStoresItOnceWithEveryField)
{
    const ServerSettings s = freshDatabase(u"B2"_s);
    ServerConnection c;
    ASSERT_TRUE(c.open(s).ok());
    // The upload carries its UUID, the room code, the room's sequence 17 and the examination. The
    // time has milliseconds, so the round trip checks them too.
    Upload u{QUuid::createUuid(), u"B2"_s, 17, sample(u"张三"_s, QDateTime({2026, 3, 7}, {9, 30, 5, 120}), pictureBytes(1))};
    u.exam.external = {u"P1"_s, u"ACC1"_s, u"1.2.3"_s};
    const StoreOutcome first = storeExamination(c, u);
    ASSERT_TRUE(first.error.ok()) << first.error.detail.toStdString();
    EXPECT_FALSE(first.replay);
    // A department number is the examination day plus a four-digit count for that day: the first
    // filing on 2026-03-07 gives 20260307-0001.
    EXPECT_EQ(first.number.text(), u"20260307-0001"_s);

    // The answer was lost: the room sends it again.
    const StoreOutcome again = storeExamination(c, u);
    ASSERT_TRUE(again.error.ok());
    EXPECT_TRUE(again.replay);
    EXPECT_EQ(again.number.text(), first.number.text());
    // The replay added no row and did not advance the day's counter, which stays at 1.
    EXPECT_EQ(countRows(s), 1);
    EXPECT_EQ(countRows(s, "SELECT last_number FROM department_day"), 1);

    ServerError e;
    const auto stored = loadExamination(c, u.uuid, &e);
    ASSERT_TRUE(stored) << e.detail.toStdString();
    // The whole examination, picture included, compares equal along with the room fields. A new
    // row is at revision 1 and not deleted.
    EXPECT_TRUE(stored->exam == u.exam);
    EXPECT_EQ(stored->exam.picture, u.exam.picture);
    EXPECT_EQ(stored->room, u"B2"_s);
    EXPECT_EQ(stored->roomSequence, 17);
    EXPECT_EQ(stored->revision, 1);
    EXPECT_FALSE(stored->deletedAt.isValid());
}

TEST_F(DepartmentServer, RoomsFilingAtOnceGetUniqueNumbersWithoutGaps)
{
    const ServerSettings s = freshDatabase();
    {
        ServerConnection c; // the schema, before the rooms race for it
        ASSERT_TRUE(c.open(s).ok());
    }
    constexpr int kRooms = 4, kEach = 40;
    const QDateTime time({2026, 12, 14}, {10, 0});
    std::vector<std::vector<int>> numbers(kRooms);
    std::vector<std::thread> rooms;
    for (int r = 0; r < kRooms; ++r) {
        // r is captured by value so each thread keeps its own room index. Each thread appends only
        // to its own vector, so no lock is needed.
        rooms.emplace_back([&, r] {
            ServerConnection c;
            ServerSettings mine = s;
            mine.room = u"R%1"_s.arg(r);
            if (!c.open(mine).ok())
                return;
            for (int i = 0; i < kEach; ++i) {
                // Room sequences restart at 1 for each room, while all filings share one
                // examination day, so every department number comes from the same day counter.
                const StoreOutcome o = storeExamination(c, {QUuid::createUuid(), mine.room, i + 1, sample(u"患者"_s, time)});
                if (o.error.ok())
                    numbers[size_t(r)].push_back(o.number.number);
            }
        });
    }
    for (auto& t : rooms)
        t.join();
    QSet<int> all;
    int total = 0;
    for (const auto& list : numbers) {
        total += int(list.size());
        for (int n : list)
            all.insert(n);
    }
    // All 4 × 40 = 160 filings must succeed, give 160 distinct numbers, and cover 1 to 160 with no
    // gap.
    ASSERT_EQ(total, kRooms * kEach);
    EXPECT_EQ(all.size(), kRooms * kEach);
    for (int n = 1; n <= kRooms * kEach; ++n)
        EXPECT_TRUE(all.contains(n)) << n;
}

TEST_F(DepartmentServer, AChangeOnAStaleRevisionChangesNothingAndSaysSo)
{
    const ServerSettings s = freshDatabase();
    ServerConnection a, b;
    ASSERT_TRUE(a.open(s).ok());
    ASSERT_TRUE(b.open(s).ok());
    const Upload u{QUuid::createUuid(), u"R1"_s, 1, sample(u"张三"_s, QDateTime::currentDateTime())};
    ASSERT_TRUE(storeExamination(a, u).error.ok());
    // Room B reads revision 1; meanwhile room A deletes and restores it.
    const Change deleted = deleteExamination(a, u.uuid, 1, u"甲"_s);
    // Each successful change raises the revision by one: storing gives 1, this delete gives 2, and
    // A's restore gives 3.
    EXPECT_EQ(int(deleted.outcome), int(ChangeOutcome::Done));
    EXPECT_EQ(deleted.revision, 2);
    const auto gone = loadExamination(a, u.uuid);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->deletedBy, u"甲"_s);
    EXPECT_TRUE(gone->deletedAt.isValid());
    // B still holds revision 1, so its restore is refused as Stale.
    EXPECT_EQ(int(restoreExamination(b, u.uuid, 1).outcome), int(ChangeOutcome::Stale));
    EXPECT_EQ(int(restoreExamination(a, u.uuid, 2).outcome), int(ChangeOutcome::Done));

    const Change late = deleteExamination(b, u.uuid, 1, u"乙"_s);
    EXPECT_EQ(int(late.outcome), int(ChangeOutcome::Stale));
    // The stale delete leaves the record as A left it, restored at revision 3, and its text tells
    // the user that nothing was done.
    EXPECT_TRUE(changeText(late, s).contains(u"没有执行"_s));
    const auto now = loadExamination(a, u.uuid);
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->deletedAt.isValid());
    EXPECT_EQ(now->revision, 3);

    // Deleting what is already deleted, or what was never there, is "missing".
    ASSERT_EQ(int(deleteExamination(a, u.uuid, 3, u"甲"_s).outcome), int(ChangeOutcome::Done));
    // A's delete at 3 left the record deleted at revision 4, so B's delete is Missing and the
    // first deleter's name stays.
    EXPECT_EQ(int(deleteExamination(b, u.uuid, 4, u"乙"_s).outcome), int(ChangeOutcome::Missing));
    EXPECT_EQ(loadExamination(a, u.uuid)->deletedBy, u"甲"_s);
    // A random UUID was never stored, and that is Missing too.
    EXPECT_EQ(int(deleteExamination(a, QUuid::createUuid(), 1, u"甲"_s).outcome), int(ChangeOutcome::Missing));
}

// The record page's questions, asked of both engines, with the same answers.
QString seamTranscript(records::ExaminationStore& store)
{
    // Four examinations over three months, and only 赵六 has a picture. Filing stops at the first
    // failure, and the transcript then holds only the error.
    const QByteArray picture = pictureBytes(9);
    app::Examination a = sample(u"张三"_s, QDateTime({2025, 11, 20}, {10, 0}));
    a.findings = u"肝囊肿"_s;
    app::Examination b = sample(u"李四"_s, QDateTime({2025, 12, 1}, {9, 0}));
    b.findings = u"胆囊结石"_s;
    app::Examination c = sample(u"王五"_s, QDateTime({2026, 1, 5}, {8, 30}));
    c.findings = u"肝囊肿"_s;
    const app::Examination d = sample(u"赵六"_s, QDateTime({2026, 1, 20}, {14, 0}), picture);
    for (const app::Examination& e : {a, b, c, d}) {
        if (store.file(e).isEmpty())
            return u"filing failed: "_s + store.lastError();
    }
    const auto names = [](const QList<records::ExaminationSummary>& list) {
        QStringList n;
        for (const auto& s : list)
            n.append(s.name);
        return n.join(u',');
    };
    const auto numbers = [](const QList<int>& list) {
        QStringList n;
        for (int i : list)
            n.append(QString::number(i));
        return n.join(u',');
    };
    // Finds a summary by exact name through search; an unknown name yields a default summary.
    const auto keyOf = [&](const QString& name) {
        for (const auto& s : store.search(name, 10))
            if (s.name == name)
                return s;
        return records::ExaminationSummary{};
    };
    // The questions run in this order and depend on it: the deletion of 李四 comes before the count
    // and months asked after it.
    const struct {
        const char* what;
        std::function<QString()> ask;
    } cases[] = {
        {"years", [&] { return numbers(store.years()); }},
        {"months of 2025", [&] { return numbers(store.months(2025)); }},
        {"examinations of January", [&] { return names(store.examinations(2026, 1)); }},
        {"count of two months", [&] { return QString::number(store.count({2025, 12, 1}, {2026, 1, 31})); }},
        {"count of one day", [&] { return QString::number(store.count({2026, 1, 20}, {2026, 1, 20})); }},
        {"keyword", [&] { return names(store.search(u"肝囊肿"_s, 10)); }},
        {"keyword with a wildcard", [&] { return names(store.search(u"肝%"_s, 10)); }},
        {"keyword limited", [&] { return names(store.search(u"医生"_s, 2)); }},
        {"show with the picture", [&] {
             const auto e = store.load(keyOf(u"赵六"_s).key);
             return e && *e == d ? u"equal"_s : u"differs"_s;
         }},
        {"delete", [&] { return QString::number(int(store.remove(keyOf(u"李四"_s), u"甲"_s))); }},
        {"count after the deletion", [&] { return QString::number(store.count({2025, 1, 1}, {2026, 12, 31})); }},
        {"months after the deletion", [&] { return numbers(store.months(2025)); }},
        {"export", [&] {
             QStringList seen;
             const bool ok = store.forEach({2025, 1, 1}, {2026, 12, 31}, [&](const auto& s, const app::Examination& e) {
                 seen.append(s.name + u'/' + QString::number(e.picture.size()));
                 return true;
             });
             return ok ? seen.join(u',') : u"failed"_s;
         }},
    };
    QStringList lines;
    for (const auto& c : cases)
        lines.append(QString::fromUtf8(c.what) + u": "_s + c.ask());
    return lines.join(u'\n');
}

TEST_F(DepartmentServer, TheRecordPagesQuestionsHaveTheSameAnswersOnBothEngines)
{
    // Worked answers: 12-01 to 01-31 holds 李四, 王五 and 赵六, so 3; a one-day range includes that day;
    // results list the newest first; the percent sign is not a wildcard, so it finds nothing; all
    // four share 医生, and the limit of 2 keeps the two newest; deleting 李四 empties December; the
    // export skips the deleted record and reports picture sizes.
    const QString expected = u"years: 2025,2026\n"
                             "months of 2025: 11,12\n"
                             "examinations of January: 王五,赵六\n"
                             "count of two months: 3\n"
                             "count of one day: 1\n"
                             "keyword: 王五,张三\n"
                             "keyword with a wildcard: \n"
                             "keyword limited: 赵六,王五\n"
                             "show with the picture: equal\n"
                             "delete: 0\n"
                             "count after the deletion: 3\n"
                             "months after the deletion: 11\n"
                             "export: 张三/0,王五/0,赵六/40000"_s;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"seam.edb"_s);
    ASSERT_TRUE(records::RecordDatabase::createRecordDatabase(path));
    auto file = records::RecordFile::open(path);
    ASSERT_TRUE(file);
    // db refers to *file, so file must outlive it; both last until the end of the test.
    records::RecordDatabase db(*file);
    records::PairExaminationStore pair(db);
    EXPECT_EQ(seamTranscript(pair).toStdString(), expected.toStdString());

    // The same questions against a fresh server database must give the same transcript word for
    // word.
    ServerExaminationStore server(freshDatabase());
    EXPECT_EQ(seamTranscript(server).toStdString(), expected.toStdString());
}

// A room's file pair with its upload queue.
class RoomQueue : public DepartmentServer {
protected:
    void SetUp() override
    {
        // A fatal failure or a skip in the base SetUp only returns from it, so this check keeps
        // the fixture from going on.
        DepartmentServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_path = m_dir.filePath(u"room.edb"_s);
        ASSERT_TRUE(records::RecordDatabase::createRecordDatabase(m_path));
        m_file = records::RecordFile::open(m_path);
        ASSERT_TRUE(m_file);
        m_db = std::make_unique<records::RecordDatabase>(*m_file);
        m_settings = freshDatabase(u"B2"_s);
    }
    void startQueue()
    {
        // The queue reads the file and settings through these callbacks, so a change to m_settings
        // shows at the next attach(). An older queue is destroyed when the new one takes its
        // place.
        m_queue = std::make_unique<UploadQueue>([this] { return m_file.get(); }, [this] { return m_settings; });
        m_queue->setRetryBase(100);
    }
    // Files into the room's pair as the workstation does; the 项目编号.
    int fileLocally(const app::Examination& e)
    {
        // A throwaway store over the same database files the record; its key is the 项目编号 as text.
        const QString key = records::PairExaminationStore(*m_db).file(e);
        EXPECT_FALSE(key.isEmpty());
        return key.toInt();
    }
    int fileAndQueue(const app::Examination& e)
    {
        const int item = fileLocally(e);
        m_queue->examinationFiled(item);
        return item;
    }
    bool drained()
    {
        // Drained means the worker is idle with nothing waiting, checked for up to 20 seconds.
        return waitFor([this] { return !m_queue->busy() && m_queue->waiting() == 0; });
    }

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<records::RecordFile> m_file;
    std::unique_ptr<records::RecordDatabase> m_db;
    ServerSettings m_settings;
    std::unique_ptr<UploadQueue> m_queue;
};

TEST_F(RoomQueue, OnlyExaminationsFiledOnceTheServerIsSetAreQueuedAndOneLostInACrashIsFound)
{
    // Filed before any queue exists, so it must never be queued.
    const int before = fileLocally(sample(u"旧记录"_s, QDateTime::currentDateTime()));
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int first = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime(), pictureBytes(2)));
    // The program ended between filing and queueing: the next login finds it.
    const int lost = fileLocally(sample(u"李四"_s, QDateTime::currentDateTime()));
    // A new queue stands in for the next login; attach() must find the filing that was never
    // handed to a queue.
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    ASSERT_TRUE(drained());
    EXPECT_EQ(int(m_queue->status(before).state), int(UploadQueue::State::None));
    for (int item : {first, lost}) {
        SCOPED_TRACE(item);
        const UploadQueue::Status st = m_queue->status(item);
        EXPECT_EQ(UploadQueue::statusText(st), u"已上传"_s);
        EXPECT_FALSE(st.number.isEmpty());
    }
    // Only the two later filings reach the server, both under room B2.
    EXPECT_EQ(countRows(m_settings), 2);
    EXPECT_EQ(countRows(m_settings, "SELECT count(*) FROM examination WHERE room = 'B2'"), 2);
}

TEST_F(RoomQueue, TheServerStoppedLeavesFilingsWaitingAndTheyGoOnceItIsBack)
{
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int first = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime(), pictureBytes(3)));
    ASSERT_TRUE(drained());
    ASSERT_EQ(m_queue->statusText(m_queue->status(first)), u"已上传"_s);

    // With the server down, the filing still lands in the room's pair and the queue keeps it.
    ASSERT_TRUE(g_cluster->stop());
    const app::Examination second = sample(u"李四"_s, QDateTime::currentDateTime(), pictureBytes(4));
    const int item = fileAndQueue(second);
    // The record is safe in the room's pair and shown as waiting.
    EXPECT_EQ(m_file->readFirst({records::fieldname::name()},
                                records::Field(records::fieldname::itemNumber()) == item).value(0).toString(),
              u"李四"_s);
    // The hint appears only after the worker has tried and failed.
    ASSERT_TRUE(waitFor([this] { return !m_queue->hint().isEmpty(); }));
    EXPECT_EQ(m_queue->statusText(m_queue->status(item)), u"未上传"_s);
    EXPECT_TRUE(m_queue->hint().contains(u"1 份检查等待上传"_s)) << m_queue->hint().toStdString();
    EXPECT_TRUE(m_queue->hint().contains(u"拒绝连接"_s)) << m_queue->hint().toStdString();

    // The worker's old connection died with the server; it connects anew.
    ASSERT_TRUE(g_cluster->start());
    ASSERT_TRUE(drained());
    EXPECT_EQ(m_queue->statusText(m_queue->status(item)), u"已上传"_s);
    // After the restart the hint clears, and the stored copy matches the filing, picture and name
    // included, with the number the queue recorded.
    EXPECT_TRUE(m_queue->hint().isEmpty());
    EXPECT_EQ(countRows(m_settings), 2);
    ServerConnection c;
    ASSERT_TRUE(c.open(m_settings).ok());
    const auto stored = loadExamination(c, QUuid::fromString(m_queue->status(item).uuid));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->exam.picture, second.picture);
    EXPECT_EQ(stored->exam.name, second.name);
    EXPECT_EQ(stored->number.text(), m_queue->status(item).number);
}

TEST_F(RoomQueue, ARowWhoseAnswerWasLostIsSentAgainAndStoredOnce)
{
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int item = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime()));
    ASSERT_TRUE(drained());
    const QString number = m_queue->status(item).number;
    // As if the program had ended before the server's answer was written.
    ASSERT_TRUE(m_file->sideExec(u"UPDATE department_upload SET state = 0, number = NULL WHERE item = ?"_s, {item}));
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    ASSERT_TRUE(drained());
    // On the server the resend is a replay: the same number comes back and the row count stays 1.
    EXPECT_EQ(m_queue->status(item).number, number);
    EXPECT_EQ(countRows(m_settings), 1);
}

TEST_F(RoomQueue, AnExaminationDeletedInTheRoomBeforeItsUploadIsNotSent)
{
    m_settings.port = 1; // not reachable yet
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int item = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime()));
    ASSERT_TRUE(m_db->deleteSubtree(0)); // the year, with the month and the examination
    m_settings.port = g_cluster->port();
    m_queue->attach();
    ASSERT_TRUE(drained());
    // No status text and no server row: a record deleted locally leaves the queue instead of being
    // uploaded.
    EXPECT_EQ(UploadQueue::statusText(m_queue->status(item)), QString());
    EXPECT_EQ(countRows(m_settings), 0);
}

TEST(DepartmentSettings, ThePasswordFileIsOwnerOnlyAndKeepsOneLinePerServer)
{
    QTemporaryDir dir;
    const QString path = passfilePath(dir.path());
    ServerSettings a;
    a.host = u"10.0.0.5"_s;
    a.port = 5432;
    a.database = u"ultra:sound"_s;
    a.user = u"room\\1"_s;
    ServerSettings b = a;
    b.host = u"10.0.0.6"_s;
    // Every colon and backslash in a field gets a backslash in front of it, so the database
    // ultra:sound is written as ultra\:sound and the user room\1 as room\\1.
    ASSERT_TRUE(storePassword(path, a, u"one"_s));
    ASSERT_TRUE(storePassword(path, b, u"two"_s));
    // Storing for a again replaces its line, which now comes after b's, so each server keeps one
    // line.
    ASSERT_TRUE(storePassword(path, a, u"p:w\\3"_s));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("10.0.0.6:5432:ultra\\:sound:room\\\\1:two\n"
                                      "10.0.0.5:5432:ultra\\:sound:room\\\\1:p\\:w\\\\3\n"));
    // No group or other read or write bit may be set.
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                 | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // An empty password removes that server's line.
    ASSERT_TRUE(storePassword(path, b, QString()));
    f.seek(0);
    f.close();
    // Reopened to read the rewritten file from its start.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("10.0.0.5:5432:ultra\\:sound:room\\\\1:p\\:w\\\\3\n"));

    ServerSettings parsed;
    QString password;
    // The query's sslmode goes into tlsMode, and the password comes back apart from the settings.
    ASSERT_TRUE(ServerSettings::fromUrl(u"postgresql://app:pw@127.0.0.1:5433/ultrasound?sslmode=require"_s, &parsed,
                                        &password));
    EXPECT_EQ(parsed.host, u"127.0.0.1"_s);
    EXPECT_EQ(parsed.port, 5433);
    EXPECT_EQ(parsed.database, u"ultrasound"_s);
    EXPECT_EQ(parsed.user, u"app"_s);
    EXPECT_EQ(parsed.tlsMode, u"require"_s);
    EXPECT_EQ(password, u"pw"_s);
    // A URL with a scheme other than postgresql is refused; the password pointer may be left out.
    EXPECT_FALSE(ServerSettings::fromUrl(u"http://x/y"_s, &parsed));
}

TEST_F(RoomQueue, AMigrationStoppedAndRunAgainStoresEveryExaminationOnce)
{
    // Five records filed before the queue exists, one in each of five months of 2025.
    for (int i = 0; i < 5; ++i)
        fileLocally(sample(u"患者%1"_s.arg(i), QDateTime({2025, 1 + i, 3}, {8, 0}), pictureBytes(i)));
    // One is already queued and uploaded by the workstation under its own UUID.
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int queued = fileAndQueue(sample(u"新患者"_s, QDateTime::currentDateTime()));
    ASSERT_TRUE(drained());
    // The queue is gone before the migration runs, so the migration alone sends the records.
    m_queue.reset();

    // The progress callback stops the run once three are done; local counts all six records of the
    // pair.
    const MigrationResult stopped = migrateFilePair(*m_file, m_settings, [](int done, int) { return done < 3; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.counts.local, 6);
    const MigrationResult again = migrateFilePair(*m_file, m_settings);
    ASSERT_TRUE(again.ok()) << again.error.detail.toStdString();
    EXPECT_EQ(again.counts.stored + again.counts.alreadyThere, 6);
    EXPECT_EQ(again.counts.alreadyThere, 4); // three of the stopped run, and the uploaded one
    EXPECT_EQ(again.counts.serverRoom, 6);
    EXPECT_EQ(countRows(m_settings), 6);

    // The record page shows them uploaded; the queued one kept its number.
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    EXPECT_EQ(UploadQueue::statusText(m_queue->status(1 + 2)), u"已上传"_s); // the first examination's 项目编号 (after year and month)
    EXPECT_EQ(UploadQueue::statusText(m_queue->status(queued)), u"已上传"_s);

    // The command-line tool on the same pair: nothing new, equal counts.
    m_queue.reset();
    // The database refers to the file, so it is released first; with the queue also gone, the
    // separate tool has the pair to itself.
    m_db.reset();
    m_file.reset();
    QProcess tool;
    // The tool takes the pair path, a connection URL and the room code, and reports on standard
    // error.
    tool.start(QStringLiteral(UW_MIGRATE_TOOL),
               {m_path,
                u"postgresql://app:%1@127.0.0.1:%2/%3?sslmode=disable"_s.arg(QString::fromLatin1(department_test::kTestPassword))
                    .arg(m_settings.port)
                    .arg(m_settings.database),
                u"--room"_s, u"B2"_s});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    EXPECT_EQ(tool.exitCode(), 0) << said.toStdString();
    // Everything is already on the server, so the tool stores nothing new and counts 6 on both
    // sides.
    EXPECT_TRUE(said.contains(u"本次新上传 0 份，服务器上原已有 6 份"_s)) << said.toStdString();
    EXPECT_TRUE(said.contains(u"本地数据库 6 份检查；服务器上检查室 B2 共 6 份"_s)) << said.toStdString();
    EXPECT_EQ(countRows(m_settings), 6);
}

// The room's own number: given at filing per room and examination day, kept
// in the pair, never given twice (not even after the last records were
// deleted and their 项目编号 came round again), uploaded as it is printed.
TEST_F(RoomQueue, TheRoomsOwnNumberIsGivenOncePerDayAndReachesTheServerUnchanged)
{
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const QDate day(2026, 3, 9);
    struct Filed {
        const char* name;
        QDate day;
        const char* number;
    };
    // A room number is the room code, the examination day and a four-digit count per day; the
    // third filing is on the next day and starts again at 0001.
    const Filed filed[] = {{"甲", day, "B2-20260309-0001"},
                           {"乙", day, "B2-20260309-0002"},
                           {"丙", day.addDays(1), "B2-20260310-0001"}};
    QList<int> items;
    for (const Filed& f : filed) {
        items << fileAndQueue(sample(QString::fromUtf8(f.name), QDateTime(f.day, {9, 0})));
        const std::optional<RoomNumber> n = roomNumberOf(*m_file, items.last());
        ASSERT_TRUE(n) << f.name;
        EXPECT_EQ(n->text(), QString::fromUtf8(f.number));
    }
    // The last one deleted: its 项目编号 is given again, its number is not.
    const int last = items.last();
    ASSERT_TRUE(m_db->deleteSubtree(m_file->count() - 1));
    const int again = fileAndQueue(sample(u"丁"_s, QDateTime(day.addDays(1), {10, 0})));
    EXPECT_EQ(again, last);
    ASSERT_TRUE(roomNumberOf(*m_file, again));
    // 2026-03-10 has already given 0001, so the reused item gets 0002 rather than 0001 again.
    EXPECT_EQ(roomNumberOf(*m_file, again)->text(), u"B2-20260310-0002"_s);

    ASSERT_TRUE(drained());
    ServerConnection c;
    ASSERT_TRUE(c.open(m_settings).ok());
    QueryResult r;
    // The server keeps the room sequence unpadded, so B2-20260310-2 matches B2-20260310-0002.
    ASSERT_TRUE(c.exec("SELECT name, room, to_char(exam_day, 'YYYYMMDD'), room_sequence FROM examination "
                       "WHERE deleted_at IS NULL ORDER BY name", {}, &r).ok());
    QStringList onServer;
    for (int i = 0; i < r.rows(); ++i)
        onServer << r.text(i, 0) + u' ' + r.text(i, 1) + u'-' + r.text(i, 2) + u'-' + r.text(i, 3);
    // 丙 was deleted before its upload, or went up before it was deleted.
    onServer.removeAll(u"丙 B2-20260310-1"_s);
    EXPECT_EQ(onServer.join(u", "_s), u"丁 B2-20260310-2, 乙 B2-20260309-2, 甲 B2-20260309-1"_s);
}

// A filing the room cannot number (its record database refuses the write)
// is still stored and uploaded, and the hint line says its report carries no
// number, until a later filing is numbered again.
TEST_F(RoomQueue, AFilingTheRoomCannotNumberIsToldAndStillGoesUp)
{
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const QDate day(2026, 3, 9);
    fileAndQueue(sample(u"甲"_s, QDateTime(day, {9, 0})));
    EXPECT_TRUE(m_queue->hint().isEmpty()) << m_queue->hint().toStdString();
    // The trigger makes every insert into room_number abort, so numbering the next filing fails.
    ASSERT_TRUE(m_file->sideExec(u"CREATE TRIGGER refuse BEFORE INSERT ON room_number "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const int refused = fileAndQueue(sample(u"乙"_s, QDateTime(day, {10, 0})));
    // The filing itself succeeds without a number, the hint says so, and the upload still drains.
    EXPECT_FALSE(roomNumberOf(*m_file, refused));
    EXPECT_TRUE(m_queue->hint().contains(u"未能给它本室编号"_s)) << m_queue->hint().toStdString();
    ASSERT_TRUE(drained());
    EXPECT_EQ(m_queue->waiting(), 0);

    ASSERT_TRUE(m_file->sideExec(u"DROP TRIGGER refuse"_s));
    const int numbered = fileAndQueue(sample(u"丙"_s, QDateTime(day, {11, 0})));
    ASSERT_TRUE(roomNumberOf(*m_file, numbered));
    // A later filing that does get a number clears that part of the hint.
    EXPECT_FALSE(m_queue->hint().contains(u"未能给它本室编号"_s)) << m_queue->hint().toStdString();
    ASSERT_TRUE(drained());
}

// With no room code the pair is left as an earlier version wrote it: no
// table is added and no record has a number.
TEST_F(RoomQueue, WithoutARoomCodeNoNumberIsGivenAndThePairKeepsItsTables)
{
    // The room code and host are cleared, and attach() is never called.
    m_settings.room.clear();
    m_settings.host.clear();
    startQueue();
    const int item = fileAndQueue(sample(u"甲"_s, QDateTime::currentDateTime()));
    EXPECT_FALSE(roomNumberOf(*m_file, item));
    QList<QVariantList> rows;
    // After the filing, the pair holds no table whose name starts with room.
    ASSERT_TRUE(m_file->sideQuery(u"SELECT count(*) FROM sqlite_master WHERE name LIKE 'room%'"_s, {}, &rows));
    EXPECT_EQ(rows.first().at(0).toInt(), 0);
}

// Quitting while an upload waits (on a lock another session holds, or on a
// server that took the connection and never answers) returns within about a
// second instead of after the statement or connect timeout; the examination
// stays queued and goes up once at the next start.
TEST_F(RoomQueue, QuittingMidUploadStopsAtOnceAndTheExaminationGoesUpOnceNextTime)
{
    ServerConnection holder;
    ASSERT_TRUE(holder.open(m_settings).ok());
    ASSERT_TRUE(holder.begin());
    // The lock is held until the open transaction ends, so the upload blocks on the day counter
    // table.
    ASSERT_TRUE(holder.exec("LOCK TABLE department_day IN ACCESS EXCLUSIVE MODE").ok());
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int item = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime(), pictureBytes(6)));
    // One ungranted lock on department_day shows the worker is blocked inside its upload.
    ASSERT_TRUE(waitFor([this] {
        return countRows(m_settings, "SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = "
                                     "'department_day'::regclass") == 1;
    }));
    ASSERT_TRUE(m_queue->busy());
    QElapsedTimer quitting;
    quitting.start();
    // Destroying the queue must return within 1.5 seconds even though the statement is still
    // blocked.
    m_queue.reset();
    EXPECT_LT(quitting.elapsed(), 1500);
    // Releasing the lock leaves no row, so the stopped upload stored nothing.
    holder.rollback();
    EXPECT_EQ(countRows(m_settings), 0);

    startQueue();
    ASSERT_TRUE(m_queue->attach());
    // The next queue finds the item still waiting and sends it once.
    EXPECT_EQ(UploadQueue::statusText(m_queue->status(item)), u"未上传"_s);
    ASSERT_TRUE(drained());
    EXPECT_EQ(UploadQueue::statusText(m_queue->status(item)), u"已上传"_s);
    EXPECT_EQ(countRows(m_settings), 1);

    // A server that took the connection and never answers: the connect
    // timeout is not waited for either.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port, read back with getsockname. The socket listens but
    // never accepts or answers, so a connection is taken and no reply ever comes.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr*>(&a), &len), 0);
    m_settings.port = ntohs(a.sin_port);
    // The settings now point at the silent port, so the next filing starts an upload that hangs
    // while connecting.
    m_queue->attach();
    fileAndQueue(sample(u"李四"_s, QDateTime::currentDateTime()));
    ASSERT_TRUE(m_queue->busy());
    // The pause lets the worker start connecting before the quit.
    QThread::msleep(300);
    quitting.restart();
    m_queue.reset();
    EXPECT_LT(quitting.elapsed(), 1500);
    ::close(silent);
}

// The uploaded marks belong to the server they were made on: pointed at
// another server, the room sends it every examination; pointed back, the
// first server keeps each once (by UUID).
TEST_F(RoomQueue, AChangeOfServerSendsEveryExaminationToTheNewOne)
{
    startQueue();
    ASSERT_TRUE(m_queue->attach());
    const int first = fileAndQueue(sample(u"张三"_s, QDateTime::currentDateTime(), pictureBytes(7)));
    const int second = fileAndQueue(sample(u"李四"_s, QDateTime::currentDateTime()));
    ASSERT_TRUE(drained());
    EXPECT_EQ(countRows(m_settings), 2);

    // A second cluster, separate from the shared one.
    TestCluster other;
    ASSERT_TRUE(other.start()) << other.error().toStdString();
    ASSERT_TRUE(other.createDatabase(u"other"_s)) << other.error().toStdString();
    const ServerSettings before = m_settings;
    m_settings = other.settings(u"other"_s, u"B2"_s);
    QList<int> refreshed;
    QObject::connect(m_queue.get(), &UploadQueue::changed, [&](int item) { refreshed << item; });
    ASSERT_TRUE(m_queue->attach());
    EXPECT_TRUE(refreshed.contains(0)) << "the record page's state is shown anew";
    // Against the new server both filings count as not uploaded.
    EXPECT_EQ(m_queue->waiting(), 2);
    for (int item : {first, second})
        EXPECT_EQ(UploadQueue::statusText(m_queue->status(item)), u"未上传"_s);
    ASSERT_TRUE(drained());
    EXPECT_EQ(countRows(m_settings), 2);
    for (int item : {first, second})
        EXPECT_EQ(UploadQueue::statusText(m_queue->status(item)), u"已上传"_s);

    // The same settings again change nothing.
    ASSERT_TRUE(m_queue->attach());
    // Attaching again with unchanged settings leaves nothing waiting.
    EXPECT_EQ(m_queue->waiting(), 0);

    m_settings = before;
    ASSERT_TRUE(m_queue->attach());
    // Back on the first server both filings wait again; that server already has them by UUID, so
    // its count stays 2.
    EXPECT_EQ(m_queue->waiting(), 2);
    ASSERT_TRUE(drained());
    EXPECT_EQ(countRows(m_settings), 2);
    // The queue is destroyed before the local cluster other goes out of scope.
    m_queue.reset();
}

// Two workstations side by side, each a process of its own with its own
// working folders and record database, filing through 记录备案 into one
// server: every examination reaches it once, the department's numbers of the
// day are unique and without gaps, and each report's room number is the one
// the server keeps.
TEST_F(DepartmentServer, TwoWorkstationsSideBySideFileIntoOneServer)
{
    const ServerSettings s = freshDatabase();
    constexpr int kEach = 6;
    QTemporaryDir folders[2];
    QProcess rooms[2];
    const QString codes[2] = {u"B1"_s, u"B2"_s};
    for (int r = 0; r < 2; ++r) {
        // Each station runs on the offscreen platform and gets its folder, the server's port and
        // database, its room code, the password and the number of filings to make.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        rooms[r].setProcessEnvironment(env);
        rooms[r].start(QStringLiteral(UW_ROOM_STATION),
                       {folders[r].path(), QString::number(s.port), s.database, codes[r],
                        QString::fromLatin1(department_test::kTestPassword), QString::number(kEach)});
    }
    QStringList lines;
    for (int r = 0; r < 2; ++r) {
        ASSERT_TRUE(rooms[r].waitForFinished(180000));
        const QString err = QString::fromUtf8(rooms[r].readAllStandardError());
        ASSERT_EQ(rooms[r].exitCode(), 0) << err.toStdString();
        // Each station prints one line per filing on standard output.
        const QStringList said = QString::fromUtf8(rooms[r].readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(said.size(), kEach) << err.toStdString();
        lines += said;
    }
    ServerConnection c;
    ASSERT_TRUE(c.open(s).ok());
    QueryResult r;
    // Rows are formatted the way the stations print them: the room number padded to four digits,
    // the department number, the UUID, and a count of stored pictures.
    ASSERT_TRUE(c.exec("SELECT room || '-' || to_char(exam_day, 'YYYYMMDD') || '-' || lpad(room_sequence::text, 4, '0'), "
                       "to_char(exam_day, 'YYYYMMDD') || '-' || lpad(day_number::text, 4, '0'), uuid::text, "
                       "(SELECT count(*) FROM examination_picture p WHERE p.examination_id = e.id) "
                       "FROM examination e ORDER BY day_number", {}, &r).ok());
    ASSERT_EQ(r.rows(), 2 * kEach);
    QStringList onServer;
    for (int i = 0; i < r.rows(); ++i) {
        // Ordered by day number, row i must carry number i+1.
        EXPECT_EQ(r.text(i, 1).right(4).toInt(), i + 1) << "unique and without gaps";
        EXPECT_EQ(r.number(i, 3), 1) << "with its picture";
        onServer << r.text(i, 0) + u' ' + r.text(i, 1) + u' ' + r.text(i, 2) + u" 已上传"_s;
    }
    lines.sort();
    onServer.sort();
    // Once sorted, the stations' lines equal the server's rows, so each report's numbers are the
    // ones the server keeps.
    EXPECT_EQ(lines.join(u'\n').toStdString(), onServer.join(u'\n').toStdString());
    // Each room's numbers for today run from 0001 to 0006.
    for (int room = 0; room < 2; ++room)
        for (int i = 1; i <= kEach; ++i)
            EXPECT_TRUE(lines.join(u'\n').contains(u"%1-%2-%3 "_s.arg(codes[room], QDate::currentDate().toString(u"yyyyMMdd"_s))
                                                       .arg(i, 4, 10, QChar(u'0'))))
                << "room " << codes[room].toStdString() << " number " << i;
}
