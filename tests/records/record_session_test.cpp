// Opening the record database at login: the older field list upgraded
// without loss, a refused or failed upgrade keeping the old database, and a
// swap cut short by a crash undone at the next opening.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/password.h"
#include "records/login_rules.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "tests/records/tree_rules.h"

using namespace records;
namespace fn = records::fieldname;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The field list of databases written by the older version: 科别 and 住址,
// and no 地址标识.
QList<FieldDef> olderFields()
{
    QList<FieldDef> fields;
    for (const FieldDef& f : recordFields()) {
        if (f.name == fn::addressTitle())
            continue;
        FieldDef g = f;
        if (f.name == fn::department())
            g.name = u("科别");
        else if (f.name == fn::address())
            g.name = u("住址");
        fields.append(g);
    }
    return fields;
}

// A year, a month and two examinations written with the given field list.
void writeOlderDatabase(const QString& path, const QList<FieldDef>& fields)
{
    ASSERT_TRUE(RecordFile::create(path, fields));
    auto f = RecordFile::open(path);
    ASSERT_TRUE(f);
    RecordDatabase tree(*f);
    tree.AppendItem(-1, u("2019年"), FolderClosedIcon);
    tree.AppendItem(0, u("5月"), FolderClosedIcon);
    for (int i = 0; i < 2; ++i) {
        tree.AppendItem(1, QStringLiteral("%1—病人%1").arg(i + 1), MaleExamIcon);
        f->write(fn::name(), QStringLiteral("病人%1").arg(i + 1));
        f->write(u("科别"), u("内科"));
        f->write(u("住址"), u("东街1号"));
        f->write(fn::findings(), u("肝脏：形态大小正常。"));
        f->write(fn::picture(), QByteArray(3000, char(i)));
    }
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

struct Answers {
    bool yes = true;
    int asked = 0;
    QList<bool> notices;
    RecordSession::Hooks hooks()
    {
        return {[this] {
                    ++asked;
                    return yes;
                },
                [this](bool on) { notices.append(on); }, [] {}};
    }
};

} // namespace

TEST(RecordSession, OlderDatabaseIsUpgradedWithoutLoss)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("旧 库/超声.edb"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeOlderDatabase(path, olderFields());

    RecordSession session;
    Answers answers;
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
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
    ASSERT_EQ(f.count(), 4);
    EXPECT_EQ(treeRulesBroken(f), QString());
    ASSERT_TRUE(f.goTo(4));
    EXPECT_EQ(f.read(fn::name()).toString(), u("病人2"));
    EXPECT_EQ(f.read(fn::department()).toString(), u("内科"));
    EXPECT_EQ(f.read(fn::address()).toString(), u("东街1号"));
    EXPECT_EQ(f.read(fn::findings()).toString(), u("肝脏：形态大小正常。"));
    EXPECT_EQ(f.read(fn::picture()).toByteArray(), QByteArray(3000, char(1)));
    EXPECT_EQ(session.treeModel().itemCount(), 4);

    EXPECT_FALSE(RecordFile::open(path, RecordFile::Sharing::Shared)) << "held exclusively after the upgrade";
    EXPECT_EQ(filesIn(QFileInfo(path).absolutePath()), (QStringList{u("超声.edb"), u("超声.edt")}));

    // The next login finds nothing to upgrade.
    answers.asked = 0;
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    EXPECT_EQ(answers.asked, 0);
}

TEST(RecordSession, DepartmentFieldWithAddressTitleIsOnlyRenamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("超声.edb"));
    QList<FieldDef> fields = recordFields();
    fields[17].name = u("科别");
    writeOlderDatabase(path, fields);
    const qint64 dataSize = QFileInfo(RecordFile::dataPathFor(path)).size();

    RecordSession session;
    Answers answers;
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::Ready);
    EXPECT_EQ(answers.notices, (QList<bool>{true, false}));
    EXPECT_EQ(session.file()->fieldName(u("科别")), QString());
    session.file()->goLast();
    EXPECT_EQ(session.file()->read(fn::department()).toString(), u("内科"));
    EXPECT_EQ(QFileInfo(RecordFile::dataPathFor(path)).size(), dataSize) << "no rebuild";
}

TEST(RecordSession, DeclinedUpgradeLeavesTheDatabaseOpenButUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("超声.edb"));
    writeOlderDatabase(path, olderFields());

    RecordSession session;
    Answers answers;
    answers.yes = false;
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeDeclined);
    EXPECT_TRUE(answers.notices.isEmpty());
    ASSERT_TRUE(session.file());
    EXPECT_EQ(session.file()->fieldName(u("科别")), u("科别"));
    EXPECT_EQ(session.treeModel().itemCount(), 0);
    // Asked again at the next login.
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeDeclined);
    EXPECT_EQ(answers.asked, 2);
}

TEST(RecordSession, FailedUpgradeKeepsTheOldDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("超声.edb"));
    writeOlderDatabase(path, olderFields());
    // The upgraded pair cannot be written beside the old one.
    ASSERT_TRUE(QDir().mkpath(RecordSession::stagedPath(path)));

    RecordSession session;
    Answers answers;
    ASSERT_EQ(session.OpenRecordDatabase(path, answers.hooks()), RecordSession::OpenResult::UpgradeFailed);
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
        int movesDone;       // of the four renames; 4 = all, not yet confirmed
        bool backupHalfGone; // the confirmed swap's backup removal was cut short
        bool upgradedKept;
    };
    const Case cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, false, false},
                          {4, false, false}, {4, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movesDone);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("超声.edb"));
        writeOlderDatabase(path, olderFields());
        {
            auto old = RecordFile::open(path);
            ASSERT_TRUE(RecordDatabase::CreateRecordDatabase(RecordSession::stagedPath(path)));
            auto staged = RecordFile::open(RecordSession::stagedPath(path));
            ASSERT_TRUE(staged->appendFrom(*old));
        }
        RecordSession::swapInStagedPair(path, c.movesDone);
        if (c.backupHalfGone)
            QFile::remove(RecordSession::backupPath(path));

        RecordSession session;
        Answers answers;
        answers.yes = false;
        const auto result = session.OpenRecordDatabase(path, answers.hooks());
        EXPECT_EQ(result, c.upgradedKept ? RecordSession::OpenResult::Ready : RecordSession::OpenResult::UpgradeDeclined);
        ASSERT_TRUE(session.file());
        EXPECT_EQ(session.file()->count(), 4);
        EXPECT_EQ(filesIn(dir.path()), (QStringList{u("超声.edb"), u("超声.edt")}));
    }
}

TEST(RecordSession, MissingOrForeignFileFailsToOpen)
{
    QTemporaryDir dir;
    RecordSession session;
    Answers answers;
    EXPECT_EQ(session.OpenRecordDatabase(dir.filePath(QStringLiteral("无.edb")), answers.hooks()),
              RecordSession::OpenResult::Failed);
    EXPECT_FALSE(session.file());
}

// --- The login page's decisions ---------------------------------------------

TEST(LoginRules, StartStateAndDatabasePaths)
{
    const auto none = login::startState(QString(), QString());
    EXPECT_FALSE(none.passwordMasked);
    EXPECT_EQ(none.passwordText, u("未设密码可直接登录"));
    EXPECT_EQ(none.databaseText, u("数据库未指定"));
    EXPECT_TRUE(none.firstUseHintVisible);

    const auto set = login::startState(QStringLiteral("$argon2id$..."), QStringLiteral("/数据/超声库"));
    EXPECT_TRUE(set.passwordMasked);
    EXPECT_EQ(set.passwordText, QString());
    EXPECT_EQ(set.databaseText, u("/数据/超声库.edb"));
    EXPECT_FALSE(set.firstUseHintVisible);

    struct Case {
        const char* chosen;
        Layout layout;
        const char* path;
    };
    const Case cases[] = {
        {"/home/Ann/库", Layout::Compact, "/home/Ann/库.edb"},
        {"/home/Ann/Ku.EDB", Layout::Compact, "/home/Ann/Ku.EDB"},
        {"/home/Ann/Ku.EDB", Layout::Wide, "/home/Ann/ku.edb"},
        {"/home/Ann/My DB", Layout::Wide, "/home/Ann/my db.edb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(login::newDatabasePath(u(c.chosen), c.layout), u(c.path)) << c.chosen;
}

TEST(LoginRules, PasswordChecks)
{
    const QString hash = hashPassword(QStringLiteral("123abc"));
    ASSERT_FALSE(hash.isEmpty());
    struct Case {
        bool passwordSet;
        const char* entered;
        bool boxShowsPrompt;
        bool login, unlock;
    };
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
        EXPECT_EQ(login::passwordAccepted(h, u(c.entered), c.boxShowsPrompt), c.login) << c.entered;
        EXPECT_EQ(login::unlockAccepted(h, u(c.entered)), c.unlock) << c.entered;
    }
}

TEST(LoginRules, DataFileNearItsLimit)
{
    QTemporaryDir dir;
    const QString edb = dir.filePath(QStringLiteral("大.edb"));
    QFile edt(RecordFile::dataPathFor(edb));
    ASSERT_TRUE(edt.open(QIODevice::WriteOnly));
    ASSERT_TRUE(edt.resize(2144000000)); // sparse
    EXPECT_FALSE(login::nearSizeLimit(edb));
    ASSERT_TRUE(edt.resize(2144000001));
    EXPECT_TRUE(login::nearSizeLimit(edb));
}
