// The group "科室服务器" offscreen against a throwaway PostgreSQL cluster:
// the password kept in the password file alone, and "测试连接" run off the
// window thread, saying whether it worked and, if not, what failed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>

#include <optional>

#include "app/ui/app_context.h"
#include "department/server_settings.h"
#include "department/ui/department_settings_group.h"
#include "app/long_work.h"
#include "department/ui/history_upload.h"
#include "department/upload_queue.h"
#include "records/pair_examination_store.h"
#include "records/record_session.h"
#include "tests/files/small_disk.h"
#include "tests/support/loopback.h"
#include "tests/app/test_folders.h"
#include "tests/department/test_cluster.h"

using namespace Qt::StringLiterals;
using department::DepartmentSettingsGroup;
using department_test::TestCluster;

namespace {

void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

} // namespace

TEST(DepartmentSettingsGroup, TheTestSaysWhatFailedAndThePasswordStaysOutOfTheSettingsFile)
{
    const QString why = TestCluster::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TestCluster cluster;
    ASSERT_TRUE(cluster.start()) << cluster.error().toStdString();
    ASSERT_TRUE(cluster.createDatabase(u"dept"_s)) << cluster.error().toStdString();

    TestFolders folders;
    app::AppContext context(folders.workingFolders(), app::Layout::Compact);
    QWidget page;
    DepartmentSettingsGroup group(context, &page);
    type(group.hostEdit(), u"127.0.0.1"_s);
    group.portBox()->setValue(cluster.port());
    Q_EMIT group.portBox()->editingFinished();
    type(group.databaseEdit(), u"dept"_s);
    type(group.userEdit(), u"app"_s);
    type(group.roomEdit(), u"B2"_s);
    group.tlsBox()->setCurrentIndex(group.tlsBox()->findData(u"disable"_s));

    const auto test = [&] {
        QSignalSpy finished(&group, &DepartmentSettingsGroup::testFinished);
        group.testButton()->click();
        // The window thread goes on while the server is asked.
        EXPECT_FALSE(group.testButton()->isEnabled());
        EXPECT_TRUE(finished.wait(20000));
        EXPECT_TRUE(group.testButton()->isEnabled());
        return !finished.isEmpty() && finished.first().first().toBool();
    };

    // No password stored yet.
    EXPECT_FALSE(test());
    EXPECT_TRUE(group.resultLabel()->text().contains(u"要求密码"_s)) << group.resultLabel()->text().toStdString();

    type(group.passwordEdit(), u"wrong"_s);
    EXPECT_FALSE(test());
    EXPECT_TRUE(group.resultLabel()->text().contains(u"密码不对"_s)) << group.resultLabel()->text().toStdString();

    type(group.passwordEdit(), QString::fromLatin1(department_test::kTestPassword));
    EXPECT_TRUE(group.passwordEdit()->text().isEmpty());
    EXPECT_TRUE(test());
    EXPECT_TRUE(group.resultLabel()->text().contains(u"连接正常"_s)) << group.resultLabel()->text().toStdString();

    const department::ServerSettings stored = group.settings();
    EXPECT_EQ(stored.host, u"127.0.0.1"_s);
    EXPECT_EQ(stored.port, cluster.port());
    EXPECT_EQ(stored.room, u"B2"_s);
    EXPECT_EQ(stored.tlsMode, u"disable"_s);
    QFile settings(context.settings().path());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(department_test::kTestPassword));
    QFile passfile(stored.passfile);
    ASSERT_TRUE(passfile.exists());
    EXPECT_EQ(passfile.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // A room code the server could not print is refused, the old one kept.
    type(group.roomEdit(), u"房间一"_s);
    EXPECT_EQ(group.settings().room, u"B2"_s);
    EXPECT_TRUE(group.resultLabel()->text().contains(u"检查室代码"_s));
}

// "上传历史记录": the pair's whole history goes up on a worker while the
// record connection is lent (the upload queue waits), what the queue sent
// already is found there, 取消 stops with what went up kept, and the user
// is told the counts.
TEST(HistoryUpload, TheHistoryGoesUpOffTheWindowThreadOnceAndCanBeStopped)
{
    const QString why = TestCluster::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TestCluster cluster;
    ASSERT_TRUE(cluster.start()) << cluster.error().toStdString();
    ASSERT_TRUE(cluster.createDatabase(u"dept"_s)) << cluster.error().toStdString();
    department::ServerSettings settings = cluster.settings(u"dept"_s, u"B2"_s);

    QTemporaryDir dir;
    records::RecordSession session;
    ASSERT_TRUE(session.createDatabase(dir.filePath(u"room.edb"_s)));
    ASSERT_EQ(session.openRecordDatabase(dir.filePath(u"room.edb"_s), {}), records::RecordSession::OpenResult::Ready);
    const auto file = [&](const QString& name, const QDate& day) {
        app::Examination e;
        e.name = name;
        e.time = QDateTime(day, {9, 0});
        e.picture = QByteArray(30000, 'j');
        return records::PairExaminationStore(*session.database()).file(e).toInt();
    };
    for (int i = 0; i < 4; ++i)
        file(u"旧记录%1"_s.arg(i), QDate(2024, 5, 1 + i));
    department::UploadQueue queue([&] { return session.file(); }, [&] { return settings; });
    queue.setHeld([&] { return session.isLent(); });
    ASSERT_TRUE(queue.attach());
    const int uploaded = file(u"新记录"_s, QDate::currentDate());
    queue.examinationFiled(uploaded);
    ASSERT_TRUE(test_support::waitFor([&] { return !queue.busy() && queue.waiting() == 0; }, 20000));

    QWidget window;
    const auto run = [&](bool stopAtOnce) {
        std::optional<department::MigrationResult> outcome;
        app::LongWork* work = department::uploadHistory(session, &window, settings,
                                                   [&](const department::MigrationResult& r) { outcome = r; });
        EXPECT_TRUE(session.isLent());
        if (stopAtOnce)
            work->requestStop();
        EXPECT_TRUE(test_support::waitFor([&] { return outcome.has_value(); }, 30000));
        EXPECT_FALSE(session.isLent());
        return outcome.value_or(department::MigrationResult{});
    };
    const department::MigrationResult stopped = run(true);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.counts.stored + stopped.counts.alreadyThere, 1);
    EXPECT_TRUE(department::historyUploadText(stopped, settings).contains(u"已停止"_s));

    const department::MigrationResult whole = run(false);
    ASSERT_TRUE(whole.ok()) << whole.error.detail.toStdString();
    EXPECT_EQ(whole.counts.stored + whole.counts.alreadyThere, 5);
    EXPECT_EQ(whole.counts.serverRoom, 5);
    const QString told = department::historyUploadText(whole, settings);
    EXPECT_TRUE(told.contains(u"本机的 5 份检查都已在科室服务器上"_s)) << told.toStdString();
    EXPECT_TRUE(told.contains(u"检查室 B2 共 5 份"_s)) << told.toStdString();
    // The history is shown uploaded; the queue has nothing more to send.
    ASSERT_TRUE(queue.attach());
    EXPECT_EQ(department::UploadQueue::statusText(queue.status(3)), u"已上传"_s);
    EXPECT_EQ(queue.waiting(), 0);

    // A server that cannot be reached is named, with what went up so far.
    settings.port = 1;
    const department::MigrationResult failed = run(false);
    EXPECT_FALSE(failed.error.ok());
    EXPECT_TRUE(department::historyUploadText(failed, settings).contains(u"拒绝连接"_s))
        << department::historyUploadText(failed, settings).toStdString();
}

// The password file on a full disk: the password stored before is kept whole,
// no temporary is left beside it, the result line says so in Chinese, the
// box keeps what was typed, and "测试连接" does not go on with the old one.
TEST(DepartmentSettingsGroup, APasswordThatCannotBeKeptOnAFullDiskLeavesTheOldFileAndSaysWhy)
{
    SmallDisk disk(256);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    TestFolders folders;
    app::WorkingFolders working = folders.workingFolders();
    working.accessoryFolder = disk.path();
    app::AppContext context(working, app::Layout::Compact);
    QWidget page;
    DepartmentSettingsGroup group(context, &page);
    type(group.hostEdit(), u"127.0.0.1"_s);
    type(group.databaseEdit(), u"dept"_s);
    type(group.userEdit(), u"app"_s);
    type(group.roomEdit(), u"B2"_s);
    type(group.passwordEdit(), u"first-password"_s);
    const QString passfile = group.settings().passfile;
    QFile f(passfile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_TRUE(before.contains("first-password"));

    disk.fill();
    type(group.passwordEdit(), u"second-password"_s);
    const QString said = group.resultLabel()->text();
    EXPECT_TRUE(said.contains(u"磁盘已满"_s) && said.contains(u"原来的文件保持不变"_s)) << said.toStdString();
    EXPECT_EQ(group.passwordEdit()->text(), u"second-password"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    QStringList files = disk.filesBeside(disk.path());
    files.removeAll(u"set.dll"_s); // the settings file lives in the working files folder too
    EXPECT_EQ(files, QStringList{QFileInfo(passfile).fileName()}) << "no temporary left";

    QSignalSpy finished(&group, &DepartmentSettingsGroup::testFinished);
    group.testButton()->click();
    ASSERT_EQ(finished.size(), 1) << "nothing is tried with the password before";
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(group.resultLabel()->text(), said);

    disk.freeUp();
    type(group.passwordEdit(), u"second-password"_s);
    EXPECT_EQ(group.resultLabel()->text(), u"密码已保存。"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("second-password"));
}
