/*
 * Reads the logo's four offsets, one integer setting each, into the LogoOffsets that LogoChoice's
 * constructor starts from.
 */
#include "output/logo_offsets.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"

namespace output {

LogoOffsets LogoOffsets::load(const app::SettingsFile& settings)
{
    LogoOffsets o;
    o.shiftX = settings.readInt(app::SettingKey::LogoShiftX);
    o.shiftY = settings.readInt(app::SettingKey::LogoShiftY);
    o.extraWidth = settings.readInt(app::SettingKey::LogoExtraWidth);
    o.extraHeight = settings.readInt(app::SettingKey::LogoExtraHeight);
    return o;
}

} // namespace output
