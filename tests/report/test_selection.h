#pragma once
// Selections for the tests, written like the review tool's arguments:
// "肝脏 胆囊=胆囊结石" ticks the liver (normal) and the gallbladder with a stone.

#include "report/selection_text.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace report::testing {

inline SelectionState selectionOf(const QString& text)
{
    SelectionState s;
    QString error;
    const QStringList items = text.split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(readSelection(items, s, &error)) << error.toStdString();
    return s;
}


} // namespace report::testing

// Readable failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Qt strings in the messages of failed expectations ("<< c.selection").
inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << s.toStdString();
}
QT_END_NAMESPACE
