// The review tool: JSON output of the three texts, the catalog listing, and
// its answer to names it does not know.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

ToolRun runTool(const QStringList& args) { return ::runTool(COMPOSE_TOOL_PATH, args, 30000); }

TEST(ComposeTool, PrintsTheThreeTextsAsJson)
{
    const ToolRun r = runTool({u"肝脏=脂肪肝"_s, u"胆囊"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\\r\\n")); // line breaks escaped, not raw
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o.value(u"impression"_s).toString(), u"1、脂肪肝。\r\n2、胆未见明显异常声像。"_s);
    EXPECT_TRUE(o.value(u"findings"_s).toString().endsWith(u"CDFI：上述脏器未探及异常血流信号。"_s));
    EXPECT_TRUE(o.value(u"remark"_s).toString().startsWith(u"肥胖者"_s));

    // Codes work as well as names; --b-mode leaves the Doppler sentence out.
    const ToolRun b = runTool({u"--b-mode"_s, u"肝脏=b"_s, u"胆囊"_s});
    ASSERT_EQ(b.exitCode, 0);
    const QJsonObject ob = QJsonDocument::fromJson(b.out).object();
    EXPECT_EQ(ob.value(u"impression"_s).toString(), o.value(u"impression"_s).toString());
    EXPECT_FALSE(ob.value(u"findings"_s).toString().contains(u"CDFI"_s));
}

TEST(ComposeTool, RejectsUnknownNamesWithExitCodeTwo)
{
    const struct {
        QStringList args;
        QString named;
    } cases[] = {
        {{u"肝"_s}, u"肝"_s},
        {{u"肝脏=脂肪"_s, u"胆囊"_s}, u"脂肪"_s},
        {{u"测排卵=a"_s}, u"a"_s},
        {{u"心脏=b"_s}, u"b"_s}, // beyond the heart's one-entry list
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.named.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(ComposeTool, ListsTheCatalogForReview)
{
    const ToolRun r = runTool({u"--catalog"_s});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.contains(u"== 8 肝脏 =="_s));
    EXPECT_TRUE(text.contains(u"    提示：脂肪肝。"_s));
    EXPECT_TRUE(text.contains(u"== 34 腹腔积液 =="_s));
}

} // namespace
