#pragma once
// The window "个人模板": the personal templates and the personal notes on
// two tab pages, opened beside the main window by the personal template
// button without blocking it. Its six fields share the font size of
// set/mbcztdx.

#include <QWidget>
class QTabWidget;

namespace app {
class AppContext;
}

namespace report {

class ExamForm;
class PersonalEntryPage;
class TemplateFieldFont;

class PersonalTemplates;

class PersonalTemplateWindow : public QWidget {
    Q_OBJECT
public:
    PersonalTemplateWindow(app::AppContext& context, report::PersonalTemplates& stores, ExamForm& form,
                           QWidget* parent = nullptr);

    static QSize clientSize() { return {923, 375}; }

    PersonalEntryPage* templatePage() const { return m_templates; }
    PersonalEntryPage* notePage() const { return m_notes; }
    QTabWidget* tabs() const { return m_tabs; }

    // Shows the window at the top of the screen and raises it; the trees
    // load when it is first shown.
    void open();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTabWidget* m_tabs = nullptr;
    TemplateFieldFont* m_font = nullptr;
    PersonalEntryPage* m_templates = nullptr;
    PersonalEntryPage* m_notes = nullptr;
    bool m_loaded = false;
};

} // namespace report
