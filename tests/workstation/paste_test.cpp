// Pasting into the workstation's multi-line text boxes on a real X11 display
// (a private Xvfb, see CMakeLists.txt). On a desktop where no program owns the
// clipboard, Ctrl+V, Shift+Insert or a middle click once ended the whole
// workstation; the offscreen platform has a clipboard of its own and cannot
// show it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <iostream>

#include "app/ui/app_context.h"
#include "records/ui/login_page.h"
#include "workstation/main_window.h"
#include "tests/app/test_folders.h"
#include "tests/workstation/window_fixture.h"

using namespace Qt::StringLiterals;

namespace {

struct Window : TestWindow {
    explicit Window(app::Layout layout)
        : TestWindow(layout)
    {
        window.show();
        // Logged in: the working pages take input.
        Q_EMIT window.loginPage()->loggedIn();
        // The personal template window holds the template and note editors.
        const QString button = (layout == app::Layout::Compact ? u"小"_s : u"大"_s) + u"个人模板按钮"_s;
        if (auto* open = window.findChild<QPushButton*>(button))
            open->click();
    }
};

// Every multi-line text box the user can type into, in every window open.
QList<QAbstractScrollArea*> editableTextBoxes()
{
    QList<QAbstractScrollArea*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QPlainTextEdit* e : top->findChildren<QPlainTextEdit*>())
            if (!e->isReadOnly())
                boxes.append(e);
        for (QTextEdit* e : top->findChildren<QTextEdit*>())
            if (!e->isReadOnly())
                boxes.append(e);
    }
    return boxes;
}

QString textOf(QAbstractScrollArea* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    return qobject_cast<QTextEdit*>(box)->toPlainText();
}

void setTextOf(QAbstractScrollArea* box, const QString& text)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
    else
        qobject_cast<QTextEdit*>(box)->setPlainText(text);
}

// Brings the page (and tab) holding the box to the front, as a user would.
void bringForward(QWidget* box)
{
    for (QWidget *child = box, *parent = box->parentWidget(); parent; child = parent, parent = parent->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(parent))
            stack->setCurrentWidget(child);
    box->window()->raise();
    box->setFocus();
}

// The three ways a user pastes: Ctrl+V, Shift+Insert, a middle click.
void pasteEveryWay(QAbstractScrollArea* box)
{
    bringForward(box);
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, box->viewport()->rect().center());
}

bool nobodyOwnsTheClipboard()
{
    for (const auto mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
        if (data && !data->formats().isEmpty())
            return false;
    }
    return true;
}

class PasteTest : public ::testing::TestWithParam<app::Layout> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), u"xcb"_s) << "runs on an X server (xvfb-run), not offscreen";
        // Give up anything this process still owns from an earlier case.
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }
};

TEST_P(PasteTest, NothingToPasteLeavesEveryTextBoxAsItWas)
{
    Window w(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    ASSERT_TRUE(nobodyOwnsTheClipboard());

    const QList<QAbstractScrollArea*> boxes = editableTextBoxes();
    QStringList names;
    for (QAbstractScrollArea* box : boxes)
        names.append(box->objectName());
    // The report texts, the record viewer's and the personal template
    // window's boxes are all among them.
    const QString p = GetParam() == app::Layout::Compact ? u"小"_s : u"大"_s;
    for (const QString& name : {p + u"超声所见编辑框"_s, p + u"超声提示编辑框"_s, p + u"备注编辑框"_s,
                                p + u"记录描述编辑框"_s, p + u"记录结论编辑框"_s, p + u"记录备注编辑框"_s}) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    }
    EXPECT_GE(boxes.size(), 12) << names.join(u' ').toStdString();

    for (QAbstractScrollArea* box : boxes) {
        // Said before the paste: a crash names the box it happened in.
        std::cerr << "pasting into " << box->objectName().toStdString() << " ("
                  << box->metaObject()->className() << ")" << std::endl;
        setTextOf(box, u"已写的文字"_s);
        pasteEveryWay(box);
        EXPECT_EQ(textOf(box), u"已写的文字"_s) << box->objectName().toStdString();
    }
}

TEST_P(PasteTest, CopiedTextStillPastesUntilItsOwnerLetsGo)
{
    Window w(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    const QList<QAbstractScrollArea*> boxes = editableTextBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    // One box of each kind.
    QStringList kinds;
    for (QAbstractScrollArea* box : boxes) {
        const QString kind = QString::fromLatin1(box->metaObject()->className());
        if (kinds.contains(kind))
            continue;
        kinds.append(kind);
        SCOPED_TRACE(box->objectName().toStdString());

        QGuiApplication::clipboard()->setText(u"甲状腺"_s, QClipboard::Clipboard);
        setTextOf(box, QString());
        bringForward(box);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(textOf(box), u"甲状腺"_s);

        QGuiApplication::clipboard()->setText(u"结节"_s, QClipboard::Selection);
        setTextOf(box, QString());
        QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, box->viewport()->rect().center());
        EXPECT_EQ(textOf(box), u"结节"_s);

        // The copying program goes away: the clipboard has no owner again.
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        ASSERT_TRUE(nobodyOwnsTheClipboard());
        pasteEveryWay(box);
        EXPECT_EQ(textOf(box), u"结节"_s);
    }
    EXPECT_GE(kinds.size(), 3) << kinds.join(u' ').toStdString();
}

// The one-line boxes of the network settings (the department server's host,
// database, user, password, room; the DICOM titles and hosts): nothing to
// paste leaves each as it was, by every way of pasting.
TEST_P(PasteTest, NothingToPasteLeavesTheNetworkSettingsAsTheyWere)
{
    Window w(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    ASSERT_TRUE(nobodyOwnsTheClipboard());
    const QString p = GetParam() == app::Layout::Compact ? u"小"_s : u"大"_s;
    auto* tabs = w.window.findChild<QTabWidget*>(p + u"网络设置标签页"_s);
    ASSERT_NE(tabs, nullptr);
    int pasted = 0;
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        for (QLineEdit* e : tabs->widget(t)->findChildren<QLineEdit*>()) {
            if (e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(e->parentWidget())
                || qobject_cast<QComboBox*>(e->parentWidget()))
                continue;
            SCOPED_TRACE(e->objectName().toStdString());
            e->setText(u"pacs1"_s);
            bringForward(e);
            ASSERT_TRUE(e->isVisible() && e->isEnabled());
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
            QTest::mouseClick(e, Qt::MiddleButton, {}, e->rect().center());
            EXPECT_EQ(e->text(), u"pacs1"_s);
            ++pasted;
        }
    }
    EXPECT_GE(pasted, 6);
}

INSTANTIATE_TEST_SUITE_P(Layouts, PasteTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
