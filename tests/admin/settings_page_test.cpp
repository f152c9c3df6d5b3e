// The settings page: the staff and department lists and the report options,
// read back from the settings file and from the examination form.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "app/ui/dialogs.h"
#include "report/ui/exam_form.h"
#include "tests/report_ui/workbench.h"

using namespace Qt::StringLiterals;
using namespace admin;

namespace {


// Item texts in list order, so tests can compare a whole combo box with a QStringList.
QStringList items(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Emits activated by hand because setCurrentIndex does not emit it, so anything connected to
// activated runs as it would for a user's choice. The ASSERT ends only this helper; the calling
// test carries on.
void choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// One use of a list group: name typed, operation chosen, "确定" pressed.
struct Step {
    const char* name;
    const char* operation; // "增加", "删除"
    // An empty title means the step must show no dialog at all.
    const char* title;     // of the message shown, empty for none
    const char* message;
};

// Runs each test once per layout. SetUp clears the recorded dialogs so that earlier tests cannot
// leak into the checks.
class SettingsPageTest : public ::testing::TestWithParam<app::Layout> {
protected:
    void SetUp() override { app::dialogs::clearShown(); }

    // Runs the steps on one group and checks the message of each.
    void run(Workbench& b, const char* nameBox, const char* operationBox, const char* button,
             std::initializer_list<Step> steps)
    {
        for (const Step& s : steps) {
            // Cleared before every step, so each step's dialogs are checked on their own; a shown
            // title expects exactly one dialog.
            app::dialogs::clearShown();
            b.find<QComboBox>(nameBox)->setEditText(QString::fromUtf8(s.name));
            choose(b.find<QComboBox>(operationBox), QString::fromUtf8(s.operation));
            b.find<QPushButton>(button)->click();
            if (*s.title == 0) {
                EXPECT_TRUE(app::dialogs::shown().isEmpty()) << s.name << ' ' << s.operation;
            } else {
                ASSERT_EQ(app::dialogs::shown().size(), 1) << s.name << ' ' << s.operation;
                EXPECT_EQ(app::dialogs::shown().at(0).title, QString::fromUtf8(s.title)) << s.name;
                EXPECT_EQ(app::dialogs::shown().at(0).text, QString::fromUtf8(s.message)) << s.name;
            }
        }
    }
};

// Blanks inside a name are removed before it is stored, so "张 三" is stored as 张三 and a later 张三
// counts as a duplicate. A name that is only a space is refused, and deleting a name that was
// never added only shows a notice.
TEST_P(SettingsPageTest, ExaminingDoctorsAreStoredAndOfferedAtOnce)
{
    Workbench b(GetParam());
    run(b, "超声医师设置组合框", "超声增删组合框", "超声增删按钮",
        {
            {"张 三", "增加", "操作成功", "此名单已加入检查医师列表中。"},
            {"李四", "增加", "操作成功", "此名单已加入检查医师列表中。"},
            {"张三", "增加", "提示", "此名单已存在于列表中，无需添加。"},
            {" ", "增加", "提示", "请指定具体名单再操作。"},
            {"王五", "删除", "提示", "此名单并不在列表中，无需删除。"},
        });
    // The file keeps the names in adding order, each followed by §, and the form's list and the
    // settings list show them at once.
    EXPECT_EQ(b.settings().readValue(u"jcys"_s, u"jcysxm"_s), u"张三§李四§"_s);
    EXPECT_EQ(items(b.find<QComboBox>("检查医师组合框")), (QStringList{u"张三"_s, u"李四"_s}));
    EXPECT_EQ(items(b.find<QComboBox>("超声医师设置组合框")), (QStringList{u"张三"_s, u"李四"_s}));

    // restart() rebuilds the pages from the file, so this checks that the names were written and
    // not just held in memory.
    b.restart();
    EXPECT_EQ(items(b.find<QComboBox>("检查医师组合框")), (QStringList{u"张三"_s, u"李四"_s}));
    run(b, "超声医师设置组合框", "超声增删组合框", "超声增删按钮",
        {{"张三", "删除", "操作成功", "此名单已从列表中删除。"}});
    EXPECT_EQ(b.settings().readValue(u"jcys"_s, u"jcysxm"_s), u"李四§"_s);
    EXPECT_EQ(items(b.find<QComboBox>("检查医师组合框")), QStringList{u"李四"_s});
}

// Each department is a key of its own in [sjks]; an empty name shows no dialog and adds nothing.
TEST_P(SettingsPageTest, DepartmentsAreKeysWithTheirDoctors)
{
    Workbench b(GetParam());
    run(b, "送检科室设置组合框", "送检科室增删组合框", "送检科室增删按钮",
        {
            {"内 科", "增加", "操作成功", "此科室已加入送检科室列表中。"},
            {"外科", "增加", "操作成功", "此科室已加入送检科室列表中。"},
            {"内科", "增加", "提示", "此科室已存在于送检科室列表中，无需添加。"},
            {"眼科", "删除", "提示", "此科室不在送检科室列表中，无需删除。"},
            {"", "增加", "", ""},
        });
    EXPECT_TRUE(b.fileText().contains(u"[sjks]\r\n内科=\r\n外科=\r\n"_s));
    const QStringList both{u"内科"_s, u"外科"_s};
    for (const char* box : {"送检科室组合框", "送检科室设置组合框", "送检科室选择组合框"})
        EXPECT_EQ(items(b.find<QComboBox>(box)), both) << box;

    choose(b.find<QComboBox>("送检科室选择组合框"), u"内科"_s);
    run(b, "送检医师选择组合框", "送检医师增删组合框", "送检医师增删按钮",
        {{"钱二", "增加", "操作成功", "此名单已添加到当前科室中。"}});
    // A referring doctor is stored in the value of the chosen department's key, in the same §
    // format.
    EXPECT_EQ(b.settings().readValue(u"sjks"_s, u"内科"_s), u"钱二§"_s);

    // Deleting the department deletes its doctors with it.
    run(b, "送检科室设置组合框", "送检科室增删组合框", "送检科室增删按钮",
        {{"内科", "删除", "操作成功", "此科室已从送检科室列表中删除。"}});
    EXPECT_FALSE(b.fileText().contains(u"内科"_s));
    EXPECT_FALSE(b.fileText().contains(u"钱二"_s));
    for (const char* box : {"送检科室组合框", "送检科室设置组合框", "送检科室选择组合框"})
        EXPECT_EQ(items(b.find<QComboBox>(box)), QStringList{u"外科"_s}) << box;
    // Once its chosen department is deleted, the chooser is left with no current item instead of
    // moving to the next department.
    EXPECT_EQ(b.find<QComboBox>("送检科室选择组合框")->currentIndex(), -1);
    b.restart();
    EXPECT_EQ(items(b.find<QComboBox>("送检科室组合框")), QStringList{u"外科"_s});
}

// Duplicates are found regardless of letter case, and the spelling added first is kept.
TEST_P(SettingsPageTest, DepartmentInOtherLetterCaseIsAlreadyListed)
{
    Workbench b(GetParam());
    run(b, "送检科室设置组合框", "送检科室增删组合框", "送检科室增删按钮",
        {
            {"ENT", "增加", "操作成功", "此科室已加入送检科室列表中。"},
            {"ent", "增加", "提示", "此科室已存在于送检科室列表中，无需添加。"},
        });
    EXPECT_EQ(b.staff().departments(), QStringList{u"ENT"_s});
}

TEST_P(SettingsPageTest, ReferringDoctorsGoToTheChosenDepartment)
{
    // The callback writes the file before the pages are built, so they start with 内科 holding 钱二
    // and an empty 外科.
    Workbench b(GetParam(), [](app::SettingsFile& f) {
        EXPECT_TRUE(f.writeValue(u"sjks"_s, u"内科"_s, u"钱二§"_s));
        EXPECT_TRUE(f.writeValue(u"sjks"_s, u"外科"_s, QString()));
    });
    const char* box = "送检医师选择组合框";
    const char* operation = "送检医师增删组合框";
    const char* button = "送检医师增删按钮";
    // With no department chosen yet, adding a doctor only asks the user to choose one.
    run(b, box, operation, button, {{"孙三", "增加", "提示", "请选择一个科室。"}});

    auto* chooser = b.find<QComboBox>("送检科室选择组合框");
    choose(chooser, u"内科"_s);
    EXPECT_EQ(items(b.find<QComboBox>(box)), QStringList{u"钱二"_s});
    // Choosing a department lists its doctors without selecting any of them.
    EXPECT_EQ(b.find<QComboBox>(box)->currentIndex(), -1);

    // The form shows 内科: a doctor added to it appears there at once; one
    // added to 外科 does not.
    auto* formDepartment = b.find<QComboBox>("送检科室组合框");
    formDepartment->setEditText(u"内科"_s);
    // Adding a name already in the department, or deleting one that is not in it, shows no dialog
    // here, unlike the examining-doctor list.
    run(b, box, operation, button,
        {
            {"", "增加", "提示", "请选择或填写医师姓名。"},
            {"孙 三", "增加", "操作成功", "此名单已添加到当前科室中。"},
            {"钱二", "增加", "", ""},
            {"周四", "删除", "", ""},
        });
    EXPECT_EQ(items(b.find<QComboBox>("送检医师组合框")), (QStringList{u"钱二"_s, u"孙三"_s}));
    run(b, box, operation, button, {{"钱二", "删除", "操作成功", "此名单已从当前科室中删除。"}});
    EXPECT_EQ(b.settings().readValue(u"sjks"_s, u"内科"_s), u"孙三§"_s);
    EXPECT_EQ(items(b.find<QComboBox>("送检医师组合框")), QStringList{u"孙三"_s});

    // The form still shows 内科, so a doctor added to 外科 is stored but does not appear in the form's
    // list.
    choose(chooser, u"外科"_s);
    run(b, box, operation, button, {{"赵一", "增加", "操作成功", "此名单已添加到当前科室中。"}});
    EXPECT_EQ(b.settings().readValue(u"sjks"_s, u"外科"_s), u"赵一§"_s);
    EXPECT_EQ(items(b.find<QComboBox>("送检医师组合框")), QStringList{u"孙三"_s});
}

TEST_P(SettingsPageTest, NamesThatWouldBreakTheSettingsFileAreRefused)
{
    Workbench b(GetParam(), [](app::SettingsFile& f) { EXPECT_TRUE(f.writeValue(u"sjks"_s, u"内科"_s, QString())); });
    choose(b.find<QComboBox>("送检科室选择组合框"), u"内科"_s);
    const QString before = b.fileText();
    // The refusal message is taken from the same function the page uses, and it must be non-empty
    // so the comparisons below are not made against an empty text.
    const QString message = app::unstorableNameMessage(u"§"_s);
    ASSERT_FALSE(message.isEmpty());
    const std::string refused = message.toStdString();

    run(b, "超声医师设置组合框", "超声增删组合框", "超声增删按钮", {{"张§三", "增加", "提示", refused.c_str()}});
    run(b, "送检科室设置组合框", "送检科室增删组合框", "送检科室增删按钮",
        {{"外=科", "增加", "提示", refused.c_str()}, {"[外科]", "增加", "提示", refused.c_str()}});
    run(b, "送检医师选择组合框", "送检医师增删组合框", "送检医师增删按钮", {{"赵§一", "增加", "提示", refused.c_str()}});
    // Refused names must leave the file byte for byte as it was.
    EXPECT_EQ(b.fileText(), before);
    EXPECT_EQ(b.staff().departments(), QStringList{u"内科"_s});
    EXPECT_TRUE(b.staff().examiningDoctors().isEmpty());
}

// --- options ----------------------------------------------------------------

TEST_P(SettingsPageTest, ListOptionsAreStoredAndShownAgainAtTheNextStart)
{
    struct Case {
        const char* box;
        int item;
        const char* key;
        const char* stored;
    };
    // Each case gives the item chosen and the text expected under that key: item 0 of type and
    // paper stores an empty value, and the font sizes store their point size.
    const Case cases[] = {
        {"报告类型组合框", 1, "bgdlx", "1"},
        {"报告类型组合框", 0, "bgdlx", ""},
        {"报告纸张组合框", 1, "bgdzz", "1"},
        {"报告纸张组合框", 0, "bgdzz", ""},
        {"字体大小组合框", 0, "ztdx", "9"},
        {"字体大小组合框", 3, "ztdx", "12"},
    };
    for (const Case& c : cases) {
        // A fresh Workbench for each case, so the cases do not share one settings file.
        Workbench b(GetParam());
        auto* box = b.find<QComboBox>(c.box);
        box->setCurrentIndex(c.item);
        Q_EMIT box->activated(c.item);
        EXPECT_EQ(b.settings().readValue(u"set"_s, QString::fromUtf8(c.key), u"-"_s), QString::fromUtf8(c.stored)) << c.box << c.item;
        b.restart();
        EXPECT_EQ(b.find<QComboBox>(c.box)->currentIndex(), c.item) << c.box << c.item;
    }
}

TEST_P(SettingsPageTest, OptionsApplyAtOnce)
{
    Workbench b(GetParam());
    report::ExamForm& form = b.diagnosis->form();

    auto* paper = b.find<QComboBox>("报告纸张组合框");
    // The A4 item starts with a space, and choose() must be given that exact text.
    EXPECT_EQ(items(paper), (QStringList{u"16开纸"_s, u" A4纸"_s}));
    choose(paper, u" A4纸"_s);
    EXPECT_TRUE(b.options().paperIsA4());
    EXPECT_EQ(b.hint(), paperReminder(true));
    // The print button's menu may change the paper elsewhere; the page
    // follows at once.
    EXPECT_TRUE(b.options().setPaperIsA4(false));
    EXPECT_EQ(paper->currentIndex(), 0);

    auto* type = b.find<QComboBox>("报告类型组合框");
    choose(type, u"B超报告"_s);
    EXPECT_FALSE(b.options().colourReport());

    choose(b.find<QComboBox>("字体大小组合框"), u"四号 14磅"_s);
    EXPECT_EQ(b.options().reportFontSize(), 14);
    // The chosen size is applied at once to all three of the form's edits.
    for (QPlainTextEdit* e : {form.findingsEdit(), form.impressionEdit(), form.remarkEdit()})
        EXPECT_EQ(e->font().pointSize(), 14);

    auto* review = b.find<QCheckBox>("启用审核选择框");
    // Each click toggles the option: on stores 真, and a second click clears the stored value.
    review->click();
    EXPECT_TRUE(b.options().reviewEnabled());
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"qybgsh"_s), u"真"_s);
    review->click();
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"qybgsh"_s, u"-"_s), QString());

    auto* templateButton = b.find<QCheckBox>("显示个人模板按钮选择框");
    EXPECT_FALSE(form.personalTemplateButton()->isVisible());
    // The form's button shows or hides at once; unchecking stores 默认 rather than removing the key.
    templateButton->click();
    EXPECT_TRUE(form.personalTemplateButton()->isVisible());
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"xsanniu"_s), u"显示"_s);
    b.restart();
    EXPECT_TRUE(b.find<QCheckBox>("显示个人模板按钮选择框")->isChecked());
    EXPECT_TRUE(b.diagnosis->form().personalTemplateButton()->isVisible());
    EXPECT_EQ(b.diagnosis->form().remarkEdit()->font().pointSize(), 14);
    b.find<QCheckBox>("显示个人模板按钮选择框")->click();
    EXPECT_FALSE(b.diagnosis->form().personalTemplateButton()->isVisible());
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"xsanniu"_s), u"默认"_s);
}

TEST_P(SettingsPageTest, ReportTitleIsStoredWithoutBlanks)
{
    Workbench b(GetParam());
    auto* title = b.find<QLineEdit>("报告单标题编辑框");
    auto* button = b.find<QPushButton>("报告单标题按钮");
    EXPECT_EQ(title->text(), u"XX医院超声影像报告单"_s);

    // Both ASCII and full-width spaces are removed before storing, while the edit box keeps what
    // was typed.
    title->setText(u"某某 医院　超声影像报告单"_s);
    button->click();
    EXPECT_EQ(b.options().reportTitle(), u"某某医院超声影像报告单"_s);
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"bgdbt"_s), u"某某医院超声影像报告单"_s);
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().at(0).title, u"提示"_s);
    EXPECT_EQ(app::dialogs::shown().at(0).text, u"报告单标题设置成功"_s);
    EXPECT_EQ(title->text(), u"某某 医院　超声影像报告单"_s);

    app::dialogs::clearShown();
    // A blank title stores an empty value: this run reports the bare title, but after a restart
    // the default title comes back.
    title->setText(u"  "_s);
    button->click();
    EXPECT_EQ(b.options().reportTitle(), u"超声影像报告单"_s);
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"bgdbt"_s, u"-"_s), QString());
    ASSERT_EQ(app::dialogs::shown().size(), 1);
    EXPECT_EQ(app::dialogs::shown().at(0).text, u"报告单标题：超声影像报告单 "_s);
    b.restart();
    EXPECT_EQ(b.options().reportTitle(), u"XX医院超声影像报告单"_s);
}

// Runs every test above in both the compact and the wide layout.
INSTANTIATE_TEST_SUITE_P(Layouts, SettingsPageTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
