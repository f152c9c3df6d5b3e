// The group "科室服务器" offscreen against a throwaway PostgreSQL cluster:
// the password kept in the password file alone, and "测试连接" run off the
// window thread, saying whether it worked and, if not, what failed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include "app/ui/app_context.h"
#include "department/server_settings.h"
#include "department/ui/department_settings_group.h"
#include "tests/app/test_folders.h"
#include "tests/department/test_cluster.h"

using namespace Qt::StringLiterals;
using department::DepartmentSettingsGroup;
using department_test::TestCluster;

namespace {

// setText alone never emits editingFinished, so emitting it here acts as the user leaving the
// field, which is the moment the group takes the typed value into its settings.
void type(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->editingFinished();
}

} // namespace

TEST(DepartmentSettingsGroup, TheTestSaysWhatFailedAndThePasswordStaysOutOfTheSettingsFile)
{
    // An empty reason means a cluster can be started here; otherwise the case is skipped with that
    // reason rather than failed.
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
    // The spin box is given the same setValue-then-editingFinished treatment as type(), so the
    // port is taken as if typed.
    Q_EMIT group.portBox()->editingFinished();
    type(group.databaseEdit(), u"dept"_s);
    type(group.userEdit(), u"app"_s);
    type(group.roomEdit(), u"B2"_s);
    // The TLS mode is picked by the item data "disable", not by the text shown in the box.
    group.tlsBox()->setCurrentIndex(group.tlsBox()->findData(u"disable"_s));

    const auto test = [&] {
        // The spy is made before the click so a finish that comes quickly is not missed.
        QSignalSpy finished(&group, &DepartmentSettingsGroup::testFinished);
        group.testButton()->click();
        // The window thread goes on while the server is asked.
        EXPECT_FALSE(group.testButton()->isEnabled());
        EXPECT_TRUE(finished.wait(20000));
        EXPECT_TRUE(group.testButton()->isEnabled());
        // The result is the first argument of the first testFinished; with no emission inside the
        // 20 s wait it counts as a failure.
        return !finished.isEmpty() && finished.first().first().toBool();
    };

    // No password stored yet.
    EXPECT_FALSE(test());
    EXPECT_TRUE(group.resultLabel()->text().contains(u"要求密码"_s)) << group.resultLabel()->text().toStdString();

    type(group.passwordEdit(), u"wrong"_s);
    EXPECT_FALSE(test());
    EXPECT_TRUE(group.resultLabel()->text().contains(u"密码不对"_s)) << group.resultLabel()->text().toStdString();

    // Once the right password is taken, the edit is emptied: the password is not left in the
    // field.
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
    // The settings file must not hold the password bytes anywhere.
    EXPECT_FALSE(settings.readAll().contains(department_test::kTestPassword));
    QFile passfile(stored.passfile);
    ASSERT_TRUE(passfile.exists());
    // Neither group nor others may read the password file.
    EXPECT_EQ(passfile.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // A room code the server could not print is refused, the old one kept.
    type(group.roomEdit(), u"房间一"_s);
    EXPECT_EQ(group.settings().room, u"B2"_s);
    EXPECT_TRUE(group.resultLabel()->text().contains(u"检查室代码"_s));
}
