/*
 * Builds the diagnosis page and wires its parts together. The exam form sits in its group box, and
 * the organ selection is given the quick group and the template tabs. Four quick buttons turn the
 * selection into findings, impression or remark text for the form, and the wide layout adds two
 * personal entry pages to the tabs. Requests from the form are either handled by the selection or
 * passed on as the page's signals, and the shell's answers come back through public methods that
 * act on the form and the selection.
 */
#include "report/ui/diagnosis_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include "admin/report_options.h"
#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "report/quick_compose.h"
#include "report/ui/diagnosis_places.h"
#include "report/ui/exam_form.h"
#include "report/ui/organ_selection.h"
#include "report/personal_stores.h"
#include "report/ui/personal_entry_page.h"
#include "report/ui/personal_fields.h"
#include "report/ui/personal_template_window.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

// The quick buttons inside the group "快捷": a row under the compact
// template pages, a column beside the wide grid of boxes.
struct QuickButtons {
    QRect description, conclusion, remark, clear;
};

// Rectangles are relative to the quick group. Compact puts four 104x28 buttons in a row at y 124,
// 112 pixels apart, just under the tabs that end at y 122. Wide stacks four 92x34 buttons at x
// 500, 46 pixels apart.
QuickButtons quickButtons(app::Layout layout)
{
    if (layout == app::Layout::Compact)
        return {{6, 124, 104, 28}, {118, 124, 104, 28}, {230, 124, 104, 28}, {342, 124, 104, 28}};
    return {{500, 24, 92, 34}, {500, 70, 92, 34}, {500, 116, 92, 34}, {500, 162, 92, 34}};
}

const QRect kCompactTemplateTabs{6, 18, 448, 104};
const QRect kWideQuickGroup{4, 4, 603, 252};

} // namespace

DiagnosisPage::DiagnosisPage(app::AppContext& context, const DiagnosisServices& services, const DiagnosisParts& parts,
                             QWidget* parent)
    : app::Page(context, parent)
    , m_options(services.options)
    , m_personalStores(services.personalTemplates)
{
    namespace P = diagnosis_places;
    const app::Layout layout = context.layout();

    // An invisible control that takes the focus from buttons.
    m_focusPark = new QWidget(this);
    // A 1x1 widget with StrongFocus, so it can accept the focus that parkFocus hands it.
    m_focusPark->setObjectName(app::controlName(layout, "焦点停放标签"));
    m_focusPark->setGeometry(0, 0, 1, 1);
    m_focusPark->setFocusPolicy(Qt::StrongFocus);

    m_formGroup = new QGroupBox(this);
    app::placeControl(m_formGroup, layout, "诊断分组框", P::kFormGroup);

    QGroupBox* quickGroup = nullptr;
    // Compact puts the tabs inside the quick group. Wide reverses this: the quick group lives on
    // the tabs' first page "快捷模板", so any later tabs come after it.
    if (layout == app::Layout::Compact) {
        quickGroup = new QGroupBox(u"快捷"_s, this);
        quickGroup->setGeometry(P::kQuickGroup.compact);
        m_templateTabs = new QTabWidget(quickGroup);
        m_templateTabs->setGeometry(kCompactTemplateTabs);
        m_templateTabs->setDocumentMode(true);
    } else {
        m_templateTabs = new QTabWidget(this);
        m_templateTabs->setGeometry(P::kTemplateTabs.wide);
        auto* quickPage = new QWidget;
        m_templateTabs->addTab(quickPage, u"快捷模板"_s);
        quickGroup = new QGroupBox(u"快捷"_s, quickPage);
        quickGroup->setGeometry(kWideQuickGroup);
    }
    quickGroup->setObjectName(u"快捷分组框"_s);
    m_templateTabs->setObjectName(app::controlName(layout, "模板高级选择夹"));

    // The selection needs the quick group, tabs and focus park built above, and the personal pages
    // take the form by reference, so the form must be built first.
    m_form = new ExamForm(context, services.staff, services.options, this, m_formGroup);
    m_selection = new OrganSelection(context, this, quickGroup, m_templateTabs, m_focusPark);
    buildQuickButtons(quickGroup);
    buildPersonalTemplatePages();

    // A clear request from the form empties the selection directly; picture and new-patient
    // requests are only relayed to the shell as this page's signals.
    connect(m_form, &ExamForm::selectionClearRequested, m_selection, &OrganSelection::clearSelection);
    connect(m_form, &ExamForm::diagnosisPictureClearRequested, this, &DiagnosisPage::diagnosisPictureClearRequested);
    connect(m_form, &ExamForm::newExaminationGrabRequested, this, &DiagnosisPage::newExaminationGrabRequested);
    connect(m_form, &ExamForm::newPatientStarted, this, &DiagnosisPage::newExaminationStarted);
    connect(m_form->filingButton(), &QPushButton::clicked, this, [this] { Q_EMIT fileRequested(examination()); });
    connect(m_form->personalTemplateButton(), &QPushButton::clicked, this, &DiagnosisPage::openPersonalTemplateWindow);

    placeParts(parts);

    // Over the page's empty areas the hint clears, as over the page control.
    if (app::HintLine* hints = context.hints())
        hints->declare(this, QString());
}

void DiagnosisPage::placeParts(const DiagnosisParts& parts)
{
    namespace P = diagnosis_places;
    const app::Layout layout = context().layout();
    // The capture callback is called only when the shell set it, with the four rectangles for the
    // current layout.
    if (parts.capture)
        parts.capture(this, P::kVideoGroup.in(layout), P::kPictureListFrame.in(layout),
                      P::kPictureListButtons.in(layout), P::kDiagnosisCanvas.in(layout));
    app::placePart(parts.printButton, this, layout, "打印诊断报告按钮", P::kPrintButton);
    app::placePart(parts.logoCheckBox, this, layout, "显示标志选择框", P::kLogoCheckBox);
    app::placePart(parts.worklistButton, this, layout, "工作列表按钮", P::kWorklistButton);
}

void DiagnosisPage::buildQuickButtons(QWidget* quickGroup)
{
    const app::Layout layout = context().layout();
    const QuickButtons places = quickButtons(layout);
    struct Spec {
        const char* stem;
        const char* caption;
        const char* hint;
        QRect place;
        void (DiagnosisPage::*action)();
    };
    const Spec specs[] = {
        {"快速描述按钮", "快速描述", "勾选完所有正常和异常选项后，快捷模板据此生成超声所见。", places.description,
         &DiagnosisPage::quickDescription},
        {"快速结论按钮", "快速结论", "勾选完所有正常和异常选项后，快捷模板据此生成超声提示。", places.conclusion,
         &DiagnosisPage::quickConclusion},
        {"快速备注按钮", "快速备注", "勾选完所有正常和异常选项后，快捷模板据此生成备注。", places.remark,
         &DiagnosisPage::quickRemark},
        {"清空选择按钮", "清空选择", "清空快捷模板当前所有选项。", places.clear, &DiagnosisPage::clearSelectionByButton},
    };
    for (const Spec& s : specs) {
        auto* button = new QPushButton(QString::fromUtf8(s.caption), quickGroup);
        button->setObjectName(app::controlName(layout, s.stem));
        button->setGeometry(s.place);
        // The member pointer is copied out of the local specs array so that the lambda keeps it.
        // Each click runs the action and then parks the focus.
        const auto action = s.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            (this->*action)();
            parkFocus();
        });
        if (app::HintLine* hints = context().hints())
            hints->declare(button, QString::fromUtf8(s.hint));
    }
}

void DiagnosisPage::parkFocus()
{
    m_focusPark->setFocus(Qt::OtherFocusReason);
}

void DiagnosisPage::quickDescription()
{
    // Findings and impression are appended to the form's text, with the colour-report option
    // passed on for the wording. The remark below replaces the old remark instead.
    m_form->appendFindings(report::quickDescription(m_selection->state(), m_options.colourReport()));
}

void DiagnosisPage::quickConclusion()
{
    m_form->appendImpression(report::quickConclusion(m_selection->state(), m_options.colourReport()));
}

void DiagnosisPage::quickRemark()
{
    m_form->replaceRemark(report::quickRemark(m_selection->state()));
}

void DiagnosisPage::clearSelectionByButton()
{
    m_selection->clearSelection();
}

// --- personal templates ---------------------------------------------------

void DiagnosisPage::buildPersonalTemplatePages()
{
    // Only the wide layout gets personal pages in the tabs. One font object, owned by the page,
    // serves both pages.
    if (context().layout() != app::Layout::Wide)
        return;
    auto* font = new TemplateFieldFont(context().settings(), app::SettingKey::WideTemplateFontSize, this);
    for (const auto kind : {PersonalEntryPage::Kind::Templates, PersonalEntryPage::Kind::Notes}) {
        auto* page = new PersonalEntryPage(kind, u"大"_s, m_personalStores, *m_form, *font, context().hints(),
                                           m_templateTabs);
        m_templateTabs->addTab(page, kind == PersonalEntryPage::Kind::Templates ? u"个人模板"_s : u"个人备注"_s);
        page->reload();
    }
}

void DiagnosisPage::openPersonalTemplateWindow()
{
    // Built on first use with the page as parent and reused afterwards, so
    // collapsePersonalTemplateTree does nothing until the window has been opened once.
    if (!m_personalWindow)
        m_personalWindow = new PersonalTemplateWindow(context(), m_personalStores, *m_form, this);
    m_personalWindow->open();
}

void DiagnosisPage::collapsePersonalTemplateTree()
{
    if (m_personalWindow)
        m_personalWindow->templatePage()->collapseTree();
}

app::Examination DiagnosisPage::examination() const
{
    return m_form->examination();
}

void DiagnosisPage::showFilingOutcome(bool stored)
{
    // Only a stored record clears the selection and the worklist identity. A failed one keeps
    // both, and the indicator is set either way.
    if (stored) {
        m_selection->clearSelection();
        m_form->forgetExternalIdentity();
    }
    m_form->setFilingIndicator(stored ? u"记录成功！"_s : u"记录失败！"_s);
}

void DiagnosisPage::fillParticulars(const app::Examination& from)
{
    m_form->fillParticulars(from);
}

void DiagnosisPage::clearSelection()
{
    m_selection->clearSelection();
}

void DiagnosisPage::diagnosisPictureChangedByHand()
{
    m_form->resetFilingIndicator();
}

} // namespace report
