/*
 * Builds the "个人模板" window: one shared font object, then a tab control with a template page and a
 * note page, both tied to the same stores and form. The trees stay empty until the first open(),
 * which loads both pages. Closing the window makes both pages forget their current entry and their
 * pending move.
 */
#include "report/ui/personal_template_window.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/ui/app_context.h"
#include "report/personal_stores.h"
#include "report/ui/personal_entry_page.h"
#include "report/ui/personal_fields.h"

using namespace Qt::StringLiterals;

namespace report {

PersonalTemplateWindow::PersonalTemplateWindow(app::AppContext& context, report::PersonalTemplates& stores, ExamForm& form,
                                               QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"个人模板窗口"_s);
    setWindowTitle(u"个人模板"_s);
    setFixedSize(clientSize());

    // The font size first: the fields take it as they are built.
    m_font = new TemplateFieldFont(context.settings(), app::SettingKey::TemplateWindowFontSize, this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"窗个人模板选择夹"_s);
    m_templates = new PersonalEntryPage(PersonalEntryPage::Kind::Templates, u"窗"_s, stores, form, *m_font,
                                        context.hints(), m_tabs);
    m_notes = new PersonalEntryPage(PersonalEntryPage::Kind::Notes, u"窗"_s, stores, form, *m_font, context.hints(),
                                    m_tabs);
    m_tabs->addTab(m_templates, u"个人模板"_s);
    m_tabs->addTab(m_notes, u"个人备注"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
}

void PersonalTemplateWindow::open()
{
    // m_loaded is set before loading, so the trees are read from the file only on the first open.
    if (!m_loaded) {
        m_loaded = true;
        m_templates->reload();
        m_notes->reload();
    }
    if (!isVisible()) {
        // At the top of the screen, across its middle.
        if (QScreen* screen = (parentWidget() ? parentWidget()->screen() : this->screen())) {
            const QRect area = screen->availableGeometry();
            move(area.x() + (area.width() - frameGeometry().width()) / 2, area.y());
        }
    }
    show();
    raise();
    activateWindow();
}

void PersonalTemplateWindow::closeEvent(QCloseEvent* event)
{
    m_templates->forget();
    m_notes->forget();
    event->accept();
}

} // namespace report
