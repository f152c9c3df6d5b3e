#include "workstation/workstation.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QStandardPaths>

#include "app/platform/platform.h"
#include "app/startup.h"
#include "app/ui/app_context.h"
#include "workstation/main_window.h"

int runWorkstation(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ChengHengUltrasound"));
    QApplication::setOrganizationName(QStringLiteral("ChengHeng"));

    QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;

    auto platform = Platform::create();
    WorkstationState state;
    const StartupOutcome start = runStartup(*platform, QCoreApplication::applicationFilePath(), QDir::tempPath(),
                                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                            screenHeight, state);
    if (!start.proceed)
        return 0;

    int code = 0;
    {
        AppContext context(start.folders, std::move(state), start.layout);
        MainWindow window(context);
        if (screen)
            window.placeOnWorkArea(screen->availableGeometry());
        window.show();
        code = app.exec();
    }
    // Shutdown: every database is closed with its page; the scratch
    // databases go.
    removeScratchDatabases(start.folders.accessoryFolder);
    (void)code;
    return 0;
}
