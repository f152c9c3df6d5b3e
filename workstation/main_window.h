#pragma once
// The main window: the page control with its six pages and the hint line.
// One class serves both layouts; the pages build their own controls.

#include <QMainWindow>

#include "app/layout_kind.h"

class AppContext;
class HintLine;
class QLabel;
class QTabWidget;
class LoginPage;
class Page;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    enum PageIndex { LoginIndex = 0, DiagnosisIndex, RecordIndex, SettingsIndex, KnowledgeIndex, HelpIndex };

    QTabWidget* pages() const { return m_pages; }
    HintLine* hintLine() const { return m_hintLine; }

    // Client size of the layout, and the window's designed outer height.
    static QSize clientSize(Layout layout);
    static int designedOuterHeight(Layout layout);

    // Places the window: left as designed, vertically centred on the work area.
    void placeOnWorkArea(const QRect& workArea);

Q_SIGNALS:
    // F4 pressed: grab a frame.
    void captureHotKeyPressed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void pageChanged(int index);
    void enableWorkingPages(bool on);
    void toggleCompactOnly();

    AppContext& m_context;
    QTabWidget* m_pages = nullptr;
    QLabel* m_hintLabel = nullptr;
    HintLine* m_hintLine = nullptr;
    LoginPage* m_loginPage = nullptr;
    QList<Page*> m_pageList;
    int m_hintLabelDoubleClicks = 0;
    bool m_wasActivated = false;
};
