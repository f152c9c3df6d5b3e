// The one convention of the command-line tools, checked on each of them:
// the usage on request goes to standard output with success, a wrong call
// says so on standard error with exit status 2, and none of Qt's own
// diagnostic lines reach the user.
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

ToolRun run(const char* tool, const QStringList& args) { return runTool(tool, args, 60000); }

struct Tool {
    const char* name;
    const char* path;
    QStringList badCall; // arguments the tool must refuse
};

const Tool kTools[] = {
    {"ultrasound-compose", COMPOSE_TOOL, {u"--frobnicate"_s}},
    {"ultrasound-render", RENDER_TOOL, {u"a.json"_s, u"b.txt"_s}},
    {"ultrasound-export", EXPORT_TOOL, {u"a.edb"_s, u"b.xls"_s, u"--frobnicate"_s}},
};

TEST(CommandLineTools, HelpIsARequestAnsweredOnStandardOutput)
{
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        for (const QString& ask : {u"--help"_s, u"-h"_s}) {
            const ToolRun r = run(t.path, {ask});
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_TRUE(QString::fromUtf8(r.out).startsWith(u"用法："_s)) << r.out.toStdString();
            EXPECT_TRUE(QString::fromUtf8(r.out).contains(QString::fromUtf8(t.name)));
            EXPECT_TRUE(QString::fromUtf8(r.out).contains(u"退出码"_s));
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
}

TEST(CommandLineTools, AWrongCallIsRefusedWithTheUsageAndStatusTwo)
{
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.name);
        for (const QStringList& args : {QStringList{}, t.badCall}) {
            const ToolRun r = run(t.path, args);
            EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_TRUE(r.err.contains(u"用法："_s)) << r.err.toStdString();
            if (!args.isEmpty()) {
                EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(t.name) + u"："_s)) << r.err.toStdString();
            }
        }
    }
}

TEST(CommandLineTools, AFailureIsOneLineInChineseWithoutQtNoise)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A report that cannot be written (its folder does not exist): Qt
    // itself complains about the painter; the user reads only our line.
    const QString input = dir.filePath(u"in.json"_s);
    const ToolRun example = run(RENDER_TOOL, {u"--example"_s});
    ASSERT_EQ(example.exitCode, 0);
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(example.out);
    }
    const ToolRun render = run(RENDER_TOOL, {input, dir.filePath(u"无此文件夹/报告.pdf"_s)});
    EXPECT_EQ(render.exitCode, 1);
    EXPECT_EQ(render.err.count(u'\n'), 1) << render.err.toStdString();
    EXPECT_TRUE(render.err.startsWith(u"ultrasound-render："_s)) << render.err.toStdString();
    EXPECT_FALSE(render.err.contains(u"QPainter"_s));

    const ToolRun exported = run(EXPORT_TOOL, {dir.filePath(u"无.edb"_s), dir.filePath(u"导出.xls"_s)});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_TRUE(exported.err.startsWith(u"ultrasound-export：找不到数据库"_s)) << exported.err.toStdString();

    const ToolRun composed = run(COMPOSE_TOOL, {u"肝"_s});
    EXPECT_EQ(composed.exitCode, 2);
    EXPECT_TRUE(composed.err.startsWith(u"ultrasound-compose：没有这个部位：肝"_s)) << composed.err.toStdString();
}

} // namespace
