#include "capture/capture_region.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/video_label.h"

namespace {

int readCorrected(SettingsFile& s, SettingKey key, int bound, bool isMinimum)
{
    const int v = s.readInt(key);
    if ((isMinimum && v < bound) || (!isMinimum && v > bound)) {
        // The corrected value is used now; written back when the file can be
        // written (the failure is told where every settings write is told).
        const bool kept = s.write(key, QString::number(bound));
        Q_UNUSED(kept)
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
