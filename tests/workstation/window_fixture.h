#pragma once
// The whole main window on temporary folders of its own, as the shell builds
// it, for the workstation's tests.
#include <QString>

#include "app/ui/app_context.h"
#include "app/ui/layout.h"
#include "workstation/main_window.h"
#include "tests/app/test_folders.h"

struct TestWindow {
    TestFolders folders;
    app::AppContext context;
    workstation::MainWindow window;
    app::Layout layout;

    explicit TestWindow(app::Layout l)
        : context(folders.workingFolders(), l)
        , window(context)
        , layout(l)
    {
    }
    // A control by its name without 小/大.
    template <class T>
    T* find(const char* stem)
    {
        return window.findChild<T*>(app::controlName(layout, stem));
    }
};
