#pragma once
// The pages of the two help tabs and the radio button that shows each.

#include <QList>
#include <QString>
#include <QUrl>

namespace help {

struct HelpTopic {
    QString caption; // the radio button
    QString page;    // the page in the help file, "/参考值.htm"
};

enum class HelpTab { Knowledge, Help };

// Left to right; the first is selected when the window opens.
const QList<HelpTopic>& helpTopics(HelpTab tab);

// Where a page of the registered help file is read: ":/帮助页/参考值.htm".
QString helpResourcePath(const QString& page);

// The same as a URL for the HTML view, so that links between pages resolve
// against it: "qrc:/帮助页/参考值.htm".
QUrl helpPageUrl(const QString& page);

} // namespace help
