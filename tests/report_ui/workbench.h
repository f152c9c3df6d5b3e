#pragma once
// The diagnosis and settings pages on one context and one set of services,
// as the main window holds them, over a settings file in a temporary folder. Controls are found by
// their names in the layout under test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <ostream>
#include <memory>

#include "admin/report_options.h"
#include "admin/staff_lists.h"
#include "admin/ui/settings_page.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "capture/captured_image_list.h"
#include "capture/diagnosis_picture.h"
#include "capture/frame_grabber.h"
#include "capture/test_pattern_source.h"
#include "capture/ui/capture_panel.h"
#include "capture/ui/capture_services.h"
#include "report/personal_stores.h"
#include "report/ui/diagnosis_page.h"

using namespace Qt::StringLiterals;

struct Workbench {
    QTemporaryDir dir;
    app::Layout layout;
    std::unique_ptr<app::AppContext> context;
    std::unique_ptr<admin::StaffLists> staffLists;
    std::unique_ptr<admin::ReportOptions> reportOptions;
    // The capture services the shell owns; the video is not started.
    std::unique_ptr<capture::TestPatternSource> videoSource;
    std::unique_ptr<capture::CapturedImageList> pictures;
    std::unique_ptr<capture::ComposeCanvas> compose;
    std::unique_ptr<capture::FrameGrabber> grabber;
    std::unique_ptr<capture::CaptureServices> capture;
    // The personal template and note stores of the temporary folder.
    std::unique_ptr<report::PersonalTemplates> personalTemplates;
    std::unique_ptr<QWidget> host;
    capture::CapturePanel* capturePanel = nullptr;
    app::HintLine* hints = nullptr;
    report::DiagnosisPage* diagnosis = nullptr;
    admin::SettingsPage* settingsPage = nullptr;

    // `prepare` writes the settings file the workstation starts from.
    explicit Workbench(app::Layout l, const std::function<void(app::SettingsFile&)>& prepare = {})
        : layout(l)
    {
        if (prepare) {
            app::SettingsFile f(settingsPath());
            prepare(f);
        }
        start();
    }

    QString settingsPath() const { return dir.filePath(u"set.dll"_s); }

    // Closes the pages and opens them again from the settings file, as the
    // next start of the workstation would.
    void restart()
    {
        host.reset();
        personalTemplates.reset();
        capture.reset();
        grabber.reset();
        compose.reset();
        pictures.reset();
        videoSource.reset();
        reportOptions.reset();
        staffLists.reset();
        context.reset();
        start();
    }

    app::SettingsFile& settings() { return context->settings(); }
    admin::StaffLists& staff() { return *staffLists; }
    admin::ReportOptions& options() { return *reportOptions; }

    QString fileText() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? app::gbk::decode(f.readAll()) : QString();
    }

    QString hint() const { return hints->text(); }

    // A control by the stem of its name ("姓名编辑框" finds 小姓名编辑框 or
    // 大姓名编辑框), or by its full name when it has no layout prefix.
    template <class T>
    T* find(const char* stem) const
    {
        if (T* w = host->findChild<T*>(app::controlName(layout, stem)))
            return w;
        return host->findChild<T*>(QString::fromUtf8(stem));
    }

private:
    void start()
    {
        app::WorkingFolders folders;
        folders.dataFolder = dir.path();
        folders.accessoryFolder = dir.path();
        folders.desktopFolder = dir.path();
        folders.tempFolder = dir.path();
        context = std::make_unique<app::AppContext>(folders, layout);
        staffLists = std::make_unique<admin::StaffLists>(context->settings());
        reportOptions = std::make_unique<admin::ReportOptions>(context->settings());
        videoSource = std::make_unique<capture::TestPatternSource>(nullptr, QSize(320, 240));
        pictures = std::make_unique<capture::CapturedImageList>(dir.path(), QSize(64, 64));
        compose = std::make_unique<capture::ComposeCanvas>(QSize(), QSize());
        grabber = std::make_unique<capture::FrameGrabber>(*videoSource, context->settings(), *pictures, *compose, dir.path(),
                                                 layout == app::Layout::Compact ? QSize(472, 184) : QSize(592, 231));
        capture = std::make_unique<capture::CaptureServices>(capture::CaptureServices{*videoSource, *grabber, *pictures, *compose});
        host = std::make_unique<QWidget>();
        host->resize(layout == app::Layout::Compact ? QSize(996, 687) : QSize(1274, 822));
        auto* hintLabel = new QLabel(host.get());
        hints = new app::HintLine(hintLabel, host.get());
        context->setHints(hints);
        personalTemplates = std::make_unique<report::PersonalTemplates>(dir.path());
        // The capture part as the shell builds it for the page, and wired
        // as the shell wires it.
        report::DiagnosisParts parts;
        parts.capture = [this](QWidget* page, const QRect& video, const QRect& list, const QRect& buttons,
                               const QRect& canvas) {
            capturePanel = new capture::CapturePanel(*context, *capture, {video, list, buttons, canvas}, page);
        };
        diagnosis = new report::DiagnosisPage(*context, {*staffLists, *reportOptions, *personalTemplates}, parts, host.get());
        QObject::connect(diagnosis, &report::DiagnosisPage::diagnosisPictureClearRequested, capturePanel,
                         &capture::CapturePanel::clearDiagnosisPicture);
        QObject::connect(diagnosis, &report::DiagnosisPage::newExaminationGrabRequested, capturePanel,
                         &capture::CapturePanel::grabForNewExamination);
        QObject::connect(capturePanel, &capture::CapturePanel::diagnosisPictureChangedByHand, diagnosis,
                         &report::DiagnosisPage::diagnosisPictureChangedByHand);
        diagnosis->setGeometry(QRect(QPoint(0, 0), host->size()));
        settingsPage = new admin::SettingsPage(*context, *staffLists, *reportOptions, {}, host.get());
        settingsPage->setGeometry(QRect(QPoint(0, 0), host->size()));
        settingsPage->hide();
        host->show();
    }
};

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
