#include "report/ui/diagnosis_page.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

#include "admin/report_options.h"
#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "capture/ui/capture_panel.h"
#include "report/quick_compose.h"
#include "report/ui/diagnosis_places.h"
#include "report/ui/exam_form.h"
#include "report/ui/organ_selection.h"
#include "report/personal_stores.h"
#include "report/ui/personal_entry_page.h"
#include "report/ui/personal_fields.h"
#include "report/ui/personal_template_window.h"

using namespace Qt::StringLiterals;

namespace {

// The quick buttons inside the group "快捷": a row under the compact
// template pages, a column beside the wide grid of boxes.
struct QuickButtons {
    QRect description, conclusion, remark, clear;
};

QuickButtons quickButtons(Layout layout)
{
    if (layout == Layout::Compact)
        return {{6, 124, 104, 28}, {118, 124, 104, 28}, {230, 124, 104, 28}, {342, 124, 104, 28}};
    return {{500, 24, 92, 34}, {500, 70, 92, 34}, {500, 116, 92, 34}, {500, 162, 92, 34}};
}

const QRect kCompactTemplateTabs{6, 18, 448, 104};
const QRect kWideQuickGroup{4, 4, 603, 252};

} // namespace

DiagnosisPage::DiagnosisPage(AppContext& context, admin::StaffLists& staff, admin::ReportOptions& options,
                             CaptureServices& capture, QWidget* parent)
    : Page(context, parent)
    , m_options(options)
{
    namespace P = diagnosis_places;
    const Layout layout = context.layout();

    // An invisible control that takes the focus from buttons.
    m_focusPark = new QWidget(this);
    m_focusPark->setObjectName(controlName(layout, "焦点停放标签"));
    m_focusPark->setGeometry(0, 0, 1, 1);
    m_focusPark->setFocusPolicy(Qt::StrongFocus);

    m_formGroup = new QGroupBox(this);
    placeControl(m_formGroup, layout, "诊断分组框", P::kFormGroup);

    QGroupBox* quickGroup = nullptr;
    if (layout == Layout::Compact) {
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
    m_templateTabs->setObjectName(controlName(layout, "模板高级选择夹"));

    m_form = new ExamForm(context, staff, options, this, m_formGroup);
    m_selection = new OrganSelection(context, this, quickGroup, m_templateTabs, m_focusPark);
    buildQuickButtons(quickGroup);

    connect(m_form, &ExamForm::selectionClearRequested, m_selection, &OrganSelection::clearSelection);

    // Capture: the video group, the picture list and the diagnosis canvas.
    m_capture = new CapturePanel(context, capture,
                                 {P::kVideoGroup.in(layout), P::kPictureListFrame.in(layout),
                                  P::kPictureListButtons.in(layout), P::kDiagnosisCanvas.in(layout)},
                                 this);
    connect(m_form, &ExamForm::diagnosisPictureClearRequested, m_capture, &CapturePanel::clearDiagnosisPicture);
    connect(m_form, &ExamForm::newExaminationGrabRequested, m_capture, &CapturePanel::grabForNewExamination);
    connect(m_capture, &CapturePanel::diagnosisPictureChangedByHand, m_form, &ExamForm::resetFilingIndicator);

    // Over the page's empty areas the hint clears, as over the page control.
    if (HintLine* hints = context.hints())
        hints->declare(this, QString());
}

void DiagnosisPage::windowFirstActivated()
{
    m_capture->windowFirstActivated();
}

void DiagnosisPage::buildQuickButtons(QWidget* quickGroup)
{
    const Layout layout = context().layout();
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
        button->setObjectName(controlName(layout, s.stem));
        button->setGeometry(s.place);
        const auto action = s.action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            (this->*action)();
            parkFocus();
        });
        if (HintLine* hints = context().hints())
            hints->declare(button, QString::fromUtf8(s.hint));
    }
}

void DiagnosisPage::parkFocus()
{
    m_focusPark->setFocus(Qt::OtherFocusReason);
}

void DiagnosisPage::quickDescription()
{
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

void DiagnosisPage::attachPersonalTemplates(report::PersonalTemplates& stores)
{
    m_personalStores = &stores;
    connect(m_form->personalTemplateButton(), &QPushButton::clicked, this, &DiagnosisPage::openPersonalTemplateWindow);
    if (context().layout() != Layout::Wide)
        return;
    auto* font = new TemplateFieldFont(context().settings(), SettingKey::WideTemplateFontSize, this);
    for (const auto kind : {PersonalEntryPage::Kind::Templates, PersonalEntryPage::Kind::Notes}) {
        auto* page = new PersonalEntryPage(kind, u"大"_s, stores, *m_form, *font, context().hints(), m_templateTabs);
        m_templateTabs->addTab(page, kind == PersonalEntryPage::Kind::Templates ? u"个人模板"_s : u"个人备注"_s);
        page->reload();
    }
}

void DiagnosisPage::openPersonalTemplateWindow()
{
    if (!m_personalStores)
        return;
    if (!m_personalWindow)
        m_personalWindow = new PersonalTemplateWindow(context(), *m_personalStores, *m_form, this);
    m_personalWindow->open();
}

void DiagnosisPage::collapsePersonalTemplateTree()
{
    if (m_personalWindow)
        m_personalWindow->templatePage()->collapseTree();
}

output::ReportValues DiagnosisPage::reportValues() const
{
    const ExamFields f = m_form->fields();
    output::ReportValues v;
    v.name = f.name;
    v.sex = f.sex;
    v.age = f.age.trimmed().isEmpty() ? QString() : f.age + f.ageUnit;
    v.addressTitle = f.addressTitle;
    v.address = f.address;
    v.department = f.department;
    v.findings = f.findings;
    v.impression = f.impression;
    v.remark = f.remark;
    v.date = f.examDate;
    v.referringDoctor = f.referringDoctor;
    v.examiningDoctor = f.examiningDoctor;
    v.picture = m_capture->diagnosisPicture();
    return v;
}
