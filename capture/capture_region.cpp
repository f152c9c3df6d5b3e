#include "capture/capture_region.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/video_label.h"

namespace {

int readCorrected(SettingsFile& s, SettingKey key, int bound, bool isMinimum)
{
    const int v = s.readInt(key);
    if ((isMinimum && v < bound) || (!isMinimum && v > bound)) {
        s.write(key, QString::number(bound));
        return bound;
    }
    return v;
}

} // namespace

CaptureRegion CaptureRegion::loadCorrected(SettingsFile& settings)
{
    CaptureRegion r;
    r.left = readCorrected(settings, SettingKey::CaptureLeft, 0, true);
    r.width = readCorrected(settings, SettingKey::CaptureWidth, kVideoLabelSize.width(), false);
    r.top = readCorrected(settings, SettingKey::CaptureTop, 0, true);
    r.height = readCorrected(settings, SettingKey::CaptureHeight, kVideoLabelSize.height(), false);
    return r;
}

CaptureMode loadCaptureMode(const SettingsFile& settings)
{
    return settings.read(SettingKey::CaptureMode).isEmpty() ? CaptureMode::Card : CaptureMode::VideoBox;
}
