/*
 * Checks how HelpFile's prepare treats each earlier state of the help file (missing, its own,
 * foreign, or the other layout's), and that afterwards the file on disk matches the layout's
 * expected digest. It also checks that the embedded files hash to their digests, that pages are
 * still served when the file cannot be written, and that registrations end when the HelpFile is
 * destroyed. The last cases check the folder that helpFilePath chooses for each kind of install.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "app/startup.h"
#include "help/help_file.h"
#include "help/help_topics.h"

using namespace Qt::StringLiterals;
using namespace help;

namespace {

// Lower-case hex of the MD5, 32 characters, in the same form as expectedHelpFileDigest, so the two
// compare directly.
QByteArray md5(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper only returns from this helper, so a failed open does not stop the
// calling test by itself.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Swaps the two layouts, so a case can plant the other layout's file.
app::Layout other(app::Layout l)
{
    return l == app::Layout::Compact ? app::Layout::Wide : app::Layout::Compact;
}

// What lies at the help file's path before prepare runs.
enum class Before { Missing, Own, Foreign, OtherLayout };

struct CheckCase {
    const char* name;
    app::Layout layout;
    Before before;
    HelpFile::Check expected;
};

class HelpFileCheck : public ::testing::TestWithParam<CheckCase> {};

// Whatever was there before, the file left on disk must hash to the layout's digest, and the
// served pages must come from this registration.
TEST_P(HelpFileCheck, LeavesTheLayoutsOwnVersionInPlace)
{
    const CheckCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"澄衡超声工作站使用帮助.rcc"_s);
    switch (c.before) {
    case Before::Missing:
        break;
    case Before::Own:
        writeAll(path, embeddedHelpFile(c.layout));
        break;
    case Before::Foreign:
        writeAll(path, "not a help file at all");
        break;
    case Before::OtherLayout:
        writeAll(path, embeddedHelpFile(other(c.layout)));
        break;
    }

    HelpFile file(path, c.layout);
    EXPECT_EQ(file.prepare(), c.expected);
    EXPECT_EQ(md5(readAll(path)), expectedHelpFileDigest(c.layout));
    // The pages read are the layout's own.
    QFile page(helpResourcePath(u"/帮助首页.htm"_s));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().isEmpty());
}

// Only the layout's own file is Unchanged; a missing file, a foreign one, or the other layout's
// file (in either direction) is Written.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileCheck,
    ::testing::Values(CheckCase{"MissingWritten", app::Layout::Compact, Before::Missing, HelpFile::Check::Written},
                      CheckCase{"OwnKept", app::Layout::Wide, Before::Own, HelpFile::Check::Unchanged},
                      CheckCase{"ForeignRestored", app::Layout::Wide, Before::Foreign, HelpFile::Check::Written},
                      CheckCase{"WideFileReplacedByCompact", app::Layout::Compact, Before::OtherLayout,
                                HelpFile::Check::Written},
                      CheckCase{"CompactFileReplacedByWide", app::Layout::Wide, Before::OtherLayout,
                                HelpFile::Check::Written}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpFile, LayoutsDifferAndDigestsMatchTheCarriedFiles)
{
    for (app::Layout l : {app::Layout::Compact, app::Layout::Wide}) {
        EXPECT_EQ(md5(embeddedHelpFile(l)), expectedHelpFileDigest(l));
        // An MD5 in hex is 32 characters, so a digest of any other length could never match.
        EXPECT_EQ(expectedHelpFileDigest(l).size(), 32);
    }
    EXPECT_NE(expectedHelpFileDigest(app::Layout::Compact), expectedHelpFileDigest(app::Layout::Wide));
}

// Because the parent is a plain file, no file can be created below it, so prepare must report
// Unwritable.
TEST(HelpFile, UnwritablePlaceStillServesThePages)
{
    QTemporaryDir dir;
    // A plain file where the folder should be: nothing can be written below it.
    writeAll(dir.filePath(u"folder"_s), "x");
    HelpFile file(dir.filePath(u"folder/澄衡超声工作站使用帮助.rcc"_s), app::Layout::Compact);
    EXPECT_EQ(file.prepare(), HelpFile::Check::Unwritable);
    // Even though writing failed, the pages must still be registered and readable.
    EXPECT_TRUE(file.isRegistered());
    EXPECT_TRUE(QFile::exists(helpResourcePath(u"/参考值.htm"_s)));
}

// Preparing twice registers twice; once the HelpFile is destroyed, neither registration may still
// serve a page.
TEST(HelpFile, EachEntryReplacesTheLastRegistration)
{
    QTemporaryDir dir;
    {
        HelpFile file(dir.filePath(u"help.rcc"_s), app::Layout::Wide);
        file.prepare();
        file.prepare();
        EXPECT_TRUE(QFile::exists(helpResourcePath(u"/参考值.htm"_s)));
    }
    // Nothing of either entry is left behind.
    EXPECT_FALSE(QFile::exists(helpResourcePath(u"/参考值.htm"_s)));
}

struct PlaceCase {
    const char* name;
    bool besideExecutable;
    const char* folder; // where the file goes: "data" or "accessory"
};

class HelpFilePlace : public ::testing::TestWithParam<PlaceCase> {};

// When the accessory folder lies inside the data folder, the help file goes to the data folder;
// when it lies elsewhere, the file goes to the accessory folder.
TEST_P(HelpFilePlace, ExecutableFolderUnlessTheWorkingFilesMovedAway)
{
    app::WorkingFolders f;
    f.dataFolder = u"/opt/澄衡"_s;
    f.accessoryFolder = GetParam().besideExecutable ? u"/opt/澄衡/工作站附属文件"_s
                                                    : u"/home/user/.local/share/app/工作站附属文件"_s;
    const QString expected = (QByteArray(GetParam().folder) == "data" ? f.dataFolder : f.accessoryFolder) +
                             u"/澄衡超声工作站使用帮助.rcc"_s;
    EXPECT_EQ(helpFilePath(f), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpFilePlace,
                         ::testing::Values(PlaceCase{"Beside", true, "data"},
                                           PlaceCase{"SystemWideInstall", false, "accessory"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
