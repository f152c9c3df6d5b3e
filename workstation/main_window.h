#pragma once
// The main window: the page control with its seven pages and the hint line.
// One class serves both layouts; the pages build their own controls.
//
// The window owns the long-lived services of the run (the record session,
// the staff lists, the report options) and hands each page the ones it needs
// when it builds it. It alone enables the working pages and changes the
// current page, following what the login page says happened.

#include <QMainWindow>

#include <functional>
#include <memory>

#include "app/layout_kind.h"
#include "capture/capture_region.h"
#include "capture/frame_source.h"
#include "capture/platform/global_hot_key.h"
class QLabel;
class QTabWidget;
namespace admin {
class SettingsPage;
class ReportOptions;
class StaffLists;
}

namespace records {
class RecordSession;
}
namespace report {
class PersonalTemplates;
}
namespace help {
class HelpFile;
}

namespace output {
class LogoCheckBox;
class LogoChoice;
class LogoWindow;
class ReportOutputControls;
}

namespace app {
class AppContext;
class HintLine;
class Page;
}

namespace capture {
class CapturedImageList;
class CapturePanel;
class ComposeCanvas;
class FrameGrabber;
class GrabKey;
struct CaptureServices;
}

namespace report {
class DiagnosisPage;
}

namespace records {
class BackupGroup;
class LoginPage;
class RecordPage;
}

namespace workstation {

class DepartmentStation;
class DicomStation;
class ExaminationFiling;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // When the pages behind the login page are built. AllNow: in the
    // constructor. AfterFirstPaint: the window shows with the login page and
    // the seven tabs; the other pages and the services behind them are built
    // right after the window's first paint, one part per turn of the event
    // loop, and at once when the user touches the window before that (a
    // click or a key), so nothing can reach a page that is not there yet.
    // The window's icon and the grab key come with the first of these parts.
    enum class PageBuilding { AllNow, AfterFirstPaint };

    // videoSource: where live video comes from; none gives the source the
    // command line names (the test pattern or the platform's video inputs).
    // hotKey: the system-wide grab key; none gives the platform's own.
    explicit MainWindow(app::AppContext& context, QWidget* parent = nullptr,
                        std::unique_ptr<capture::FrameSource> videoSource = nullptr,
                        std::unique_ptr<capture::GlobalHotKey> hotKey = nullptr,
                        PageBuilding building = PageBuilding::AllNow);
    ~MainWindow() override;

    // Builds what is still waiting to be built (AfterFirstPaint); nothing
    // when all is built. The accessors of the pages and services below are
    // valid once it has run.
    void completeBuild();
    bool isBuilt() const { return m_buildSteps.isEmpty(); }

    enum PageIndex { LoginIndex = 0, DiagnosisIndex, RecordIndex, StatisticsIndex, SettingsIndex, KnowledgeIndex, HelpIndex };

    QTabWidget* pages() const { return m_pages; }
    app::HintLine* hintLine() const { return m_hintLine; }
    records::LoginPage* loginPage() const { return m_loginPage; }
    report::DiagnosisPage* diagnosisPage() const { return m_diagnosisPage; }
    records::RecordPage* recordPage() const { return m_recordPage; }
    admin::SettingsPage* settingsPage() const { return m_settingsPage; }

    records::RecordSession& recordSession() const { return *m_recordSession; }
    admin::StaffLists& staffLists() const { return *m_staffLists; }
    admin::ReportOptions& reportOptions() const { return *m_reportOptions; }
    ExaminationFiling& filing() const { return *m_filing; }
    // The worklist, the sending queue and their controls on the pages.
    DicomStation& dicomStation() const { return *m_dicom; }
    DepartmentStation& departmentStation() const { return *m_department; }
    // The personal template and note stores.
    report::PersonalTemplates& personalTemplates() const { return *m_personalTemplates; }
    // The capture and output settings, read (and corrected) as the shell starts.
    capture::CaptureRegion captureRegion() const;
    capture::CaptureMode captureMode() const;
    // The capture services: the video source, the grab, the picture list and
    // the composed diagnosis picture.
    capture::CaptureServices& capture() const { return *m_capture; }
    capture::GrabKey* grabKey() const { return m_grabKey; }
    output::LogoChoice& logoChoice() const { return *m_logoChoice; }
    // The "打印报告" buttons of the diagnosis and record pages, the logo window.
    output::ReportOutputControls* diagnosisPrinting() const { return m_diagnosisPrinting; }
    output::ReportOutputControls* recordPrinting() const { return m_recordPrinting; }
    output::LogoWindow* logoWindow() const { return m_logoWindow; }
    // The help file behind the pages 知识 and 帮助.
    help::HelpFile& helpFile() const { return *m_helpFile; }

    // Client size of the layout, and the window's designed outer height.
    static QSize clientSize(app::Layout layout);
    static int designedOuterHeight(app::Layout layout);

    // Places the window: left as designed, vertically centred on the work area.
    void placeOnWorkArea(const QRect& workArea);

Q_SIGNALS:
    // F4 pressed: grab a frame.
    void captureHotKeyPressed();
    // A grab by F4 was taken (or found no video).
    void hotKeyGrabDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void pageChanged(int index);
    void enableWorkingPages(bool on);
    void openWorkingPages();
    void offerPassword();
    void toggleCompactOnly();
    void grabByHotKey();
    void buildReportOutput();
    void finishFrame(std::unique_ptr<capture::GlobalHotKey> hotKey);
    void buildServices();
    void connectWorkingPages();
    void buildNextPart();

    app::AppContext& m_context;
    // Declared before the pages they serve, so they outlive them.
    std::unique_ptr<records::RecordSession> m_recordSession;
    admin::StaffLists* m_staffLists = nullptr;
    admin::ReportOptions* m_reportOptions = nullptr;
    std::unique_ptr<capture::FrameSource> m_frameSource;
    capture::CapturedImageList* m_pictures = nullptr;
    std::unique_ptr<capture::ComposeCanvas> m_compose;
    capture::FrameGrabber* m_grabber = nullptr;
    std::unique_ptr<capture::CaptureServices> m_capture;
    capture::GrabKey* m_grabKey = nullptr;
    report::PersonalTemplates* m_personalTemplates = nullptr;
    output::LogoChoice* m_logoChoice = nullptr;
    std::unique_ptr<help::HelpFile> m_helpFile;
    QTabWidget* m_pages = nullptr;
    QLabel* m_hintLabel = nullptr;
    app::HintLine* m_hintLine = nullptr;
    records::LoginPage* m_loginPage = nullptr;
    report::DiagnosisPage* m_diagnosisPage = nullptr;
    records::RecordPage* m_recordPage = nullptr;
    admin::SettingsPage* m_settingsPage = nullptr;
    capture::CapturePanel* m_capturePanel = nullptr;
    ExaminationFiling* m_filing = nullptr;
    DicomStation* m_dicom = nullptr;
    DepartmentStation* m_department = nullptr;
    QList<app::Page*> m_pageList;
    // The parts still to build, in order (AfterFirstPaint), each run in a
    // turn of its own.
    QList<std::function<void()>> m_buildSteps;
    bool m_firstPaintSeen = false;
    records::BackupGroup* m_backup = nullptr;
    bool m_loggedIn = false; // a database was opened in this run
    int m_hintLabelDoubleClicks = 0;
    bool m_wasActivated = false;
    output::ReportOutputControls* m_diagnosisPrinting = nullptr;
    output::ReportOutputControls* m_recordPrinting = nullptr;
    output::LogoWindow* m_logoWindow = nullptr;
    output::LogoCheckBox* m_diagnosisLogo = nullptr;
    output::LogoCheckBox* m_settingsLogo = nullptr;
};

} // namespace workstation
