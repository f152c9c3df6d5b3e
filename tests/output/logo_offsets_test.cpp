// The logo offsets as the settings file holds them.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "output/logo_offsets.h"

using namespace Qt::StringLiterals;

namespace {

TEST(LogoOffsets, ReadFromTheSettingsFileWithZeroForAnythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"set.dll"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbk::encode(u"[BZTP]\r\nbztp=不显\r\ntbhy=3\r\ntbzy=-2\r\ntbzg=x\r\n"_s));
    }
    const LogoOffsets o = LogoOffsets::load(SettingsFile(path));
    EXPECT_EQ(o.shiftX, 3);
    EXPECT_EQ(o.shiftY, -2);
    EXPECT_EQ(o.extraWidth, 0) << "missing";
    EXPECT_EQ(o.extraHeight, 0) << "not a number";
}

} // namespace
