// The report options as the settings file holds them, and their announcement.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "admin/report_options.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"

using namespace Qt::StringLiterals;
using namespace admin;

namespace {

struct OptionsFixture : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath(u"set.dll"_s);

    void writeSettings(const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gbk::encode(text));
    }
};

TEST_F(OptionsFixture, DefaultsWithoutASettingsFile)
{
    SettingsFile settings(path);
    const ReportOptions o(settings);
    EXPECT_EQ(o.reportTitle(), u"XX医院超声影像报告单"_s);
    EXPECT_EQ(o.reportFontSize(), 10);
    EXPECT_TRUE(o.colourReport());
    EXPECT_FALSE(o.paperIsA4());
    EXPECT_FALSE(o.reviewEnabled());
    EXPECT_FALSE(o.templateButtonShown());
    EXPECT_FALSE(QFile::exists(path)) << "reading writes nothing";
}

TEST_F(OptionsFixture, ValuesReadFromTheSettingsFile)
{
    writeSettings(u"[set]\r\nbgdzz=1\r\nbgdlx=1\r\nqybgsh=真\r\nxsanniu=显示\r\nztdx=abc\r\nbgdbt=某院报告\r\n"_s);
    SettingsFile settings(path);
    const ReportOptions o(settings);
    EXPECT_TRUE(o.paperIsA4());
    EXPECT_FALSE(o.colourReport());
    EXPECT_TRUE(o.reviewEnabled());
    EXPECT_EQ(o.templateButtonMode(), u"显示"_s);
    EXPECT_EQ(o.reportFontSize(), 0) << "non-numeric text reads as 0";
    EXPECT_EQ(o.reportTitle(), u"某院报告"_s);
}

// The pages showing an option follow changed(): every change is announced
// once and read back the same at the next start.
TEST_F(OptionsFixture, EveryChangeIsStoredAndAnnouncedOnce)
{
    SettingsFile settings(path);
    ReportOptions o(settings);
    int announced = 0;
    QObject::connect(&o, &ReportOptions::changed, &o, [&] { ++announced; });
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"type", [&] { o.setColourReport(false); }},
        {"title", [&] { o.setReportTitle(u"某 院"_s); }},
        {"paper", [&] { o.setPaperIsA4(true); }},
        {"font size", [&] { o.setReportFontSize(14, true); }},
        {"review", [&] { o.setReviewEnabled(true); }},
        {"template button", [&] { o.setTemplateButtonShown(true); }},
    };
    for (const Step& s : steps) {
        announced = 0;
        s.run();
        EXPECT_EQ(announced, 1) << s.what;
    }
    const ReportOptions next(settings);
    EXPECT_FALSE(next.colourReport());
    EXPECT_EQ(next.reportTitle(), u"某院"_s);
    EXPECT_TRUE(next.paperIsA4());
    EXPECT_EQ(next.reportFontSize(), 14);
    EXPECT_TRUE(next.reviewEnabled());
    EXPECT_TRUE(next.templateButtonShown());
}

} // namespace
