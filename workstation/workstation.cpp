#include "workstation/workstation.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

#include "app/atomic_file.h"
#include "app/platform/display.h"
#include "app/platform/platform.h"
#include "app/ui/dialogs.h"
#include "app/startup.h"
#include "app/ui/app_context.h"
#include "workstation/first_paint_probe.h"
#include "workstation/main_window.h"

using namespace Qt::StringLiterals;

namespace workstation {

bool installQtChinese(QTranslator& translator)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // "qt" gathers the texts of every Qt module; "qtbase" alone still
    // covers the dialogs and menus.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator.load(chinese, u"qt"_s, u"_"_s, folder) && !translator.load(chinese, u"qtbase"_s, u"_"_s, folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

int runWorkstation(int argc, char** argv)
{
    // Qt aborts when it finds no display; the person starting the
    // workstation is told why instead, and the exit status says it failed.
    if (const QString reason = app::displayUnavailableReason(argc, argv); !reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(reason));
        return 1;
    }
    QApplication app(argc, argv);
    // Records, pictures and exports are personal data: new files and
    // folders are readable by this account only.
    app::atomic_file::restrictNewFilesToOwner();
    QApplication::setApplicationName(u"ChengHengUltrasound"_s);
    QApplication::setOrganizationName(u"ChengHeng"_s);
    // The user reads Chinese in Qt's own dialogs and menus too.
    QTranslator qtChinese;
    installQtChinese(qtChinese);

    QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;

    auto platform = app::Platform::create();
    const app::StartupOutcome start = app::runStartup(*platform, QCoreApplication::applicationFilePath(), QDir::tempPath(),
                                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                            screenHeight);
    if (!start.proceed)
        return 0;

    int code = 0;
    {
        app::AppContext context(start.folders, start.layout);
        MainWindow window(context);
        if (screen)
            window.placeOnWorkArea(screen->availableGeometry());
        watchFirstPaint(window);
        window.show();
        if (!start.settingsNotice.isEmpty())
            QTimer::singleShot(0, &window, [&window, &start] {
                app::dialogs::error(&window, app::dialogs::noticeTitle(), start.settingsNotice);
            });
        code = app.exec();
    }
    // Shutdown: every database is closed with its page; the scratch
    // databases go.
    app::removeScratchDatabases(start.folders.accessoryFolder);
    return code;
}

} // namespace workstation
