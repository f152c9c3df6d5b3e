/*
 * Tests CapturedImageList against real files in a temporary desktop folder. The FivePictures
 * fixture saves five pictures of different colours through savePicture, using a fixed clock moved
 * on one second per picture, and appends each saved path and image to the list, so the captions
 * run from " 9-5-30" to " 9-5-34". The tests remove ranges with and without deleting the files,
 * check that thumbnails stay with their entries, report a file that cannot be deleted, and move
 * ranges into a patient subfolder. Each table case builds its own FivePictures, so no case sees
 * another case's files.
 */
#include "app/clock.h"
#include "capture/captured_image_list.h"
#include "capture/picture_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Five grabs a second apart into a temporary desktop, listed in order.
struct FivePictures {
    // Members are initialised in declaration order, so the temporary desktop must come first, then
    // the folder derived from its path, then the list built on that folder.
    QTemporaryDir desktop;
    QString folder = capture::desktopPictureFolder(desktop.path());
    capture::CapturedImageList list{folder, QSize(64, 64)};

    FivePictures()
    {
        capture::ensurePictureFolder(folder);
        // The clock is pinned and moved on one second per picture, so each saved picture gets its
        // own name and caption, from 09:05:30 to 09:05:34.
        app::FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)));
        for (int i = 0; i < 5; ++i) {
            QImage picture(80, 60, QImage::Format_RGB32);
            // Hues 0, 60, 120, 180 and 240 give five distinct colours, so a thumbnail's centre
            // pixel shows which entry it came from.
            picture.fill(QColor::fromHsv(i * 60, 255, 255));
            list.appendPicture(capture::savePicture(picture, folder, clock).path, picture);
            clock.set(clock.now().addSecs(1));
        }
    }
};

class PictureList : public ::testing::Test, protected FivePictures {
protected:
    // Checking the first caption before every test makes a change in naming or caption format fail
    // at once, not deep inside a test.
    void SetUp() override { ASSERT_EQ(list.caption(0), u" 9-5-30"_s); }
};

TEST(PictureListRemoval, Table)
{
    struct Case {
        const char* what;
        int first, last;
        bool deleteFiles;
        QStringList remaining; // captions
    };
    // With entries 0 to 4, removing 2 alone leaves four captions, removing 0 to 2 leaves only
    // those of 33 and 34 seconds, and removing 0 to 4 empties the list.
    const Case cases[] = {
        {"删此项不删文件 on the third", 2, 2, false, {u" 9-5-30"_s, u" 9-5-31"_s, u" 9-5-33"_s, u" 9-5-34"_s}},
        {"删此项且删文件 on the third", 2, 2, true, {u" 9-5-30"_s, u" 9-5-31"_s, u" 9-5-33"_s, u" 9-5-34"_s}},
        {"删此项及之前项不删文件 on the third", 0, 2, false, {u" 9-5-33"_s, u" 9-5-34"_s}},
        {"删此项及之前项且删文件 on the third", 0, 2, true, {u" 9-5-33"_s, u" 9-5-34"_s}},
        {"清空且删除图片", 0, 4, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FivePictures fresh;
        // Paths are taken before removal because indices shift once entries go.
        const QStringList before = fresh.list.paths();
        // An empty result means no file failed to delete.
        EXPECT_TRUE(fresh.list.removeEntries(c.first, c.last, c.deleteFiles).isEmpty());
        QStringList remaining;
        for (int i = 0; i < fresh.list.count(); ++i) {
            remaining << fresh.list.caption(i);
            EXPECT_FALSE(fresh.list.thumbnail(i).isNull());
        }
        EXPECT_EQ(remaining, c.remaining);
        // A removed entry's file must still exist exactly when deleteFiles is false.
        for (int i = c.first; i <= c.last; ++i)
            EXPECT_EQ(QFileInfo::exists(before[i]), !c.deleteFiles) << qPrintable(before[i]);
    }
}

TEST_F(PictureList, ThumbnailsFollowTheirEntries)
{
    // After entries 0 to 2 are removed, the old entry 3 (hue 180) is at index 0, and its thumbnail
    // must have moved with it.
    const QColor third = list.thumbnail(3).pixelColor(32, 32);
    list.removeEntries(0, 2, false);
    EXPECT_EQ(list.thumbnail(0).pixelColor(32, 32), third);
}

TEST_F(PictureList, FileThatCannotBeDeletedKeepsItsEntry)
{
    // The file was replaced by a folder with content, which a delete of a
    // file cannot remove.
    const QString second = list.path(1);
    // A non-empty folder now stands at the second entry's path, so deleting it as a file fails.
    QFile::remove(second);
    QDir().mkpath(second);
    QFile inside(QDir(second).filePath(u"x"_s));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    QFile::remove(list.path(3)); // gone already: removed quietly

    // Removing everything with deletion should drop four entries, count the already-missing file
    // as removed, and keep only the undeletable path, reported in one failure message.
    const QStringList failures = list.removeAll(true);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(second));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.path(0), second);
}

TEST_F(PictureList, MovingToAPatientFolder)
{
    int changed = 0;
    // Counts changed signals, so a move of three entries must emit exactly once, not once per
    // entry.
    QObject::connect(&list, &capture::CapturedImageList::changed, &list, [&] { ++changed; });
    const QStringList before = list.paths();
    // 此图及之后图片移至患者文件夹 on entry 2.
    const capture::CapturedImageList::PatientMove move = list.moveToPatientFolder(2, 4, u"  张三 "_s);
    EXPECT_TRUE(move.refusal.isEmpty());
    EXPECT_TRUE(move.failures.isEmpty());
    EXPECT_EQ(move.folder, QDir(folder).filePath(u"张三"_s));
    // Moved entries 2 to 4 leave the list and entries 0 and 1 stay in order.
    EXPECT_EQ(list.paths(), before.mid(0, 2));
    EXPECT_EQ(changed, 1);
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(QFileInfo::exists(before[i]));
        // Each moved file keeps its file name inside the patient folder and no longer exists at
        // its old path.
        EXPECT_TRUE(QFileInfo::exists(QDir(move.folder).filePath(QFileInfo(before[i]).fileName())));
    }
}

TEST_F(PictureList, RefusedPatientNameMovesNothing)
{
    // A blank name, ".." and "/" are each refused, and the list keeps all five entries.
    for (const QString& typed : {u"   "_s, u".."_s, u"/"_s}) {
        const capture::CapturedImageList::PatientMove move = list.moveToPatientFolder(0, 4, typed);
        EXPECT_FALSE(move.refusal.isEmpty());
        EXPECT_EQ(list.count(), 5);
    }
    EXPECT_EQ(list.moveToPatientFolder(0, 4, u"   "_s).refusal, u"患者姓名不能为空，请填写图片所属患者的姓名。"_s);
    // A refusal creates nothing: the desktop still holds only the picture folder.
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"超声检查图片"_s});
}

TEST_F(PictureList, NameThatWouldLeaveThePictureFolderStaysInside)
{
    // A name with parent steps is accepted, but the folder made from it must lie under the picture
    // folder; entry 0 moves, leaving four.
    const capture::CapturedImageList::PatientMove move = list.moveToPatientFolder(0, 0, u"../../外面"_s);
    ASSERT_TRUE(move.refusal.isEmpty());
    EXPECT_TRUE(QFileInfo(move.folder).absoluteFilePath().startsWith(QFileInfo(folder).absoluteFilePath() + u'/'));
    EXPECT_EQ(list.count(), 4);
}

} // namespace
