// The examination form of the diagnosis page, driven as a sonographer does.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "admin/report_options.h"
#include "app/clock.h"
#include "report/ui/exam_form.h"
#include "report/ui/organ_selection.h"
#include "workbench.h"

namespace {

// Searches the menu depth first, in action order, for a visible action whose caption equals the
// text exactly, and returns the first match or nullptr. Hidden actions are passed over, so a
// caption that appears more than once resolves to the copy currently shown.
QAction* menuEntry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        // The caption of a submenu's own action is never compared; only the entries inside the
        // submenu can match.
        if (a->menu()) {
            if (QAction* inner = menuEntry(a->menu(), text))
                return inner;
        } else if (a->text() == text && a->isVisible()) {
            return a;
        }
    }
    return nullptr;
}

// Sends both halves of a right click. The report menu test shows that some menus open only on the
// release, so a press alone would not be enough.
void rightPress(QWidget* w)
{
    QTest::mousePress(w, Qt::RightButton);
    QTest::mouseRelease(w, Qt::RightButton);
}

// Right press on `target`, then the menu entry `entry` of the menu that
// popped up.
void chooseFromMenu(Workbench& b, QWidget* target, const char* menuName, const char* entry)
{
    // The popup is looked up by object name under the host window after the press. It must then be
    // visible, which proves the right click opened it and not some other route.
    rightPress(target);
    auto* menu = b.host->findChild<QMenu*>(QString::fromUtf8(menuName));
    // These ASSERTs return from this helper only, not from the calling test, so the test continues
    // and its later expectations report the follow-on failures.
    ASSERT_NE(menu, nullptr) << menuName;
    ASSERT_TRUE(menu->isVisible()) << menuName;
    QAction* a = menuEntry(menu, QString::fromUtf8(entry));
    ASSERT_NE(a, nullptr) << entry;
    // The menu is hidden before the action is triggered, so the action runs with the popup already
    // closed, as it does after a real choice.
    menu->hide();
    a->trigger();
}

// The two ways a department is taken: chosen from the list (after the list
// was opened) or typed.
void chooseDepartment(QComboBox* box, const char* name)
{
    // Opening and closing the list first puts the box in the state of a sonographer who opened the
    // list. Emitting activated is what marks the change as a choice from the list, which
    // setCurrentIndex alone does not signal.
    box->showPopup();
    box->hidePopup();
    const int i = box->findText(QString::fromUtf8(name));
    ASSERT_GE(i, 0) << name;
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// The captions of all entries of a combo box, in list order, for whole-list comparisons.
QStringList items(QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Every TEST_P of this fixture runs once for each app::Layout listed in the instantiation at the
// end: Compact and Wide.
class ExamFormTest : public ::testing::TestWithParam<app::Layout> {};

// --- 性别 -----------------------------------------------------------------

TEST_P(ExamFormTest, SexFieldTogglesAndDefaults)
{
    Workbench b(GetParam());
    // The host window must be the active window for setFocus and hasFocus to take effect, and the
    // focus-in handling of the sex field depends on that.
    b.host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.host.get()));
    auto* sex = b.find<QLineEdit>("性别编辑框");
    auto* label = b.find<QLabel>("性别标签");
    auto* name = b.find<QLineEdit>("姓名编辑框");

    // The routes by which the sex field can be reached. WindowBack and MenuClosed cannot be driven
    // with the mouse here, so they are simulated with a FocusIn event that carries the matching
    // reason.
    enum Action { Press, PressLabel, DoubleClick, DoubleClickLabel, TabIn, ClickIn, WindowBack, MenuClosed };
    struct Case {
        const char* before;
        Action action;
        const char* after;
    };
    // Read from the rows: a press or a label click turns 男 into 女 and any other text, empty or 未知,
    // into 男. A double click on the field or its label always gives 女. Tabbing in fills a blank
    // field, even one of ASCII and full-width spaces, with 男 and leaves 女 as it is.
    const Case cases[] = {
        {"", Press, "男"},
        {"男", Press, "女"},
        {"女", Press, "男"},
        {"未知", Press, "男"},
        {"男", PressLabel, "女"},
        {"", PressLabel, "男"},
        {"", DoubleClick, "女"},
        {"女", DoubleClick, "女"},
        {"男", DoubleClickLabel, "女"},
        {"", TabIn, "男"},
        {"  　", TabIn, "男"},
        {"女", TabIn, "女"},
        // A click into the empty field focuses it and toggles once: "男".
        {"", ClickIn, "男"},
        // Focus that comes back to the field (the window activated again,
        // a menu or message closed) is not the sonographer entering it: an
        // empty field stays empty.
        {"", WindowBack, ""},
        {"", MenuClosed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " action " + std::to_string(c.action));
        // Each row starts with focus on the name field, so TabIn and ClickIn are real entries into
        // the sex field and not focus it already had.
        name->setFocus(Qt::OtherFocusReason);
        sex->setText(QString::fromUtf8(c.before));
        switch (c.action) {
        case Press:
            QTest::mousePress(sex, Qt::LeftButton);
            QTest::mouseRelease(sex, Qt::LeftButton);
            break;
        case PressLabel:
            QTest::mouseClick(label, Qt::LeftButton);
            break;
        case DoubleClick:
            QTest::mouseDClick(sex, Qt::LeftButton);
            break;
        case DoubleClickLabel:
            QTest::mouseDClick(label, Qt::LeftButton);
            break;
        case TabIn:
            sex->setFocus(Qt::TabFocusReason);
            // Filled before it takes focus, so typing replaces the 男.
            EXPECT_EQ(sex->selectedText(), sex->text());
            break;
        case ClickIn:
            QTest::mouseClick(sex, Qt::LeftButton);
            ASSERT_TRUE(sex->hasFocus());
            break;
        case WindowBack:
        case MenuClosed: {
            // The event is delivered straight to the field, so focus does not move. The field sees
            // only the reason, and for these two reasons it must not fill in 男.
            QFocusEvent back(QEvent::FocusIn,
                             c.action == WindowBack ? Qt::ActiveWindowFocusReason : Qt::PopupFocusReason);
            QCoreApplication::sendEvent(sex, &back);
            break;
        }
        }
        EXPECT_EQ(sex->text(), QString::fromUtf8(c.after));
    }
}

// --- age unit and address title --------------------------------------------

TEST_P(ExamFormTest, AgeUnitComesFromItsMenu)
{
    Workbench b(GetParam());
    // The unit menu can be opened from the 岁 label or from the age label. The chosen caption then
    // shows on the 岁 label.
    chooseFromMenu(b, b.find<QLabel>("岁标签"), "年龄单位右键", "月");
    EXPECT_EQ(b.find<QLabel>("岁标签")->text(), u"月"_s);
    // The unit also reaches the examination the form builds: choosing 天 gives AgeUnit::Days.
    chooseFromMenu(b, b.find<QLabel>("年龄标签"), "年龄单位右键", "天");
    EXPECT_EQ(b.diagnosis->form().examination().ageUnit, app::AgeUnit::Days);
}

TEST_P(ExamFormTest, AddressTitleIsStoredAndLaysOutItsRow)
{
    // The pixel positions asserted below differ between the two layouts, so the checks branch on
    // the layout.
    const bool compact = GetParam() == app::Layout::Compact;
    Workbench b(GetParam());
    // Re-reads the four geometries on every call, so each snapshot reflects the layout after the
    // latest title change. The four are the address title, the address edit, the department title
    // and the department box.
    const auto row = [&b] {
        return QList<QRect>{b.find<QLabel>("地址标签")->geometry(), b.find<QLineEdit>("地址编辑框")->geometry(),
                            b.find<QLabel>("科室标签")->geometry(), b.find<QComboBox>("送检科室组合框")->geometry()};
    };
    EXPECT_EQ(b.find<QLabel>("地址标签")->text(), u"地址"_s);
    const QList<QRect> twoCharacters = row();

    chooseFromMenu(b, b.find<QLabel>("地址标签"), "地址标识右键", "住院号");
    EXPECT_EQ(b.find<QLabel>("地址标签")->text(), u"住院号"_s);
    // The choice is written straight to the settings file under the key dzh of the section dz, not
    // only applied on screen.
    EXPECT_EQ(b.settings().readValue(u"dz"_s, u"dzh"_s), u"1"_s);
    const QList<QRect> threeCharacters = row();
    // In the compact layout the title grows from 26 to 36, and the edit moves right by the same 10
    // pixels, from 282 to 292. The department box moves from 404 to 414 and narrows from 82 to 72,
    // so its right edge stays at 486.
    EXPECT_EQ(threeCharacters.at(0).width(), 36);
    if (compact) {
        EXPECT_EQ(twoCharacters.at(0).width(), 26);
        EXPECT_EQ(twoCharacters.at(1).x(), 282);
        EXPECT_EQ(threeCharacters.at(1).x(), 292);
        EXPECT_EQ(threeCharacters.at(2).x(), 388);
        EXPECT_EQ(threeCharacters.at(3), QRect(414, twoCharacters.at(3).y(), 72, twoCharacters.at(3).height()));
        EXPECT_EQ(twoCharacters.at(3).x(), 404);
        EXPECT_EQ(twoCharacters.at(3).width(), 82);
    } else {
        // In the wide layout the edit absorbs the wider title: it goes from 351 wide 100 to 361
        // wide 90. Its right edge stays at 451.
        EXPECT_EQ(twoCharacters.at(1).x(), 351);
        EXPECT_EQ(twoCharacters.at(1).width(), 100);
        EXPECT_EQ(threeCharacters.at(1).x(), 361);
        EXPECT_EQ(threeCharacters.at(1).width(), 90);
        EXPECT_EQ(threeCharacters.at(3), twoCharacters.at(3)); // the department stays
    }

    // The next start shows the same title in the same place.
    b.restart();
    // After the restart the form is rebuilt from the stored settings. Title and row geometry must
    // match what was set before.
    EXPECT_EQ(b.find<QLabel>("地址标签")->text(), u"住院号"_s);
    EXPECT_EQ(row(), threeCharacters);

    // Choosing a two-character title again restores the original geometry exactly.
    chooseFromMenu(b, b.find<QLabel>("地址标签"), "地址标识右键", "床号");
    EXPECT_EQ(row(), twoCharacters);
    // Repeated choices overwrite the single dzh entry rather than adding lines to the settings
    // file.
    EXPECT_EQ(b.fileText().count(u"dzh="_s), 1);
}

TEST_P(ExamFormTest, UnknownStoredAddressCodeLeavesTheTitleEmptyAndWide)
{
    // The callback edits the settings file before the form is built. Here it stores a code the
    // address menu does not offer.
    Workbench b(GetParam(), [](app::SettingsFile& f) { EXPECT_TRUE(f.writeValue(u"dz"_s, u"dzh"_s, u"7"_s)); });
    // An unrecognised code gives an empty caption, yet the title keeps the width of the
    // three-character title, 36.
    EXPECT_EQ(b.find<QLabel>("地址标签")->text(), QString());
    EXPECT_EQ(b.find<QLabel>("地址标签")->width(), 36);
}

// The examination the form gives: particulars without blanks, the sex from
// its box, and a worklist entry's identifiers until the next patient.
TEST_P(ExamFormTest, ExaminationHasNoBlanksAndKeepsTheWorklistIdentityUntilNew)
{
    Workbench b(GetParam());
    report::ExamForm& form = b.diagnosis->form();
    app::Examination entry;
    entry.name = u"王 小明"_s;
    entry.sex = app::Sex::Female;
    entry.age = u"8"_s;
    entry.ageUnit = app::AgeUnit::Months;
    entry.department = u"内科"_s;
    entry.external = {u"P1"_s, u"A1"_s, u"1.2.3"_s};
    form.fillParticulars(entry);
    b.find<QLineEdit>("地址编辑框")->setText(u" 3　床"_s);
    const app::Examination e = form.examination();
    EXPECT_EQ(e.name, u"王小明"_s);
    EXPECT_EQ(e.sex, app::Sex::Female);
    // ageText joins the age with the unit's character: 8 with Months reads "8月".
    EXPECT_EQ(e.ageText(), u"8月"_s);
    EXPECT_EQ(e.address, u"3床"_s);
    EXPECT_EQ(e.department, u"内科"_s);
    EXPECT_TRUE(e.external == entry.external);
    // The worklist identifiers survive edits of the other fields and are reset only by the 新建
    // button.
    QTest::mouseClick(form.newButton(), Qt::LeftButton);
    EXPECT_TRUE(form.examination().external == app::ExternalIdentity{}) << "新建: a patient typed by hand";
}

// --- departments and referring doctors --------------------------------------

struct DepartmentsTest : ExamFormTest {
    // In section sjks, each key is a department and its value is the department's doctors, each
    // name followed by §. "钱二§孙三§" yields exactly two doctors, with no empty third. The empty
    // value of 眼科 lists the department with no doctors.
    static void prepare(app::SettingsFile& f)
    {
        EXPECT_TRUE(f.writeValue(u"sjks"_s, u"内科"_s, u"钱二§孙三§"_s));
        EXPECT_TRUE(f.writeValue(u"sjks"_s, u"外科"_s, u"赵一§"_s));
        EXPECT_TRUE(f.writeValue(u"sjks"_s, u"眼科"_s, QString()));
    }
};

TEST_P(DepartmentsTest, ChoosingADepartmentListsItsDoctors)
{
    Workbench b(GetParam(), prepare);
    auto* department = b.find<QComboBox>("送检科室组合框");
    auto* doctor = b.find<QComboBox>("送检医师组合框");
    EXPECT_EQ(items(department), (QStringList{u"内科"_s, u"外科"_s, u"眼科"_s}));
    EXPECT_EQ(doctor->count(), 0);

    // A first choice keeps the doctor typed before it.
    doctor->setEditText(u"王医生"_s);
    // The first choice fills the doctor list but selects none of it, so the name typed before the
    // choice stays as the current text.
    chooseDepartment(department, "内科");
    EXPECT_EQ(items(doctor), (QStringList{u"钱二"_s, u"孙三"_s}));
    EXPECT_EQ(doctor->currentIndex(), -1);
    EXPECT_EQ(doctor->currentText(), u"王医生"_s);
    // A list choice also puts the paper reminder in the hint bar. With the default paper it is
    // paperReminder(false); the next test sets A4 and expects paperReminder(true).
    EXPECT_EQ(b.hint(), admin::paperReminder(false));

    // The same department again keeps the doctor.
    chooseDepartment(department, "内科");
    // Choosing the department already in effect does not count as a change of department, so the
    // doctor stays.
    EXPECT_EQ(doctor->currentText(), u"王医生"_s);

    // Another department: its doctor no longer applies.
    chooseDepartment(department, "外科");
    // A different department replaces the doctor list and clears the doctor, because the old name
    // belonged to the previous department.
    EXPECT_EQ(items(doctor), QStringList{u"赵一"_s});
    EXPECT_EQ(doctor->currentText(), QString());
}

TEST_P(DepartmentsTest, TypingADepartmentFollowsTheList)
{
    Workbench b(GetParam(), prepare);
    EXPECT_TRUE(b.options().setPaperIsA4(true));
    auto* department = b.find<QComboBox>("送检科室组合框");
    auto* doctor = b.find<QComboBox>("送检医师组合框");
    doctor->setEditText(u"王医生"_s);

    // A typed "内 科" still matches 内科, so spaces are ignored when the typed text is looked up. The
    // doctor list follows the match.
    department->setEditText(u"内 科"_s);
    EXPECT_EQ(items(doctor), (QStringList{u"钱二"_s, u"孙三"_s}));
    EXPECT_EQ(b.hint(), admin::paperReminder(true));

    // Text that matches no department empties the doctor list. The typed doctor is kept, because
    // typing never clears it.
    department->setEditText(u"内科门诊"_s);
    EXPECT_EQ(doctor->count(), 0);
    EXPECT_EQ(doctor->currentText(), u"王医生"_s);

    department->setEditText(u"外科"_s);
    EXPECT_EQ(items(doctor), QStringList{u"赵一"_s});
    // Emptying the department text behaves like an unmatched name: the list is emptied and the
    // doctor is kept.
    department->setEditText(QString());
    EXPECT_EQ(doctor->count(), 0);
    EXPECT_EQ(doctor->currentText(), u"王医生"_s);
}

TEST_P(DepartmentsTest, ConfirmingATypedDepartmentIsNotAListChoice)
{
    // The list was opened and closed with 内科 shown; then another listed
    // department is typed and confirmed with Enter. Typing never clears the
    // referring doctor, only a choice from the list does.
    Workbench b(GetParam(), prepare);
    auto* department = b.find<QComboBox>("送检科室组合框");
    auto* doctor = b.find<QComboBox>("送检医师组合框");
    department->setEditText(u"内科"_s);
    department->showPopup();
    department->hidePopup();
    // Lets any queued handling from the popup run before the typed change, so that change is not
    // mistaken for part of the earlier list interaction.
    QCoreApplication::processEvents();
    doctor->setEditText(u"王医生"_s);

    department->lineEdit()->selectAll();
    department->lineEdit()->insert(u"外科"_s);
    // Enter confirms the typed 外科: the list follows, as for any typed text, but the doctor stays
    // because this is not a choice from the list.
    QTest::keyClick(department->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(items(doctor), QStringList{u"赵一"_s});
    EXPECT_EQ(doctor->currentText(), u"王医生"_s);

    // Stepping to the next entry with the arrow key is a choice.
    QTest::keyClick(department, Qt::Key_Down);
    // The arrow key moves from 外科 to the next entry, 眼科, and counts as a list choice. The doctor
    // is cleared, and 眼科 has no doctors.
    EXPECT_EQ(department->currentText(), u"眼科"_s);
    EXPECT_EQ(doctor->count(), 0);
    EXPECT_EQ(doctor->currentText(), QString());
}

TEST_P(ExamFormTest, TypingADepartmentWithoutAnyListedDoesNothing)
{
    Workbench b(GetParam());
    // A known hint is set first so the test can prove that typing leaves the hint bar untouched
    // when no departments are stored.
    b.hints->setHint(u"之前"_s);
    b.find<QComboBox>("送检科室组合框")->setEditText(u"内科"_s);
    EXPECT_EQ(b.hint(), u"之前"_s);
}

TEST_P(ExamFormTest, TypedNamesAreKeptAsTyped)
{
    // No completion from the list and nothing added to it on Enter: the
    // list holds only what was stored.
    Workbench b(GetParam(), [](app::SettingsFile& f) { EXPECT_TRUE(f.writeValue(u"jcys"_s, u"jcysxm"_s, u"Zhangsanfeng§"_s)); });
    // The settings hold exactly one stored examining doctor, Zhangsanfeng, under key jcysxm of
    // section jcys.
    auto* examining = b.find<QComboBox>("检查医师组合框");
    examining->setFocus();
    examining->lineEdit()->clear();
    QTest::keyClicks(examining->lineEdit(), u"Zhang"_s);
    // "Zhang" is a prefix of the stored name, so a completer would have turned it into the stored
    // name. The current text must stay "Zhang", and the list must not grow.
    QTest::keyClick(examining->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(examining->currentText(), u"Zhang"_s);
    EXPECT_EQ(items(examining), QStringList{u"Zhangsanfeng"_s});
}

// --- the filing indicator ----------------------------------------------------

TEST_P(ExamFormTest, EveryChangeOfTheFormMarksItUnfiled)
{
    // Reuses the department setup so that "department chosen" has a listed 眼科 to pick.
    Workbench b(GetParam(), DepartmentsTest::prepare);
    report::ExamForm& form = b.diagnosis->form();
    auto* department = b.find<QComboBox>("送检科室组合框");
    const QString filed = u"记录成功！"_s;

    // Each entry is one kind of edit, named for the failure message, applied to a form that has
    // just been marked filed.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"name", [&] { b.find<QLineEdit>("姓名编辑框")->setText(u"李"_s); }},
        {"sex", [&] { b.find<QLineEdit>("性别编辑框")->setText(u"女"_s); }},
        {"age", [&] { b.find<QLineEdit>("年龄编辑框")->setText(u"35"_s); }},
        {"address", [&] { b.find<QLineEdit>("地址编辑框")->setText(u"12床"_s); }},
        {"findings", [&] { b.find<QPlainTextEdit>("超声所见编辑框")->setPlainText(u"甲"_s); }},
        {"impression", [&] { b.find<QPlainTextEdit>("超声提示编辑框")->setPlainText(u"乙"_s); }},
        {"remark", [&] { b.find<QPlainTextEdit>("备注编辑框")->setPlainText(u"丙"_s); }},
        {"department typed", [&] { department->setEditText(u"眼"_s); }},
        {"department chosen", [&] { chooseDepartment(department, "眼科"); }},
        {"referring doctor", [&] { b.find<QComboBox>("送检医师组合框")->setEditText(u"丁"_s); }},
        {"examining doctor", [&] { b.find<QComboBox>("检查医师组合框")->setEditText(u"戊"_s); }},
        {"date", [&] { b.find<QDateEdit>("检查日期框")->setDate(QDate(2020, 1, 2)); }},
        {"clearing strip", [&] { QTest::mouseDClick(b.find<QLabel>("清空诊断透明标签"), Qt::LeftButton); }},
        {"clearing strip, right", [&] { rightPress(b.find<QLabel>("清空诊断透明标签")); }},
        {"right press on the button", [&] { rightPress(form.filingButton()); }},
    };
    for (const auto& [what, change] : changes) {
        // The indicator is reset to the filed caption before every change, so each change is
        // judged on its own.
        form.setFilingIndicator(filed);
        change();
        EXPECT_EQ(form.filingIndicator(), u"记录备案"_s) << what;
        // The filing button's object name is also checked against the layout-specific control
        // name.
        EXPECT_EQ(form.filingButton()->objectName(), app::controlName(GetParam(), "记录备案按钮"));
    }

    // The age unit and the address title are not part of what is filed
    // as changed.
    form.setFilingIndicator(filed);
    // Both menus are driven after the form has been marked filed, and the indicator must still
    // read 记录成功！.
    chooseFromMenu(b, b.find<QLabel>("岁标签"), "年龄单位右键", "天");
    chooseFromMenu(b, b.find<QLabel>("地址标签"), "地址标识右键", "部位");
    EXPECT_EQ(form.filingIndicator(), filed);
}

// --- new examination and clearing -----------------------------------------

TEST_P(ExamFormTest, NewExaminationClearsThePatientAndKeepsTheRoom)
{
    Workbench b(GetParam(), DepartmentsTest::prepare);
    // Activation is needed because the test later expects the name edit to hold focus after 新建.
    b.host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.host.get()));
    report::ExamForm& form = b.diagnosis->form();
    // The spies count the two requests the form can send when a new examination starts.
    QSignalSpy pictureCleared(&form, &report::ExamForm::diagnosisPictureClearRequested);
    QSignalSpy grab(&form, &report::ExamForm::newExaminationGrabRequested);

    // Fills everything that belongs to one patient, ticks the liver box and marks the form filed.
    // 新建 must undo all of it.
    const auto fill = [&] {
        b.find<QLineEdit>("姓名编辑框")->setText(u"李四"_s);
        b.find<QLineEdit>("性别编辑框")->setText(u"女"_s);
        b.find<QLineEdit>("年龄编辑框")->setText(u"35"_s);
        b.find<QLineEdit>("地址编辑框")->setText(u"12床"_s);
        form.appendFindings(u"所见"_s);
        form.appendImpression(u"提示"_s);
        form.replaceRemark(u"备注"_s);
        b.find<QCheckBox>("肝脏选择框")->click();
        form.setFilingIndicator(u"记录成功！"_s);
    };
    // These room-level fields are set once and must survive every 新建.
    chooseDepartment(b.find<QComboBox>("送检科室组合框"), "外科");
    b.find<QComboBox>("送检医师组合框")->setEditText(u"赵一"_s);
    b.find<QComboBox>("检查医师组合框")->setEditText(u"张三"_s);
    b.find<QDateEdit>("检查日期框")->setDate(QDate(2021, 3, 4));
    chooseFromMenu(b, b.find<QLabel>("岁标签"), "年龄单位右键", "月");
    chooseFromMenu(b, b.find<QLabel>("地址标签"), "地址标识右键", "门诊号");
    // A snapshot of the form before any patient is entered, used as the reference for the kept
    // department.
    const app::Examination kept = form.examination();

    // Two rounds show that 新建 also behaves the same right after an earlier 新建.
    for (int round = 0; round < 2; ++round) {
        fill();
        QTest::mouseClick(form.newButton(), Qt::LeftButton);
        const app::Examination f = form.examination();
        for (const QString& emptied : {f.name, f.age, f.address, f.findings, f.impression, f.remark})
            EXPECT_TRUE(emptied.isEmpty()) << emptied.toStdString();
        EXPECT_EQ(f.sex, app::Sex::Unknown);
        EXPECT_EQ(f.department, kept.department);
        EXPECT_EQ(f.referringDoctor, u"赵一"_s);
        EXPECT_EQ(f.examiningDoctor, u"张三"_s);
        EXPECT_EQ(f.time.date(), QDate(2021, 3, 4));
        EXPECT_EQ(f.ageUnit, app::AgeUnit::Months);
        EXPECT_EQ(f.addressTitle, app::AddressTitle::OutpatientNumber);
        EXPECT_EQ(form.filingIndicator(), u"记录备案"_s);
        EXPECT_FALSE(b.diagnosis->selection().state()[8].ticked);
        EXPECT_FALSE(b.find<QCheckBox>("肝脏选择框")->isChecked());
        // Focus returns to the name field, ready for typing the next patient.
        EXPECT_TRUE(form.nameEdit()->hasFocus());
    }
    // Each left click asks for the diagnosis picture to be cleared, and neither asks for a grab.
    EXPECT_EQ(pictureCleared.count(), 2);
    EXPECT_EQ(grab.count(), 0);

    // The right button clears the same but leaves the picture to the grab
    // that follows.
    fill();
    // The right button empties the same fields but requests a grab instead of a picture clear. The
    // clear count stays at 2 and the grab count becomes 1.
    rightPress(form.newButton());
    EXPECT_TRUE(form.examination().name.isEmpty());
    EXPECT_TRUE(form.examination().remark.isEmpty());
    EXPECT_FALSE(b.diagnosis->selection().state()[8].ticked);
    EXPECT_EQ(pictureCleared.count(), 2);
    EXPECT_EQ(grab.count(), 1);
}

TEST_P(ExamFormTest, ClearingStripAndTitlesEmptyTheReportTexts)
{
    Workbench b(GetParam());
    report::ExamForm& form = b.diagnosis->form();
    QSignalSpy pictureCleared(&form, &report::ExamForm::diagnosisPictureClearRequested);
    const auto fill = [&] {
        form.appendFindings(u"所见"_s);
        form.appendImpression(u"提示"_s);
        form.replaceRemark(u"备注"_s);
    };
    const auto texts = [&] {
        const app::Examination f = form.examination();
        return QStringList{f.findings, f.impression, f.remark};
    };

    fill();
    // A right press on the strip empties the findings and the impression but keeps the remark. A
    // double click empties all three. Each of the two requests a picture clear.
    rightPress(b.find<QLabel>("清空诊断透明标签"));
    EXPECT_EQ(texts(), (QStringList{QString(), QString(), u"备注"_s}));
    fill();
    QTest::mouseDClick(b.find<QLabel>("清空诊断透明标签"), Qt::LeftButton);
    EXPECT_EQ(texts(), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(pictureCleared.count(), 2);

    const char* titles[] = {"超声所见透明标签", "超声提示透明标签", "备注透明标签"};
    for (int i = 0; i < 3; ++i) {
        fill();
        QTest::mouseDClick(b.find<QLabel>(titles[i]), Qt::LeftButton);
        QStringList expected{u"所见"_s, u"提示"_s, u"备注"_s};
        expected[i].clear();
        EXPECT_EQ(texts(), expected) << titles[i];
        // The findings and the impression are emptied by hand after each round because
        // appendFindings and appendImpression add to the text. Without this, the next round would
        // compare "所见所见". The remark is replaced, so it needs no reset.
        form.findingsEdit()->clear();
        form.impressionEdit()->clear();
    }
}

TEST_P(ExamFormTest, ReportMenuClearsTheTextClickedAndSetsTheFontSize)
{
    Workbench b(GetParam());
    report::ExamForm& form = b.diagnosis->form();
    form.appendFindings(u"所见"_s);
    form.replaceRemark(u"备注"_s);
    // The report menu is looked up by its object name, 报告右键, and is the same menu for all three
    // report texts.
    auto* menu = b.host->findChild<QMenu*>(u"报告右键"_s);
    ASSERT_NE(menu, nullptr);

    // The remark's menu comes with the release of the right button.
    QTest::mousePress(form.remarkEdit()->viewport(), Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseRelease(form.remarkEdit()->viewport(), Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
    // The menu may hold more than one 清空 action, but exactly one is visible when the menu opens
    // over the remark. That one clears the remark only.
    int shownClears = 0;
    for (QAction* a : menu->actions())
        shownClears += a->text() == u"清空"_s && a->isVisible();
    EXPECT_EQ(shownClears, 1);
    menu->hide();
    menuEntry(menu, u"清空"_s)->trigger();
    EXPECT_EQ(form.examination().remark, QString());
    EXPECT_EQ(form.examination().findings, u"所见"_s);

    // A size chosen from the menu of one edit applies to all three report texts, is stored as "14"
    // under ztdx of section set, and moves the settings list to entry 4.
    chooseFromMenu(b, form.findingsEdit()->viewport(), "报告右键", "四号14磅");
    for (QPlainTextEdit* e : {form.findingsEdit(), form.impressionEdit(), form.remarkEdit()})
        EXPECT_EQ(e->font().pointSize(), 14);
    EXPECT_EQ(b.settings().readValue(u"set"_s, u"ztdx"_s), u"14"_s);
    EXPECT_EQ(b.find<QComboBox>("字体大小组合框")->currentIndex(), 4);

    // The font size comes back from the settings after a restart, in the edit and in the settings
    // list.
    b.restart();
    EXPECT_EQ(b.diagnosis->form().remarkEdit()->font().pointSize(), 14);
    EXPECT_EQ(b.find<QComboBox>("字体大小组合框")->currentIndex(), 4);
}

TEST_P(ExamFormTest, FontSizeCaptionsOfTheReportMenuAndTheSettingsList)
{
    Workbench b(GetParam());
    auto* sizes = b.host->findChild<QMenu*>(u"字体大小"_s);
    ASSERT_NE(sizes, nullptr);
    QStringList entries;
    for (QAction* a : sizes->actions())
        entries << a->text();
    EXPECT_EQ(entries, (QStringList{u"小五9磅"_s, u"默认10磅"_s, u"五号11磅"_s, u"小四12磅"_s, u"四号14磅"_s}));
    // Both lists hold the same five sizes in the same order. The settings list puts a space
    // between the name and the size; the menu does not.
    EXPECT_EQ(items(b.find<QComboBox>("字体大小组合框")),
              (QStringList{u"小五 9磅"_s, u"默认 10磅"_s, u"五号 11磅"_s, u"小四 12磅"_s, u"四号 14磅"_s}));
}

TEST_P(ExamFormTest, ReportTextsCarryCrLfLineBreaks)
{
    Workbench b(GetParam());
    report::ExamForm& form = b.diagnosis->form();
    form.appendFindings(u"一\r\n二"_s);
    form.appendFindings(u"三\r\n"_s);
    // Appending adds no separator of its own: "一\r\n二" then "三\r\n" gives "一\r\n二三\r\n", with the
    // CRLF breaks kept as given.
    EXPECT_EQ(form.examination().findings, u"一\r\n二三\r\n"_s);
}

TEST_P(ExamFormTest, DateStartsAtToday)
{
    // A fixed clock is installed only while the workbench is built.
    app::FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    app::Clock::setCurrent(&clock);
    Workbench b(GetParam());
    app::Clock::setCurrent(nullptr);
    // The form read the date while it was built, so the date is still the fixed day after the
    // clock was removed.
    EXPECT_EQ(b.diagnosis->form().examination().time.date(), QDate(2024, 5, 6));
}

// --- hints ------------------------------------------------------------------

void hover(QWidget* w, QPoint pos = QPoint(2, 2))
{
    // A move with no buttons held, sent straight to the widget at the given local point. Hover
    // hints react to mouse moves, so this is enough to update the hint bar.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST_P(ExamFormTest, HintsFollowWhatTheControlShows)
{
    Workbench b(GetParam());
    // The address hint names the title currently shown, here <床号>, so it has to follow the address
    // menu.
    chooseFromMenu(b, b.find<QLabel>("地址标签"), "地址标识右键", "床号");
    hover(b.find<QLineEdit>("地址编辑框"));
    EXPECT_EQ(b.hint(), u"右击<床号>标签，可选择“地址/住院号/门诊号/床号/部位”等标题。"_s);
    hover(b.find<QLabel>("性别标签"));
    EXPECT_EQ(b.hint(), u"单击<性别>标签，性别输入框内容在男/女之间互换，双击<性别>标签只显示“女”。"_s);
    hover(b.find<QLineEdit>("姓名编辑框"));
    // The name field has no hint, and hovering over it empties the hint bar.
    EXPECT_EQ(b.hint(), QString());
}

TEST_P(ExamFormTest, FindingsTitleBringsUpTheTemplateButtonAtItsRightEnd)
{
    // The x position within the findings title, 438 in the compact layout and 570 in the wide one,
    // at and beyond which the template button appears.
    const int threshold = GetParam() == app::Layout::Compact ? 438 : 570;
    Workbench b(GetParam());
    auto* title = b.find<QLabel>("超声所见透明标签");
    QPushButton* button = b.diagnosis->form().personalTemplateButton();
    const QString clearHint = u"双击<超声所见>标签可清空超声所见输入框中的内容。"_s;
    const QString buttonHint = u"单击个人模板按钮可弹出个人模板窗口。"_s;
    EXPECT_FALSE(button->isVisible());

    hover(title, QPoint(threshold, 5));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(b.hint(), buttonHint);
    EXPECT_GE(button->geometry().left(), title->geometry().left() + threshold);
    // One pixel to the left of the threshold hides the button again and shows the clearing hint
    // instead.
    hover(title, QPoint(threshold - 1, 5));
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(b.hint(), clearHint);
    hover(title, QPoint(threshold, 5));
    // Moving onto the findings edit also hides the button while the check box is off.
    hover(b.diagnosis->form().findingsEdit());
    EXPECT_FALSE(button->isVisible());

    // Shown for good: the title only tells how to clear.
    b.find<QCheckBox>("显示个人模板按钮选择框")->click();
    // With the check box on, the button shows at once without any hover and stays visible wherever
    // the pointer is.
    EXPECT_TRUE(button->isVisible());
    hover(title, QPoint(5, 5));
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(b.hint(), clearHint);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ExamFormTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));
// DepartmentsTest needs its own instantiation over both layouts, because its tests are registered
// under its own name even though it derives from ExamFormTest.
INSTANTIATE_TEST_SUITE_P(Layouts, DepartmentsTest, ::testing::Values(app::Layout::Compact, app::Layout::Wide));

} // namespace
