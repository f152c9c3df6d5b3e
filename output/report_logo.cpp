/*
 * Picks the report logo from the logo-mode setting: the built-in picture, the accessory folder's
 * bitmap, or a null image for any other mode.
 */
#include "output/report_logo.h"

#include <QDir>

#include "app/app_resources.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"

using namespace Qt::StringLiterals;

QImage loadReportLogo(const SettingsFile& settings, const QString& accessoryFolder)
{
    const QString mode = settings.read(SettingKey::LogoMode);
    if (mode == u"默认"_s)
        return builtInLogo();
    if (mode == u"自选"_s)
        return QImage(QDir(accessoryFolder).filePath(u"标志图片.bmp"_s));
    return {};
}
