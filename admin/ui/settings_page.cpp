/*
 * Builds the settings page from the staff list groups, the password group, the option groups and
 * parts passed in, then keeps its controls in step with StaffLists and ReportOptions. Each user
 * action calls a model method. The model writes the settings file and emits changed(), which
 * reaches refillStaffLists or showOptions; these redraw the controls from the model, not from what
 * the user picked. When a setter fails, showOptions is called directly, so a list or check box the
 * user already moved returns to the kept value. Controls are refilled under QSignalBlocker so that
 * filling them runs no handler. Name boxes keep their typed text across refills.
 */
#include "admin/ui/settings_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "admin/report_font_sizes.h"
#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "admin/ui/password_group.h"
#include "admin/ui/settings_places.h"
#include "app/examination.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"

using namespace Qt::StringLiterals;

namespace admin {

namespace {

namespace S = settings_places;

// The name rows of the three list groups: name label and box, operation
// label and box, button; a second row for the department doctors; the note.
const app::Placement kNameLabel{{12, 24, 56, 24}, {16, 28, 64, 26}};
const app::Placement kNameBox{{70, 24, 150, 24}, {84, 28, 200, 26}};
const app::Placement kOperationLabel{{232, 24, 56, 24}, {300, 28, 64, 26}};
const app::Placement kOperationBox{{290, 24, 80, 24}, {368, 28, 100, 26}};
const app::Placement kOperationButton{{384, 22, 80, 28}, {488, 26, 90, 30}};
const int kSecondRow[] = {32, 34}; // compact, wide: offset of the doctor row
const app::Placement kNote{{12, 56, 456, 22}, {16, 62, 570, 24}};

// The option rows: label, list or box, note or button.
const app::Placement kOptionLabel{{12, 26, 70, 24}, {16, 30, 84, 26}};
const app::Placement kOptionList{{84, 26, 120, 24}, {104, 30, 150, 26}};
const app::Placement kOptionNote{{214, 26, 250, 24}, {266, 30, 330, 26}};
const app::Placement kTitleBox{{84, 26, 280, 24}, {104, 30, 380, 26}};
const app::Placement kTitleButton{{376, 24, 80, 28}, {496, 28, 100, 30}};
const app::Placement kTitleNote{{12, 56, 300, 22}, {16, 62, 400, 24}};

QRect below(const QRect& r, int dy)
{
    // Moves a rectangle straight down; with kSecondRow it puts the department doctor row under the
    // first row at the same x positions.
    return r.translated(0, dy);
}

QGroupBox* makeGroup(QWidget* page, app::Layout l, const char* caption, const app::Placement& place)
{
    auto* g = new QGroupBox(QString::fromUtf8(caption), page);
    g->setGeometry(place.in(l));
    return g;
}

QLabel* makeLabel(QWidget* parent, const QString& caption, const QRect& place)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(place);
    return label;
}

// A name box: typed text stays as typed, Enter adds nothing to the list.
QComboBox* makeNameBox(QWidget* parent, app::Layout l, const char* stem, const QRect& place)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(app::controlName(l, stem));
    // With NoInsert and no completer, Enter does not add the typed text as an item and nothing is
    // completed from the list, so the items only ever come from the model.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(place);
    return box;
}

QComboBox* makeList(QWidget* parent, app::Layout l, const char* stem, const QStringList& items, const QRect& place)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(app::controlName(l, stem));
    // An empty items list gives an empty box with no current entry, as the department chooser
    // starts.
    box->addItems(items);
    box->setGeometry(place);
    return box;
}

QComboBox* makeOperationBox(QWidget* parent, app::Layout l, const char* stem, const QRect& place)
{
    // Adding is what the page is mostly used for: it is chosen at start.
    return makeList(parent, l, stem, {u"增加"_s, u"删除"_s}, place);
}

QPushButton* makeButton(QWidget* parent, app::Layout l, const char* stem, const QRect& place)
{
    auto* b = new QPushButton(u"确定"_s, parent);
    b->setObjectName(app::controlName(l, stem));
    b->setGeometry(place);
    return b;
}

// Replaces a name box's list, keeping its text and selecting no entry.
void setNames(QComboBox* box, const QStringList& names)
{
    // Blocked so that clearing and refilling send no index signals to the page's handlers.
    const QSignalBlocker block(box);
    const QString text = box->currentText();
    box->clear();
    for (const QString& n : names) {
        // Empty names are skipped, so a list never shows a blank entry.
        if (!n.isEmpty())
            box->addItem(n);
    }
    // -1 leaves no entry selected; on an editable box the saved text is then put back, so a name
    // being typed survives a refill.
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(text);
}

} // namespace

SettingsPage::SettingsPage(app::AppContext& context, StaffLists& staff, ReportOptions& options,
                           const SettingsParts& parts, QWidget* parent)
    : app::Page(context, parent)
    , m_staff(staff)
    , m_options(options)
{
    buildStaffGroups();
    // The group is owned by the page through Qt parenting, so no pointer to it is kept.
    new PasswordGroup(context, this);
    buildOptionGroups();
    const app::Layout l = context.layout();
    app::placePart(parts.logoCheckBox, this, l, "设置显示标志选择框", settings_places::kLogoCheckBox);
    app::placePart(parts.backupGroup, this, l, "数据库备份分组框", settings_places::kBackupGroup);
    // These parts are built elsewhere and are only placed on this page here.
    app::placePart(parts.networkGroups, this, l, "网络设置标签页", settings_places::kDicomGroup);

    // The connections are made before the first fill; the direct calls that follow set the
    // starting state.
    connect(&m_staff, &StaffLists::changed, this, &SettingsPage::refillStaffLists);
    connect(&m_options, &ReportOptions::changed, this, &SettingsPage::showOptions);
    refillStaffLists();
    // The title box is filled only here, not in showOptions, so a title being edited is not
    // overwritten when another option changes.
    m_reportTitle->setText(m_options.reportTitle());
    showOptions();
}

void SettingsPage::buildStaffGroups()
{
    const app::Layout l = context().layout();
    const bool wide = l == app::Layout::Wide;
    // The wide layout takes the second offset in kSecondRow, the compact layout the first.
    const int secondRow = kSecondRow[wide ? 1 : 0];

    QGroupBox* doctors = makeGroup(this, l, "超声检查医师增删", S::kExaminingDoctorGroup);
    makeLabel(doctors, wide ? u"超声医师"_s : u"检查医师"_s, kNameLabel.in(l));
    m_examiningDoctorName = makeNameBox(doctors, l, "超声医师设置组合框", kNameBox.in(l));
    makeLabel(doctors, u"名单增删"_s, kOperationLabel.in(l));
    m_examiningDoctorOperation = makeOperationBox(doctors, l, "超声增删组合框", kOperationBox.in(l));
    QPushButton* doctorButton = makeButton(doctors, l, "超声增删按钮", kOperationButton.in(l));
    connect(doctorButton, &QPushButton::clicked, this, &SettingsPage::examiningDoctorConfirmed);

    QGroupBox* departments = makeGroup(this, l, "送检科室设置", S::kDepartmentGroup);
    makeLabel(departments, u"送检科室"_s, kNameLabel.in(l));
    m_departmentName = makeNameBox(departments, l, "送检科室设置组合框", kNameBox.in(l));
    makeLabel(departments, u"科室增删"_s, kOperationLabel.in(l));
    m_departmentOperation = makeOperationBox(departments, l, "送检科室增删组合框", kOperationBox.in(l));
    QPushButton* departmentButton = makeButton(departments, l, "送检科室增删按钮", kOperationButton.in(l));
    connect(departmentButton, &QPushButton::clicked, this, &SettingsPage::departmentConfirmed);
    makeLabel(departments,
              wide ? u"（先设置好此项，才能设置送检科室医师）"_s
                   : u"（先设置好此项，才能设置科室内的医师）"_s,
              kNote.in(l));

    QGroupBox* departmentDoctors = makeGroup(this, l, "送检科室医师", S::kDepartmentDoctorGroup);
    makeLabel(departmentDoctors, u"送检科室"_s, kNameLabel.in(l));
    // The chooser offers listed departments only, so a doctor always lands
    // in a department that exists.
    m_departmentChooser = makeList(departmentDoctors, l, "送检科室选择组合框", {}, kNameBox.in(l));
    makeLabel(departmentDoctors, u"送检医师"_s, below(kNameLabel.in(l), secondRow));
    m_departmentDoctorName = makeNameBox(departmentDoctors, l, "送检医师选择组合框", below(kNameBox.in(l), secondRow));
    makeLabel(departmentDoctors, wide ? u"名单增删"_s : u"人员增删"_s,
              below(kOperationLabel.in(l), secondRow));
    m_departmentDoctorOperation =
        makeOperationBox(departmentDoctors, l, "送检医师增删组合框", below(kOperationBox.in(l), secondRow));
    QPushButton* departmentDoctorButton =
        makeButton(departmentDoctors, l, "送检医师增删按钮", below(kOperationButton.in(l), secondRow));
    connect(departmentDoctorButton, &QPushButton::clicked, this, &SettingsPage::departmentDoctorConfirmed);
    makeLabel(departmentDoctors,
              wide ? u"（先设置好上面一项，才能设置科室医师）"_s
                   : u"（先设置好送检科室，然后才能设置此项）"_s,
              below(kNote.in(l), secondRow));
    // activated fires only on a user choice, not on setCurrentIndex, so refills do not reload the
    // doctor box through this handler.
    connect(m_departmentChooser, qOverload<int>(&QComboBox::activated), this,
            &SettingsPage::departmentForDoctorsChosen);
}

void SettingsPage::buildOptionGroups()
{
    const app::Layout l = context().layout();

    QGroupBox* type = makeGroup(this, l, "超声报告类型", S::kReportTypeGroup);
    makeLabel(type, u"报告类型"_s, kOptionLabel.in(l));
    // Item 0 is colour and item 1 is B-mode; showOptions and reportTypeChosen rely on this order.
    m_reportType = makeList(type, l, "报告类型组合框", {u"彩超报告"_s, u"B超报告"_s},
                            kOptionList.in(l));
    makeLabel(type, u"（可选B超报告或彩超报告）"_s, kOptionNote.in(l));
    connect(m_reportType, qOverload<int>(&QComboBox::activated), this, &SettingsPage::reportTypeChosen);

    QGroupBox* title = makeGroup(this, l, "报告单标题设置", S::kReportTitleGroup);
    makeLabel(title, u"报告单标题"_s, kOptionLabel.in(l));
    m_reportTitle = new QLineEdit(title);
    m_reportTitle->setObjectName(app::controlName(l, "报告单标题编辑框"));
    m_reportTitle->setGeometry(kTitleBox.in(l));
    QPushButton* titleButton = makeButton(title, l, "报告单标题按钮", kTitleButton.in(l));
    makeLabel(title, u"（如：某某医院超声影像报告单）"_s, kTitleNote.in(l));
    connect(titleButton, &QPushButton::clicked, this, &SettingsPage::reportTitleConfirmed);

    QGroupBox* paper = makeGroup(this, l, "报告单纸张大小", S::kPaperGroup);
    makeLabel(paper, u"报告单纸张"_s, kOptionLabel.in(l));
    // Item 0 is 16开 and item 1 is A4, the order used by showOptions, activated and paperChosen.
    m_paper = makeList(paper, l, "报告纸张组合框", {u"16开纸"_s, u" A4纸"_s},
                       kOptionList.in(l));
    makeLabel(paper, u"（可选A4纸或16开纸）"_s, kOptionNote.in(l));
    connect(m_paper, qOverload<int>(&QComboBox::activated), this, &SettingsPage::paperChosen);

    QGroupBox* font = makeGroup(this, l, "输入字体大小", S::kFontSizeGroup);
    makeLabel(font, u"字体大小"_s, kOptionLabel.in(l));
    QStringList sizes;
    for (const ReportFontSize& size : kReportFontSizes)
        sizes << reportFontListCaption(size);
    // The items follow kReportFontSizes, so a list index is also an index into reportFontSizes().
    m_fontSize = makeList(font, l, "字体大小组合框", sizes, kOptionList.in(l));
    makeLabel(font, u"（诊断报告输入字体大小）"_s, kOptionNote.in(l));
    connect(m_fontSize, qOverload<int>(&QComboBox::activated), this, &SettingsPage::fontSizeChosen);

    m_review = new QCheckBox(u"启用报告审核项"_s, this);
    app::placeControl(m_review, l, "启用审核选择框", S::kReviewCheckBox);
    // clicked fires only on user clicks, not on setChecked, so showOptions never calls back into
    // these lambdas.
    connect(m_review, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_options.setReviewEnabled(on))
            showOptions(); // the box shows what is kept
    });

    m_templateButton = new QCheckBox(u"显示个人模板按钮"_s, this);
    app::placeControl(m_templateButton, l, "显示个人模板按钮选择框", S::kTemplateButtonCheckBox);
    connect(m_templateButton, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_options.setTemplateButtonShown(on))
            showOptions();
    });
}

void SettingsPage::activated()
{
    // The print button's menu may have changed the paper meanwhile.
    const QSignalBlocker block(m_paper);
    // Only the paper is read again here, under a signal block, so no handler runs and the hint is
    // not changed.
    m_paper->setCurrentIndex(m_options.paperIsA4() ? 1 : 0);
}

// --- messages -----------------------------------------------------------

void SettingsPage::notice(const QString& text)
{
    app::dialogs::information(this, app::dialogs::noticeTitle(), text);
}

void SettingsPage::done(const QString& text)
{
    app::dialogs::information(this, app::dialogs::doneTitle(), text);
}

bool SettingsPage::refuseUnstorable(const QString& name)
{
    // An empty message means the name can be stored; otherwise the message is shown and true tells
    // the caller to stop.
    const QString message = app::unstorableNameMessage(name);
    if (message.isEmpty())
        return false;
    notice(message);
    return true;
}

// --- the three list groups ------------------------------------------------

void SettingsPage::examiningDoctorConfirmed()
{
    StaffLists& lists = m_staff;
    // Blanks are removed before the lookup, so a name typed with spaces matches the listed name
    // and is stored without them.
    const QString name = app::withoutBlanks(m_examiningDoctorName->currentText());
    if (name.isEmpty()) {
        notice(u"请指定具体名单再操作。"_s);
        return;
    }
    const int at = lists.examiningDoctorIndex(name);
    // Index 0 is 增加 and index 1 is 删除, as built by makeOperationBox.
    switch (m_examiningDoctorOperation->currentIndex()) {
    case 0:
        if (at >= 0) {
            notice(u"此名单已存在于列表中，无需添加。"_s);
        } else if (!refuseUnstorable(name)) {
            if (lists.addExaminingDoctor(name))
                done(u"此名单已加入检查医师列表中。"_s);
        }
        break;
    case 1:
        if (at < 0) {
            notice(u"此名单并不在列表中，无需删除。"_s);
        } else {
            // A failed delete shows no done message.
            if (lists.deleteExaminingDoctor(at))
                done(u"此名单已从列表中删除。"_s);
        }
        break;
    default:
        break;
    }
}

void SettingsPage::departmentConfirmed()
{
    StaffLists& lists = m_staff;
    const QString name = app::withoutBlanks(m_departmentName->currentText());
    // This group compares the operation text rather than its index; both match the
    // makeOperationBox items.
    const QString operation = m_departmentOperation->currentText();
    // An empty name returns without a message here, unlike the other two groups.
    if (name.isEmpty())
        return;
    if (operation == u"增加"_s) {
        // Key names of the settings file ignore letter case: a name that
        // differs only in case is the same department there.
        if (lists.departmentKeyIndex(name) >= 0) {
            notice(u"此科室已存在于送检科室列表中，无需添加。"_s);
        } else if (!refuseUnstorable(name)) {
            if (lists.addDepartment(name))
                done(u"此科室已加入送检科室列表中。"_s);
        }
    } else if (operation == u"删除"_s) {
        // Deletion uses the exact match only, so a name that differs only in letter case is
        // reported as not listed.
        const int at = lists.departmentIndex(name);
        if (at < 0) {
            notice(u"此科室不在送检科室列表中，无需删除。"_s);
        } else {
            if (lists.deleteDepartment(at))
                done(u"此科室已从送检科室列表中删除。"_s);
        }
    }
}

void SettingsPage::departmentDoctorConfirmed()
{
    StaffLists& lists = m_staff;
    // The chooser is not editable, so its text is either a listed department or empty when nothing
    // is chosen.
    const QString department = m_departmentChooser->currentText();
    const QString name = app::withoutBlanks(m_departmentDoctorName->currentText());
    if (department.isEmpty()) {
        notice(u"请选择一个科室。"_s);
        return;
    }
    if (name.isEmpty()) {
        notice(u"请选择或填写医师姓名。"_s);
        return;
    }
    // The doctors are read fresh, so at is an index that deleteDepartmentDoctor, which reads the
    // same list again, accepts.
    const QStringList doctors = lists.departmentDoctors(department);
    const int at = int(doctors.indexOf(name));
    const int operation = m_departmentDoctorOperation->currentIndex();
    // Other cases, such as adding a listed name or deleting an absent one, do nothing and show no
    // message.
    if (operation == 0 && at < 0) {
        if (refuseUnstorable(name))
            return;
        if (lists.addDepartmentDoctor(department, name))
            done(u"此名单已添加到当前科室中。"_s);
    } else if (operation == 1 && at >= 0) {
        if (lists.deleteDepartmentDoctor(department, at))
            done(u"此名单已从当前科室中删除。"_s);
    }
}

void SettingsPage::departmentForDoctorsChosen(int index)
{
    if (index < 0)
        return;
    StaffLists& lists = m_staff;
    // Blocked so that the refill sends no signals; unlike setNames, this drops any typed text.
    const QSignalBlocker block(m_departmentDoctorName);
    m_departmentDoctorName->clear();
    for (const QString& n : lists.departmentDoctors(m_departmentChooser->itemText(index)))
        m_departmentDoctorName->addItem(n);
    m_departmentDoctorName->setCurrentIndex(-1);
}

void SettingsPage::refillStaffLists()
{
    setNames(m_examiningDoctorName, m_staff.examiningDoctors());
    setNames(m_departmentName, m_staff.departments());

    // The chooser keeps the department it shows while that one is listed.
    const QString chosen = m_departmentChooser->currentText();
    setNames(m_departmentChooser, m_staff.departments());
    // -1 when the chosen department was deleted or none was chosen; the chooser then shows no
    // entry and the doctor box empties.
    const int at = int(m_staff.departments().indexOf(chosen));
    {
        const QSignalBlocker block(m_departmentChooser);
        m_departmentChooser->setCurrentIndex(at);
    }
    // The doctor box is refilled from the file on every list change, so an added or deleted doctor
    // shows at once.
    if (at >= 0)
        setNames(m_departmentDoctorName, m_staff.departmentDoctors(chosen));
    else
        setNames(m_departmentDoctorName, {});
}

// --- options ------------------------------------------------------------

void SettingsPage::showOptions()
{
    const ReportOptions& o = m_options;
    // Each selection is made under its own blocker, so showing a value never counts as a user
    // choice.
    const auto select = [](QComboBox* box, int index) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    };
    select(m_reportType, o.colourReport() ? 0 : 1);
    select(m_paper, o.paperIsA4() ? 1 : 0);
    // reportFontSizeIndex gives -1 for a size not in the table, for example 13; the list then
    // shows no entry.
    select(m_fontSize, reportFontSizeIndex(o.reportFontSize()));
    // setChecked emits toggled but not clicked, so the lambdas above are not run again.
    m_review->setChecked(o.reviewEnabled());
    m_templateButton->setChecked(o.templateButtonShown());
}

void SettingsPage::reportTypeChosen(int index)
{
    if (index < 0)
        return;
    // Index 0 means colour, so index 1 stores the B-mode report.
    if (!m_options.setColourReport(index == 0))
        showOptions();
}

void SettingsPage::reportTitleConfirmed()
{
    // A title of blanks only stands for the plain title until the next start.
    const bool plain = app::withoutBlanks(m_reportTitle->text()).isEmpty();
    // The raw text is passed on; setReportTitle removes the blanks itself.
    if (m_options.setReportTitle(m_reportTitle->text()))
        notice(plain ? u"报告单标题：超声影像报告单 "_s : u"报告单标题设置成功"_s);
}

void SettingsPage::paperChosen(int index)
{
    if (index < 0)
        return;
    const bool a4 = index == 1;
    if (!m_options.setPaperIsA4(a4)) {
        showOptions();
        return;
    }
    // The hint changes only after the paper was stored, so it never names a paper that was not
    // kept.
    context().setHint(paperReminder(a4));
}

void SettingsPage::fontSizeChosen(int index)
{
    // Ignores -1 and any index past the size table, then stores with store true so that the size
    // outlasts this run.
    if (index < 0 || index >= reportFontSizes().size())
        return;
    // The examination form applies the stored size to its report texts.
    if (!m_options.setReportFontSize(reportFontSizes().at(index), true))
        showOptions();
}

} // namespace admin
