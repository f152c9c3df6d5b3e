#pragma once
// A page of help topics: a row of radio buttons in a group box, a search
// box over the tab's pages with its list of hits, and the HTML view. The
// help file is made sure of on every entry to the page; a radio button
// shows its page straight away.

#include <QList>

#include "app/ui/page.h"
#include "help/help_topics.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTextBrowser;

namespace help {

class HelpFile;

class TopicPage : public app::Page {
    Q_OBJECT
public:
    // groupCaption: "选项" or "帮助"; stem: "知识" or "帮助", which names
    // the controls (小知识超文本浏览框).
    TopicPage(app::AppContext& context, HelpFile& helpFile, HelpTab tab, const QString& groupCaption,
              const char* stem, QWidget* parent);

    void activated() override;

    QTextBrowser* view() const { return m_view; }
    const QList<QRadioButton*>& radioButtons() const { return m_radios; }
    QLineEdit* searchBox() const { return m_searchBox; }
    QListWidget* hitList() const { return m_hits; }

    // Lists every place the word occurs on the tab's pages.
    void search(const QString& word);
    // Opens the page of a listed hit with the word marked.
    void openHit(int row);

private:
    void showTopic(int index);
    void showPage(const QString& page);
    void markWord(const QString& word, int occurrence);

    HelpFile& m_helpFile;
    HelpTab m_tab;
    QList<QRadioButton*> m_radios;
    QTextBrowser* m_view = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QListWidget* m_hits = nullptr;
    QString m_searchedWord;
};

} // namespace help
