#pragma once
// Selections for the tests, written like the review tool's arguments:
// "肝脏 胆囊=胆囊结石" ticks the liver (normal) and the gallbladder with a stone.

#include "report/selection_text.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace report::testing {

inline SelectionState selectionOf(const char* text)
{
    SelectionState s;
    QString error;
    const QStringList items = QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(readSelection(items, s, &error)) << error.toStdString();
    return s;
}

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace report::testing

// Readable failure messages for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
