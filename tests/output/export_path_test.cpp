/*
 * Tests exportPath. It places each exported report on the desktop under 导出报告, in one folder per
 * examination date written as a two-digit year, month and day without padding. The file is named
 * after the patient plus a number, which counts up from 1 past the files already there, separately
 * for each name, date and extension. Names are made fit for a file name and cut to a byte length.
 * A folder that cannot be made gives an empty path and a reason.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/gbk_text.h"
#include "output/export_path.h"

using namespace Qt::StringLiterals;

namespace {

TEST(ExportPath, NumbersReportsOfOnePatientPerExaminationDate)
{
    QTemporaryDir desktop;
    const QDate march7(2024, 3, 7);
    auto exportOnce = [&](const QDate& date, const QString& name) {
        const output::ExportPathResult r = output::exportPath(desktop.path(), date, name, u"jpg"_s);
        EXPECT_TRUE(r.reason.isEmpty());
        QFile file(r.path);
        // The file is created at once, so the next call finds it and takes the next number.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return QDir(desktop.path()).relativeFilePath(r.path);
    };
    // The space in 张 三 is dropped, so both spellings share one numbering.
    EXPECT_EQ(exportOnce(march7, u"张 三"_s), u"导出报告/24年3月7日/张三1.jpg"_s);
    EXPECT_EQ(exportOnce(march7, u"张三"_s), u"导出报告/24年3月7日/张三2.jpg"_s);
    EXPECT_EQ(exportOnce(QDate(2024, 12, 25), u"张三"_s), u"导出报告/24年12月25日/张三1.jpg"_s);
    EXPECT_EQ(exportOnce(march7, QString()), u"导出报告/24年3月7日/1.jpg"_s);
    // Numbering is kept per extension: two jpg files exist, yet the first pdf still gets 1.
    EXPECT_EQ(QDir(desktop.path()).relativeFilePath(
                  output::exportPath(desktop.path(), march7, u"张三"_s, u"pdf"_s).path),
              u"导出报告/24年3月7日/张三1.pdf"_s);

    QFile explanation(desktop.filePath(u"导出报告/说明.txt"_s));
    ASSERT_TRUE(explanation.open(QIODevice::ReadOnly));
    const QByteArray bytes = explanation.readAll();
    // The explanation was written by the first export, the call that created 导出报告; it is checked
    // as bytes and decoded through app::gbk.
    EXPECT_EQ(bytes.size(), 185);
    EXPECT_TRUE(app::gbk::decode(bytes).startsWith(u"说明：\r\n\r\n     如果导出报告到桌面"_s));
}

TEST(ExportPath, ExplanationIsWrittenOnlyWithTheFolder)
{
    QTemporaryDir desktop;
    QDir(desktop.path()).mkpath(u"导出报告"_s);
    output::exportPath(desktop.path(), QDate(2024, 3, 7), u"张三"_s, u"jpg"_s);
    EXPECT_FALSE(QFile::exists(desktop.filePath(u"导出报告/说明.txt"_s)));
}

TEST(ExportPath, PatientNameNeverLeavesTheDateFolder)
{
    const struct {
        QString name;
        QString safe;
    } cases[] = {
        {u"../../etc"_s, u"___.._etc"_s},
        {u"a/b\\c:d"_s, u"a_b_c_d"_s},
        {u"..."_s, u"___"_s},
        {u"李\t四\n"_s, u"李_四_"_s},
        {u"王　五"_s, u"王五"_s},
    };
    // A leading run of dots becomes underscores while later dots stay, so ../../etc gives
    // ___.._etc. Slashes, backslashes, colons, tabs and line breaks become underscores, and a
    // full-width space is removed.
    for (const auto& c : cases)
        EXPECT_EQ(output::fileNameSafe(c.name), c.safe) << c.name.toStdString();

    QTemporaryDir desktop;
    const QString path = output::exportPath(desktop.path(), QDate(2024, 3, 7), u"../../x"_s, u"jpg"_s).path;
    EXPECT_TRUE(path.startsWith(desktop.filePath(u"导出报告/24年3月7日/"_s))) << path.toStdString();
    // No /../ step remains, so the path cannot climb out of the date folder.
    EXPECT_FALSE(QDir(desktop.path()).relativeFilePath(path).contains(u"/../"_s));
}

TEST(ExportPath, UnwritableDesktopIsReported)
{
    QTemporaryDir desktop;
    // A plain file named 导出报告 stops the folder from being made.
    QFile blocker(desktop.filePath(u"导出报告"_s)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const output::ExportPathResult r = output::exportPath(desktop.path(), QDate(2024, 3, 7), u"张三"_s, u"jpg"_s);
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_FALSE(r.reason.isEmpty());
}

} // namespace

namespace {

// A name longer than a file name may be is cut as the record cuts it (30
// bytes, whole characters), so the export can be written.
TEST(ExportPath, ALongNameIsCutAsTheRecordKeepsIt)
{
    QTemporaryDir desktop;
    // Three names far over the limit: 300 Han characters, 300 ASCII letters, and a character
    // outside the Basic Multilingual Plane repeated after 王. The last needs a surrogate pair in
    // QString, so the cut must keep pairs whole.
    for (const QString& name : {QString(300, u'张'), QString(300, u'a'), u"王"_s + u"𠀀"_s.repeated(200)}) {
        const output::ExportPathResult r = output::exportPath(desktop.path(), QDate(2024, 3, 7), name, u"pdf"_s);
        ASSERT_FALSE(r.path.isEmpty());
        const QString stem = QFileInfo(r.path).completeBaseName();
        EXPECT_LE(app::gbk::encode(output::nameForFileName(name)).size(), 30);
        // chopped(1) drops the number 1, the first number for each cut name, leaving a leading
        // part of the name.
        EXPECT_TRUE(name.startsWith(stem.chopped(1))) << "a leading part of the name, whole characters";
        QFile f(r.path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(r.path);
    }
}

} // namespace
