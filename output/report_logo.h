#pragma once
// The logo printed on the report, as the settings choose it.

#include <QImage>

class SettingsFile;

// "默认": the built-in logo; "自选": the user's picture 标志图片.bmp in the
// accessory folder; anything else ("不显"): no logo (a null picture). A
// chosen picture that cannot be read is no logo either.
QImage loadReportLogo(const SettingsFile& settings, const QString& accessoryFolder);
