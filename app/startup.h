#pragma once
// The silent start-up steps that need no window: working folders, files kept
// by older versions, default stores, leftovers, and the layout decision.

#include <QDateTime>
#include <QString>

#include "app/layout_kind.h"

namespace app {

struct WorkingFolders {
    QString executablePath;  // the running executable
    QString dataFolder;      // the executable's folder
    QString accessoryFolder; // where the working files live
    QString tempFolder;      // home of the instance marker
    QString desktopFolder;   // the user's desktop

    QString settingsPath() const;
    QString accessoryFile(const QString& name) const;
    // False when the accessory folder moved to the user's application data
    // because the executable's folder cannot be written.
    bool accessoryBesideExecutable() const;
};

class Platform;

// The accessory folder is "工作站附属文件" beside the executable. When files
// cannot be created there (a system-wide install), it goes to the user's
// application data folder instead, so an installed copy works.
WorkingFolders resolveWorkingFolders(const QString& executablePath, const QString& tempFolder,
                                     const QString& desktopFolder, const QString& userDataFolder,
                                     const Platform& platform);

// Creates the accessory folder, moves the files older versions kept beside
// the executable, writes missing default stores and removes leftovers. Every
// failure is silent; the next step runs. When the accessory folder is away
// from the executable, an older file is only copied while the accessory
// folder has none, so it never comes back over the user's newer one.
void prepareWorkingFiles(const WorkingFolders& folders);

// A settings file over kSettingsFileLimit is renamed aside (kept, not read)
// and the returned text tells the user; empty when the file is usable.
QString setAsideOversizedSettings(const QString& settingsPath, const QDateTime& now);

// Deletes the scratch databases at shutdown (a missing file is no error).
void removeScratchDatabases(const QString& accessoryFolder);

// Compact below 900 pixels of screen height, or when the settings force it.
Layout chooseLayout(const QString& compactOnlySetting, int screenHeight);

// Top edge that centres a window vertically on the work area: half the work
// area's bottom rounded down, minus half the window height rounded to nearest.
int centredTop(int workAreaBottom, int windowHeight);

// Name of the instance marker in the temporary folder.
QString instanceMarkerName();

struct StartupOutcome {
    bool proceed = false; // false: another copy runs; end quietly with code 0
    WorkingFolders folders;
    Layout layout = Layout::Compact;
    QString settingsNotice; // to show once the window is up; empty when none
};

// The start-up steps before any window exists, in order: the single-instance
// lock, the working folders and files, the desktop shortcut and the layout
// choice. The subsystems read their own settings afterwards.
StartupOutcome runStartup(Platform& platform, const QString& executablePath, const QString& tempFolder,
                          const QString& userDataFolder, int screenHeight);

} // namespace app
