// The capture region and mode as the settings file holds them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "capture/capture_region.h"
#include "tests/support/settings_fixture.h"

using namespace Qt::StringLiterals;

namespace {

using SettingsFixture = SettingsFileFixture;

// Out-of-range values are corrected on load and written back: left −5 becomes 0 and width 600
// becomes 458, while top 7 and height 100 are kept as they were.
TEST_F(SettingsFixture, RegionBeyondItsBoundsIsCorrectedAndWrittenBack)
{
    writeSettings(u"[set]\r\njtqzb=-5\r\njtqkd=600\r\njtqdb=7\r\njtqgd=100\r\n"_s);
    app::SettingsFile settings(path);
    const capture::CaptureRegion r = capture::CaptureRegion::loadCorrected(settings);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width, 458);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.height, 100);
    EXPECT_EQ(stored("jtqzb"), u"0"_s);
    EXPECT_EQ(stored("jtqkd"), u"458"_s);
    EXPECT_EQ(stored("jtqdb"), u"7"_s);
    EXPECT_EQ(stored("jtqgd"), u"100"_s);
}

// With no file, the defaults cover the whole 458 × 343 label and are within bounds, so loading
// writes nothing.
TEST_F(SettingsFixture, SoundRegionAndDefaultsAreReadWithoutWriting)
{
    app::SettingsFile settings(path);
    const capture::CaptureRegion r = capture::CaptureRegion::loadCorrected(settings);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.width, 458);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.height, 343);
    EXPECT_FALSE(QFile::exists(path)) << "defaults are within bounds: nothing is written";
}

TEST_F(SettingsFixture, ModeIsTheCardUnlessAValueIsStored)
{
    // No settings file at all reads as card mode; cjfs=1 gives video-box mode.
    EXPECT_EQ(capture::loadCaptureMode(app::SettingsFile(path)), capture::CaptureMode::Card);
    writeSettings(u"[set]\r\ncjfs=1\r\n"_s);
    EXPECT_EQ(capture::loadCaptureMode(app::SettingsFile(path)), capture::CaptureMode::VideoBox);
}

} // namespace
