/*
 * Checks two helpers of the dialogs module. startingFolder passes an existing folder through and
 * falls back to the home folder for a missing folder, a file or an empty path. The question seam
 * lets tests queue answers with setNextAnswer; ask takes them in the order they were queued and
 * records each question in shown(). A question with nothing queued raises a nonfatal test failure
 * and is answered false.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace {

TEST(FileDialogStart, AMissingFolderStartsInTheHomeFolder)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"报告.txt"_s));
    // Opening the file for writing creates it, so the "a file, not a folder" case names a path
    // that really exists.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const struct {
        const char* name;
        QString folder;
        QString expected;
    } cases[] = {
        {"existing folder", dir.path(), dir.path()},
        {"missing documents folder", dir.filePath(u"Documents"_s), QDir::homePath()},
        {"a file, not a folder", file.fileName(), QDir::homePath()},
        {"no folder given", QString(), QDir::homePath()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::dialogs::startingFolder(c.folder), c.expected) << c.name;
}

TEST(QuestionSeam, QueuedAnswersAreTakenInOrder)
{
    app::dialogs::setNextAnswer(true);
    app::dialogs::setNextAnswer(false);
    EXPECT_TRUE(app::dialogs::ask(nullptr, app::dialogs::questionTitle(), u"第一问"_s));
    EXPECT_FALSE(app::dialogs::ask(nullptr, app::dialogs::questionTitle(), u"第二问"_s));
    ASSERT_EQ(app::dialogs::shown().size(), 2);
    EXPECT_EQ(app::dialogs::shown().at(1).text, u"第二问"_s);
}

TEST(QuestionSeam, AQuestionNobodyAnsweredFailsTheTest)
{
    bool answer = true;
    // EXPECT_NONFATAL_FAILURE catches the failure ask raises, checks that its message contains the
    // given text and keeps it from failing this test.
    EXPECT_NONFATAL_FAILURE(answer = app::dialogs::ask(nullptr, app::dialogs::questionTitle(), u"是否覆盖？"_s),
                            "no answer queued");
    EXPECT_FALSE(answer);
}

} // namespace
