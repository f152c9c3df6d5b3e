#pragma once
// Where the logo sits on the printed report: shifts and extra size in
// report pixels, added to the logo's designed place.

namespace app {
class SettingsFile;
}

namespace output {

struct LogoOffsets {
    int shiftX = 0;
    int shiftY = 0;
    int extraWidth = 0;
    int extraHeight = 0;

    // Reads the four values; a missing or non-numeric value reads as 0.
    static LogoOffsets load(const app::SettingsFile& settings);
};

} // namespace output
