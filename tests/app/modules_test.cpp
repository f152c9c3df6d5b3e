// Libraries of the system loaded on first use: a function found, or none
// with a reason the stand-ins can tell the user.
#include <gtest/gtest.h>

#include "app/modules.h"

using namespace Qt::StringLiterals;

TEST(SystemLibraries, AFunctionIsFoundOrItsAbsenceIsExplained)
{
    struct Case {
        const char* what;
        QString library;
        int version;
        const char* entry;
        bool found;
    };
    const Case cases[] = {
        {"a present library and function", u"z"_s, 1, "zlibVersion", true},
        {"the same again, from the loaded library", u"z"_s, 1, "zlibVersion", true},
        {"a missing function", u"z"_s, 1, "uwNoSuchFunction", false},
        {"a missing library", u"uw-no-such-library"_s, 1, "zlibVersion", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        const QFunctionPointer f = app::modules::resolveSystem(c.library, c.version, c.entry, &why);
        EXPECT_EQ(f != nullptr, c.found);
        EXPECT_EQ(why.isEmpty(), c.found) << why.toStdString();
    }
}
