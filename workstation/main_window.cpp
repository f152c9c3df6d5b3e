#include "workstation/main_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>

#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "admin/ui/password_offer_window.h"
#include "admin/ui/settings_page.h"
#include "app/app_resources.h"
#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "capture/captured_image_list.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_grabber.h"
#include "capture/frame_source.h"
#include "capture/frame_source_choice.h"
#include "capture/picture_files.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/capture_services.h"
#include "capture/ui/grab_key.h"
#include "dicom/ui/dicom_settings_group.h"
#include "dicom/ui/send_status_strip.h"
#include "help/help_file.h"
#include "help/ui/help_page.h"
#include "help/ui/knowledge_page.h"
#include "output/logo_choice.h"
#include "output/ui/logo_window.h"
#include "output/ui/report_output_controls.h"
#include "records/record_session.h"
#include "records/ui/backup_group.h"
#include "records/ui/login_page.h"
#include "records/ui/record_page.h"
#include "records/filing_picture.h"
#include "report/personal_stores.h"
#include "report/ui/diagnosis_page.h"
#include "report/ui/organ_selection.h"
#include "stats/ui/stats_page.h"
#include "dicom/ui/dicom_settings_group.h"
#include "department/ui/upload_state_label.h"
#include "workstation/department_station.h"
#include "workstation/dicom_station.h"
#include "workstation/examination_filing.h"

using namespace Qt::StringLiterals;

namespace workstation {

namespace {

const app::Placement kPageControl{{4, 4, 988, 679}, {5, 4, 1264, 813}};
const app::Placement kHintLabel{{368, 4, 620, 20}, {488, 0, 780, 28}};

} // namespace

QSize MainWindow::clientSize(app::Layout layout)
{
    return layout == app::Layout::Compact ? QSize(996, 687) : QSize(1274, 822);
}

int MainWindow::designedOuterHeight(app::Layout layout)
{
    return layout == app::Layout::Compact ? 719 : 850;
}

MainWindow::MainWindow(app::AppContext& context, QWidget* parent, std::unique_ptr<capture::FrameSource> videoSource,
                       std::unique_ptr<capture::GlobalHotKey> hotKey, PageBuilding building)
    : QMainWindow(parent)
    , m_context(context)
    , m_recordSession(std::make_unique<records::RecordSession>())
    , m_frameSource(std::move(videoSource))
{
    const app::Layout layout = context.layout();
    setObjectName(layout == app::Layout::Compact ? u"小主窗口"_s : u"大主窗口"_s);
    app::initAppResources();
    setWindowTitle(u"澄衡超声工作站 V4.2"_s);
    setFixedSize(clientSize(layout));

    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_pages = new QTabWidget(central);
    app::placeControl(m_pages, layout, "主高级选择夹", kPageControl);

    m_hintLabel = new QLabel(central);
    app::placeControl(m_hintLabel, layout, "提示透明标签", kHintLabel);
    m_hintLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_hintLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    app::setTextColour(m_hintLabel, QColor(0x1f, 0x4e, 0x79));
    m_hintLabel->installEventFilter(this); // the hidden compact-layout toggle
    m_hintLabel->raise();

    m_hintLine = new app::HintLine(m_hintLabel, this);
    context.setHints(m_hintLine);
    // Over the page control itself (its tabs and empty areas) the hint clears.
    m_hintLine->declare(m_pages, QString());

    // The login page is what the user sees first; the other tabs hold empty
    // stand-ins until their pages are built (they are disabled before a
    // login, and 帮助 is built before any click can reach it).
    m_loginPage = new records::LoginPage(context, *m_recordSession, m_pages);
    m_pageList = {m_loginPage};
    const char* const captions[] = {"登录", "诊断", "记录", "统计", "设置", "知识", "帮助"};
    m_pages->addTab(m_loginPage, QString::fromUtf8(captions[LoginIndex]));
    for (int i = DiagnosisIndex; i <= HelpIndex; ++i)
        m_pages->addTab(new QWidget, QString::fromUtf8(captions[i]));
    m_pages->setCurrentIndex(LoginIndex);
    enableWorkingPages(false);

    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    connect(m_loginPage, &records::LoginPage::loggedIn, this, [this] {
        m_loggedIn = true;
        openWorkingPages();
    });
    connect(m_loginPage, &records::LoginPage::unlocked, this, &MainWindow::openWorkingPages);
    connect(m_loginPage, &records::LoginPage::locked, this, [this] { enableWorkingPages(false); });
    connect(m_loginPage, &records::LoginPage::databaseCreatedWithoutPassword, this, &MainWindow::offerPassword);

    auto* relay = new QLabel(central);
    relay->setObjectName(app::controlName(layout, "反射标签"));
    relay->hide();
    connect(this, &MainWindow::captureHotKeyPressed, this, &MainWindow::grabByHotKey);

    // The rest of the window's frame, then the services and pages behind the
    // login page, in the order they depend on each other; the last part puts
    // the pages into their tabs.
    auto pendingHotKey = std::make_shared<std::unique_ptr<capture::GlobalHotKey>>(std::move(hotKey));
    m_buildSteps = {[this, pendingHotKey] { finishFrame(std::move(*pendingHotKey)); },
                    [this] { buildServices(); },
                    [this] {
                        m_diagnosisPage = new report::DiagnosisPage(
                            m_context, {*m_staffLists, *m_reportOptions, *m_personalTemplates},
                            report::DiagnosisParts{[this](QWidget* page, const QRect& video, const QRect& list,
                                                  const QRect& listButtons, const QRect& canvas) {
                                               m_capturePanel = new capture::CapturePanel(m_context, *m_capture,
                                                                                 {video, list, listButtons, canvas}, page);
                                           },
                                           m_diagnosisPrinting->button(), m_diagnosisLogo, m_dicom->worklistButton()},
                            m_pages);
                        m_pageList << m_diagnosisPage;
                    },
                    [this] {
                        m_recordPage = new records::RecordPage(
                            m_context, *m_recordSession, *m_staffLists,
                            {m_recordPrinting->button(), m_dicom->sendStrip(), m_department->stateLabel()}, m_pages);
                        m_pageList << m_recordPage;
                    },
                    [this] { m_pageList << new stats::StatsPage(m_context, *m_recordSession, *m_staffLists, m_pages); },
                    [this] {
                        m_settingsPage = new admin::SettingsPage(
                            m_context, *m_staffLists, *m_reportOptions,
                            {m_settingsLogo, m_backup, m_department->networkTabs(m_dicom->settingsGroup())}, m_pages);
                        m_pageList << m_settingsPage;
                    },
                    [this] { m_pageList << new help::KnowledgePage(m_context, *m_helpFile, m_pages); },
                    [this] { m_pageList << new help::HelpPage(m_context, *m_helpFile, m_pages); },
                    [this] { connectWorkingPages(); }};
    if (building == PageBuilding::AllNow)
        completeBuild();
    else
        // Watches for the first paint of the login page and for the user's
        // first touch of the window.
        QCoreApplication::instance()->installEventFilter(this);

    // In the morning, a word about picture and export folders grown large;
    // asked once the window is up, so the message stands in front of it.
    QTimer::singleShot(0, this, [this] {
        const QString desktop = m_context.folders().desktopFolder;
        const QString warning = capture::warnFolderSizes(capture::folderSize(capture::desktopPictureFolder(desktop)),
                                                capture::folderSize(QDir(desktop).filePath(u"导出报告"_s)),
                                                app::Clock::current().now().time());
        if (!warning.isEmpty())
            app::dialogs::information(this, app::dialogs::noticeTitle(), warning);
    });
}

// The icon and the grab key wait until the window is painted: decoding the
// icon and asking the display for the key are milliseconds of the start
// the user would otherwise wait for.
void MainWindow::finishFrame(std::unique_ptr<capture::GlobalHotKey> hotKey)
{
    setWindowIcon(QIcon(u":/app/icon.png"_s));
    // F4 grabs a frame from anywhere on the desktop where the platform
    // allows it, else inside the workstation's window (the hint says so).
    m_grabKey = new capture::GrabKey(this, hotKey ? std::move(hotKey) : capture::GlobalHotKey::create());
    connect(m_grabKey, &capture::GrabKey::pressed, this, &MainWindow::captureHotKeyPressed);
    if (!m_grabKey->isSystemWide())
        m_hintLine->setHint(m_grabKey->fallbackHint());
}

void MainWindow::buildServices()
{
    const app::Layout layout = m_context.layout();
    app::AppContext& context = m_context;
    m_staffLists = new admin::StaffLists(context.settings(), this);
    m_reportOptions = new admin::ReportOptions(context.settings(), this);
    if (!m_frameSource)
        m_frameSource = capture::createFrameSource(QCoreApplication::arguments());
    m_pictures = new capture::CapturedImageList(capture::desktopPictureFolder(context.folders().desktopFolder),
                                       layout == app::Layout::Compact ? QSize(64, 64) : QSize(75, 75), this);
    m_compose = std::make_unique<capture::ComposeCanvas>(QSize(), QSize());
    m_grabber = new capture::FrameGrabber(*m_frameSource, context.settings(), *m_pictures, *m_compose,
                                 capture::desktopPictureFolder(context.folders().desktopFolder),
                                 layout == app::Layout::Compact ? QSize(472, 184) : QSize(592, 231), this);
    m_capture = std::make_unique<capture::CaptureServices>(capture::CaptureServices{*m_frameSource, *m_grabber, *m_pictures, *m_compose});
    m_personalTemplates = new report::PersonalTemplates(context.folders().accessoryFolder, this);
    m_logoChoice = new output::LogoChoice(context.settings(), context.folders().accessoryFolder, this);
    m_helpFile = std::make_unique<help::HelpFile>(help::helpFilePath(context.folders()), layout);

    // Controls of other subsystems that the pages hold: built here, handed
    // to the pages' constructors, placed by the pages.
    buildReportOutput();
    m_dicom = new DicomStation(context, *m_recordSession, *m_reportOptions, this);
    m_department = new DepartmentStation(context, *m_recordSession, this);
    m_backup = new records::BackupGroup(context, *m_recordSession, nullptr);
}

void MainWindow::connectWorkingPages()
{
    // The built pages take the places of their stand-ins, in the same tabs
    // with the same captions and states; the current page stays.
    {
        const QSignalBlocker quiet(m_pages);
        const int current = m_pages->currentIndex();
        for (int i = DiagnosisIndex; i < m_pageList.size(); ++i) {
            QWidget* standIn = m_pages->widget(i);
            const QString caption = m_pages->tabText(i);
            const bool enabled = m_pages->isTabEnabled(i);
            m_pages->removeTab(i);
            m_pages->insertTab(i, m_pageList.at(i), caption);
            m_pages->setTabEnabled(i, enabled);
            delete standIn;
        }
        m_pages->setCurrentIndex(current);
    }

    // The day's backup follows a login.
    connect(m_loginPage, &records::LoginPage::loggedIn, m_backup, &records::BackupGroup::backUpAtLogin);

    // The capture and the diagnosis page: 新建 and the clearing strip clear
    // the picture, a picture changed by hand changes the form.
    connect(m_diagnosisPage, &report::DiagnosisPage::diagnosisPictureClearRequested, m_capturePanel,
            &capture::CapturePanel::clearDiagnosisPicture);
    connect(m_diagnosisPage, &report::DiagnosisPage::newExaminationGrabRequested, m_capturePanel,
            &capture::CapturePanel::grabForNewExamination);
    connect(m_capturePanel, &capture::CapturePanel::diagnosisPictureChangedByHand, m_diagnosisPage,
            &report::DiagnosisPage::diagnosisPictureChangedByHand);

    // 记录备案 on the diagnosis page files into the record page's database,
    // with the composed diagnosis picture.
    m_filing = new ExaminationFiling(*m_diagnosisPage, *m_recordPage, *m_staffLists, this);
    m_filing->setPictureSource([this] { return m_compose->image(); });
    connect(m_diagnosisPage, &report::DiagnosisPage::fileRequested, m_filing, &ExaminationFiling::file);
    connect(m_filing, &ExaminationFiling::filed, m_diagnosisPage, &report::DiagnosisPage::collapsePersonalTemplateTree);

    // The department server: every filing is queued for upload from the
    // room's own pair. Told of a filing before DICOM is: it learns the room's
    // number of the filing, which the report sent to the PACS then carries
    // as the printed one does.
    m_department->attach(*m_recordPage);
    connect(m_loginPage, &records::LoginPage::loggedIn, m_department, &DepartmentStation::databaseOpened);
    connect(m_filing, &ExaminationFiling::filed, m_department, &DepartmentStation::examinationFiled);

    // DICOM: the worklist fills the form, filing feeds the sending queue of
    // the database logged in to.
    m_dicom->attach(*m_diagnosisPage, *m_recordPage, *m_compose, *m_diagnosisPrinting, *m_recordPrinting);
    connect(m_loginPage, &records::LoginPage::loggedIn, m_dicom, &DicomStation::databaseOpened);
    connect(m_filing, &ExaminationFiling::filed, m_dicom, &DicomStation::examinationFiled);

    // The window became active before these pages were there: they hear of
    // it now (the video starts).
    if (m_wasActivated) {
        for (int i = DiagnosisIndex; i < m_pageList.size(); ++i)
            m_pageList.at(i)->windowFirstActivated();
        m_capturePanel->windowFirstActivated();
    }
}

void MainWindow::buildNextPart()
{
    if (m_buildSteps.isEmpty())
        return;
    const std::function<void()> step = m_buildSteps.takeFirst();
    step();
    if (m_buildSteps.isEmpty())
        QCoreApplication::instance()->removeEventFilter(this);
    else
        QTimer::singleShot(0, this, &MainWindow::buildNextPart);
}

void MainWindow::completeBuild()
{
    while (!m_buildSteps.isEmpty())
        buildNextPart();
}

capture::CaptureRegion MainWindow::captureRegion() const
{
    return m_grabber->region();
}

capture::CaptureMode MainWindow::captureMode() const
{
    return m_grabber->captureMode();
}

void MainWindow::grabByHotKey()
{
    // Only with the video running and the diagnosis page open to the user
    // (after a login); the page comes to the front first.
    if (!isBuilt() || !m_frameSource->isRunning() || !m_pages->isTabEnabled(DiagnosisIndex))
        return;
    if (m_pages->currentIndex() == DiagnosisIndex) {
        m_grabber->grabPicture();
        Q_EMIT hotKeyGrabDone();
        return;
    }
    m_pages->setCurrentIndex(DiagnosisIndex);
    // The page is drawn before the grab, as the user sees it come forward.
    QTimer::singleShot(50, this, [this] {
        m_grabber->grabPicture();
        Q_EMIT hotKeyGrabDone();
    });
}

MainWindow::~MainWindow()
{
    m_context.setHints(nullptr);
    if (!isBuilt()) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Parts built for pages that never came are not owned by a page.
        for (QWidget* part : std::initializer_list<QWidget*>{m_backup, m_diagnosisLogo, m_settingsLogo})
            if (part && !part->parent())
                delete part;
    }
    delete m_logoWindow;
    // The pages go first: they use the services until the end, and the
    // record database closes with them.
    disconnect(m_pages, nullptr, this, nullptr);
    m_pageList.clear();
    delete takeCentralWidget();
}

void MainWindow::placeOnWorkArea(const QRect& workArea)
{
    const int bottom = workArea.y() + workArea.height(); // the work area's bottom edge
    // The left edge stays at 50 unless the window would then run off the
    // right of the screen (the compact window on a 1024-pixel-wide screen):
    // it moves left just enough to be seen whole.
    const int designedWidth = clientSize(m_context.layout()).width() + 6;
    const int left = std::max(workArea.x(), std::min(50, workArea.x() + workArea.width() - designedWidth));
    move(left, app::centredTop(bottom, designedOuterHeight(m_context.layout())));
}

void MainWindow::buildReportOutput()
{
    // Printing, export and the medical logo of the diagnosis and record
    // pages; the settings page carries the logo check box too. The pages are
    // asked for what they show when the user prints.
    m_diagnosisPrinting = new output::ReportOutputControls(
        m_context, *m_reportOptions, *m_logoChoice, output::ReportSource::DiagnosisPage, [this] {
            output::ReportValues v;
            v.examination = m_diagnosisPage->examination();
            v.picture = m_compose->image();
            v.roomNumber = m_department->roomNumberOfForm(v.examination);
            return v;
        });
    m_diagnosisPrinting->setBeforeExport([this] {
        m_diagnosisPage->clearSelection();
        m_diagnosisPage->collapsePersonalTemplateTree();
    });
    m_recordPrinting = new output::ReportOutputControls(
        m_context, *m_reportOptions, *m_logoChoice, output::ReportSource::RecordPage, [this] {
            output::ReportValues v;
            v.examination = m_recordPage->examination();
            v.picture = records::decodeShownPicture(v.examination.picture, QSize());
            v.roomNumber = m_department->roomNumberOfShownRecord();
            return v;
        });

    m_logoWindow = new output::LogoWindow(m_context, *m_logoChoice, this);
    m_diagnosisLogo = new output::LogoCheckBox(m_context, *m_logoChoice, *m_logoWindow, nullptr);
    m_settingsLogo = new output::LogoCheckBox(m_context, *m_logoChoice, *m_logoWindow, nullptr);
}

void MainWindow::enableWorkingPages(bool on)
{
    for (int i = DiagnosisIndex; i <= KnowledgeIndex; ++i)
        m_pages->setTabEnabled(i, on);
    m_pages->setTabEnabled(HelpIndex, true);
}

void MainWindow::openWorkingPages()
{
    enableWorkingPages(true);
    m_pages->setCurrentIndex(DiagnosisIndex);
}

void MainWindow::offerPassword()
{
    auto* offer = new admin::PasswordOfferWindow(m_context, m_loginPage);
    connect(offer, &admin::PasswordOfferWindow::passwordSet, m_loginPage, &records::LoginPage::showChosenPassword);
    offer->open();
}

void MainWindow::pageChanged(int index)
{
    if (index == LoginIndex && m_loggedIn)
        m_loginPage->lock();
    if (index >= 0 && index < m_pageList.size())
        m_pageList.at(index)->activated();
    m_hintLine->setHint(QString());
}

void MainWindow::toggleCompactOnly()
{
    // Every third double-click, counted across the run, flips the setting;
    // the layout changes at the next start.
    if (++m_hintLabelDoubleClicks % 3 != 0)
        return;
    const bool forced = m_context.settings().read(app::SettingKey::CompactOnly) == app::compactOnlyValue();
    // Nothing changes before the next start: a write that failed is told by
    // the context and leaves the layout as it was.
    const bool kept = m_context.settings().write(app::SettingKey::CompactOnly, forced ? QString() : app::compactOnlyValue());
    Q_UNUSED(kept)
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!isBuilt()) {
        // While the pages behind the login page wait to be built: the first
        // paint of the login page starts building them, a touch of the
        // window by the user finishes them before the touch is handled.
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == m_loginPage && !m_firstPaintSeen) {
                m_firstPaintSeen = true;
                // Once the paint is on its way to the screen.
                QTimer::singleShot(0, this, &MainWindow::buildNextPart);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::DragEnter:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == this)
                completeBuild();
            break;
        default:
            break;
        }
    }
    if (watched == m_hintLabel && event->type() == QEvent::MouseButtonDblClick)
        toggleCompactOnly();
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !m_wasActivated) {
        m_wasActivated = true;
        for (app::Page* page : std::as_const(m_pageList))
            page->windowFirstActivated();
        // The video starts after the window's first paint (pages built
        // later hear of the activation when they are built).
        if (m_capturePanel)
            m_capturePanel->windowFirstActivated();
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The video device is let go whenever the window closes, whatever state
    // the video is in; the close is never refused.
    if (m_frameSource)
        m_frameSource->stop();
    event->accept();
}

} // namespace workstation
