#include "capture/capture_region.h"

#include "app/settings_file.h"
#include "app/settings_keys.h"
#include "app/video_label.h"

namespace capture {

namespace {

int readCorrected(app::SettingsFile& s, app::SettingKey key, int bound, bool isMinimum)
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

CaptureRegion CaptureRegion::loadCorrected(app::SettingsFile& settings)
{
    CaptureRegion r;
    r.left = readCorrected(settings, app::SettingKey::CaptureLeft, 0, true);
    r.width = readCorrected(settings, app::SettingKey::CaptureWidth, app::kVideoLabelSize.width(), false);
    r.top = readCorrected(settings, app::SettingKey::CaptureTop, 0, true);
    r.height = readCorrected(settings, app::SettingKey::CaptureHeight, app::kVideoLabelSize.height(), false);
    return r;
}

CaptureMode loadCaptureMode(const app::SettingsFile& settings)
{
    return settings.read(app::SettingKey::CaptureMode).isEmpty() ? CaptureMode::Card : CaptureMode::VideoBox;
}

} // namespace capture
