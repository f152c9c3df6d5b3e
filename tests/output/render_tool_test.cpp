// ultrasound-render checks every key of its input before drawing: a wrong
// type, a value outside the allowed ones, a date that does not exist or an
// unknown key is named, one line per fault, and nothing is written.
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/tool_run.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the render tool whose path RENDER_TOOL holds, with a 60 s limit, collecting its exit code
// and error output.
ToolRun render(const QStringList& args) { return runTool(RENDER_TOOL, args, 60000); }

// The tool's own --example output is the valid input every case starts from, so each case changes
// only the key under test. Output that is not a JSON object gives an empty object.
QJsonObject example()
{
    QProcess p;
    p.start(QString::fromUtf8(RENDER_TOOL), {u"--example"_s});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

class RenderTool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every write goes to the same 输入.json, truncated first, so a case never sees the previous
    // case's input.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(u"输入.json"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QString write(const QJsonObject& json) { return write(QJsonDocument(json).toJson()); }

    QTemporaryDir dir;
};

// The output's suffix selects PDF or JPEG. Each run must succeed with nothing on standard error
// and produce more than 1000 bytes.
TEST_F(RenderTool, TheExampleDrawsBothKinds)
{
    const QString input = write(example());
    for (const QString& name : {u"报告.pdf"_s, u"报告.jpg"_s}) {
        const ToolRun r = render({input, dir.filePath(name)});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_GT(QFileInfo(dir.filePath(name)).size(), 1000);
    }
}

// Without a room number (key left out or empty) the report is drawn exactly
// as before the key existed; with one, it is drawn on it.
TEST_F(RenderTool, AnEmptyRoomNumberDrawsTheReportAsWithout)
{
    // Three PNG files are compared byte for byte: key removed, key empty and key set. The first
    // two must be equal and the third must differ.
    QJsonObject json = example();
    json.remove(u"roomNumber"_s);
    QByteArray drawn[3];
    const QString numbers[] = {QString(), u""_s, u"B2-20240307-0012"_s};
    for (int i = 0; i < 3; ++i) {
        // The first pass keeps the key removed; later passes insert the empty and the real number.
        if (i > 0)
            json.insert(u"roomNumber"_s, numbers[i]);
        const QString out = dir.filePath(u"报告%1.png"_s.arg(i));
        const ToolRun r = render({write(json), out});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        drawn[i] = f.readAll();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_NE(drawn[0], drawn[2]);
}

TEST_F(RenderTool, EveryFaultOfTheInputIsNamedAndNothingIsDrawn)
{
    // with() starts from the example, sets the given keys, then removes the listed ones, and
    // returns the JSON text.
    const auto with = [](std::initializer_list<std::pair<QString, QJsonValue>> changes,
                         const QStringList& removed = {}) {
        QJsonObject json = example();
        for (const auto& [key, value] : changes)
            json.insert(key, value);
        for (const QString& key : removed)
            json.remove(key);
        return QJsonDocument(json).toJson();
    };
    const struct {
        const char* what;
        QByteArray input;
        QStringList said; // each must appear, one line each
    } cases[] = {
        {"an array instead of an object", "[1,2]", {u"JSON 对象"_s}},
        {"not JSON at all", "{\"name\": ", {u"不是有效的 JSON"_s}},
        {"a day that does not exist", with({{u"date"_s, u"2024-02-30"_s}}), {u"“2024-02-30”不是一个存在的日期"_s}},
        {"a date in another notation", with({{u"date"_s, u"2024/03/07"_s}}), {u"“2024/03/07”不是一个存在的日期"_s}},
        {"no date", with({}, {u"date"_s}), {u"缺少键“date”"_s}},
        {"a paper we do not print on", with({{u"paper"_s, u"B5"_s}}), {u"键“paper”只能是“16k”、“a4”"_s}},
        {"a number for the sex", with({{u"sex"_s, 1}}), {u"键“sex”只能是空、“男”、“女”"_s}},
        {"an age unit that is none", with({{u"ageUnit"_s, u"年"_s}}), {u"键“ageUnit”"_s}},
        {"an address title that is none", with({{u"addressTitle"_s, u"电话"_s}}), {u"键“addressTitle”"_s}},
        {"text where a flag belongs", with({{u"review"_s, u"yes"_s}}), {u"键“review”应为 true 或 false"_s}},
        {"a number where text belongs", with({{u"name"_s, 7}}), {u"键“name”应为文本"_s}},
        {"an unknown key (a typing error)", with({{u"findngs"_s, u"…"_s}}), {u"不认识的键“findngs”"_s}},
        {"a logo mode that is none", with({{u"logo"_s, QJsonObject{{u"mode"_s, u"彩色"_s}}}}), {u"键“logo.mode”"_s}},
        {"an own logo without its file", with({{u"logo"_s, QJsonObject{{u"mode"_s, u"自选"_s}}}}), {u"logo.file"_s}},
        {"a fractional logo offset", with({{u"logo"_s, QJsonObject{{u"tbhy"_s, 1.5}}}}), {u"键“logo.tbhy”应为整数"_s}},
        {"three faults at once",
         with({{u"sex"_s, 1}, {u"paper"_s, u"B5"_s}, {u"date"_s, u"2024-13-01"_s}}),
         {u"键“sex”"_s, u"键“paper”"_s, u"键“date”"_s}},
    };
    const QString output = dir.filePath(u"报告.pdf"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun r = render({write(c.input), output});
        // Exit code 2 marks faulty input, unlike the 1 for an unreadable picture in the next test.
        EXPECT_EQ(r.exitCode, 2);
        for (const QString& s : c.said)
            EXPECT_TRUE(r.err.contains(s)) << r.err.toStdString();
        // Only the text before the usage section 用法： is counted. There must be one non-empty line
        // per fault, so three faults give three lines.
        const QStringList lines = r.err.section(u"用法："_s, 0, 0).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.said.size()) << "one line per fault: " << r.err.toStdString();
        // The same output path is used for every case, and none may leave it existing.
        EXPECT_FALSE(QFileInfo::exists(output));
    }
}

TEST_F(RenderTool, AnUnreadablePictureFailsInsteadOfLeavingItOut)
{
    QJsonObject json = example();
    json.insert(u"picture"_s, dir.filePath(u"无此图片.bmp"_s));
    const ToolRun r = render({write(json), dir.filePath(u"报告.jpg"_s)});
    // A missing picture is a drawing failure, exit 1, and the message names the file.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"无此图片.bmp"_s)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"报告.jpg"_s)));
}

// A report's input is a few KB: an input beyond 4 MB (a wrong file, a
// device that never ends) is refused after reading just past the limit, and
// a text longer than the pages can hold is refused before it is laid out.
TEST_F(RenderTool, InputBeyondAReportIsRefusedAndNothingIsDrawn)
{
    // 4 MiB is 4194304 bytes. The example padded with spaces to exactly that size is drawn, one
    // byte more is refused, and so is /dev/zero, which never ends. Findings of 20001 characters
    // are refused by their length instead.
    constexpr qint64 limit = 4 * 1024 * 1024;
    const QByteArray json = QJsonDocument(example()).toJson();
    QJsonObject longFindings = example();
    longFindings.insert(u"findings"_s, QString(20001, u'字'));
    const struct {
        const char* what;
        QByteArray input; // empty: read from /dev/zero
        int exitCode;
        QString said;
    } cases[] = {
        {"a report padded to the limit", json + QByteArray(limit - json.size(), ' '), 0, {}},
        {"one byte beyond", json + QByteArray(limit + 1 - json.size(), ' '), 2, u"超过4 MB"_s},
        {"a device without end", {}, 2, u"超过4 MB"_s},
        {"findings longer than pages hold", QJsonDocument(longFindings).toJson(), 2, u"“超声所见”有20001个字"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty input means reading /dev/zero.
        const QString input = c.input.isEmpty() ? u"/dev/zero"_s : write(c.input);
        for (const QString& name : {u"报告.pdf"_s, u"报告.jpg"_s}) {
            const QString output = dir.filePath(name);
            // Removed first, so the file's existence afterwards shows this run's result alone.
            QFile::remove(output);
            const ToolRun r = render({input, output});
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
            // In the passing case said is empty, and an empty string is contained in any text, so
            // this line checks nothing there.
            EXPECT_TRUE(r.err.contains(c.said)) << r.err.toStdString();
            EXPECT_EQ(QFileInfo::exists(output), c.exitCode == 0) << name.toStdString();
        }
    }
}

} // namespace
