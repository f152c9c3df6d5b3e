// What the user sees of long work: the window paints but takes no input
// until the work is done, the progress dialog comes only for work that
// lasts, and its 取消 stops the work.
#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "app/long_work.h"
#include "app/ui/long_work_dialog.h"

using namespace Qt::StringLiterals;

namespace {

// A shown top-level window with one button that counts its clicks; waiting until it is exposed
// lets the synthetic clicks reach it.
struct Window {
    QWidget window;
    QPushButton* button = new QPushButton(u"按钮"_s, &window);
    int clicks = 0;
    Window()
    {
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        window.resize(200, 100);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(LongWorkDialog, TheWindowIsHeldAndCancelStopsTheWork)
{
    Window w;
    app::LongWork work;
    // The third value is 0 here; the quick-work test below passes 2000 and expects no dialog to
    // appear.
    auto* shown = new app::LongWorkDialog(work, &w.window, {u"正在导出……"_s, true, 0});
    ASSERT_TRUE(work.start([&work] {
        // The loop ends only once a stop is requested, so only the dialog's 取消 can finish this
        // work.
        for (int i = 0; !work.stopRequested(); ++i) {
            work.reportProgress(i % 100, 100);
            QThread::msleep(5);
        }
    }));
    QTest::mouseClick(w.button, Qt::LeftButton);
    // Both a mouse click and a key press are tried, so neither kind of input can get through while
    // the work runs.
    QTest::keyClick(w.button, Qt::Key_Space);
    EXPECT_EQ(w.clicks, 0) << "no input reaches the window while the work runs";

    ASSERT_NE(shown->dialog(), nullptr);
    EXPECT_TRUE(shown->dialog()->isVisible());
    // findChild returns the first QPushButton it finds, so this relies on 取消 being the dialog's
    // only button.
    auto* cancel = shown->dialog()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr) << "work that can stop has 取消";
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.isRunning(); }, 5000));
    EXPECT_EQ(shown->dialog(), nullptr) << "the dialog goes with the work";

    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.clicks, 1) << "the window takes input again";
}

TEST(LongWorkDialog, QuickWorkShowsNoDialog)
{
    Window w;
    app::LongWork work;
    auto* shown = new app::LongWorkDialog(work, &w.window, {u"正在删除……"_s, false, 2000});
    // The work returns at once, well inside the 2000 given above, so no dialog is due.
    ASSERT_TRUE(work.start([] {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !work.isRunning(); }, 5000));
    EXPECT_FALSE(shown->wasShown());
    QTest::mouseClick(w.button, Qt::LeftButton);
    EXPECT_EQ(w.clicks, 1);
}

} // namespace
