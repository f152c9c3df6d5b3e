// The window "个人模板" and the wide template pages as a sonographer uses
// them: a template saved, called into the report, moved and renamed in the
// tree; the other view following every change.
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/default_stores.h"
#include "app/ui/dialogs.h"
#include "report/personal_stores.h"
#include "report/ui/exam_form.h"
#include "report/ui/personal_entry_page.h"
#include "report/ui/personal_fields.h"
#include "report/ui/personal_template_window.h"
#include "workbench.h"

namespace {

class PersonalTemplatesTest : public ::testing::TestWithParam<app::Layout> {
protected:
    Workbench b{GetParam()};

    void SetUp() override
    {
        // Later checks rely on the default store's organs being 肝脏, 胆囊 and 胰腺 in that order, so
        // the new organ saved in the first test lands at index 3.
        writeFile(b.dir.filePath(u"个人模板.txt"_s), app::defaultTemplateStore());
        // The note store is written GBK-encoded with \r\n line endings, like the template file.
        // Its single entry under [个人备注] becomes the notes tree's first top-level item, which the
        // first test calls into the remark.
        writeFile(b.dir.filePath(u"个人备注.txt"_s), storeText(u"[个人备注]\r\n普通=仅供临床参考。\r\n"_s));
        // The pages read the stores as they are built.
        b.restart();
        b.diagnosis->form().personalTemplateButton()->click();
        ASSERT_TRUE(window());
    }
    void TearDown() override { b.diagnosis->personalTemplateWindow()->close(); }

    // The stores are GBK on disk, so test data goes through the same app::gbk codec that
    // templateFile() uses to decode it.
    static QByteArray storeText(const QString& text) { return app::gbk::encode(text); }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT inside a void helper returns only from this helper. A failed open is recorded,
        // the file is left unwritten, and SetUp carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString templateFile() const
    {
        // The file is reread on every call, so each check sees what the last save, move, rename or
        // delete wrote. If the file cannot be opened, the result is an empty string, and every
        // contains or endsWith check then fails.
        QFile f(b.dir.filePath(u"个人模板.txt"_s));
        return f.open(QIODevice::ReadOnly) ? app::gbk::decode(f.readAll()) : QString();
    }
    report::PersonalTemplateWindow* window() const { return b.diagnosis->personalTemplateWindow(); }
    template <class T>
    T* in(QWidget* w, const QString& name) const
    {
        // EXPECT rather than ASSERT: a missing control is reported by its name and null is
        // returned, so this also works in helpers that return a value.
        T* found = w->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    report::PersonalTree* windowTree() const { return in<report::PersonalTree>(window(), u"窗个人模板树型框"_s); }
    static QStringList topNames(QTreeWidget* tree)
    {
        QStringList names;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    }
    // Returns the first top-level item whose text is the organ. With an empty disease it returns
    // that organ item. Otherwise only that organ's children are searched, and the loop moves on to
    // any later organ of the same name. When nothing matches, it records a failure and returns
    // null.
    static QTreeWidgetItem* item(QTreeWidget* tree, const QString& organ, const QString& disease = {})
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = tree->topLevelItem(i);
            if (top->text(0) != organ)
                continue;
            if (disease.isEmpty())
                return top;
            for (int j = 0; j < top->childCount(); ++j)
                if (top->child(j)->text(0) == disease)
                    return top->child(j);
        }
        ADD_FAILURE() << "no item " << organ.toStdString() << "/" << disease.toStdString();
        return nullptr;
    }
    void type(const char* name, const QString& text)
    {
        // Window controls are named with the 窗 prefix plus the stem. A control that is neither a
        // QLineEdit nor a QPlainTextEdit is left untouched without any failure.
        QWidget* w = in<QWidget>(window(), u"窗"_s + QString::fromUtf8(name));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->setText(text);
        else if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            edit->setPlainText(text);
    }
    QString field(const char* name) const
    {
        // Anything that is not a line edit is read as a QPlainTextEdit.
        QWidget* w = in<QWidget>(window(), u"窗"_s + QString::fromUtf8(name));
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
    }
};

TEST_P(PersonalTemplatesTest, ATemplateSavedInTheWindowIsCalledIntoTheReport)
{
    EXPECT_EQ(window()->size(), QSize(923, 375));
    EXPECT_EQ(topNames(windowTree()), (QStringList{u"肝脏"_s, u"胆囊"_s, u"胰腺"_s}));
    EXPECT_EQ(item(windowTree(), u"胰腺"_s, u"水肿型胰腺炎"_s)->data(0, Qt::UserRole).toInt(), 3);

    auto* editBox = in<QCheckBox>(window(), u"窗个人模板修改选择框"_s);
    auto* button = in<QPushButton>(window(), u"窗个人模板调用按钮"_s);
    // Ticking the edit box turns the call button into a save button, as the next check shows.
    editBox->setChecked(true);
    EXPECT_EQ(button->text(), u"保存"_s);
    // The name is typed with an inner space; the file section and the field both come back as 脾脏,
    // so the space is removed on save.
    type("个人模板器官编辑框", u"脾 脏"_s);
    type("个人模板疾病编辑框", u"脾大"_s);
    // The saved line at 115 shows how this text is stored: the line break becomes △▲, the two
    // trailing spaces are gone, and ★◎◆ separates description from conclusion. The whole entry
    // sits on one line under a new [脾脏] section at the end of the file.
    type("个人模板描述编辑框", u"脾脏增大，\n厚约50mm。  "_s);
    type("个人模板结论编辑框", u"脾大。"_s);
    button->click();
    // No dialog was recorded, so the save went through without a refusal.
    EXPECT_TRUE(app::dialogs::shown().isEmpty());
    EXPECT_TRUE(templateFile().endsWith(u"[脾脏]\r\n脾大=脾脏增大，△▲厚约50mm。★◎◆脾大。\r\n"_s));
    QTreeWidgetItem* organ = item(windowTree(), u"脾脏"_s);
    ASSERT_TRUE(organ);
    // Index 3 means the new organ was appended after the three default organs.
    EXPECT_EQ(windowTree()->indexOfTopLevelItem(organ), 3);
    EXPECT_TRUE(organ->isExpanded());
    EXPECT_EQ(report::PersonalTree::picture(organ), int(report::PersonalTree::OpenOrgan));
    EXPECT_EQ(field("个人模板器官编辑框"), u"脾脏"_s);
    windowTree()->expandAll();
    EXPECT_EQ(report::PersonalTree::picture(item(windowTree(), u"脾脏"_s, u"脾大"_s)), int(report::PersonalTree::Entry));

    // Outside edit mode the button calls the texts into the report.
    editBox->setChecked(false);
    EXPECT_EQ(button->text(), u"调用"_s);
    report::ExamForm& form = b.diagnosis->form();
    // With findings already present, the called description is appended directly with no
    // separator. Its △▲ comes back as a line break and the dropped trailing spaces stay dropped
    // (132).
    form.findingsEdit()->setPlainText(u"肝脏大小正常。"_s);
    windowTree()->setCurrentItem(item(windowTree(), u"脾脏"_s, u"脾大"_s));
    button->click();
    EXPECT_EQ(form.findingsEdit()->toPlainText(), u"肝脏大小正常。脾脏增大，\n厚约50mm。"_s);
    EXPECT_EQ(form.impressionEdit()->toPlainText(), u"脾大。"_s);
    // Called into numbered items, the conclusion is the next item.
    form.impressionEdit()->setPlainText(u"1、脂肪肝。\n2、建议复查。"_s);
    // The impression now holds two numbered items, so the conclusion is added as item 3 on a new
    // line rather than appended plainly.
    button->click();
    EXPECT_EQ(form.impressionEdit()->toPlainText(), u"1、脂肪肝。\n2、建议复查。\n3、脾大。"_s);

    // A note replaces the remark.
    form.remarkEdit()->setPlainText(u"旧备注"_s);
    // Notes have their own tree and call button in the same window. Calling a note replaces the
    // remark text instead of appending to it.
    auto* notes = in<report::PersonalTree>(window(), u"窗个人备注树型框"_s);
    notes->setCurrentItem(notes->topLevelItem(0));
    in<QPushButton>(window(), u"窗个人备注调用按钮"_s)->click();
    EXPECT_EQ(form.remarkEdit()->toPlainText(), u"仅供临床参考。"_s);

    // Filing closes the window's open organs.
    b.diagnosis->collapsePersonalTemplateTree();
    // The organ pointer taken at 116 still refers to the same tree item, so collapsing is checked
    // on it directly.
    EXPECT_FALSE(organ->isExpanded());
    EXPECT_EQ(report::PersonalTree::picture(organ), int(report::PersonalTree::ClosedOrgan));

    // Only the wide layout builds the 大 page, so its tree and tab widget are looked for only
    // there.
    if (GetParam() == app::Layout::Wide) {
        // The wide page followed the save.
        auto* wide = b.diagnosis->findChild<report::PersonalTree*>(u"大个人模板树型框"_s);
        ASSERT_TRUE(wide);
        EXPECT_EQ(topNames(wide), (QStringList{u"肝脏"_s, u"胆囊"_s, u"胰腺"_s, u"脾脏"_s}));
        EXPECT_EQ(b.find<QTabWidget>("模板高级选择夹")->count(), 3);
    }
}

TEST_P(PersonalTemplatesTest, TheTreeMenuMovesRenamesAndDeletesWithItsRefusals)
{
    report::PersonalEntryPage* page = window()->templatePage();
    QTreeWidget* tree = windowTree();
    // The captions are collected in menu order, so the comparison also fixes their order.
    const QStringList captions = [&] {
        QStringList c;
        for (QAction* a : in<QMenu>(window(), u"窗模板树型框右键"_s)->actions())
            c << a->text();
        return c;
    }();
    EXPECT_EQ(captions, (QStringList{u"重命名"_s, u"平移此项"_s, u"移动到此项前"_s, u"移动到此项后"_s, u"删除此项"_s}));

    // A disease picked and put on an organ is refused, and the pick is gone.
    tree->setCurrentItem(item(tree, u"肝脏"_s, u"肝囊肿"_s));
    page->pickSelected();
    tree->setCurrentItem(item(tree, u"胆囊"_s));
    page->moveToSelected(report::MoveSide::Before);
    // This is the first dialog of the test, so exactly one is expected.
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().at(0).text, u"疾病项不能移动到器官项，本次平移取消。"_s);
    EXPECT_FALSE(page->hasPendingMove());

    // Moved onto a disease of another organ, it goes there.
    tree->setCurrentItem(item(tree, u"肝脏"_s, u"肝囊肿"_s));
    page->pickSelected();
    tree->setCurrentItem(item(tree, u"胆囊"_s, u"正常"_s));
    page->moveToSelected(report::MoveSide::After);
    // After places 肝囊肿 right behind 胆囊's 正常 entry in the file. 正常 has empty description and
    // conclusion, leaving only the ★◎◆ separator.
    EXPECT_TRUE(templateFile().contains(u"[胆囊]\r\n正常=★◎◆\r\n肝囊肿="_s));
    ASSERT_TRUE(item(tree, u"胆囊"_s, u"肝囊肿"_s));
    // The highlighted item and the fields agree, so that 调用 applies the entry the user sees selected.
    EXPECT_TRUE(item(tree, u"胆囊"_s, u"肝囊肿"_s)->isSelected());
    EXPECT_EQ(field("个人模板器官编辑框"), u"胆囊"_s);
    EXPECT_EQ(field("个人模板疾病编辑框"), u"肝囊肿"_s);

    // Renamed in place; the organ keeps its position.
    tree->setCurrentItem(item(tree, u"胆囊"_s));
    // renameSelected starts an in-place edit, and setText stands for the typed name with its inner
    // space. Two rounds of event processing run before the checks, so handling queued by the edit
    // has finished.
    page->renameSelected();
    item(tree, u"胆囊"_s)->setText(0, u"胆 道"_s);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(topNames(tree), (QStringList{u"肝脏"_s, u"胆道"_s, u"胰腺"_s}));
    EXPECT_TRUE(templateFile().contains(u"[胆道]\r\n"_s));

    // Deleting an organ takes its diseases; the fields showing it empty.
    tree->setCurrentItem(item(tree, u"胆道"_s, u"肝囊肿"_s));
    EXPECT_EQ(field("个人模板器官编辑框"), u"胆道"_s);
    tree->setCurrentItem(item(tree, u"胆道"_s));
    // Deleting the organ removes the whole section, including 肝囊肿 that was moved into it above.
    page->deleteSelected();
    EXPECT_EQ(topNames(tree), (QStringList{u"肝脏"_s, u"胰腺"_s}));
    EXPECT_FALSE(templateFile().contains(u"肝囊肿"_s));
    EXPECT_TRUE(field("个人模板器官编辑框").isEmpty());
    EXPECT_TRUE(field("个人模板描述编辑框").isEmpty());
}

TEST_P(PersonalTemplatesTest, FieldsEmptyOnADoubleClickAndShareTheFontSizeChosen)
{
    type("个人模板描述编辑框", u"一些文字"_s);
    auto* description = in<report::TemplateTextEdit>(window(), u"窗个人模板描述编辑框"_s);
    // A double-click on the viewport empties the field.
    QTest::mouseDClick(description->viewport(), Qt::LeftButton);
    EXPECT_TRUE(description->toPlainText().isEmpty());

    // A right press opens the input menu with its 字体大小 submenu. Choosing 小四12磅 stores 12 under
    // set/mbcztdx.
    QTest::mousePress(description->viewport(), Qt::RightButton);
    auto* sizes = in<QMenu>(window(), u"字体大小"_s);
    ASSERT_TRUE(sizes);
    for (QAction* a : sizes->actions())
        if (a->text() == u"小四12磅"_s)
            a->trigger();
    in<QMenu>(window(), u"模板窗输入右键"_s)->close();
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"mbcztdx"_s), u"12"_s);
    // The note name and organ fields were not the ones right-clicked, yet both take 12 points, so
    // the size is shared across the window's fields.
    EXPECT_EQ(in<QWidget>(window(), u"窗个人备注名称编辑框"_s)->font().pointSize(), 12);
    EXPECT_EQ(in<QWidget>(window(), u"窗个人模板器官编辑框"_s)->font().pointSize(), 12);
}

TEST_P(PersonalTemplatesTest, RestoreReadsTheEntryAgainAndTheOtherViewTakesOverSavedTexts)
{
    QTreeWidget* tree = windowTree();
    tree->setCurrentItem(item(tree, u"胆囊"_s, u"胆囊结石"_s));
    EXPECT_EQ(field("个人模板结论编辑框"), u"胆囊结石。"_s);
    type("个人模板结论编辑框", u"改了没存"_s);
    // 还原 discards the unsaved conclusion by reading the selected entry again.
    in<QPushButton>(window(), u"窗个人模板还原按钮"_s)->click();
    EXPECT_EQ(field("个人模板结论编辑框"), u"胆囊结石。"_s);

    // This is null in the compact layout and is only used under Wide.
    QPlainTextEdit* wideConclusion = b.diagnosis->findChild<QPlainTextEdit*>(u"大个人模板结论编辑框"_s);
    if (GetParam() == app::Layout::Wide) {
        auto* wideTree = b.diagnosis->findChild<report::PersonalTree*>(u"大个人模板树型框"_s);
        ASSERT_TRUE(wideTree && wideConclusion);
        wideTree->setCurrentItem(item(wideTree, u"胆囊"_s, u"胆囊结石"_s));
        EXPECT_EQ(wideConclusion->toPlainText(), u"胆囊结石。"_s);
    }
    in<QCheckBox>(window(), u"窗个人模板修改选择框"_s)->setChecked(true);
    type("个人模板结论编辑框", u"胆囊多发结石。"_s);
    // In edit mode the click saves. The wide conclusion already shows the new text without its
    // tree being reselected.
    in<QPushButton>(window(), u"窗个人模板调用按钮"_s)->click();
    if (GetParam() == app::Layout::Wide) {
        EXPECT_EQ(wideConclusion->toPlainText(), u"胆囊多发结石。"_s);
    }
    // The description part before ★◎◆ is unchanged; only the conclusion after it was replaced.
    EXPECT_TRUE(templateFile().contains(u"胆囊结石=胆囊内见一高回声团伴声影，大小mmXmm，随体位移动。★◎◆胆囊多发结石。\r\n"_s));
}

// Every test of the fixture runs once per layout.
INSTANTIATE_TEST_SUITE_P(Layouts, PersonalTemplatesTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
