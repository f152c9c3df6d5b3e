// The review tool: JSON output of the three texts, the catalog listing, and
// its answer to names it does not know.

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

ToolRun runTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(COMPOSE_TOOL_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(ComposeTool, PrintsTheThreeTextsAsJson)
{
    const ToolRun r = runTool({u8("肝脏=脂肪肝"), u8("胆囊")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\\r\\n")); // line breaks escaped, not raw
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o.value(QStringLiteral("impression")).toString(), u8("1、脂肪肝。\r\n2、胆未见明显异常声像。"));
    EXPECT_TRUE(o.value(QStringLiteral("findings")).toString().endsWith(u8("CDFI：上述脏器未探及异常血流信号。")));
    EXPECT_TRUE(o.value(QStringLiteral("remark")).toString().startsWith(u8("肥胖者")));

    // Codes work as well as names; --b-mode leaves the Doppler sentence out.
    const ToolRun b = runTool({QStringLiteral("--b-mode"), u8("肝脏=b"), u8("胆囊")});
    ASSERT_EQ(b.exitCode, 0);
    const QJsonObject ob = QJsonDocument::fromJson(b.out).object();
    EXPECT_EQ(ob.value(QStringLiteral("impression")).toString(), o.value(QStringLiteral("impression")).toString());
    EXPECT_FALSE(ob.value(QStringLiteral("findings")).toString().contains(QStringLiteral("CDFI")));
}

TEST(ComposeTool, RejectsUnknownNamesWithExitCodeTwo)
{
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{u8("肝")}, "肝"},
        {{u8("肝脏=脂肪"), u8("胆囊")}, "脂肪"},
        {{u8("测排卵=a")}, "a"},
        {{u8("心脏=b")}, "b"}, // beyond the heart's one-entry list
    };
    for (const auto& c : cases) {
        const ToolRun r = runTool(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.named;
        EXPECT_TRUE(r.err.contains(u8(c.named))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST(ComposeTool, ListsTheCatalogForReview)
{
    const ToolRun r = runTool({QStringLiteral("--catalog")});
    ASSERT_EQ(r.exitCode, 0);
    const QString text = QString::fromUtf8(r.out);
    EXPECT_TRUE(text.contains(u8("== 8 肝脏 ==")));
    EXPECT_TRUE(text.contains(u8("    提示：脂肪肝。")));
    EXPECT_TRUE(text.contains(u8("== 34 腹腔积液 ==")));
}

} // namespace
