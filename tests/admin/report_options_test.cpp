// The report options as the settings file holds them, and their announcement.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "admin/report_options.h"
#include "app/gbk_text.h"
#include "app/settings_file.h"
#include "tests/support/settings_fixture.h"

using namespace Qt::StringLiterals;
using namespace admin;

namespace {

using OptionsFixture = SettingsFileFixture;

TEST_F(OptionsFixture, DefaultsWithoutASettingsFile)
{
    app::SettingsFile settings(path);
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
    app::SettingsFile settings(path);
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
    app::SettingsFile settings(path);
    ReportOptions o(settings);
    int announced = 0;
    QObject::connect(&o, &ReportOptions::changed, &o, [&] { ++announced; });
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"type", [&] { EXPECT_TRUE(o.setColourReport(false)); }},
        {"title", [&] { EXPECT_TRUE(o.setReportTitle(u"某 院"_s)); }},
        {"paper", [&] { EXPECT_TRUE(o.setPaperIsA4(true)); }},
        {"font size", [&] { EXPECT_TRUE(o.setReportFontSize(14, true)); }},
        {"review", [&] { EXPECT_TRUE(o.setReviewEnabled(true)); }},
        {"template button", [&] { EXPECT_TRUE(o.setTemplateButtonShown(true)); }},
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

// A settings file that cannot be written keeps nothing: the options stay as
// they were and nothing is announced, so no page shows a choice that the
// next start would not have.
TEST_F(OptionsFixture, AnOptionTheFileCannotKeepIsNotTakenUp)
{
    ASSERT_TRUE(QDir().mkpath(path)); // a folder in the file's place
    app::SettingsFile settings(path);
    ReportOptions o(settings);
    int announced = 0;
    QObject::connect(&o, &ReportOptions::changed, &o, [&] { ++announced; });
    const struct {
        const char* what;
        std::function<bool()> set;
    } steps[] = {
        {"type", [&] { return o.setColourReport(false); }},
        {"title", [&] { return o.setReportTitle(u"某院"_s); }},
        {"paper", [&] { return o.setPaperIsA4(true); }},
        {"font size", [&] { return o.setReportFontSize(14, true); }},
        {"review", [&] { return o.setReviewEnabled(true); }},
        {"template button", [&] { return o.setTemplateButtonShown(true); }},
    };
    for (const auto& s : steps)
        EXPECT_FALSE(s.set()) << s.what;
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(o.colourReport());
    EXPECT_EQ(o.reportTitle(), ReportOptions(settings).reportTitle());
    EXPECT_FALSE(o.paperIsA4());
    EXPECT_NE(o.reportFontSize(), 14);
    EXPECT_FALSE(o.reviewEnabled());
    EXPECT_FALSE(o.templateButtonShown());
    // Only for this run, the form's own size steps still apply.
    EXPECT_TRUE(o.setReportFontSize(14, false));
    EXPECT_EQ(announced, 1);
}

} // namespace
