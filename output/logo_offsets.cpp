#include "output/logo_offsets.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"

LogoOffsets LogoOffsets::load(const SettingsFile& settings)
{
    LogoOffsets o;
    o.shiftX = settings.readInt(SettingKey::LogoShiftX);
    o.shiftY = settings.readInt(SettingKey::LogoShiftY);
    o.extraWidth = settings.readInt(SettingKey::LogoExtraWidth);
    o.extraHeight = settings.readInt(SettingKey::LogoExtraHeight);
    return o;
}
