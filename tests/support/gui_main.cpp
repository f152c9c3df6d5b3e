// Test entry for widget tests: a QApplication on the offscreen platform, and
// message boxes and file dialogs answered by the tests instead of a person.
// Every test starts with no answers queued and no messages recorded; a
// question the test did not answer in advance fails it.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/ui/dialogs.h"

namespace {

class FreshDialogs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { app::dialogs::setTestMode(true); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    app::dialogs::setTestMode(true);
    app::dialogs::setUnansweredQuestionHandler([](const QString& title, const QString& text) {
        ADD_FAILURE() << "a question box was shown with no answer queued: " << title.toStdString() << ": "
                      << text.toStdString();
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDialogs);
    return RUN_ALL_TESTS();
}
