// The login page in the main window: a new user's first steps, the refusals,
// the upgrade question, lock and unlock, and the password group.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "admin/ui/password_group.h"
#include "app/clock.h"
#include "app/password.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "workstation/main_window.h"
#include "records/login_rules.h"
#include "records/record_database.h"
#include "records/record_schema.h"
#include "records/record_tree_model.h"
#include "records/record_session.h"
#include "records/ui/login_page.h"
#include "tests/app/test_folders.h"

using namespace Qt::StringLiterals;

using namespace records;
namespace fn = records::fieldname;

namespace {


// One run of the workstation over the given folders; the settings come
// from its settings file, as at a start.
struct Workstation {
    // The members are initialized in declaration order, so context exists before window takes it.
    app::AppContext context;
    workstation::MainWindow window;
    app::Layout layout;

    Workstation(const TestFolders& folders, app::Layout l)
        : context(folders.workingFolders(), l)
        , window(context)
        , layout(l)
    {
        // The window is shown so that the isVisible checks in the tests reflect the real layout.
        window.show();
    }

    // Looks a widget up by its layout-prefixed object name. A missing widget is recorded as a
    // failure with its full name, and null is returned.
    template <class W>
    W* find(const char* stem)
    {
        const QString name = (layout == app::Layout::Compact ? u"小"_s : u"大"_s) + QString::fromUtf8(stem);
        W* w = window.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    bool loggedIn() const { return window.loginPage()->isLoggedIn(); }
    QLineEdit* password() { return find<QLineEdit>("登陆码编辑框"); }
    QLineEdit* database() { return find<QLineEdit>("数据库编辑框"); }
    QTabWidget* pages() { return find<QTabWidget>("主高级选择夹"); }
    void click(const char* stem) { QTest::mouseClick(find<QPushButton>(stem), Qt::LeftButton); }
    // The database opens on a worker thread: the click returns at once.
    void login()
    {
        click("确定登录按钮");
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window.loginPage()->opening(); }, 60000));
    }
    // Checks tabs 1 to 6; tab 0 is the login page itself.
    QList<bool> workingPagesEnabled()
    {
        QList<bool> on;
        for (int i = 1; i <= 6; ++i)
            on << pages()->isTabEnabled(i);
        return on;
    }
    // Drains the recorded dialogs as "title|text" and clears them, so each call sees only what was
    // shown since the last one.
    QStringList messages()
    {
        QStringList m;
        for (const auto& s : app::dialogs::shown())
            m << s.title + u"|"_s + s.text;
        app::dialogs::clearShown();
        return m;
    }
};

// While locked, only tab 6 stays enabled among the working tabs.
const QList<bool> kLocked{false, false, false, false, false, true};
const QList<bool> kOpen{true, true, true, true, true, true};

class LoginPageTest : public ::testing::TestWithParam<app::Layout> {
protected:
    void SetUp() override
    {
        app::dialogs::setTestMode(true);
        // QStandardPaths test mode makes DocumentsLocation, which the 新建 message shows, a test
        // location.
        QStandardPaths::setTestModeEnabled(true);
    }
    // Each test gets fresh folders, so settings and databases do not carry over between tests or
    // layouts.
    TestFolders folders;
};

// A database written straight through the tree operations.
void writeDatabase(const QString& path, const QList<FieldDef>& fields)
{
    ASSERT_TRUE(RecordFile::create(path, fields));
    auto f = RecordFile::open(path);
    RecordDatabase tree(*f);
    tree.ensureIndexes();
    tree.appendItem(-1, u"2024年"_s, FolderClosedIcon);
    tree.appendItem(0, u"3月"_s, FolderClosedIcon);
    tree.appendItem(1, u"15—张三"_s, MaleExamIcon);
}

} // namespace

TEST_P(LoginPageTest, NewUserCreatesSetsPasswordLogsInLocksAndLogsInAgainAfterARestart)
{
    // A path with a space and a non-ASCII folder and no extension; the test expects .edb to be
    // appended.
    const QString chosen = folders.root.filePath(u"病历 资料/Ultra库"_s);
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    // The name keeps its letter case in both layouts.
    const QString expectedPath = chosen + u".edb"_s;
    {
        Workstation run(folders, GetParam());
        // A new user sees placeholder text in Normal echo, and all working tabs are locked.
        EXPECT_EQ(run.password()->text(), u"未设密码可直接登录"_s);
        EXPECT_EQ(run.password()->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(run.database()->text(), u"数据库未指定"_s);
        EXPECT_TRUE(run.find<QLabel>("首次使用提示标签")->isVisible());
        EXPECT_FALSE(run.find<QLabel>("升级数据库标签")->isVisible());
        EXPECT_EQ(run.workingPagesEnabled(), kLocked);

        // Answers the save dialog in advance. The recorded message is that dialog, titled 新建数据库,
        // with the documents folder as its text.
        app::dialogs::setNextFileName(chosen);
        run.click("新建数据库按钮");
        EXPECT_EQ(run.messages(),
                  QStringList{u"新建数据库|"_s + QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
        EXPECT_EQ(run.database()->text(), expectedPath);
        EXPECT_TRUE(QFile::exists(expectedPath));
        EXPECT_TRUE(QFile::exists(RecordFile::dataPathFor(expectedPath)));
        // The chosen database is written to the settings file, which the later restart relies on.
        EXPECT_EQ(run.context.settings().read(app::SettingKey::DatabasePath), expectedPath);

        // The offer: two different entries are refused without a word.
        auto* offer = run.window.findChild<QDialog*>(u"是否设置软件登录密码窗口"_s);
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_EQ(offer->height(), 132);
        auto* typed = offer->findChild<QLineEdit*>(u"新密码编辑框"_s);
        auto* again = offer->findChild<QLineEdit*>(u"新密码确认编辑框"_s);
        // Clicking into the new-password box selects the radio button for setting a password.
        QTest::mouseClick(typed, Qt::LeftButton);
        EXPECT_TRUE(offer->findChild<QRadioButton*>(u"我要设置密码单选框"_s)->isChecked());
        // 12 against 13 is a mismatch: the dialog stays open, both boxes are cleared and no
        // message is shown.
        QTest::keyClicks(typed, u"12"_s);
        QTest::keyClicks(again, u"13"_s);
        QTest::mouseClick(offer->findChild<QPushButton*>(u"确认登录密码按钮"_s), Qt::LeftButton);
        EXPECT_TRUE(offer->isVisible());
        EXPECT_EQ(typed->text(), QString());
        EXPECT_EQ(again->text(), QString());
        EXPECT_EQ(run.messages(), QStringList());
        // The test expects a full-width "１２ 3" to match "123", so full-width digits and spaces are
        // normalised before comparing.
        typed->setText(u"１２ 3"_s);
        again->setText(u"123"_s);
        QTest::mouseClick(offer->findChild<QPushButton*>(u"确认登录密码按钮"_s), Qt::LeftButton);
        EXPECT_FALSE(offer->isVisible());
        EXPECT_EQ(run.password()->text(), u"123"_s);
        EXPECT_EQ(run.password()->echoMode(), QLineEdit::Password);
        // Only a hash is stored, and it is checked with verifyPassword rather than compared as
        // text.
        EXPECT_TRUE(app::verifyPassword(run.context.settings().read(app::SettingKey::LoginPassword), u"123"_s));

        run.login();
        EXPECT_EQ(run.messages(), QStringList());
        EXPECT_TRUE(run.loggedIn());
        EXPECT_EQ(run.workingPagesEnabled(), kOpen);
        // A successful login moves to tab 1, clears the box and hides the database path and the 新建
        // button.
        EXPECT_EQ(run.pages()->currentIndex(), 1);
        EXPECT_EQ(run.password()->text(), QString());
        EXPECT_FALSE(run.database()->isVisible());
        EXPECT_FALSE(run.find<QPushButton>("新建数据库按钮")->isVisible());

        // Back to 登录: locked, still logged in; Enter unlocks.
        run.pages()->setCurrentIndex(0);
        EXPECT_EQ(run.workingPagesEnabled(), kLocked);
        EXPECT_TRUE(run.loggedIn());
        // A wrong password shows a notice, clears the box and keeps the tabs locked.
        QTest::keyClicks(run.password(), u"12"_s);
        QTest::keyClick(run.password(), Qt::Key_Return);
        EXPECT_EQ(run.messages(), QStringList{u"提示|您输入的密码不正确。"_s});
        EXPECT_EQ(run.password()->text(), QString());
        EXPECT_EQ(run.workingPagesEnabled(), kLocked);
        // "1 2３" normalises to 123, so Enter unlocks.
        run.password()->setText(u"1 2３"_s);
        QTest::keyClick(run.password(), Qt::Key_Return);
        EXPECT_EQ(run.workingPagesEnabled(), kOpen);
        EXPECT_EQ(run.pages()->currentIndex(), 1);
    }
    // The next start: the same database and password.
    Workstation again(folders, GetParam());
    EXPECT_EQ(again.database()->text(), expectedPath);
    EXPECT_EQ(again.password()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(again.find<QLabel>("首次使用提示标签")->isVisible());
    again.password()->setText(u"123"_s);
    again.login();
    EXPECT_EQ(again.messages(), QStringList());
    EXPECT_TRUE(again.loggedIn());
}

// A name typed without ".edb" reaches an existing database the file dialog never asked about: it is replaced
// only when the user says so.
TEST_P(LoginPageTest, NewDatabaseAsksBeforeReplacingADatabaseUnderTheCompletedName)
{
    // The typed name has no extension; completing it reaches Ku.edb, which the file dialog did not
    // ask about.
    const QString chosen = folders.root.filePath(u"Ku"_s);
    const QString existing = folders.root.filePath(u"Ku.edb"_s); // the case typed, in both layouts
    const QString question = u"询问|数据库“"_s + existing + u"”已存在，新建将删除其中的全部记录。\r\n是否替换？"_s;
    // Each pass rewrites the three-item database first, so the true pass starts from the same
    // state as the false one.
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        writeDatabase(existing, recordFields());
        Workstation run(folders, GetParam());
        app::dialogs::setNextFileName(chosen);
        app::dialogs::setNextAnswer(replace);
        run.click("新建数据库按钮");
        const QStringList messages = run.messages();
        // The first recorded message is the save dialog; the second is the replace question.
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages.at(1), question);
        auto f = RecordFile::open(existing);
        ASSERT_TRUE(f);
        // Declining leaves the three items and stores no path (an empty setting); accepting
        // replaces the database with an empty one and stores its path.
        EXPECT_EQ(f->count(), replace ? 0 : 3);
        EXPECT_EQ(run.database()->text(), replace ? existing : u"数据库未指定"_s);
        EXPECT_EQ(run.context.settings().read(app::SettingKey::DatabasePath), replace ? existing : QString());
    }
}

TEST_P(LoginPageTest, NewDatabaseThatCannotBeCreatedSaysSo)
{
    Workstation run(folders, GetParam());
    // The folder does not exist, so creation fails. An error follows the dialog message, and no
    // file is left behind.
    const QString path = folders.root.filePath(u"没有的文件夹/ku.edb"_s);
    app::dialogs::setNextFileName(path);
    run.click("新建数据库按钮");
    const QStringList messages = run.messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1), u"错误|"_s + records::login::createFailedMessage(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_P(LoginPageTest, RefusalsLeaveTheUserLoggedOut)
{
    const QString garbage = folders.root.filePath(u"坏.edb"_s);
    // Both files of the pair hold text that is not a database.
    TestFolders::writeFile(garbage, "not a database");
    TestFolders::writeFile(RecordFile::dataPathFor(garbage), "nor this");
    // Another workstation holds this one open: the user must not be sent to
    // 新建, which would replace it.
    const QString held = folders.root.filePath(u"在用.edb"_s);
    writeDatabase(held, recordFields());
    // holder keeps the database open for the whole loop, so every case sees it in use.
    const auto holder = RecordFile::open(held);
    ASSERT_TRUE(holder);

    // A failed opening says which: the file missing, or not a database of ours.
    const auto openFailed = [](const QString& path) { return u"提示|"_s + records::login::openFailedMessage(path); };
    // An open failure is a plain notice with one 确定 in both layouts.
    enum Asks { Never, Always };
    struct Case {
        const char* what;
        const char* passwordTyped; // the password is "pw"
        QString database;
        QStringList messages;
        Asks asks;
    };
    const Case cases[] = {
        {"wrong password", "pX", garbage, {u"提示|密码有误，请重新填写。"_s}, Never},
        {"no database", "pw", QString(), {u"提示|请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。"_s}, Never},
        {"not a database", "pw", garbage, {openFailed(garbage)}, Never},
        {"missing database", "pw", folders.root.filePath(u"无.edb"_s), {openFailed(folders.root.filePath(u"无.edb"_s))},
         Never},
        {"database held by another workstation", "pw", held,
         {u"提示|数据库“%1”正被另一个程序使用，请先关闭那个程序再登录。"_s.arg(held)}, Never},
    };
    // The password hash is written once; each case then writes only its database path and starts a
    // fresh Workstation, which reads both.
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::LoginPassword, app::hashPassword(u"pw"_s)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, c.database));
        Workstation run(folders, GetParam());
        // Runs only for cases marked Always.
        if (c.asks == Always)
            app::dialogs::setNextAnswer(false);
        // The wrong-password case uses the garbage database yet expects only the password notice,
        // so the password is checked before the database is opened.
        run.password()->setText(QString::fromUtf8(c.passwordTyped));
        run.login();
        EXPECT_EQ(run.messages(), c.messages);
        EXPECT_FALSE(run.loggedIn());
        EXPECT_EQ(run.workingPagesEnabled(), kLocked);
        // After a refusal the database path stays shown, unlike after a successful login.
        EXPECT_TRUE(run.database()->isVisible());
    }
}

// A backup logged into as the working database would be changed without a
// word: the login asks first, whether the file is named as backups are or
// lies in the backup folder.
TEST_P(LoginPageTest, LoggingInToABackupAsksFirst)
{
    const QString backupFolder = folders.root.filePath(u"备份"_s);
    QDir().mkpath(backupFolder);
    // The first path is a backup by its file name, the second by its folder; the third is the
    // working database and matches neither.
    const QString named = folders.root.filePath(u"超声_备份_20241203_080000.edb"_s);
    const QString inFolder = QDir(backupFolder).filePath(u"超声.edb"_s);
    const QString working = folders.root.filePath(u"超声.edb"_s);
    for (const QString& path : {named, inFolder, working})
        writeDatabase(path, recordFields());
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::BackupFolder, backupFolder));
    for (const QString& path : {named, inFolder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, path));
        // Both answers are tried against a fresh Workstation; the answer alone decides whether the
        // login goes ahead.
        for (const bool answer : {false, true}) {
            Workstation run(folders, GetParam());
            app::dialogs::setNextAnswer(answer);
            run.login();
            EXPECT_EQ(run.messages(), QStringList{u"询问|"_s + records::login::backupLoginQuestion(path)});
            EXPECT_EQ(run.loggedIn(), answer);
        }
    }
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, working));
    // The working database logs in without any question.
    Workstation run(folders, GetParam());
    run.login();
    EXPECT_EQ(run.messages(), QStringList());
    EXPECT_TRUE(run.loggedIn());
}

TEST_P(LoginPageTest, WithoutPasswordThePromptOrAnEmptyBoxLogsIn)
{
    const QString path = folders.root.filePath(u"库 A/超声.edb"_s);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeDatabase(path, recordFields());
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, path));
    {
        Workstation run(folders, GetParam());
        run.login();
        EXPECT_TRUE(run.loggedIn());
        auto* tree = run.find<QTreeView>("记录树型框");
        // The view shows one top row: the year folder written by writeDatabase.
        ASSERT_EQ(tree->model()->rowCount(), 1);
        // Opening a folder in the view is remembered in its row.
        tree->expand(tree->model()->index(0, 0));
        EXPECT_EQ(tree->model()->index(0, 0).data(RecordTreeModel::IconRole).toInt(), int(FolderOpenIcon));
    }
    {
        // The first Workstation has been destroyed, so the file can be reopened here to read the
        // stored expanded flag.
        auto f = RecordFile::open(path);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->read(fn::expanded()).toBool());
    }
    Workstation run(folders, GetParam());
    // Clicking into the box clears the no-password placeholder and switches to Password echo; the
    // empty box then logs in.
    QTest::mouseClick(run.password(), Qt::LeftButton);
    EXPECT_EQ(run.password()->text(), QString());
    EXPECT_EQ(run.password()->echoMode(), QLineEdit::Password);
    run.login();
    EXPECT_TRUE(run.loggedIn());
    EXPECT_EQ(run.messages(), QStringList());
}

TEST_P(LoginPageTest, OlderDatabaseIsUpgradedOnlyWhenTheUserAgrees)
{
    // Builds an older schema: the addressTitle field is left out and the department field takes
    // the name 科别.
    QList<FieldDef> older;
    for (const FieldDef& f : recordFields()) {
        if (f.name == fn::addressTitle())
            continue;
        older.append(f.name == fn::department() ? FieldDef{u"科别"_s, f.type, f.maxLength} : f);
    }
    const QString path = folders.root.filePath(u"旧库.edb"_s);
    writeDatabase(path, older);
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, path));
    const QString question = u"提示：|当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？"_s;

    Workstation run(folders, GetParam());
    // Declining the upgrade leaves the user logged out with no tree loaded.
    app::dialogs::setNextAnswer(false);
    run.login();
    EXPECT_EQ(run.messages(), QStringList{question});
    EXPECT_FALSE(run.loggedIn());
    EXPECT_TRUE(run.database()->isVisible());
    EXPECT_EQ(run.window.recordSession().treeModel().itemCount(), 0);

    // The same Workstation asks again on the next login; agreeing upgrades the database, loads the
    // three items and adds the addressTitle field.
    app::dialogs::setNextAnswer(true);
    run.login();
    EXPECT_EQ(run.messages(), QStringList{question});
    EXPECT_TRUE(run.loggedIn());
    EXPECT_FALSE(run.find<QLabel>("升级数据库标签")->isVisible());
    EXPECT_FALSE(run.find<QLabel>("升级提醒图片框")->isVisible());
    EXPECT_EQ(run.window.recordSession().treeModel().itemCount(), 3);
    EXPECT_EQ(run.window.recordSession().file()->fieldName(fn::addressTitle()), fn::addressTitle());
}

TEST_P(LoginPageTest, ShortDiskSpaceIsToldOnceADay)
{
    // One examination filed in a pair whose data file is (sparsely) 200 GB:
    // at that rate the disk lasts days, not a month.
    const QString path = folders.root.filePath(u"满.edb"_s);
    ASSERT_TRUE(RecordDatabase::createRecordDatabase(path));
    {
        auto f = RecordFile::open(path);
        ASSERT_TRUE(f);
        app::Examination e;
        e.time = QDateTime(QDate(2026, 3, 2), QTime(9, 0));
        e.name = u"病人"_s;
        ASSERT_TRUE(RecordDatabase(*f).fileExamination(e).ok());
    }
    // The data file is only grown to this size, not written, so the test does not need that much
    // real disk.
    ASSERT_TRUE(QFile(RecordFile::dataPathFor(path)).resize(200LL * 1024 * 1024 * 1024));
    EXPECT_TRUE(app::SettingsFile(folders.workingFolders().settingsPath()).write(app::SettingKey::DatabasePath, path));
    app::FixedClock clock(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    app::Clock::setCurrent(&clock);
    // Each day is a separate Workstation over the same folders, so the record of having told the
    // user must survive a restart.
    const int told[] = {1, 0, 1}; // first login, again that day, the next day
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE(day);
        // Only the third run moves the clock to the next day.
        if (day == 2)
            clock.set(QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
        Workstation run(folders, GetParam());
        run.login();
        EXPECT_TRUE(run.loggedIn());
        const QStringList messages = run.messages();
        ASSERT_EQ(messages.size(), told[day]);
        if (told[day] == 1) {
            EXPECT_TRUE(messages.front().contains(u"剩余空间"_s)) << messages.front().toStdString();
        }
    }
    // The global clock is reset so that later tests see the real time.
    app::Clock::setCurrent(nullptr);
}

TEST_P(LoginPageTest, PasswordGroupChangesTheLoginPassword)
{
    Workstation run(folders, GetParam());
    // The settings page embeds the group; here it stands on its own page.
    QWidget page;
    new admin::PasswordGroup(run.context, &page);
    const QString prefix = run.layout == app::Layout::Compact ? u"小"_s : u"大"_s;
    auto* old = page.findChild<QLineEdit*>(prefix + u"原密码编辑框"_s);
    auto* fresh = page.findChild<QLineEdit*>(prefix + u"新密码编辑框"_s);
    auto* confirm = page.findChild<QLineEdit*>(prefix + u"再确认编辑框"_s);
    auto* ok = page.findChild<QPushButton*>(prefix + u"密码设置按钮"_s);
    ASSERT_TRUE(old && fresh && confirm && ok);

    // The steps run in order over one password: each starts from what the step before left.
    struct Step {
        const char *old, *fresh, *confirm;
        QString message;
        const char* accepted; // the login password afterwards; "" none
    };
    const Step steps[] = {
        {"", "a１", "a1", u"提示|修改密码成功"_s, "a1"},   // no password yet: empty old box is right
        {"a2", "b", "b", u"提示|原密码不正确，请重新输入。"_s, "a1"},
        {"a1", "b", "c", u"提示|新密码与确认码不一致，请重新填写。"_s, "a1"},
        {"a 1", "", "", u"提示|修改密码成功"_s, ""},      // empty new password: none asked
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.old);
        old->setText(QString::fromUtf8(s.old));
        fresh->setText(QString::fromUtf8(s.fresh));
        confirm->setText(QString::fromUtf8(s.confirm));
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(run.messages(), QStringList{s.message});
        const QString hash = run.context.settings().read(app::SettingKey::LoginPassword);
        // An empty accepted string means the stored hash must be empty.
        if (*s.accepted)
            EXPECT_TRUE(app::verifyPassword(hash, QString::fromUtf8(s.accepted)));
        else
            EXPECT_EQ(hash, QString());
    }
    // After the last step the old and new boxes are cleared.
    EXPECT_EQ(old->text(), QString());
    EXPECT_EQ(fresh->text(), QString());
}

// Names the instances Compact and Wide so that test names read by layout.
INSTANTIATE_TEST_SUITE_P(BothLayouts, LoginPageTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide),
                         [](const auto& info) { return info.param == app::Layout::Compact ? "Compact" : "Wide"; });
