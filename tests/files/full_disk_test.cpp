// Every file of ours on a full disk: the writer says it failed, the earlier
// file stays byte for byte, and no temporary file is left behind.

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include "app/atomic_file.h"
#include "app/clock.h"
#include "app/settings_file.h"
#include "capture/picture_files.h"
#include "help/help_file.h"
#include "output/export_path.h"
#include "output/logo_choice.h"
#include "output/report_painter.h"
#include "records/export/xls_writer.h"
#include "records/export/xlsx_writer.h"
#include "report/personal_store_file.h"
#include "small_disk.h"

using namespace Qt::StringLiterals;

namespace {

// An unreadable or missing file gives an empty array, so the tests first assert that the earlier
// file is non-empty; otherwise a vanished file would compare equal to an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Only the findings change between versions; 900 characters in version 2 make a larger PDF than
// version 1.
output::ReportValues report(const QString& findings)
{
    output::ReportValues v;
    v.title = u"超声检查报告"_s;
    v.examination.name = u"张三"_s;
    v.examination.sex = app::Sex::Male;
    v.examination.age = u"45"_s;
    v.examination.findings = findings;
    v.examination.impression = u"肝脏未见明显异常"_s;
    v.examination.time = QDateTime(QDate(2024, 3, 7), QTime(0, 0));
    return v;
}

// A header row plus n rows, each with a 40-character finding, so 3 rows give a small export and
// 300 a much larger one.
QList<QStringList> rows(int n)
{
    QList<QStringList> out{{u"姓名"_s, u"超声所见"_s}};
    for (int i = 0; i < n; ++i)
        out << QStringList{u"患者%1"_s.arg(i), QString(40, u'肝')};
    return out;
}

// Each pixel is derived from its coordinates, so the images are not uniform. At a side of 300, the
// image is 300 × 300 pixels at 3 bytes each, which is 270,000 bytes as a bitmap.
QImage picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, ((x ^ y) * 3) & 255));
    return image;
}

// A writer of one of our files: writes version 1 (small) or 2 (larger) to
// path and says whether it succeeded.
struct WriterCase {
    const char* name;
    QString file;
    // Takes the target path and the version (1 or 2) and returns whether the writer reported
    // success.
    std::function<bool(const QString& path, int version)> write;
    // The permission bits expected after version 1; most cases are owner-only, and the help file
    // case sets 0644.
    int mode = 0600;
};

QList<WriterCase> writers()
{
    // Static, so the logo sources and their separate settings file stay in one folder off the
    // small disk for every call of writers(); only the target itself lands on the full disk.
    static QTemporaryDir sources;
    return {
        {"settings", u"set.dll"_s,
         [](const QString& path, int version) {
             // A 3000-character value makes version 2 too large for a filled disk.
             return app::SettingsFile(path).writeValue(u"报告单"_s, u"纸张"_s, version == 1 ? u"A4"_s : QString(3000, u'六'));
         }},
        {"personal templates", u"个人模板.txt"_s,
         [](const QString& path, int version) {
             // 742 bytes fit with room on the disk; 9000 bytes do not fit once it is full.
             return report::writeStoreAtomically(path, QByteArray(version == 1 ? 742 : 9000, 'T'));
         }},
        {"xls export", u"导出.xls"_s,
         [](const QString& path, int version) {
             return records::writeXls(path, rows(version == 1 ? 3 : 300)).status == records::SpreadsheetResult::Written;
         }},
        {"xlsx export", u"导出.xlsx"_s,
         [](const QString& path, int version) {
             return records::writeXlsx(path, rows(version == 1 ? 3 : 300)).status == records::SpreadsheetResult::Written;
         }},
        {"PDF report", u"张三1.pdf"_s,
         [](const QString& path, int version) {
             return output::writeReportPdf(path, output::Paper::A4, report(version == 1 ? u"肝"_s : QString(900, u'胆')));
         }},
        {"JPEG report", u"张三1.jpg"_s,
         [](const QString& path, int version) {
             return output::writeReportPicture(path, picture(version == 1 ? 16 : 300));
         }},
        {"logo copy", u"标志图片.bmp"_s,
         [](const QString& path, int version) {
             const QString source = sources.filePath(u"logo%1.png"_s.arg(version));
             picture(version == 1 ? 8 : 200).save(source);
             app::SettingsFile settings(sources.filePath(u"set.dll"_s));
             // LogoChoice is given the target's folder, so the copy is made there; the leftover
             // check then expects only the case's file name in that folder.
             output::LogoChoice logo(settings, QFileInfo(path).absolutePath());
             return logo.adoptOwnLogo(source, nullptr);
         }},
        {"help file", u"澄衡超声工作站使用帮助.rcc"_s,
         [](const QString& path, int version) {
             // Version 1 plants a foreign manual, so that version 2 must replace it.
             if (version == 1) // an earlier manual, to be replaced by the program's own
                 return app::atomic_file::write(path, "an older manual", nullptr, 0644);
             // Only Written counts as success; Unchanged or Unwritable both return false.
             return help::HelpFile(path, app::Layout::Wide).ensure() == help::HelpFile::Check::Written;
         },
         0644},
    };
}

class FullDisk : public ::testing::TestWithParam<int> {};

TEST_P(FullDisk, KeepsTheEarlierFileAndSaysSo)
{
    // A copy, because writers() returns a new list on every call.
    const WriterCase c = writers().at(GetParam());
    SCOPED_TRACE(c.name);
    // A 2048 KB tmpfs; without root the mount fails and the test is skipped with the reason.
    SmallDisk disk(2048);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    QStringList notices;
    // Collects the texts passed to the notice handler; the handler is cleared again at the end of
    // the test.
    app::atomic_file::setUnsavedNoticeHandler([&](const QString& text) { notices << text; });

    const QString path = disk.filePath(c.file);
    ASSERT_TRUE(c.write(path, 1)) << "with room on the disk";
    const QByteArray before = readAll(path);
    ASSERT_FALSE(before.isEmpty());
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // The mask 0777 leaves out the setuid, setgid and sticky bits, so only the permission bits are
    // compared.
    EXPECT_EQ(int(st.st_mode & 0777), c.mode) << "owner-only";

    disk.fill();
    EXPECT_FALSE(c.write(path, 2)) << "a write that did not reach the disk is not reported as done";
    EXPECT_EQ(readAll(path), before) << "the earlier file stays as it was";
    // filesBeside leaves out the filler, so any extra name here is a temporary file left behind by
    // the writer.
    EXPECT_EQ(disk.filesBeside(disk.path()), QStringList{c.file}) << "no temporary file is left";
    // Only the settings writer is expected to notify the user, and exactly once.
    if (c.file == u"set.dll"_s) {
        EXPECT_EQ(notices.size(), 1) << "the user is told the setting was not saved";
    }

    // Removing the filler frees the space again, so version 2 must now be written and differ from
    // version 1.
    disk.freeUp();
    EXPECT_TRUE(c.write(path, 2)) << "with room again";
    EXPECT_NE(readAll(path), before);
    app::atomic_file::setUnsavedNoticeHandler({});
}

// The range 0 to 8 covers the eight writer cases; spaces in the names become underscores because
// test names may only contain letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Writers, FullDisk, ::testing::Range(0, 8),
                         [](const auto& info) {
                             std::string n = writers().at(info.param).name;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

// The folders' notes are written once, when the folder is made: on a full
// disk a note is whole or missing, never empty.
TEST(FullDiskNotes, FolderNotesAreWholeOrMissing)
{
    SmallDisk disk(512);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    // The disk is filled before the folders are made, so any note is written with no room left.
    disk.fill();
    output::exportPath(disk.path(), QDate(2024, 3, 7), u"张三"_s, u"pdf"_s);
    capture::ensurePictureFolder(disk.filePath(u"超声检查图片"_s));
    for (const QString& note : {disk.filePath(u"导出报告/说明.txt"_s), disk.filePath(u"超声检查图片/说明.txt"_s)}) {
        // A missing note is accepted; one that exists must have content.
        if (QFileInfo::exists(note)) {
            EXPECT_GT(QFileInfo(note).size(), 0) << qPrintable(note);
        }
    }
}

// A grab on a disk with room for part of the picture: it fails with the
// reason and leaves no cut-off picture (which the list would show) and no
// temporary file; with room again the same grab is saved whole.
TEST(FullDiskPictures, AGrabIsWholeOrNotThere)
{
    SmallDisk disk(2048);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const QString folder = disk.filePath(u"超声检查图片"_s);
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QString spare = disk.filePath(u"spare"_s);
    // Writing 100 KB now and deleting it after the fill leaves about 100 KB free, about a third of
    // the 270,000-byte picture.
    ASSERT_TRUE(app::atomic_file::write(spare, QByteArray(100 * 1024, 's')));
    disk.fill();
    QFile::remove(spare); // room for about a third of the picture
    const app::FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)));
    const QImage grab = picture(300); // a 270 KB bitmap

    const capture::SavedPicture failed = capture::savePicture(grab, folder, clock);
    EXPECT_TRUE(failed.path.isEmpty());
    EXPECT_TRUE(failed.error.contains(u"磁盘已满"_s)) << qPrintable(failed.error);
    // Only the note that ensurePictureFolder wrote may be left: no partial picture and no
    // temporary file.
    EXPECT_EQ(disk.filesBeside(folder), QStringList{u"说明.txt"_s});

    disk.freeUp();
    const capture::SavedPicture saved = capture::savePicture(grab, folder, clock);
    // The name comes from the fixed clock, 2024-03-07 09:05:30, written without leading zeros as
    // "2024-3-7 9-5-30.bmp".
    ASSERT_EQ(saved.path, QDir(folder).filePath(u"2024-3-7 9-5-30.bmp"_s)) << qPrintable(saved.error);
    // The loaded BMP may use another pixel format, so it is converted to RGB32 before comparing
    // with the grab.
    EXPECT_EQ(QImage(saved.path).convertToFormat(QImage::Format_RGB32), grab);
    struct stat st {};
    ::stat(QFile::encodeName(saved.path).constData(), &st);
    EXPECT_EQ(int(st.st_mode & 0777), 0600) << "owner-only";
    EXPECT_EQ(disk.filesBeside(folder), (QStringList{u"2024-3-7 9-5-30.bmp"_s, u"说明.txt"_s}));
}

// The reason reaches the user in words.
TEST(FullDiskNotes, SaysTheDiskIsFull)
{
    SmallDisk disk(512);
    if (!disk.skipReason().empty())
        GTEST_SKIP() << disk.skipReason();
    const QString path = disk.filePath(u"set.dll"_s);
    // 742 bytes are written with room on the disk; after the fill, an 8000-byte rewrite must fail,
    // leave the old size, and put the reason into why.
    ASSERT_TRUE(app::atomic_file::write(path, QByteArray(742, 's')));
    disk.fill();
    QString why;
    EXPECT_FALSE(app::atomic_file::write(path, QByteArray(8000, 'n'), &why));
    EXPECT_EQ(QFileInfo(path).size(), 742);
    EXPECT_TRUE(why.contains(u"磁盘已满"_s)) << qPrintable(why);
}

} // namespace
