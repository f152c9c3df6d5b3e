// The record page as a user works it, once on the room's record database and
// once on the department server (a throwaway PostgreSQL cluster on
// 127.0.0.1): the same examinations filed, then the tree, showing a record,
// the counts, a keyword search, a deletion and an export, each read off the
// page's own controls; both transcripts must be the same. Then what only the
// server has: a deletion someone else overtook, a server that cannot be
// reached or does not answer, and the month and year deletions that are off
// there.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "admin/staff_lists.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "department/server_connection.h"
#include "department/server_examination_store.h"
#include "department/server_store.h"
#include "records/record_session.h"
#include "records/store_worker.h"
#include "records/ui/export_strip.h"
#include "records/ui/record_page.h"
#include "records/ui/record_search_panel.h"
#include "records/ui/record_viewer.h"
#include "tests/app/test_folders.h"
#include "tests/department/test_cluster.h"
#include "tests/support/loopback.h"

using namespace Qt::StringLiterals;
using app::AppContext;
using app::controlName;
using app::Layout;
using department_test::TestCluster;
using records::ExportStrip;
using records::RecordPage;
using records::RecordParts;
namespace dialogs = app::dialogs;

namespace {

// Stays null until useServer runs, then points at the cluster shared by every case in this run.
TestCluster* g_cluster = nullptr; // department_test::sharedCluster, once a case needs it

// Only name, time, sex, impression and picture vary between samples; the other fields are fixed so
// that both engines get identical text to show, count and export.
app::Examination sample(const QString& name, const QDateTime& time, app::Sex sex, const QString& impression,
                        const QByteArray& picture = {})
{
    app::Examination e;
    e.name = name;
    e.sex = sex;
    e.age = u"45"_s;
    e.addressTitle = app::AddressTitle::InpatientNumber;
    e.address = u"12床"_s;
    e.department = u"妇产科"_s;
    e.time = time;
    e.referringDoctor = u"李医生"_s;
    e.examiningDoctor = u"王医生"_s;
    e.findings = u"肝脏大小正常。"_s;
    e.impression = impression;
    e.remark = u"建议复查"_s;
    e.picture = picture;
    return e;
}

// Filed in the order of their time, as a room files them.
QList<app::Examination> examinations()
{
    // Each time is on the hour, so the day captions in the tree depend only on the date.
    const auto at = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    return {
        sample(u"张三"_s, at(2025, 11, 3, 9), app::Sex::Male, u"脂肪肝"_s),
        sample(u"李四"_s, at(2025, 11, 3, 10), app::Sex::Female, u"胆囊结石"_s),
        sample(u"王五"_s, at(2025, 12, 20, 8), app::Sex::Female, u"脂肪肝"_s, QByteArray(3000, 'p')),
        sample(u"赵六"_s, at(2026, 1, 5, 14), app::Sex::Male, u"肝囊肿"_s),
    };
}

// Runs every case once per Layout; controls are found through controlName with GetParam(), so the
// names differ between Compact and Wide.
class RecordPageEngines : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        // Dialog messages left over from an earlier case would otherwise be read as this case's.
        dialogs::clearShown();
        context = std::make_unique<AppContext>(folders.workingFolders(), GetParam());
        const QString path = folders.root.filePath(u"room.edb"_s);
        ASSERT_TRUE(session.createDatabase(path));
        // A fresh room database in the throwaway folder, opened with an empty second argument,
        // must come up Ready.
        ASSERT_EQ(session.openRecordDatabase(path, {}), records::RecordSession::OpenResult::Ready);
        staff = std::make_unique<admin::StaffLists>(context->settings());
        page = std::make_unique<RecordPage>(*context, session, *staff, RecordParts{}, nullptr);
        // The page is shown so that isVisible checks, such as the one on the source box, report
        // real visibility; an unshown widget is never visible.
        page->resize(1260, 785);
        page->show();
    }
    // The page is released first, while the session, staff lists and context it was built on still
    // exist.
    void TearDown() override { page.reset(); }

    // Department server: a fresh database, and the page handed a store for it.
    bool useServer(department::ServerSettings* out = nullptr)
    {
        const QString why = TestCluster::unavailableReason();
        // Returns false, so the caller can skip, when no cluster can be started.
        if (!why.isEmpty())
            return false;
        g_cluster = department_test::sharedCluster();
        // The static counter gives each case its own database (page1, page2, …) on the shared
        // cluster, so rows filed by one case never show in another.
        const QString name = u"page%1"_s.arg(++s_databases);
        EXPECT_TRUE(g_cluster->createDatabase(name)) << g_cluster->error().toStdString();
        server = g_cluster->settings(name, u"B2"_s);
        if (out)
            *out = server;
        handOver(server);
        return true;
    }
    void handOver(const department::ServerSettings& s)
    {
        // The factory captures the settings by value, so the page can build a store for them after
        // this call has returned.
        page->setDepartmentRecords({[s]() -> std::unique_ptr<records::ExaminationStore> {
                                        return std::make_unique<department::ServerExaminationStore>(s, 3);
                                    },
                                    u"检查室 B2"_s});
    }

    bool settled()
    {
        // Waits up to 20 s until both department work and a running search have stopped; callers
        // read the page afterwards whether or not the wait timed out.
        return QTest::qWaitFor([&] { return !page->departmentBusy() && !page->searchPanel()->isRunning(); }, 20000);
    }
    QTreeView* tree()
    {
        // Picks the department or room view to match the source the page currently shows.
        return page->source() == RecordPage::Source::Department ? page->departmentTreeView() : page->treeView();
    }
    QString lastMessage() const
    {
        const auto& shown = dialogs::shown();
        return shown.isEmpty() ? QString() : shown.last().text;
    }

    // Every item of the tree, years and months opened, as "2025年/11月/3—张三"
    // (opened level by level until nothing more comes).
    QString treeText()
    {
        QStringList lines;
        QString before;
        // Months and days can arrive only after a fetch finishes, so the walk is repeated until
        // two rounds in a row give the same list, for at most 10 rounds; round 0 may, for example,
        // list only years, and round 1 the months under them.
        for (int round = 0; round < 10; ++round) {
            lines.clear();
            // A std::function is used so the lambda can call itself for each child.
            std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent,
                                                                              const QString& path) {
                QAbstractItemModel* m = tree()->model();
                // Only valid parents with children are expanded; the invisible root has nothing to
                // expand but may still be fetched.
                if (parent.isValid() && m->hasChildren(parent) && !tree()->isExpanded(parent))
                    tree()->expand(parent);
                if (m->canFetchMore(parent))
                    m->fetchMore(parent);
                for (int r = 0; r < m->rowCount(parent); ++r) {
                    const QModelIndex i = m->index(r, 0, parent);
                    const QString here = path + i.data().toString();
                    lines.append(here);
                    walk(i, here + u'/');
                }
            };
            walk({}, QString());
            // Lets fetches started in this round finish before the list is compared.
            settled();
            if (round > 0 && lines.join(u',') == before)
                break;
            before = lines.join(u',');
        }
        return lines.join(u',');
    }
    QModelIndex find(const QString& caption)
    {
        // Searches the whole tree for the first exact caption; with no hit it returns an invalid
        // index.
        const QModelIndexList hits = tree()->model()->match(tree()->model()->index(0, 0), Qt::DisplayRole, caption, 1,
                                                             Qt::MatchRecursive | Qt::MatchExactly);
        return hits.isEmpty() ? QModelIndex() : hits.first();
    }
    // A mouse press on the item, as the tree reports it.
    void press(const QModelIndex& i)
    {
        tree()->setCurrentIndex(i);
        // The page reacts to the view's pressed signal, so emitting it after making the item
        // current stands in for a mouse press.
        Q_EMIT tree()->pressed(i);
        settled();
    }
    // The count is read from the last dialog the action shows, after pressing the item it applies
    // to.
    QString count(const QString& caption, void (RecordPage::*action)())
    {
        press(find(caption));
        dialogs::clearShown();
        (page.get()->*action)();
        settled();
        return lastMessage();
    }
    QString search(const QString& keyword)
    {
        page->findChild<QLineEdit*>(controlName(GetParam(), "关键字编辑框"))->setText(keyword);
        page->searchPanel()->search();
        settled();
        QStringList names;
        QAbstractItemModel* hits = page->searchPanel()->resultList()->model();
        // Each hit is written as column 0 and column 2 joined by a space.
        for (int r = 0; r < hits->rowCount(); ++r)
            names.append(hits->index(r, 0).data().toString() + u' ' + hits->index(r, 2).data().toString());
        return names.join(u',');
    }
    QByteArray exportBytes(const QString& name)
    {
        const QString path = exportDir.filePath(name);
        ExportStrip* strip = page->exportStrip();
        // The range 2025-01-01 to 2026-12-31 takes in all four samples.
        strip->findChild<QDateEdit*>(controlName(GetParam(), "甲日期框"))->setDate({2025, 1, 1});
        strip->findChild<QDateEdit*>(controlName(GetParam(), "乙日期框"))->setDate({2026, 12, 31});
        bool ended = false;
        const auto c = QObject::connect(strip, &ExportStrip::exportFinished, [&] { ended = true; });
        // Answers the save dialog with this path ahead of time.
        dialogs::setNextFileName(path);
        strip->startExport();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
        // Disconnected so a later export cannot write to this call's local flag after it is gone.
        QObject::disconnect(c);
        QFile f(path);
        // When nothing was written, the message shown takes the place of the bytes, so a failed
        // export stands out in the transcript.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("not written: ") + lastMessage().toUtf8();
    }

    // The same cases, whichever engine the page shows.
    QString transcript(const QString& exportName)
    {
        QStringList out;
        out << u"tree: "_s + treeText();
        // Pressing a day item shows that examination; pressing a year item right after must leave
        // nothing shown.
        press(find(u"20—王五"_s));
        const app::Examination shown = page->examination();
        // The three strings are substituted first, then the picture size into %4.
        out << u"show: %1 %2 %3 %4"_s.arg(shown.name, shown.impression, shown.remark).arg(shown.picture.size());
        press(find(u"2025年"_s));
        out << u"a year shows nothing: "_s + page->examination().name;
        out << u"count day: "_s + count(u"3—张三"_s, &RecordPage::countDay);
        out << u"count month: "_s + count(u"11月"_s, &RecordPage::countMonth);
        out << u"count year: "_s + count(u"2025年"_s, &RecordPage::countYear);
        out << u"search: "_s + search(u"脂肪肝"_s);
        out << u"search by name: "_s + search(u"赵六"_s);
        out << u"search nothing: "_s + search(u"肾结石"_s);
        out << u"export: "_s + QString::number(exportBytes(exportName).size());
        // The deletion comes last so every count, search and export above sees all four
        // examinations.
        press(find(u"3—李四"_s));
        dialogs::clearShown();
        // The first dialog is the confirmation question, answered yes here and recorded below as
        // "asked".
        dialogs::setNextAnswer(true);
        bool deleted = false;
        const auto c = QObject::connect(page.get(), &RecordPage::deletionFinished, [&](bool d) { deleted = d; });
        page->deleteItem();
        // The wait ends only once deletionFinished reports true.
        EXPECT_TRUE(QTest::qWaitFor([&] { return deleted; }, 20000));
        QObject::disconnect(c);
        settled();
        out << u"asked: "_s + (dialogs::shown().isEmpty() ? QString() : dialogs::shown().first().text);
        out << u"after deleting, shown: "_s + page->examination().name;
        out << u"after deleting, tree: "_s + treeText();
        // 李四 is gone, so the November count is expected to drop from two to one.
        out << u"count month after deleting: "_s + count(u"11月"_s, &RecordPage::countMonth);
        out << u"search after deleting: "_s + search(u"胆囊"_s);
        return out.join(u'\n');
    }

    TestFolders folders;
    std::unique_ptr<AppContext> context;
    records::RecordSession session;
    std::unique_ptr<admin::StaffLists> staff;
    std::unique_ptr<RecordPage> page;
    department::ServerSettings server;
    QTemporaryDir exportDir;
    // Shared by every fixture instance, so database names never repeat within a run.
    static inline int s_databases = 0;
};

TEST_P(RecordPageEngines, TheRoomAndTheServerShowCountSearchDeleteAndExportAlike)
{
    for (const app::Examination& e : examinations())
        ASSERT_TRUE(session.fileExamination(e).ok());
    // With no department records handed over, the page offers no choice of source.
    EXPECT_FALSE(page->sourceBox()->isVisible()) << "no server set up: no choice";
    const QString room = transcript(u"room.xls"_s);
    // Leaves 王五 current on the room, which must be shown again when the page returns to the room.
    press(find(u"20—王五"_s));

    if (!useServer())
        GTEST_SKIP() << TestCluster::unavailableReason().toStdString();
    // The server is filled by another room: this room's pair stays as it is.
    department::ServerExaminationStore other(server);
    // Filed through a separate store, as another room would, so the room's own database is not
    // touched.
    for (const app::Examination& e : examinations())
        ASSERT_FALSE(other.file(e).isEmpty()) << other.lastError().toStdString();
    EXPECT_TRUE(page->sourceBox()->isVisible());
    page->setSource(RecordPage::Source::Department);
    ASSERT_EQ(page->source(), RecordPage::Source::Department);
    const QString department = transcript(u"department.xls"_s);
    // Compared as std::string so a failure prints both transcripts.
    EXPECT_EQ(department.toStdString(), room.toStdString());
    // After the deletion: the very same workbook from both engines.
    const QByteArray fromServer = exportBytes(u"department-after.xls"_s);
    page->setSource(RecordPage::Source::Room);
    EXPECT_EQ(page->examination().name, u"王五"_s) << "the room's current examination is shown again";
    EXPECT_EQ(fromServer, exportBytes(u"room-after.xls"_s));

    // Back on the room's records: the pair's tree as it was (李四 deleted there too).
    EXPECT_EQ(treeText().toStdString(),
              "2025年,2025年/11月,2025年/11月/3—张三,2025年/12月,2025年/12月/20—王五,2026年,2026年/1月,2026年/1月/5—赵六");
}

TEST_P(RecordPageEngines, OnTheServerADeletionOvertakenByAnotherRoomChangesNothingAndSaysSo)
{
    if (!useServer())
        GTEST_SKIP() << TestCluster::unavailableReason().toStdString();
    department::ServerExaminationStore other(server);
    // The key returned by file is the examination's id, used below as a QUuid; an empty key means
    // filing failed.
    const QString key = other.file(examinations().at(0));
    ASSERT_FALSE(key.isEmpty());
    page->setSource(RecordPage::Source::Department);
    // Loads the tree so the day item can be found.
    treeText();
    press(find(u"3—张三"_s));
    ASSERT_EQ(page->examination().name, u"张三"_s);

    // Another room deletes it and its record keeper restores it: the
    // revision this room read is stale.
    department::ServerConnection c;
    ASSERT_TRUE(c.open(server).ok());
    ASSERT_EQ(department::deleteExamination(c, QUuid::fromString(key), 1, u"检查室 A1"_s).outcome,
              department::ChangeOutcome::Done);
    // Loaded after the deletion so the restore is given the revision current at that moment.
    const auto stored = department::loadExamination(c, QUuid::fromString(key));
    ASSERT_TRUE(stored);
    ASSERT_EQ(department::restoreExamination(c, QUuid::fromString(key), stored->revision).outcome,
              department::ChangeOutcome::Done);

    dialogs::clearShown();
    dialogs::setNextAnswer(true);
    bool ended = false;
    // Starts true so that only an explicit false from the signal passes the check below.
    bool deleted = true;
    QObject::connect(page.get(), &RecordPage::deletionFinished, [&](bool d) {
        ended = true;
        deleted = d;
    });
    page->deleteItem();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 20000));
    EXPECT_FALSE(deleted);
    // Either wording that mentions another party is accepted.
    EXPECT_TRUE(lastMessage().contains(u"其他"_s) || lastMessage().contains(u"另一"_s)) << lastMessage().toStdString();
    settled();
    EXPECT_EQ(treeText(), u"2025年,2025年/11月,2025年/11月/3—张三"_s) << "nothing lost";
    // The examination is still on the server for that day, exactly once.
    EXPECT_EQ(other.count({2025, 11, 3}, {2025, 11, 3}), 1);
}

TEST_P(RecordPageEngines, OnTheServerTheMonthAndYearDeletionsAreOffWithTheirReason)
{
    if (!useServer())
        GTEST_SKIP() << TestCluster::unavailableReason().toStdString();
    department::ServerExaminationStore other(server);
    ASSERT_FALSE(other.file(examinations().at(0)).isEmpty());
    page->setSource(RecordPage::Source::Department);
    treeText();
    for (const char* caption : {"11月", "2025年"}) {
        // For the month and then the year item, the menu is opened through the view's signal, as a
        // right click would.
        tree()->setCurrentIndex(find(QString::fromUtf8(caption)));
        Q_EMIT tree()->customContextMenuRequested(QPoint(4, 4));
        settled();
        int offered = 0;
        for (QAction* a : page->treeMenu()->actions()) {
            // Only visible, non-separator actions count as offered.
            if (!a->isVisible() || a->isSeparator())
                continue;
            ++offered;
            if (a->text().startsWith(u"删除"_s)) {
                // The deletion stays on the menu but disabled, with a tooltip giving the reason.
                EXPECT_FALSE(a->isEnabled()) << caption;
                EXPECT_FALSE(a->toolTip().isEmpty()) << caption;
            } else {
                EXPECT_TRUE(a->isEnabled()) << caption;
            }
        }
        // Two actions are offered for either item: the deletion and one other.
        EXPECT_EQ(offered, 2) << caption;
        // Hidden before the next caption opens the menu again.
        page->treeMenu()->hide();
    }
}

// A port that takes connections and never says a word, as a server that hangs.
class SilentListener {
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port 0, so bind lets the system choose a free loopback
        // port, which getsockname then reads back.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // If any step fails, m_port stays 0, which the test checks before using it.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_socket, 8) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~SilentListener() { ::close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

TEST_P(RecordPageEngines, AServerThatCannotBeReachedOrDoesNotAnswerIsToldAndTheWindowGoesOn)
{
    for (const app::Examination& e : examinations())
        ASSERT_TRUE(session.fileExamination(e).ok());
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    struct Case {
        const char* what;
        int port;
        int patience;
        QString expected;
    };
    // With nothing listening the connection is refused; the silent port accepts it but never
    // answers, so only the 300 ms patience ends the wait, with the too-slow text for 300.
    const Case cases[] = {
        {"nothing listens", test_support::freePort(), 10000, u"拒绝连接"_s},
        {"no answer", silent.port(), 300, records::StoreWorker::tooSlowText(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        department::ServerSettings s;
        s.host = u"127.0.0.1"_s;
        s.port = c.port;
        s.database = u"dept"_s;
        s.user = u"app"_s;
        s.room = u"B2"_s;
        s.tlsMode = u"disable"_s;
        // The patience is set before the store is handed over and the source switched.
        page->setDepartmentPatience(c.patience);
        handOver(s);
        dialogs::clearShown();
        page->setSource(RecordPage::Source::Department);
        // The window thread is free while the server is asked.
        EXPECT_TRUE(page->departmentBusy());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs::shown().isEmpty(); }, 20000));
        EXPECT_TRUE(lastMessage().contains(c.expected)) << lastMessage().toStdString();
        // Neither failure leaves anything in the department tree.
        EXPECT_EQ(tree()->model()->rowCount(), 0);

        // Back on the room: everything there as before.
        page->setSource(RecordPage::Source::Room);
        // No deletion happens in this case, so 李四 is still in the room's tree.
        EXPECT_EQ(treeText().toStdString(), "2025年,2025年/11月,2025年/11月/3—张三,2025年/11月/3—李四,2025年/12月,"
                                            "2025年/12月/20—王五,2026年,2026年/1月,2026年/1月/5—赵六");
    }
}

// Each case runs once for the Compact layout and once for the Wide one.
INSTANTIATE_TEST_SUITE_P(Layouts, RecordPageEngines, ::testing::Values(Layout::Compact, Layout::Wide));

} // namespace
