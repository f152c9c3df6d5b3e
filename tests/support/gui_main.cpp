// Test entry for widget tests: a QApplication on the offscreen platform, and
// message boxes and file dialogs answered by the tests instead of a person.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/ui/dialogs.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    dialogs::setTestMode(true);
    return RUN_ALL_TESTS();
}
