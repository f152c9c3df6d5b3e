/*
 * Builds and runs the diagnosis page's examination form. The constructor makes the particulars and
 * the three report texts inside the form group, and the clearing strip and the filing and
 * new-examination buttons on the page. It then wires the hints and the change signals before
 * applying the stored address title, the staff lists and the report options. Any edit to a field
 * sets the filing button's caption back to 记录备案, so the caption shows whether the form changed
 * after filing. examination() collects the fields with CR LF line breaks, and the append and
 * replace methods turn CR LF back into Qt's LF. 新建 asks the organ selection and picture subsystems
 * to clear through signals and clears the fields itself.
 */
#include "report/ui/exam_form.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>

#include "admin/report_font_sizes.h"
#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "app/clock.h"
#include "app/examination.h"
#include "app/gbk_text.h"
#include "app/settings_values.h"
#include "app/ui/app_context.h"
#include "app/ui/clickable_label.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "app/ui/number_edit.h"
#include "report/ui/diagnosis_places.h"
#include "report/ui/popup_combo_box.h"
#include "report/ui/sex_edit.h"
#include "app/ui/particulars_places.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

using namespace app::particulars_places;

// Places inside the form group.
const app::Placement kFindingsTitle{{4, 262, 496, 22}, {6, 316, 616, 24}};
// The thresholds in templateButtonThreshold, 438 compact and 570 wide, lie 6 pixels left of this
// button's x (444 and 576).
const app::Placement kTemplateButton{{444, 262, 58, 22}, {576, 316, 50, 24}};

// The address row: its title is two or three characters wide, and the row
// makes room for it. Compact: the department controls move; wide: the
// address box shrinks.
struct AddressRow {
    // Four rectangles in form-group pixels, put on the address label, the address box, the
    // department label and the department box.
    QRect label, address, departmentLabel, department;
};

// Compact, three characters: the label widens from 26 to 36, the address box moves from 282 to 292
// and the department parts move 10 right, the department box narrowing from 82 to 72 so it still
// ends at 486. Wide: the label widens the same way and the address box starts at 361 instead of
// 351, shrinking from 100 to 90 so it still ends at 451.
AddressRow addressRow(app::Layout layout, bool threeCharacters)
{
    if (layout == app::Layout::Compact) {
        return threeCharacters
            ? AddressRow{{254, 18, 36, 22}, {292, 18, 88, 22}, {388, 18, 26, 22}, {414, 18, 72, 22}}
            : AddressRow{{254, 18, 26, 22}, {282, 18, 88, 22}, {378, 18, 26, 22}, {404, 18, 82, 22}};
    }
    return threeCharacters
        ? AddressRow{{323, 20, 36, 24}, {361, 20, 90, 24}, {459, 20, 26, 24}, {487, 20, 124, 24}}
        : AddressRow{{323, 20, 26, 24}, {351, 20, 100, 24}, {459, 20, 26, 24}, {487, 20, 124, 24}};
}

// Where the pointer over the findings title brings up the personal template
// button when it is not shown permanently.
int templateButtonThreshold(app::Layout layout)
{
    return layout == app::Layout::Compact ? 438 : 570;
}

// Existing CR LF pairs are first reduced to LF so they do not become CR CR LF: "a\r\nb\nc" becomes
// "a\nb\nc", then "a\r\nb\r\nc". A lone CR is left as it is.
QString toCrLf(const QString& text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\n', u"\r\n"_s);
    return t;
}

// The order matters: replacing lone CRs first would turn each CR LF into two line breaks.
// "a\r\nb\rc" becomes "a\nb\rc", then "a\nb\nc".
QString fromCrLf(const QString& text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    t.replace(u'\r', u'\n');
    return t;
}

// Creates a control, lets placeControl name it from `stem` and give it its compact or wide
// rectangle, and returns it. The two helpers below do the same for edits.
template <class Label = QLabel>
Label* makeLabel(QWidget* parent, app::Layout layout, const char* stem, const QString& caption, const app::Placement& place)
{
    auto* label = new Label(caption, parent);
    app::placeControl(label, layout, stem, place);
    return label;
}

template <class Edit>
Edit* makeEdit(QWidget* parent, app::Layout layout, const char* stem, const app::Placement& place)
{
    auto* edit = new Edit(parent);
    app::placeControl(edit, layout, stem, place);
    return edit;
}

ReportTextEdit* makeReportEdit(QWidget* parent, app::Layout layout, const char* stem, ReportTextEdit::MenuOn menuOn,
                               const app::Placement& place)
{
    auto* edit = new ReportTextEdit(menuOn, parent);
    app::placeControl(edit, layout, stem, place);
    return edit;
}

} // namespace

// The form is a child of `page`, so the page's destruction deletes it.
ExamForm::ExamForm(app::AppContext& context, admin::StaffLists& staff, admin::ReportOptions& options, QWidget* page, QWidget* group)
    : QObject(page)
    , m_context(context)
    , m_staff(staff)
    , m_options(options)
    , m_layout(context.layout())
{
    // The controls must exist before declareHints and connectResets, which use every pointer.
    buildParticulars(group);
    buildReportTexts(group);
    buildButtons(page);
    declareHints(page, group);
    connectResets();

    // Connected before the first refill and option apply below, so later changes reach the form
    // the same way the start-up values do.
    connect(&m_staff, &admin::StaffLists::changed, this, &ExamForm::refillStaffLists);
    connect(&m_options, &admin::ReportOptions::changed, this, &ExamForm::applyOptions);

    bool known = false;
    // A setting that is not a number passes -1 to addressTitleFromCode.
    const int code = m_context.settings().read(app::SettingKey::AddressTitle).trimmed().toInt(&known);
    // This also gives the address row its first geometry, which buildParticulars leaves unset.
    applyAddressTitle(app::addressTitleFromCode(known ? code : -1));
    refillStaffLists();
    // `store` false: the start-up size is applied without being written back to the settings.
    setReportFontSize(m_options.reportFontSize(), false);
    applyOptions();
}

void ExamForm::buildParticulars(QWidget* group)
{
    const app::Layout l = m_layout;
    m_nameLabel = makeLabel(group, l, "姓名标签", u"姓名"_s, kNameLabel);
    m_name = makeEdit<QLineEdit>(group, l, "姓名编辑框", kName);
    m_sexLabel = makeLabel<app::ClickableLabel>(group, l, "性别标签", u"性别"_s, kSexLabel);
    m_sex = makeEdit<SexEdit>(group, l, "性别编辑框", kSex);
    m_ageLabel = makeLabel<app::ClickableLabel>(group, l, "年龄标签", u"年龄"_s, kAgeLabel);
    m_age = makeEdit<app::NumberEdit>(group, l, "年龄编辑框", kAge);
    m_ageUnit = makeLabel<app::ClickableLabel>(group, l, "岁标签", u"岁"_s, kAgeUnit);

    // The four address-row controls get no placement here; applyAddressTitle sizes them to the
    // caption's width.
    m_addressLabel = new app::ClickableLabel(group);
    m_addressLabel->setObjectName(app::controlName(l, "地址标签"));
    m_address = new QLineEdit(group);
    m_address->setObjectName(app::controlName(l, "地址编辑框"));
    m_departmentLabel = new QLabel(u"科室"_s, group);
    m_departmentLabel->setObjectName(app::controlName(l, "科室标签"));
    m_department = new PopupComboBox(group);
    m_department->setObjectName(app::controlName(l, "送检科室组合框"));

    m_dateLabel = makeLabel(group, l, "时间标签", u"检查日期"_s, kDateLabel);
    m_date = new QDateEdit(group);
    app::placeControl(m_date, l, "检查日期框", kDate);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    // The examination is usually entered on its day: start from today.
    m_date->setDate(app::Clock::current().now().date());

    makeLabel(group, l, "送检医师标签", u"送检医师"_s, kReferringLabel);
    m_referringDoctor = makeEdit<PopupComboBox>(group, l, "送检医师组合框", kReferring);
    makeLabel(group, l, "检查医师标签", u"检查医师"_s, kExaminingLabel);
    m_examiningDoctor = makeEdit<PopupComboBox>(group, l, "检查医师组合框", kExamining);

    // The sex caption works the sex box as a click into the box would.
    connect(m_sexLabel, &app::ClickableLabel::leftPressed, m_sex, &SexEdit::toggle);
    // A left press toggles between 男 and 女; a double click sets 女.
    connect(m_sexLabel, &app::ClickableLabel::doubleClicked, m_sex, &SexEdit::chooseFemale);

    m_ageUnitMenu = new QMenu(group);
    m_ageUnitMenu->setObjectName(u"年龄单位右键"_s);
    // Each action captures its unit by value, so every entry sets its own unit.
    for (const app::AgeUnit unit : {app::AgeUnit::Years, app::AgeUnit::Months, app::AgeUnit::Days}) {
        connect(m_ageUnitMenu->addAction(app::ageUnitCaption(unit)), &QAction::triggered, this,
                [this, unit] { setAgeUnit(unit); });
    }
    // The age caption and the unit caption both open the same unit menu at the pressed point.
    for (app::ClickableLabel* caption : {m_ageLabel, m_ageUnit}) {
        connect(caption, &app::ClickableLabel::rightPressed, m_ageUnitMenu,
                [this](const QPoint& at) { m_ageUnitMenu->popup(at); });
    }

    m_addressMenu = new QMenu(group);
    m_addressMenu->setObjectName(u"地址标识右键"_s);
    for (const app::AddressTitle title : {app::AddressTitle::Address, app::AddressTitle::InpatientNumber,
                                          app::AddressTitle::OutpatientNumber, app::AddressTitle::BedNumber,
                                          app::AddressTitle::BodyPart}) {
        connect(m_addressMenu->addAction(app::addressTitleCaption(title)), &QAction::triggered, this,
                [this, title] { chooseAddressTitle(title); });
    }
    connect(m_addressLabel, &app::ClickableLabel::rightPressed, m_addressMenu,
            [this](const QPoint& at) { m_addressMenu->popup(at); });

    // Opening the list remembers the department shown, so departmentChosen can tell whether the
    // choice changed it.
    connect(m_department, &PopupComboBox::popupAboutToShow, this, &ExamForm::departmentPopupOpening);
    connect(m_department, &PopupComboBox::chosenFromList, this, &ExamForm::departmentChosen);
    connect(m_department, &QComboBox::editTextChanged, this, &ExamForm::departmentEdited);
}

void ExamForm::buildReportTexts(QWidget* group)
{
    using MenuOn = ReportTextEdit::MenuOn;
    const app::Layout l = m_layout;
    m_findingsTitle = makeLabel<app::ClickableLabel>(group, l, "超声所见透明标签", u"超声所见："_s, kFindingsTitle);
    m_findings = makeReportEdit(group, l, "超声所见编辑框", MenuOn::RightPress, kFindings);
    m_impressionTitle = makeLabel<app::ClickableLabel>(group, l, "超声提示透明标签", u"超声提示："_s, kImpressionTitle);
    m_impression = makeReportEdit(group, l, "超声提示编辑框", MenuOn::RightPress, kImpression);
    m_remarkTitle = makeLabel<app::ClickableLabel>(group, l, "备注透明标签", u"备注："_s, kRemarkTitle);
    m_remark = makeReportEdit(group, l, "备注编辑框", MenuOn::RightRelease, kRemark);

    m_templateButton = new QPushButton(u"个人模板"_s, group);
    app::placeControl(m_templateButton, l, "个人模板按钮", kTemplateButton);
    m_templateButton->setStyleSheet(u"padding: 0px;"_s);
    m_templateButton->hide();

    m_reportMenu = new QMenu(group);
    m_reportMenu->setObjectName(u"报告右键"_s);
    QMenu* sizes = m_reportMenu->addMenu(u"字体大小"_s);
    sizes->setObjectName(u"字体大小"_s);
    // Each entry sets its size with `store` true, so a size chosen from the menu is written to the
    // settings.
    for (const admin::ReportFontSize& entry : admin::kReportFontSizes) {
        const int size = entry.points;
        connect(sizes->addAction(admin::reportFontMenuCaption(entry)), &QAction::triggered, this,
                [this, size] { setReportFontSize(size, true); });
    }
    // One "清空" per text; only the one of the text clicked is shown. A double
    // click on a text's title empties it too.
    const std::pair<app::ClickableLabel*, ReportTextEdit*> texts[] = {
        {m_findingsTitle, m_findings}, {m_impressionTitle, m_impression}, {m_remarkTitle, m_remark}};
    // Each clear action carries its editor in its data; popUpReportMenu compares that pointer to
    // show only the clear action of the text right-clicked.
    for (const auto& [title, edit] : texts) {
        QAction* clear = m_reportMenu->addAction(u"清空"_s);
        clear->setData(QVariant::fromValue(static_cast<QObject*>(edit)));
        connect(clear, &QAction::triggered, edit, &QPlainTextEdit::clear);
        connect(title, &app::ClickableLabel::doubleClicked, edit, &QPlainTextEdit::clear);
        connect(edit, &ReportTextEdit::menuRequested, this,
                [this, e = edit](const QPoint& at) { popUpReportMenu(e, at); });
    }
}

void ExamForm::buildButtons(QWidget* page)
{
    namespace P = diagnosis_places;
    const app::Layout l = m_layout;
    // The strip lies under the buttons of its row; the buttons, made after
    // it, stay on top.
    m_clearingStrip = new app::ClickableLabel(page);
    // Made before the buttons on the same page, so the buttons stack above it and take clicks
    // where they overlap.
    app::placeControl(m_clearingStrip, l, "清空诊断透明标签", P::kClearingStrip);
    m_clearingStrip->setAttribute(Qt::WA_TranslucentBackground);
    // A double click clears the picture and all three texts; a right press keeps the remark.
    connect(m_clearingStrip, &app::ClickableLabel::doubleClicked, this, [this] { clearDiagnosis(false); });
    connect(m_clearingStrip, &app::ClickableLabel::rightPressed, this, [this] { clearDiagnosis(true); });

    m_filingButton = new app::RightClickButton(u"记录备案"_s, page);
    app::placeControl(m_filingButton, l, "记录备案按钮", P::kFilingButton);
    connect(m_filingButton, &app::RightClickButton::rightPressed, this, &ExamForm::resetFilingIndicator);

    m_newButton = new app::RightClickButton(u"新建"_s, page);
    app::placeControl(m_newButton, l, "新建按钮", P::kNewButton);
    connect(m_newButton, &QPushButton::clicked, this, &ExamForm::newExamination);
    connect(m_newButton, &app::RightClickButton::rightPressed, this, &ExamForm::newExaminationWithGrab);
}

void ExamForm::declareHints(QWidget* page, QWidget* group)
{
    // Without a hint line, no hover handlers are installed either, so the personal template button
    // shows only when the options show it permanently.
    app::HintLine* hints = m_context.hints();
    if (!hints)
        return;
    hints->declare(m_nameLabel, QString());
    hints->declare(m_name, QString());
    hints->declare(m_sexLabel, u"单击<性别>标签，性别输入框内容在男/女之间互换，双击<性别>标签只显示“女”。"_s);
    hints->declare(m_sex, u"单击性别输入框，性别输入框内容在男/女之间互换，双击性别输入框只显示“女”。"_s);
    for (QWidget* w : {static_cast<QWidget*>(m_ageLabel), static_cast<QWidget*>(m_age), static_cast<QWidget*>(m_ageUnit)})
        hints->declare(w, u"右击<年龄>标签，年龄单位可选择岁/月/天。"_s);
    // Built at display time, so the hint names whatever title the address label shows then.
    const auto addressHint = [this] {
        return u"右击<"_s + m_addressLabel->text()
            + u">标签，可选择“地址/住院号/门诊号/床号/部位”等标题。"_s;
    };
    hints->declare(m_addressLabel, addressHint);
    hints->declare(m_address, addressHint);
    hints->declare(m_departmentLabel, u"每个送检科室只需输入一次，之后可在下拉列表中选择。"_s);
    hints->declare(m_department, u"每个送检科室只需输入一次，之后可在下拉列表中选择。"_s);
    hints->declare(m_referringDoctor,
                   u"指定送检科室后，科室中医师名单自动呈现在下拉列表中，新名单只需输入一次。"_s);
    hints->declare(m_examiningDoctor, u"每个检查医师姓名只需输入一次，之后可在下拉列表中选择。"_s);

    // The findings title has no fixed hint; the hover position decides both the hint and the
    // template button.
    hints->onHover(m_findingsTitle, [this](QWidget*, const QPoint& pos) { updateTemplateButtonOnCaption(pos); });
    hints->declare(m_impressionTitle, u"双击<超声提示>标签可清空超声提示输入框中的内容。"_s);
    hints->declare(m_remarkTitle, u"双击<备注>标签可清空备注输入框中的内容。"_s);
    hints->declare(m_findings, u"右击<超声所见输入框>可设置输入字体大小，或选择清空其内容。"_s);
    hints->onHover(m_findings, [this](QWidget*, const QPoint&) { hideTemplateButtonByDefault(); });
    hints->declare(m_impression, u"右击<超声提示输入框>可设置输入字体大小，或选择清空其内容。"_s);
    hints->declare(m_remark, u"右击<备注输入框>可设置输入字体大小，或选择清空其内容。"_s);
    hints->declare(m_templateButton, u"单击个人模板按钮可弹出个人模板窗口。"_s);
    hints->declare(group, QString());
    for (QWidget* w : {page, group})
        hints->onHover(w, [this](QWidget*, const QPoint&) { hideTemplateButtonByDefault(); });

    hints->declare(m_clearingStrip,
                   u"双击<打印报告><新建>两按钮之间空白区可清空报告图片、超声所见、超声提示、备注。"_s);
    hints->declare(m_newButton, u"左键单击<新建>按钮只初始化不截图，右键单击<新建>按钮则初始化并截图。"_s);
    hints->declare(m_filingButton,
                   u"当<记录备案>按钮标题为“记录成功！”或“记录失败！”时，右击可把标题恢复为“记录备案”。"_s);
}

void ExamForm::connectResets()
{
    // The list type is spelled out because the elements are pointers of different types, which a
    // plain braced list cannot deduce.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{m_name, m_sex, m_age, m_address})
        connect(e, &QLineEdit::textChanged, this, &ExamForm::resetFilingIndicator);
    for (QPlainTextEdit* e : {m_findings, m_impression, m_remark})
        connect(e, &QPlainTextEdit::textChanged, this, &ExamForm::resetFilingIndicator);
    for (QComboBox* c : {m_department, m_referringDoctor, m_examiningDoctor}) {
        connect(c, &QComboBox::editTextChanged, this, &ExamForm::resetFilingIndicator);
        // activated also fires when the item already shown is chosen again, which changes no edit
        // text.
        connect(c, qOverload<int>(&QComboBox::activated), this, &ExamForm::resetFilingIndicator);
    }
    connect(m_date, &QDateEdit::dateChanged, this, &ExamForm::resetFilingIndicator);
}

// --- fields ------------------------------------------------------------

app::Examination ExamForm::examination() const
{
    app::Examination e;
    e.name = m_name->text();
    // A caption that names no sex gives Unknown.
    e.sex = app::sexFromCaption(m_sex->text()).value_or(app::Sex::Unknown);
    e.age = m_age->text();
    e.ageUnit = m_ageUnitValue;
    // With no title chosen, the examination says Address.
    e.addressTitle = m_addressTitle.value_or(app::AddressTitle::Address);
    e.address = m_address->text();
    e.department = m_department->currentText();
    // The date box's day at midnight, as filing has always stored it.
    e.time = m_date->dateTime();
    e.referringDoctor = m_referringDoctor->currentText();
    e.examiningDoctor = m_examiningDoctor->currentText();
    // Report texts leave the form with CR LF line breaks.
    e.findings = toCrLf(m_findings->toPlainText());
    e.impression = toCrLf(m_impression->toPlainText());
    e.remark = toCrLf(m_remark->toPlainText());
    e.external = m_external;
    return app::withoutBlanks(e);
}

QString ExamForm::filingIndicator() const
{
    return m_filingButton->text();
}

// Many text-change signals call this; setting text only on a difference skips redundant updates
// while the caption already matches.
void ExamForm::setFilingIndicator(const QString& caption)
{
    if (m_filingButton->text() != caption)
        m_filingButton->setText(caption);
}

void ExamForm::resetFilingIndicator()
{
    setFilingIndicator(u"记录备案"_s);
}

void ExamForm::appendFindings(const QString& text)
{
    // A cursor of its own at the document's end appends after all the text, whatever the user's
    // cursor or selection is.
    QTextCursor c(m_findings->document());
    c.movePosition(QTextCursor::End);
    c.insertText(fromCrLf(text));
}

void ExamForm::appendImpression(const QString& text)
{
    QTextCursor c(m_impression->document());
    c.movePosition(QTextCursor::End);
    c.insertText(fromCrLf(text));
}

void ExamForm::replaceRemark(const QString& text)
{
    // setPlainText replaces the whole remark, including any undo history.
    m_remark->setPlainText(fromCrLf(text));
}

// --- 性别, 年龄, address title -------------------------------------------

void ExamForm::chooseAddressTitle(app::AddressTitle title)
{
    // Not kept for the next start when the file cannot be written (the
    // context says so); this report still takes the chosen title.
    const bool kept = m_context.settings().write(app::SettingKey::AddressTitle, QString::number(app::addressTitleCode(title)));
    Q_UNUSED(kept)
    applyAddressTitle(title);
}

void ExamForm::setAgeUnit(app::AgeUnit unit)
{
    m_ageUnitValue = unit;
    // examination() reads m_ageUnitValue, not this caption.
    m_ageUnit->setText(app::ageUnitCaption(unit));
}

void ExamForm::applyAddressTitle(std::optional<app::AddressTitle> title)
{
    m_addressTitle = title;
    const QString caption = title ? app::addressTitleCaption(*title) : QString();
    m_addressLabel->setText(caption);
    // Any caption that is not two characters wide gets the wider label.
    const AddressRow row = addressRow(m_layout, app::gbk::byteLength(caption) != 4);
    m_addressLabel->setGeometry(row.label);
    m_address->setGeometry(row.address);
    m_departmentLabel->setGeometry(row.departmentLabel);
    m_department->setGeometry(row.department);
}

// --- departments and doctors --------------------------------------------

void ExamForm::departmentPopupOpening()
{
    // Stored without blanks, but departmentChosen compares it with the item's text as listed.
    m_rememberedDepartment = app::withoutBlanks(m_department->currentText());
}

void ExamForm::departmentChosen(int index)
{
    // A negative index names no item.
    if (index < 0)
        return;
    fillReferringDoctors(app::withoutBlanks(m_department->currentText()));
    // Another department than the one shown before: its doctor no longer
    // applies. The same one, or a first choice, keeps the doctor typed.
    if (!m_rememberedDepartment.isEmpty() && m_rememberedDepartment != m_department->itemText(index))
        m_referringDoctor->setEditText(QString());
    m_context.setHint(admin::paperReminder(m_options.paperIsA4()));
}

void ExamForm::departmentEdited(const QString& text)
{
    const QStringList& departments = m_staff.departments();
    // With no known departments, typing leaves the doctor list as it is.
    if (departments.isEmpty())
        return;
    const QString d = app::withoutBlanks(text);
    // A department typed only partly, or unknown, empties the doctor list; an empty one asks
    // StaffLists for the doctors of "".
    if (d.isEmpty() || departments.contains(d))
        fillReferringDoctors(d);
    else
        m_referringDoctor->setNames({});
    m_context.setHint(admin::paperReminder(m_options.paperIsA4()));
}

void ExamForm::fillReferringDoctors(const QString& department)
{
    m_referringDoctor->setNames(m_staff.departmentDoctors(department));
}

void ExamForm::refillStaffLists()
{
    // Refills the department and examining-doctor drop-down lists from the current staff lists.
    m_department->setNames(m_staff.departments());
    m_examiningDoctor->setNames(m_staff.examiningDoctors());
    // A change to the doctors of the department shown here shows at once.
    const QString d = app::withoutBlanks(m_department->currentText());
    if (!d.isEmpty() && m_staff.departments().contains(d))
        fillReferringDoctors(d);
}

// --- options ------------------------------------------------------------

void ExamForm::setReportFontSize(int size, bool store)
{
    // A size the settings file cannot keep is not taken up: the texts keep
    // the size they show (the failure is told by the context).
    const bool taken = m_options.setReportFontSize(admin::usableReportFontSize(size), store);
    Q_UNUSED(taken)
}

void ExamForm::applyOptions()
{
    // Passed through usableReportFontSize again before the three texts take it.
    const int size = admin::usableReportFontSize(m_options.reportFontSize());
    for (ReportTextEdit* e : {m_findings, m_impression, m_remark})
        e->setPointSize(size);
    // When the options show the button, the hover handlers below leave it alone.
    m_templateButton->setVisible(m_options.templateButtonShown());
}

void ExamForm::updateTemplateButtonOnCaption(const QPoint& pos)
{
    const QString clearHint = u"双击<超声所见>标签可清空超声所见输入框中的内容。"_s;
    // A permanently shown button needs no hover logic, so only the hint is set.
    if (m_options.templateButtonShown()) {
        m_context.setHint(clearHint);
        return;
    }
    // Example, compact: a pointer at x 440 is past 438, so the button shows. raise keeps it above
    // the findings title, which spans the same row.
    if (pos.x() < templateButtonThreshold(m_layout)) {
        m_templateButton->hide();
        m_context.setHint(clearHint);
    } else {
        m_templateButton->show();
        m_templateButton->raise();
        m_context.setHint(u"单击个人模板按钮可弹出个人模板窗口。"_s);
    }
}

void ExamForm::hideTemplateButtonByDefault()
{
    if (!m_options.templateButtonShown())
        m_templateButton->hide();
}

// --- report texts -------------------------------------------------------

void ExamForm::popUpReportMenu(ReportTextEdit* editor, const QPoint& globalPos)
{
    // The font-size submenu's action always stays visible; of the three clear actions only the one
    // tagged with `editor` shows.
    for (QAction* a : m_reportMenu->actions()) {
        if (a->menu())
            continue;
        a->setVisible(a->data().value<QObject*>() == editor);
    }
    m_reportMenu->popup(globalPos);
}

void ExamForm::clearDiagnosis(bool keepRemark)
{
    // The picture subsystem is asked first, then the texts are cleared here.
    Q_EMIT diagnosisPictureClearRequested();
    m_findings->clear();
    m_impression->clear();
    if (!keepRemark)
        m_remark->clear();
    // Clearing texts fires textChanged, which already resets the caption; this call also covers
    // texts that were empty.
    resetFilingIndicator();
}

void ExamForm::fillParticulars(const app::Examination& from)
{
    // The name and age are always overwritten, with empty values too.
    m_name->setText(from.name);
    if (from.sex != app::Sex::Unknown)
        m_sex->setText(app::sexCaption(from.sex));
    m_age->setText(from.age);
    // The unit is taken only with an age.
    if (!from.age.isEmpty())
        setAgeUnit(from.ageUnit);
    if (!from.department.isEmpty()) {
        m_department->setEditText(from.department);
        // The referring doctors are looked up without blanks even when the department is not in
        // the staff lists.
        fillReferringDoctors(app::withoutBlanks(from.department));
    }
    if (!from.referringDoctor.isEmpty())
        m_referringDoctor->setEditText(from.referringDoctor);
    // Kept in examination() until 新建 or forgetExternalIdentity().
    m_external = from.external;
    // The setText calls above reset the caption only when a text changed; this covers an entry
    // that changed nothing.
    resetFilingIndicator();
}

// --- 新建 ---------------------------------------------------------------

void ExamForm::clearForNewPatient()
{
    // Department, doctors, date, age unit and address title are not cleared, so they carry over to
    // the next patient.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{m_name, m_sex, m_age, m_address})
        e->clear();
    for (QPlainTextEdit* e : {m_findings, m_impression, m_remark})
        e->clear();
    // The worklist identity goes with the old patient.
    m_external = {};
    setFilingIndicator(u"记录备案"_s);
    m_name->setFocus(Qt::OtherFocusReason);
    // Emitted only after the fields are cleared.
    Q_EMIT newPatientStarted();
}

void ExamForm::newExamination()
{
    // The picture is cleared here, before the fields; the right-button path skips that.
    Q_EMIT selectionClearRequested();
    Q_EMIT diagnosisPictureClearRequested();
    clearForNewPatient();
}

// The right button on 新建: the picture stays until the grab for the new
// patient replaces it.
void ExamForm::newExaminationWithGrab()
{
    // No picture clear: the grab requested after the fields are cleared replaces the picture for
    // the new patient.
    Q_EMIT selectionClearRequested();
    clearForNewPatient();
    Q_EMIT newExaminationGrabRequested();
}

} // namespace report
