#pragma once
// One page with the report output controls over temporary working folders,
// the report options and the logo choice, as the workstation shell holds them.

#include <QLabel>
#include <QWidget>

#include <memory>

#include "admin/report_options.h"
#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "output/logo_choice.h"
#include "tests/app/test_folders.h"

struct OutputWorkbench {
    TestFolders folders;
    std::unique_ptr<app::AppContext> context;
    QLabel hintLabel;
    std::unique_ptr<app::HintLine> hints;
    std::unique_ptr<admin::ReportOptions> options;
    std::unique_ptr<output::LogoChoice> logo;
    std::unique_ptr<QWidget> page;

    // desktop replaces the desktop folder (a path that cannot be a folder
    // makes every export fail).
    explicit OutputWorkbench(const QString& desktop = {})
    {
        app::WorkingFolders w = folders.workingFolders();
        if (!desktop.isEmpty())
            w.desktopFolder = desktop;
        context = std::make_unique<app::AppContext>(w, app::Layout::Compact);
        hints = std::make_unique<app::HintLine>(&hintLabel);
        context->setHints(hints.get());
        options = std::make_unique<admin::ReportOptions>(context->settings());
        logo = std::make_unique<output::LogoChoice>(context->settings(), w.accessoryFolder);
        page = std::make_unique<QWidget>();
    }
    ~OutputWorkbench() { context->setHints(nullptr); }

    QString setting(app::SettingKey key) const { return context->settings().read(key); }
};
