#pragma once
class QWidget;

#include <QString>

namespace app {
class SettingsFile;
}

namespace capture {

// "视频设备" and "视频格式": small dialogs of our own listing the video inputs
// and the chosen input's formats. The choices are kept in the settings file
// and used from the next connection on.

class FrameSource;
struct VideoFormat;

// The remembered input and format handed to the source before it starts: the
// input when it is still there (else the first), the format when that input
// still offers it (else the device's own choice).
void rememberedVideoSettings(const app::SettingsFile& settings, FrameSource& source);

// True when the user chose (the source must connect again).
bool chooseVideoDevice(QWidget* parent, app::SettingsFile& settings, FrameSource& source);
bool chooseVideoFormat(QWidget* parent, app::SettingsFile& settings, FrameSource& source);

// "1920x1080 25-30fps NV12"; also the stored form.
QString videoFormatText(const VideoFormat& format);

} // namespace capture
