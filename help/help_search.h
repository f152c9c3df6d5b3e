#pragma once
// Finding a word across the pages of one help tab: the pages' visible text,
// and each place the word occurs with a little of the text around it.

#include <QList>
#include <QString>

#include "help/help_topics.h"

namespace help {

struct PageText {
    QString title; // the page's <title>, else its first heading
    QString text;  // what the reader sees: tags dropped, entities decoded, blanks folded
};

// The visible text of an HTML page (its body; head, style and script left out).
PageText pageText(const QString& html);

struct SearchHit {
    QString page;       // "/参考值.htm"
    QString title;      // the page's title
    int occurrence = 0; // 0 for the first place on that page, 1 for the next…
    QString context;    // the word with some text either side
};

// Every place the word occurs (ignoring case) on the given pages, read from
// the registered help file, page by page in the order given.
QList<SearchHit> searchPages(const QList<HelpTopic>& topics, const QString& word);

// The same over one page's text, for pages given as text.
QList<SearchHit> searchText(const QString& page, const PageText& text, const QString& word);

} // namespace help
