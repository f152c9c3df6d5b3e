// Opening the record database at login: the older field list upgraded
// without loss, a refused or failed upgrade keeping the old database, and a
// swap cut short by a crash undone at the next opening.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/password.h"
#include "records/login_rules.h"
#include "records/record_backup.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "tests/records/tree_rules.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {

// The field list of databases written by the older version: 科别 and 住址,
// and no 地址标识.
QList<FieldDef> olderFields()
{
    // Walks the current field list in order, so the older list keeps every other field's
    // definition and relative position: 地址标识 is dropped and only the department and address fields
    // take their older names.
    QList<FieldDef> fields;
    for (const FieldDef& f : recordFields()) {
        if (f.name == fn::addressTitle())
            continue;
        FieldDef g = f;
        if (f.name == fn::department())
            g.name = u"科别"_s;
        else if (f.name == fn::address())
            g.name = u"住址"_s;
        fields.append(g);
    }
    return fields;
}

// A year, a month and two examinations written with the given field list.
void writeOlderDatabase(const QString& path, const QList<FieldDef>& fields)
{
    // Creates the pair with the given field list and then reopens it, so the writes below go
    // through the same path a real older database would be read by.
    ASSERT_TRUE(RecordFile::create(path, fields));
    auto f = RecordFile::open(path);
    ASSERT_TRUE(f);
    // Item parents are item indices: -1 puts 2019年 at the top as item 0, 0 puts 5月 under it as
    // item 1, and 1 puts each examination under the month as items 2 and 3.
    RecordDatabase tree(*f);
    tree.appendItem(-1, u"2019年"_s, FolderClosedIcon);
    tree.appendItem(0, u"5月"_s, FolderClosedIcon);
    for (int i = 0; i < 2; ++i) {
        // The fields written right after each append land on the row just appended; the later read
        // of record 4 finds 病人2 there.
        tree.appendItem(1, u"%1—病人%1"_s.arg(i + 1), MaleExamIcon);
        f->write(fn::name(), u"病人%1"_s.arg(i + 1));
        f->write(u"科别"_s, u"内科"_s);
        f->write(u"住址"_s, u"东街1号"_s);
        f->write(fn::findings(), u"肝脏：形态大小正常。"_s);
        // Each picture is 3000 bytes of its loop index, so the second examination's picture is all
        // char(1) and any mix-up between rows shows as a byte mismatch.
        f->write(fn::picture(), QByteArray(3000, char(i)));
    }
}

// Lists plain files only, sorted by name, so a directory left in the folder does not count as a
// leftover file.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

// Stands in for the user at login: the first hook answers the upgrade question and counts how
// often it was asked, and the second records each on/off notice in order.
struct Answers {
    bool yes = true;
    int asked = 0;
    QList<bool> notices;
    RecordSession::Hooks hooks()
    {
        // The lambdas capture this, so the Answers object must outlive every use of the hooks it
        // returns.
        return {[this] {
                    ++asked;
                    return yes;
                },
                [this](bool on) { notices.append(on); }};
    }
};

} // namespace

TEST(RecordSession, OlderDatabaseIsUpgradedWithoutLoss)
{
    QTemporaryDir dir;
    // The folder name holds a space and non-ASCII text, so the upgrade must handle such paths.
    const QString path = dir.filePath(u"旧 库/超声.edb"_s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeOlderDatabase(path, olderFields());

    RecordSession session;
    Answers answers;
    // One question answered yes gives Ready, and the notice is switched on once and then off once
    // around the upgrade.
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(answers.notices, (QList<bool>{true, false}));

    RecordFile& f = *session.file();
    QStringList names;
    for (const FieldDef& d : f.fields())
        names << d.name;
    QStringList expected;
    for (const FieldDef& d : recordFields())
        expected << d.name;
    EXPECT_EQ(names, expected);
    // Four rows: the year, the month and the two examinations.
    ASSERT_EQ(f.count(), 4);
    EXPECT_EQ(treeRulesBroken(f), QString());
    // Record numbers are item indices plus one, so record 4 is item 3, the second examination.
    ASSERT_TRUE(f.goTo(4));
    EXPECT_EQ(f.read(fn::name()).toString(), u"病人2"_s);
    EXPECT_EQ(f.read(fn::department()).toString(), u"内科"_s);
    EXPECT_EQ(f.read(fn::address()).toString(), u"东街1号"_s);
    EXPECT_EQ(f.read(fn::findings()).toString(), u"肝脏：形态大小正常。"_s);
    EXPECT_EQ(f.read(fn::picture()).toByteArray(), QByteArray(3000, char(1)));
    // After Ready the tree view is loaded with all four items.
    EXPECT_EQ(session.treeModel().itemCount(), 4);

    // A shared open failing shows that the session still holds the upgraded file exclusively.
    EXPECT_FALSE(RecordFile::open(path, RecordFile::Sharing::Shared)) << "held exclusively after the upgrade";
    // Only the working pair remains, with no staged or backup files beside it.
    EXPECT_EQ(filesIn(QFileInfo(path).absolutePath()), (QStringList{u"超声.edb"_s, u"超声.edt"_s}));

    // The next login finds nothing to upgrade.
    answers.asked = 0;
    // The same session opened again finds the current field list, so no question is asked.
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    EXPECT_EQ(answers.asked, 0);
}

TEST(RecordSession, DepartmentFieldWithAddressTitleIsOnlyRenamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"超声.edb"_s);
    // Field 17 is the one later read back as fn::department; renaming only it leaves 地址标识 present,
    // so the upgrade is a rename alone.
    QList<FieldDef> fields = recordFields();
    fields[17].name = u"科别"_s;
    writeOlderDatabase(path, fields);
    // The data file's size is taken before opening, to show afterwards that it was not rewritten.
    const qint64 dataSize = QFileInfo(RecordFile::dataPathFor(path)).size();

    RecordSession session;
    Answers answers;
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    EXPECT_EQ(answers.notices, (QList<bool>{true, false}));
    // An empty answer means no field is named 科别 any more.
    EXPECT_EQ(session.file()->fieldName(u"科别"_s), QString());
    session.file()->goLast();
    EXPECT_EQ(session.file()->read(fn::department()).toString(), u"内科"_s);
    EXPECT_EQ(QFileInfo(RecordFile::dataPathFor(path)).size(), dataSize) << "no rebuild";
}

TEST(RecordSession, DeclinedUpgradeLeavesTheDatabaseOpenButUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"超声.edb"_s);
    writeOlderDatabase(path, olderFields());

    RecordSession session;
    Answers answers;
    answers.yes = false;
    // A refusal keeps the file open but leaves the tree unloaded and shows no notice.
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeDeclined);
    EXPECT_TRUE(answers.notices.isEmpty());
    ASSERT_TRUE(session.file());
    EXPECT_EQ(session.file()->fieldName(u"科别"_s), u"科别"_s);
    EXPECT_EQ(session.treeModel().itemCount(), 0);
    // Asked again at the next login.
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeDeclined);
    // Each opening asks again, so two openings give two questions.
    EXPECT_EQ(answers.asked, 2);
}

TEST(RecordSession, FailedUpgradeKeepsTheOldDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"超声.edb"_s);
    writeOlderDatabase(path, olderFields());
    // The upgraded pair cannot be written beside the old one.
    ASSERT_TRUE(QDir().mkpath(RecordSession::stagedPath(path)));

    RecordSession session;
    Answers answers;
    // The notice is still shown and hidden, but the old file stays open with its four rows and
    // still needs the upgrade.
    ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeFailed);
    EXPECT_EQ(answers.notices, (QList<bool>{true, false}));
    ASSERT_TRUE(session.file());
    EXPECT_EQ(session.file()->count(), 4);
    EXPECT_TRUE(RecordSession::needsUpgrade(*session.file()));
    session.file()->goLast();
    EXPECT_EQ(session.file()->read(fn::picture()).toByteArray(), QByteArray(3000, char(1)));
    EXPECT_EQ(session.treeModel().itemCount(), 0);
}

TEST(RecordSession, SwapCutShortIsUndoneOrCompletedAtTheNextOpening)
{
    struct Case {
        // Only the first movesDone renames of the swap are carried out, which simulates a crash at
        // each point.
        int movesDone;       // of the four renames; 4 = all, not yet confirmed
        bool backupHalfGone; // the confirmed swap's backup removal was cut short
        bool upgradedKept;
    };
    // Only the last case has a confirmed swap, so it alone keeps the upgraded pair; the others
    // must roll back to the old one.
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, false, false},
                          {4, false, false}, {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movesDone);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"超声.edb"_s);
        writeOlderDatabase(path, olderFields());
        {
            auto old = RecordFile::open(path);
            ASSERT_TRUE(RecordDatabase::createRecordDatabase(RecordSession::stagedPath(path)));
            auto staged = RecordFile::open(RecordSession::stagedPath(path));
            ASSERT_TRUE(staged->appendFrom(*old));
        }
        RecordSession::swapInStagedPair(path, c.movesDone);
        // Removing only the backup's main file leaves its data file behind, which simulates a
        // cut-short removal.
        if (c.backupHalfGone)
            QFile::remove(RecordSession::backupPath(path));

        RecordSession session;
        Answers answers;
        // Answering no means a rolled-back older database reports UpgradeDeclined, while a kept
        // upgraded one has nothing to ask and reports Ready.
        answers.yes = false;
        const auto result = session.openRecordDatabase(path, answers.hooks());
        EXPECT_EQ(result, c.upgradedKept ? RecordSession::OpenResult::Ready : RecordSession::OpenResult::UpgradeDeclined);
        ASSERT_TRUE(session.file());
        EXPECT_EQ(session.file()->count(), 4);
        // Whatever point the crash came at, the next opening leaves only the working pair.
        EXPECT_EQ(filesIn(dir.path()), (QStringList{u"超声.edb"_s, u"超声.edt"_s}));
    }
}

TEST(RecordSession, AnUpgradeBackupBesideAWholePairIsLeftAlone)
{
    // The working pair holds 4 examinations, the pair beside it 1.
    enum class Working { Whole, DataFileMissing, NotADatabase };
    // A whole working pair, one missing its data file, and one whose main file is overwritten with
    // junk.
    for (const Working w : {Working::Whole, Working::DataFileMissing, Working::NotADatabase}) {
        SCOPED_TRACE(int(w));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"超声.edb"_s);
        const QString backup = RecordSession::backupPath(path);
        for (const auto& [p, n] : {std::pair{path, 4}, std::pair{backup, 1}}) {
            ASSERT_TRUE(RecordDatabase::createRecordDatabase(p));
            auto f = RecordFile::open(p);
            RecordDatabase db(*f);
            for (int i = 0; i < n; ++i) {
                app::Examination e;
                // Each examination gets its own day, so the four and the one are told apart by
                // count alone.
                e.time = QDateTime(QDate(2024, 3, i + 1), QTime(9, 0));
                e.name = u"王芳"_s;
                ASSERT_TRUE(db.fileExamination(e).ok());
            }
        }
        if (w == Working::DataFileMissing)
            QFile::remove(RecordFile::dataPathFor(path));
        if (w == Working::NotADatabase) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 8192 bytes of 'x' replace the working main file, so it is no longer a record
            // database.
            f.write(QByteArray(8192, 'x'));
        }
        RecordSession session;
        Answers answers;
        ASSERT_EQ(session.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
        const bool whole = w == Working::Whole;
        EXPECT_EQ(session.upgradeBackupPresent(), whole);
        // A whole pair keeps its four examinations and its backup; a broken one is replaced by the
        // one-examination backup, which then leaves its old place.
        EXPECT_EQ(examinationCount(*session.file()), whole ? 4 : 1) << "the backup returns only for a broken pair";
        EXPECT_EQ(QFileInfo::exists(backup), whole);
        EXPECT_EQ(QFileInfo::exists(RecordFile::dataPathFor(backup)), whole);
    }
}

TEST(RecordSession, MissingOrForeignFileFailsToOpen)
{
    QTemporaryDir dir;
    RecordSession session;
    Answers answers;
    EXPECT_EQ(session.openRecordDatabase(dir.filePath(u"无.edb"_s), answers.hooks()),
              RecordSession::OpenResult::Failed);
    EXPECT_FALSE(session.file());

    // A pair of files that are not a record database is "not a database",
    // never "in use".
    const QString foreign = dir.filePath(u"别的.edb"_s);
    // Both the main file and the data file are 4096 bytes of 'x'.
    for (const QString& p : {foreign, RecordFile::dataPathFor(foreign)}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    RecordFile::OpenError error = RecordFile::OpenError::None;
    EXPECT_FALSE(RecordFile::open(foreign, RecordFile::Sharing::Exclusive, &error));
    // The out parameter reports the kind of failure, so the caller can tell a foreign file from a
    // locked one.
    EXPECT_EQ(error, RecordFile::OpenError::NotARecordDatabase);
    EXPECT_EQ(session.openRecordDatabase(foreign, answers.hooks()), RecordSession::OpenResult::Failed);
}

TEST(LoginRules, AFailedOpeningSaysWhichFileIsMissingForeignOrDamaged)
{
    QTemporaryDir dir;
    // Creates a fresh database in the temporary folder and returns its path.
    const auto pair = [&](const QString& name) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(RecordDatabase::createRecordDatabase(p));
        return p;
    };
    // Overwrites 4000 bytes starting at the given offset, leaving the rest of the file as it was.
    const auto scribble = [](const QString& p, qint64 at) {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        f.write(QByteArray(4000, 'x'));
    };
    const QString noData = pair(u"无数据.edb"_s);
    QFile::remove(RecordFile::dataPathFor(noData));
    const QString foreign = pair(u"别的.edb"_s);
    // Writing from offset 0 destroys the header, so the file reads as foreign rather than damaged.
    scribble(foreign, 0);
    const QString damaged = pair(u"损坏.edb"_s);
    scribble(damaged, 100); // the header (and the mark of ours) whole, the first page not
    struct Case {
        QString path;
        records::login::OpenFailure kind;
        QString says;
    } cases[] = {
        {dir.filePath(u"无.edb"_s), records::login::OpenFailure::MissingDatabase, u"找不到数据库"_s},
        {noData, records::login::OpenFailure::MissingDataFile, u"数据文件"_s},
        {foreign, records::login::OpenFailure::Foreign, u"不是本软件的数据库"_s},
        {damaged, records::login::OpenFailure::Damaged, u"已损坏"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_FALSE(RecordFile::open(c.path));
        // The kind of failure is worked out from the path alone, after the open itself has failed.
        EXPECT_EQ(records::login::openFailure(c.path), c.kind);
        const QString text = records::login::openFailedMessage(c.path);
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        // 新建 over a damaged database only with the word that the old one stays.
        if (c.kind == records::login::OpenFailure::Damaged) {
            // Only the damaged case must mention that the old database stays.
            EXPECT_TRUE(text.contains(u"原数据库仍会保留"_s)) << text.toStdString();
        }
    }
}

TEST(RecordSession, DatabaseHeldByAnotherConnectionIsInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"超声.edb"_s);
    ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
    Answers answers;
    RecordSession first, second;
    ASSERT_EQ(first.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    // The second session gets InUse, has no file, and refuses filing with DatabaseClosed.
    EXPECT_EQ(second.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::InUse);
    EXPECT_FALSE(second.file());
    EXPECT_EQ(second.fileExamination({}).failure, FilingFailure::DatabaseClosed);

    // Closing the first session frees the file for the second.
    first.close();
    EXPECT_EQ(second.openRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready)
        << "free again once the other copy closed it";
}

// --- The login page's decisions ---------------------------------------------

TEST(LoginRules, StartStateAndDatabasePaths)
{
    // With no hash and no path the box shows the prompt unmasked, the database reads as not set,
    // and the first-use hint is shown.
    const auto none = records::login::startState(QString(), QString());
    EXPECT_FALSE(none.passwordMasked);
    EXPECT_EQ(none.passwordText, u"未设密码可直接登录"_s);
    EXPECT_EQ(none.databaseText, u"数据库未指定"_s);
    EXPECT_TRUE(none.firstUseHintVisible);

    // With a stored hash the box is masked and empty, and a path given without an extension gets
    // .edb.
    const auto set = records::login::startState(u"$argon2id$..."_s, u"/数据/超声库"_s);
    EXPECT_TRUE(set.passwordMasked);
    EXPECT_EQ(set.passwordText, QString());
    EXPECT_EQ(set.databaseText, u"/数据/超声库.edb"_s);
    EXPECT_FALSE(set.firstUseHintVisible);

    // Both layouts keep the letter case the user typed.
    struct Case {
        const char* chosen;
        const char* path;
    };
    const Case cases[] = {
        {"/home/Ann/库", "/home/Ann/库.edb"},
        {"/home/Ann/Ku.EDB", "/home/Ann/Ku.EDB"},
        {"/home/Ann/新库Alpha", "/home/Ann/新库Alpha.edb"},
        {"/home/Ann/My DB", "/home/Ann/My DB.edb"},
    };
    // An extension already present in any letter case is kept as typed; otherwise .edb is
    // appended. Spaces and non-ASCII text pass through unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(records::login::newDatabasePath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.path)) << c.chosen;
}

TEST(LoginRules, PasswordChecks)
{
    // The hash is made once and reused for every case that sets a password.
    const QString hash = app::hashPassword(u"123abc"_s);
    ASSERT_FALSE(hash.isEmpty());
    struct Case {
        bool passwordSet;
        const char* entered;
        bool boxShowsPrompt;
        bool login, unlock;
    };
    // Without a password, an empty box or the prompt still shown logs in, but only an empty box
    // unlocks. With a password, only the exact text logs in or unlocks: case counts, and the
    // prompt text is refused.
    const Case cases[] = {
        {false, "未设密码可直接登录", true, true, false},
        {false, "", false, true, true},
        {false, "x", false, false, false},
        {true, "123abc", false, true, true},
        {true, "123ABC", false, false, false},
        {true, "", false, false, false},
        {true, "未设密码可直接登录", true, false, false},
    };
    for (const Case& c : cases) {
        const QString h = c.passwordSet ? hash : QString();
        EXPECT_EQ(records::login::passwordAccepted(h, QString::fromUtf8(c.entered), c.boxShowsPrompt), c.login) << c.entered;
        EXPECT_EQ(records::login::unlockAccepted(h, QString::fromUtf8(c.entered)), c.unlock) << c.entered;
    }
}

TEST(LoginRules, DiskSpaceIsShortUnderAGigabyteOrAMonthOfFiling)
{
    // Space is short below 1 GB, or when free space lasts under 30 days at the rate. For example,
    // 2 GB at 0.1 GB a day lasts 20 days and is short, while 3 GB at that rate lasts 30 and is
    // not.
    constexpr qint64 GB = 1024LL * 1024 * 1024;
    const struct {
        qint64 free;
        double perDay;
        bool shortOfSpace;
    } cases[] = {
        {-1, 1e9, false},             // unknown: no warning
        {GB - 1, 0, true},            // under 1 GB whatever the rate
        {GB, 0, false},
        {50 * GB, 2.0 * GB, true},    // 25 days
        {100 * GB, 0.1 * GB, false},  // 1,000 days
        {2 * GB, 0.1 * GB, true},     // 20 days
        {3 * GB, 0.1 * GB, false},    // 30 days
    };
    for (const auto& c : cases)
        EXPECT_EQ(records::login::diskSpaceShort(c.free, c.perDay), c.shortOfSpace) << c.free << " " << c.perDay;
    // The warning text names the number of days left.
    EXPECT_TRUE(records::login::diskSpaceWarning(2 * GB, 0.1 * GB).contains(u"20 天"_s));
}

TEST(LoginRules, RecentFilingRateFromTheLastExaminations)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(u"库.edb"_s);
    ASSERT_TRUE(RecordDatabase::createRecordDatabase(edb));
    auto f = RecordFile::open(edb);
    ASSERT_TRUE(f);
    // With no examinations the rate is zero instead of a division by an empty span.
    EXPECT_EQ(records::login::recentBytesPerDay(*f), 0.0) << "an empty database";
    RecordDatabase db(*f);
    // Ten examinations over nine days: ten rows of examinations, a year and a
    // month item.
    for (int d = 0; d < 10; ++d) {
        app::Examination e;
        e.time = QDateTime(QDate(2024, 3, 1 + d), QTime(9, 0));
        e.name = u"病人"_s;
        e.picture = QByteArray(20000, 'x');
        ASSERT_TRUE(db.fileExamination(e).ok());
    }
    const double bytes = double(QFileInfo(edb).size() + QFileInfo(RecordFile::dataPathFor(edb)).size());
    // Twelve rows share the size of both files. The ten examination rows' share, bytes/12*10, is
    // spread over the nine days from March 1 to March 10.
    EXPECT_NEAR(records::login::recentBytesPerDay(*f), bytes / 12 * 10 / 9, 1.0);
}
