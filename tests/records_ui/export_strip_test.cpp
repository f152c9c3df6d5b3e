// The export strip in both layouts: its controls as a new user finds them,
// the refusals that write nothing, and an export of the viewed patient.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "admin/staff_lists.h"
#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/clickable_label.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "records/record_database.h"
#include "records/record_session.h"
#include "records/ui/export_strip.h"
#include "tests/app/test_folders.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// Both date boxes start on this day, because the fixed clock reads 9:00 on it.
const QDate kToday(2024, 3, 10);

// Per-test fixture like the backup one, plus staff lists with two departments, four examinations
// and a ViewedPatient. The strip reads the ViewedPatient through a lambda, so a test can change it
// before starting an export.
struct Strip {
    TestFolders folders;
    app::FixedClock clock{QDateTime(kToday, QTime(9, 0))};
    app::AppContext context;
    QLabel hintLabel;
    app::HintLine hints{&hintLabel};
    // Built on the context's settings; the departments added to it fill the strip's department
    // combo.
    admin::StaffLists staff{context.settings()};
    RecordSession session;
    records::ViewedPatient viewed;
    QWidget page;
    std::unique_ptr<records::ExportStrip> strip;
    app::Layout layout;

    explicit Strip(app::Layout l)
        : context(folders.workingFolders(), l)
        , layout(l)
    {
        app::Clock::setCurrent(&clock);
        context.setHints(&hints);
        EXPECT_TRUE(staff.addDepartment(u"内科"_s));
        EXPECT_TRUE(staff.addDepartment(u"外科"_s));
        const QString path = folders.root.filePath(u"超声.edb"_s);
        RecordDatabase::createRecordDatabase(path);
        session.openRecordDatabase(path, {});
        // Four examinations in one department: the same name and sex on the 10th and the 1st, the
        // other sex on the 9th, a longer name on the 8th. The export test's range of the 1st to
        // the 10th, matched on name and sex, finds 2 of them.
        for (const auto& [name, sex, day] : {std::tuple{u"王芳"_s, u"女"_s, 10}, std::tuple{u"王芳"_s, u"男"_s, 9},
                                             std::tuple{u"王芳芳"_s, u"女"_s, 8}, std::tuple{u"王芳"_s, u"女"_s, 1}}) {
            app::Examination e;
            e.time = QDateTime(QDate(2024, 3, day), QTime(10, 0));
            e.name = name;
            // A caption that is not recognised gives Sex::Unknown.
            e.sex = app::sexFromCaption(sex).value_or(app::Sex::Unknown);
            e.department = u"内科"_s;
            session.fileExamination(e);
        }
        // The lambda captures this and returns viewed at the moment it is called; the destructor
        // resets strip before any other member is destroyed.
        strip = std::make_unique<records::ExportStrip>(context, session, staff, [this] { return viewed; }, &page);
    }
    ~Strip()
    {
        strip.reset();
        context.setHints(nullptr);
        app::Clock::setCurrent(nullptr);
    }

    // Looks up a child by object name. The stem gets the compact or the wide prefix according to
    // the layout; with wideWithout大 set, the wide layout uses the bare stem. A failed lookup is
    // recorded but still returns null, so callers check the pointer.
    template <class W>
    W* find(const char* stem, bool wideWithout大 = false)
    {
        QString name = QString::fromUtf8(stem);
        if (!(wideWithout大 && layout == app::Layout::Wide))
            name.prepend(layout == app::Layout::Compact ? u"小"_s : u"大"_s);
        W* w = page.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Exports are saved in the test desktop folder, which must stay empty after any refusal.
    QString desktopFile(const QString& name) const { return QDir(folders.desktop()).filePath(name); }
};

class ExportStripTest : public ::testing::TestWithParam<app::Layout> {};

TEST_P(ExportStripTest, ControlsAsANewUserFindsThem)
{
    Strip s(GetParam());
    auto* button = s.find<QPushButton>("导出按钮");
    auto* toggle = s.find<app::ClickableLabel>("导出调节标签", true);
    auto* departments = s.find<QComboBox>("导出科组合框");
    ASSERT_TRUE(button && toggle && departments);
    EXPECT_EQ(button->text(), u"导出全员"_s);
    // Each press on the label switches the button between its two captions, starting with the
    // all-patients caption.
    QTest::mousePress(toggle, Qt::LeftButton);
    EXPECT_EQ(button->text(), u"导出此人"_s);
    QTest::mousePress(toggle, Qt::LeftButton);
    EXPECT_EQ(button->text(), u"导出全员"_s);

    // The combo opens on its all-departments entry, followed by the departments in the order they
    // were added.
    EXPECT_EQ(departments->currentText(), u"所有科"_s);
    QStringList items;
    for (int i = 0; i < departments->count(); ++i)
        items << departments->itemText(i);
    EXPECT_EQ(items, (QStringList{u"所有科"_s, u"内科"_s, u"外科"_s}));
    // Adding a department after the strip exists raises the count from 3 to 4, so the combo
    // follows the staff lists.
    EXPECT_TRUE(s.staff.addDepartment(u"儿科"_s));
    EXPECT_EQ(departments->count(), 4);

    EXPECT_EQ(s.find<QDateEdit>("甲日期框")->date(), kToday);
    EXPECT_EQ(s.find<QDateEdit>("乙日期框")->date(), kToday);
}

TEST_P(ExportStripTest, RefusalsWriteNothing)
{
    // Each case builds a fresh Strip, and the dialogs it expects are derived from its fields.
    const struct {
        const char* what;
        bool thisPerson;
        QString viewedName;
        QString fileName;      // answered in the save dialog; empty: cancelled
        bool dialogOpened;
        QString message;       // the notice shown, if any
    } cases[] = {
        {"this person with no patient in the viewer: nothing at all", true, {}, u"a.xls"_s, false, {}},
        {"the save dialog cancelled", false, {}, {}, true, {}},
        {"nothing in the range", true, u"李四"_s, u"b.xls"_s, true, u"数据库中没有找到符合条件的记录，不能导出。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Strip s(GetParam());
        app::dialogs::setTestMode(true); // no answer left over from the case before
        // Switches to the single-person variant.
        if (c.thisPerson)
            s.strip->toggleVariant();
        s.viewed = {c.viewedName, u"男"_s};
        if (!c.fileName.isEmpty())
            app::dialogs::setNextFileName(s.desktopFile(c.fileName));
        s.strip->startExport();
        // The export may run on a worker thread, so the test waits until exporting() is false.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !s.strip->exporting(); }));
        QStringList shown;
        for (const auto& m : app::dialogs::shown())
            shown << m.title + u"|"_s + m.text;
        QStringList expected;
        // An opened save dialog is recorded with its title and the desktop folder as its text.
        if (c.dialogOpened)
            expected << u"导出EXCEL|"_s + s.folders.desktop();
        if (!c.message.isEmpty())
            expected << u"提示|"_s + c.message;
        EXPECT_EQ(shown, expected);
        // No case writes a file, and in each one the strip ends idle and enabled.
        EXPECT_TRUE(QDir(s.folders.desktop()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(s.strip->exporting());
        EXPECT_TRUE(s.strip->isEnabled());
    }
}

TEST_P(ExportStripTest, ExportsTheViewedPatientInTheRange)
{
    Strip s(GetParam());
    s.strip->toggleVariant();
    s.viewed = {u"王芳"_s, u"女"_s};
    // The range in reverse box order, the 1st to the 10th.
    s.find<QDateEdit>("甲日期框")->setDate(kToday);
    s.find<QDateEdit>("乙日期框")->setDate(QDate(2024, 3, 1));
    // A name without extension gets the type's (.xls by default).
    app::dialogs::setNextFileName(s.desktopFile(u"王芳"_s));
    s.strip->startExport();
    // Checked before waiting, because startExport returns while the export is still running.
    EXPECT_TRUE(s.strip->exporting()) << "the export runs on a worker thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.strip->exporting(); }));
    EXPECT_TRUE(QFileInfo::exists(s.desktopFile(u"王芳.xls"_s)));
    // Two records pass: same name and sex within the range. The 8th (longer name) and the 9th
    // (other sex) are left out.
    EXPECT_EQ(s.hints.text(), u"已导出2条检查记录到%1"_s.arg(QDir::toNativeSeparators(s.desktopFile(u"王芳.xls"_s))));
    // The filter takes its sex from the viewed patient.
    EXPECT_EQ(s.strip->filter().personSex, u"女"_s);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, ExportStripTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
