/*
 * Checks the picture-file layer: file names and captions derived from the grab time, the desktop
 * picture folder with its one-time note, and saving grabs as BMP without overwriting. It also
 * covers cleaning typed patient names into folder names, moving and deleting pictures with
 * outcomes that tell the caller whether to drop the list entry, folder sizes, and the size
 * warning. The fixture sets a temporary directory as the desktop and a fixed clock, so every save
 * within one test falls in the same second and its file name is known in advance.
 */
#include "app/clock.h"
#include "app/gbk_text.h"
#include "capture/picture_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A missing or unopenable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so a file inside a patient subfolder can be written directly.
    // The ASSERT in this void helper stops only the helper, not the calling test.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QImage picture(QColor colour, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// folder is derived from the temporary desktop but not created. Tests that need it call
// ensurePictureFolder themselves, and the size test relies on it being missing.
class PictureFolder : public ::testing::Test {
protected:
    QTemporaryDir desktop;
    QString folder = capture::desktopPictureFolder(desktop.path());
    // Fixed at 2024-03-07 09:05:30, which savePicture turns into the name 2024-3-7 9-5-30.bmp.
    app::FixedClock clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30))};
};

TEST(PictureNames, FileNameAndCaption)
{
    struct Case {
        QDateTime time;
        QString name;
        QString caption;
    };
    // Names use no zero padding: 9:05:30 becomes 9-5-30 and 1 January becomes 1-1. The caption is
    // the time part after the blank, with that blank kept in front.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)), u"2024-3-7 9-5-30.bmp"_s, u" 9-5-30"_s},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), u"2025-12-31 23-59-59.bmp"_s, u" 23-59-59"_s},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), u"2026-1-1 0-0-0.bmp"_s, u" 0-0-0"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(capture::pictureFileName(c.time), c.name);
        EXPECT_EQ(capture::itemCaption(u"/home/u/Desktop/超声检查图片/"_s + c.name), c.caption);
    }
    // A same-second suffix stays part of the caption.
    EXPECT_EQ(capture::itemCaption(u"/a/2024-3-7 9-5-30-2.bmp"_s), u" 9-5-30-2"_s);
    EXPECT_EQ(capture::itemCaption(u"/a/pic.v2/picture"_s), u"/a/pic"_s) << "no blank: from the start to the last dot";
}

TEST_F(PictureFolder, FolderIsMadeOnceWithItsNote)
{
    EXPECT_EQ(folder, QDir(desktop.path()).filePath(u"超声检查图片"_s));
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QString note = QDir(folder).filePath(u"说明.txt"_s);
    const QByteArray bytes = readAll(note);
    // The note is exactly 256 bytes, GBK encoded with CRLF line ends, and ends in padding blanks.
    EXPECT_EQ(bytes.size(), 256);
    EXPECT_TRUE(bytes.startsWith(app::gbk::encode(u"说明：\r\n\r\n     软件每次截图"_s)));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\r\n          \r\n     ")));

    // The user may edit or delete the note; it is not written again.
    writeFile(note, "mine");
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    EXPECT_EQ(readAll(note), QByteArray("mine"));
}

TEST_F(PictureFolder, GrabsInOneSecondKeepTheirOwnFiles)
{
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    QStringList paths;
    for (const QColor& c : colours) {
        // The three grabs share the fixed second, so the first takes the bare name and the later
        // ones get -2 and -3; no -1 is ever used.
        const capture::SavedPicture saved = capture::savePicture(picture(c), folder, clock);
        ASSERT_FALSE(saved.path.isEmpty()) << qPrintable(saved.error);
        paths << saved.path;
    }
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), u"2024-3-7 9-5-30.bmp"_s);
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), u"2024-3-7 9-5-30-2.bmp"_s);
    EXPECT_EQ(QFileInfo(paths[2]).fileName(), u"2024-3-7 9-5-30-3.bmp"_s);
    for (int i = 0; i < 3; ++i) {
        // BMP is lossless, so each file reads back with its exact fill colour, which shows no grab
        // overwrote another.
        const QImage back(paths[i], "BMP");
        ASSERT_EQ(back.size(), QSize(40, 30));
        EXPECT_EQ(back.pixelColor(5, 5), colours[i]);
    }
}

TEST_F(PictureFolder, SaveIntoAMissingFolderFailsWithAReason)
{
    // The target is a missing subfolder. savePicture does not create it, and reports the failure
    // as an empty path with an error text.
    const capture::SavedPicture saved = capture::savePicture(picture(Qt::red), QDir(folder).filePath(u"无此文件夹"_s), clock);
    EXPECT_TRUE(saved.path.isEmpty());
    EXPECT_FALSE(saved.error.isEmpty());
}

TEST(PatientFolderNames, CleanedOrRefused)
{
    struct Case {
        QString typed;
        QString name; // empty: refused
        bool cleaned;
    };
    // Surrounding whitespace, tabs and newlines included, is trimmed without counting as cleaning,
    // and inner blanks stay. Slashes, backslashes, colons and control characters become
    // underscores. Leading and trailing dots are dropped and a double dot shrinks to one. Input
    // that is empty or only blanks, dots or a slash is refused.
    const Case cases[] = {
        {u"  张三  "_s, u"张三"_s, false},
        {u"张 三"_s, u"张 三"_s, false},
        {u"   "_s, {}, false},
        {u""_s, {}, false},
        {u"../../etc"_s, u"_._etc"_s, true},
        {u".."_s, {}, false},
        {u"..."_s, {}, false},
        {u".hidden"_s, u"hidden"_s, true},
        {u"a/b\\c:d"_s, u"a_b_c_d"_s, true},
        {u"李四\t\n"_s, u"李四"_s, false},
        {u"王\x01五"_s, u"王_五"_s, true},
        {u"C:\\Windows"_s, u"C__Windows"_s, true},
        {u"赵六."_s, u"赵六"_s, true},
        {u"/"_s, {}, false},
        {u"a..b"_s, u"a.b"_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        const capture::PatientFolderName n = capture::patientFolderName(c.typed);
        EXPECT_EQ(n.name, c.name);
        // A name and an error text exclude each other: exactly one of them is set.
        EXPECT_EQ(n.name.isEmpty(), !n.error.isEmpty());
        if (!c.name.isEmpty()) {
            EXPECT_EQ(n.cleaned, c.cleaned);
        }
        // Whatever is typed, the result never names a parent folder or a path with folders in it.
        EXPECT_FALSE(n.name.contains(u".."_s));
        EXPECT_FALSE(n.name.contains(u'/'));
    }
    EXPECT_EQ(capture::patientFolderName(u"  "_s).error, u"患者姓名不能为空，请填写图片所属患者的姓名。"_s);
}

TEST_F(PictureFolder, MoveKeepsNamesAndNeverOverwrites)
{
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QString a = capture::savePicture(picture(Qt::red), folder, clock).path;
    const QString patient = QDir(folder).filePath(u"张三"_s);
    ASSERT_TRUE(QDir().mkpath(patient));
    // A picture of the same name is in the patient folder already.
    writeFile(QDir(patient).filePath(u"2024-3-7 9-5-30.bmp"_s), "earlier");

    // The patient folder already holds a file of the same name, so the move picks the next suffix,
    // -2, and leaves the earlier file as it was.
    const capture::FileOutcome moved = capture::movePictureToPatientFolder(a, folder, patient);
    ASSERT_EQ(moved.kind, capture::FileOutcome::Done) << qPrintable(moved.error);
    EXPECT_EQ(moved.target, QDir(patient).filePath(u"2024-3-7 9-5-30-2.bmp"_s));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(readAll(QDir(patient).filePath(u"2024-3-7 9-5-30.bmp"_s)), QByteArray("earlier"));
    EXPECT_EQ(QImage(moved.target).pixelColor(1, 1), QColor(Qt::red));

    // Moving it again: it is gone already, which removes the entry quietly.
    const capture::FileOutcome again = capture::movePictureToPatientFolder(a, folder, patient);
    // The picture was moved away above, so this second move finds nothing; AlreadyGone still tells
    // the caller to drop the list entry.
    EXPECT_EQ(again.kind, capture::FileOutcome::AlreadyGone);
    EXPECT_TRUE(again.entryGoes());
}

TEST_F(PictureFolder, MoveThatFailsIsReportedAndKeepsTheEntry)
{
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QString a = capture::savePicture(picture(Qt::red), folder, clock).path;
    // A file stands where the patient folder should be.
    const QString patient = QDir(folder).filePath(u"张三"_s);
    // A plain file at the patient folder's path makes the move fail. The picture stays where it
    // was, and its entry is kept.
    writeFile(patient, "not a folder");
    const capture::FileOutcome moved = capture::movePictureToPatientFolder(a, folder, patient);
    EXPECT_EQ(moved.kind, capture::FileOutcome::Failed);
    EXPECT_FALSE(moved.entryGoes());
    EXPECT_FALSE(moved.error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a));
}

TEST_F(PictureFolder, DeleteOutcomes)
{
    ASSERT_TRUE(capture::ensurePictureFolder(folder));
    const QString a = capture::savePicture(picture(Qt::red), folder, clock).path;
    EXPECT_EQ(capture::deletePictureFile(a).kind, capture::FileOutcome::Done);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(capture::deletePictureFile(a).kind, capture::FileOutcome::AlreadyGone);

    // Something that cannot be deleted as a file (here a folder with content).
    const QString stubborn = QDir(folder).filePath(u"子文件夹"_s);
    // A folder with content in it cannot be removed as a single file, which gives the Failed
    // outcome.
    writeFile(QDir(stubborn).filePath(u"x.bmp"_s), "x");
    const capture::FileOutcome failed = capture::deletePictureFile(stubborn);
    EXPECT_EQ(failed.kind, capture::FileOutcome::Failed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(failed.entryGoes());
}

TEST_F(PictureFolder, FolderSizeCountsFilesBelowAndMissingAsZero)
{
    // The folder was never created here, so its size counts as 0 instead of an error.
    EXPECT_EQ(capture::folderSize(folder), 0);
    writeFile(QDir(folder).filePath(u"a.bmp"_s), QByteArray(1000, 'a'));
    writeFile(QDir(folder).filePath(u"张三/b.bmp"_s), QByteArray(24, 'b'));
    // 1000 bytes at the top plus 24 in a patient subfolder give 1024, so files in subfolders are
    // counted.
    EXPECT_EQ(capture::folderSize(folder), 1024);
}

TEST(FolderSizeWarning, ByTimeAndSize)
{
    const qint64 MiB = 1048576;
    const QString both = u"电脑桌面“超声检查图片”及“导出报告”两个文件夹中图片过多，建议闲暇时手动清理。\r\n删除此文件夹中的图片及文件夹不影响数据库中的数据。"_s;
    const QString pictures = u"电脑桌面“超声检查图片”文件夹中图片过多，建议闲暇时手动清理。\r\n删除此文件夹中的图片或文件夹不影响数据库中的数据。"_s;
    const QString exports = u"电脑桌面“导出报告”文件夹中图片过多，建议闲暇时手动清理。\r\n删除此文件夹中的图片及文件夹不影响数据库中的数据。"_s;
    struct Case {
        qint64 pictureBytes, exportBytes;
        QTime time;
        QString message;
    };
    // Pictures warn from 150 MiB and exports from 50 MiB; 149 and 49 stay quiet. Warnings come
    // before 10:00, and at 10:00 the same sizes give none. When both folders are over, the joint
    // message is used. Sizes are compared in MiB rounded to one decimal.
    const Case cases[] = {
        {200 * MiB, 80 * MiB, QTime(8, 0), both},
        {150 * MiB, 0, QTime(9, 59, 59), pictures},
        {0, 50 * MiB, QTime(0, 0), exports},
        {200 * MiB, 80 * MiB, QTime(10, 0), {}},
        {149 * MiB, 49 * MiB, QTime(8, 0), {}},
        // Rounded to one decimal: 149.95 MiB counts as 150.0, 149.94 does not.
        {qint64(149.95 * MiB) + 1, 0, QTime(8, 0), pictures},
        {qint64(149.94 * MiB), 0, QTime(8, 0), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capture::warnFolderSizes(c.pictureBytes, c.exportBytes, c.time), c.message)
            << c.pictureBytes << ' ' << c.exportBytes << ' ' << qPrintable(c.time.toString());
}

} // namespace
