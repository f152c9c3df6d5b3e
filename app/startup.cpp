/*
 * Runs the start-up steps that come before any window, in the order runStartup calls them. First
 * it takes the single-instance lock, then it settles the working folders with
 * resolveWorkingFolders. Next it moves or creates the working files with prepareWorkingFiles. Then
 * it sets aside an oversized settings file, adds a desktop shortcut and chooses the layout from
 * the settings. Each step takes the WorkingFolders that the folder step produced.
 */
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/default_stores.h"
#include "app/platform/platform.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

// One name for both places the accessory folder can take: beside the executable or in the user's
// data folder.
const char* const kAccessoryFolderName = "工作站附属文件";

void writeIfMissing(const QString& path, const QByteArray& content)
{
    // An existing file is never rewritten, even when it is empty, so a user's own store survives
    // every start.
    if (QFileInfo::exists(path))
        return;
    atomic_file::write(path, content);
}

} // namespace

QString WorkingFolders::settingsPath() const
{
    // The settings live in "set.dll" inside the accessory folder, wherever that folder was placed.
    return accessoryFile(u"set.dll"_s);
}

QString WorkingFolders::accessoryFile(const QString& name) const
{
    return QDir(accessoryFolder).filePath(name);
}

bool WorkingFolders::accessoryBesideExecutable() const
{
    // absolutePath of the accessory folder is its parent. For example, data "C:/p" and accessory
    // "C:/p/工作站附属文件" give "C:/p" on both sides, so the result is true.
    return QFileInfo(accessoryFolder).absolutePath() == QFileInfo(dataFolder).absoluteFilePath();
}

WorkingFolders resolveWorkingFolders(const QString& executablePath, const QString& tempFolder,
                                     const QString& desktopFolder, const QString& userDataFolder,
                                     const Platform& platform)
{
    WorkingFolders f;
    f.executablePath = QFileInfo(executablePath).absoluteFilePath();
    f.dataFolder = QFileInfo(executablePath).absolutePath();
    f.tempFolder = tempFolder;
    f.desktopFolder = desktopFolder;
    const QString beside = QDir(f.dataFolder).filePath(QString::fromUtf8(kAccessoryFolderName));
    // If the accessory folder already exists, the test is made inside it; otherwise it is made in
    // the executable's folder, where the accessory folder would be created.
    if (platform.canCreateFilesIn(QFileInfo(beside).isDir() ? beside : f.dataFolder))
        f.accessoryFolder = beside;
    else
        f.accessoryFolder = QDir(userDataFolder).filePath(QString::fromUtf8(kAccessoryFolderName));
    return f;
}

QString setAsideOversizedSettings(const QString& settingsPath, const QDateTime& now)
{
    const QFileInfo fi(settingsPath);
    // A missing file, or one at or under the limit, gives an empty notice and nothing is renamed.
    if (!fi.exists() || fi.size() <= kSettingsFileLimit)
        return {};
    // The aside name adds a timestamp down to the second and the suffix "过大", so each set-aside
    // file keeps its own name beside the original.
    const QString aside = settingsPath + u"."_s + now.toString(u"yyyyMMdd_HHmmss"_s) + u".过大"_s;
    // The size is reported in MB with one decimal place.
    const double mb = double(fi.size()) / (1024.0 * 1024.0);
    // When the rename fails, the file stays where it is, and the notice says this session's
    // setting changes will not be saved.
    if (!QFile::rename(settingsPath, aside))
        return u"设置文件“%1”过大（%2 MB，正常只有几KB），可能已损坏，没有读取；本次使用默认设置，设置的修改不会保存。"_s
            .arg(QDir::toNativeSeparators(settingsPath))
            .arg(mb, 0, 'f', 1);
    return u"设置文件“%1”过大（%2 MB，正常只有几KB），可能已损坏，没有读取。原文件已改名保留为“%3”；本次使用默认设置（数据库、密码等需重新设置）。"_s
        .arg(QDir::toNativeSeparators(settingsPath))
        .arg(mb, 0, 'f', 1)
        .arg(QFileInfo(aside).fileName());
}

void prepareWorkingFiles(const WorkingFolders& folders)
{
    // The folder must exist before its leftover temporaries are cleared and the older files are
    // copied into it.
    atomic_file::makeOwnFolder(folders.accessoryFolder);
    atomic_file::removeStaleTemporaries(folders.accessoryFolder);

    const QDir data(folders.dataFolder);
    // An accessory folder away from the executable means its folder cannot be
    // written: the older files there cannot be taken away, and copying them
    // over on every start would bring back stale settings and logo each time.
    // They are then copied only while the accessory folder has none.
    if (QDir(folders.accessoryFolder) != data) {
        for (const char* name : {"set.dll", "个人模板.txt", "标志图片.bmp"}) {
            const QString from = data.filePath(QString::fromUtf8(name));
            if (!QFileInfo::exists(from))
                continue;
            const QString to = folders.accessoryFile(QString::fromUtf8(name));
            if (!folders.accessoryBesideExecutable() && QFileInfo::exists(to))
                continue;
            // Remove the old file only once the copy is in place, so a failed
            // copy loses nothing.
            QFile::remove(to + u".moving"_s);
            if (QFile::copy(from, to + u".moving"_s)) {
                QFile::remove(to);
                // The source beside the executable is removed only after the copy has taken the
                // final name.
                if (QFile::rename(to + u".moving"_s, to))
                    QFile::remove(from);
            }
        }
    }

    writeIfMissing(folders.accessoryFile(u"个人模板.txt"_s), defaultTemplateStore());
    writeIfMissing(folders.accessoryFile(u"个人备注.txt"_s), defaultNoteStore());

    // These leftovers are removed from the executable's folder. A file that is absent is simply
    // skipped.
    for (const char* name : {"临时图片.bmp", "临时图片.jpg", "排序库.edb", "排序库.edt", "临时库.edb", "临时库.edt"})
        QFile::remove(data.filePath(QString::fromUtf8(name)));
}

void removeScratchDatabases(const QString& accessoryFolder)
{
    const QDir dir(accessoryFolder);
    for (const char* name : {"排序库.edb", "排序库.edt", "临时库.edb", "临时库.edt"})
        QFile::remove(dir.filePath(QString::fromUtf8(name)));
}

Layout chooseLayout(const QString& compactOnlySetting, int screenHeight)
{
    // The setting wins at any height. Otherwise a height of 899 gives Compact and a height of 900
    // gives Wide.
    if (compactOnlySetting == compactOnlyValue() || screenHeight < 900)
        return Layout::Compact;
    return Layout::Wide;
}

int centredTop(int workAreaBottom, int windowHeight)
{
    // Half the height rounded to nearest, halves to even as the platform's
    // integer conversion does.
    const int half = windowHeight / 2 + ((windowHeight % 2 != 0 && (windowHeight / 2) % 2 != 0) ? 1 : 0);
    // Example: a bottom of 1041 and a height of 700 give 520 - 350 = 170. A height of 7 gives half
    // 4, and a height of 5 gives half 2.
    return workAreaBottom / 2 - half;
}

QString instanceMarkerName()
{
    return u"chcsgzz.txt"_s;
}

StartupOutcome runStartup(Platform& platform, const QString& executablePath, const QString& tempFolder,
                          const QString& userDataFolder, int screenHeight)
{
    StartupOutcome out;
    // Without the lock, proceed stays false and no folder, file or shortcut is touched.
    if (!platform.acquireInstanceLock(QDir(tempFolder).filePath(instanceMarkerName())))
        return out;
    out.proceed = true;
    out.folders = resolveWorkingFolders(executablePath, tempFolder, platform.desktopFolder(), userDataFolder, platform);
    prepareWorkingFiles(out.folders);
    // This check runs after prepareWorkingFiles, so a set.dll just moved from beside the
    // executable is the one checked.
    out.settingsNotice = setAsideOversizedSettings(out.folders.settingsPath(), QDateTime::currentDateTime());

    const WorkingFolders& f = out.folders;
    // An empty desktop folder skips the shortcut step entirely.
    if (!f.desktopFolder.isEmpty() && !platform.desktopHasShortcutTo(f.desktopFolder, f.executablePath))
        platform.createDesktopShortcut(f.desktopFolder, f.executablePath, f.dataFolder);

    // The settings file is read only after an oversized one has been renamed aside, so that file
    // is never parsed.
    out.layout = chooseLayout(SettingsFile(f.settingsPath()).read(SettingKey::CompactOnly), screenHeight);
    return out;
}

} // namespace app
