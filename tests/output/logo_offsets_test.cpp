// The logo offsets as the settings file holds them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "output/logo_offsets.h"
#include "output/logo_choice.h"

using namespace Qt::StringLiterals;

namespace {

// The file is written in GBK with CRLF line ends under the section BZTP. tbhy and tbzy fill shiftX
// and shiftY, while a missing key and the text x both read as 0.
TEST(LogoOffsets, ReadFromTheSettingsFileWithZeroForAnythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"set.dll"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(app::gbk::encode(u"[BZTP]\r\nbztp=不显\r\ntbhy=3\r\ntbzy=-2\r\ntbzg=x\r\n"_s));
    }
    const output::LogoOffsets o = output::LogoOffsets::load(app::SettingsFile(path));
    EXPECT_EQ(o.shiftX, 3);
    EXPECT_EQ(o.shiftY, -2);
    EXPECT_EQ(o.extraWidth, 0) << "missing";
    EXPECT_EQ(o.extraHeight, 0) << "not a number";
}

TEST(ReportLogo, ChosenByTheSettings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"set.dll"_s);
    // A new SettingsFile is built on each call, so each picture follows the mode just written.
    const auto logo = [&] {
        app::SettingsFile settings(path);
        return output::LogoChoice(settings, dir.path()).picture();
    };
    const auto logoFor = [&](const QString& mode) {
        EXPECT_TRUE(app::SettingsFile(path).write(app::SettingKey::LogoMode, mode));
        return logo();
    };
    // No mode gives the built-in 106×106 logo, as 默认 does. 不显 gives none. 自选 gives 标志图片.bmp from
    // the folder, or none while that file is missing.
    EXPECT_EQ(logo().size(), QSize(106, 106)) << "no setting: the built-in logo";
    EXPECT_TRUE(logoFor(u"不显"_s).isNull());
    EXPECT_TRUE(logoFor(u"自选"_s).isNull()) << "the chosen picture is missing";
    QImage own(20, 10, QImage::Format_RGB32);
    own.fill(Qt::red);
    ASSERT_TRUE(own.save(dir.filePath(u"标志图片.bmp"_s)));
    EXPECT_EQ(logoFor(u"自选"_s).size(), QSize(20, 10));
    EXPECT_EQ(logoFor(u"默认"_s).size(), QSize(106, 106));
}

} // namespace
