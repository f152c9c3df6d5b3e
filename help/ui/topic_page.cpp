#include "help/ui/topic_page.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QScrollBar>
#include <QTimer>

#include "app/ui/app_context.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "help/help_file.h"
#include "help/help_search.h"

using namespace Qt::StringLiterals;

namespace help {

namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kOccurrenceRole = Qt::UserRole + 1;

QString named(app::Layout layout, const char* stem, const char* part)
{
    return app::controlName(layout, stem) + QString::fromUtf8(part);
}

} // namespace

TopicPage::TopicPage(app::AppContext& context, HelpFile& helpFile, HelpTab tab, const QString& groupCaption,
                     const char* stem, QWidget* parent)
    : app::Page(context, parent)
    , m_helpFile(helpFile)
    , m_tab(tab)
{
    const app::Layout layout = context.layout();
    const bool wide = layout == app::Layout::Wide;

    auto* group = new QGroupBox(groupCaption, this);
    group->setObjectName(named(layout, stem, "选项组"));
    auto* radios = new QHBoxLayout(group);
    const QList<HelpTopic>& topics = helpTopics(tab);
    for (int i = 0; i < topics.size(); ++i) {
        auto* radio = new QRadioButton(topics.at(i).caption, group);
        radio->setObjectName(app::controlName(layout, topics.at(i).caption.toUtf8().constData()) + u"单选按钮"_s);
        radio->setChecked(i == 0);
        radios->addWidget(radio);
        m_radios.append(radio);
        connect(radio, &QRadioButton::clicked, this, [this, i] { showTopic(i); });
    }
    radios->addStretch();

    // Beyond the radio buttons: a word looked for across the tab's pages.
    auto* finder = new QGroupBox(u"查找"_s, this);
    auto* finderRow = new QHBoxLayout(finder);
    m_searchBox = new QLineEdit(finder);
    m_searchBox->setObjectName(named(layout, stem, "查找编辑框"));
    m_searchBox->setPlaceholderText(u"输入词语，在各页中查找"_s);
    m_searchBox->setClearButtonEnabled(true);
    m_searchBox->setMinimumWidth(wide ? 220 : 170);
    auto* findButton = new QPushButton(u"查找"_s, finder);
    findButton->setObjectName(named(layout, stem, "查找按钮"));
    finderRow->addWidget(m_searchBox);
    finderRow->addWidget(findButton);
    connect(m_searchBox, &QLineEdit::returnPressed, this, [this] { search(m_searchBox->text()); });
    connect(findButton, &QPushButton::clicked, this, [this] { search(m_searchBox->text()); });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_hits = new QListWidget(splitter);
    m_hits->setObjectName(named(layout, stem, "查找结果列表"));
    m_hits->setWordWrap(true);
    m_hits->setAlternatingRowColors(true);
    m_hits->hide(); // shown once something was looked for
    connect(m_hits, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openHit(m_hits->row(item)); });
    connect(m_hits, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { openHit(m_hits->row(item)); });

    m_view = new QTextBrowser(splitter);
    m_view->setObjectName(named(layout, stem, "超文本浏览框"));
    m_view->setOpenExternalLinks(true);
    // A new page drops the marks of the last search hit.
    connect(m_view, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        m_view->setExtraSelections({});
        // A page reached by a link or a search hit checks its own radio button, so the row above the view
        // always names the page shown.
        const QList<HelpTopic>& topics = helpTopics(m_tab);
        for (int i = 0; i < topics.size(); ++i) {
            if (helpPageUrl(topics.at(i).page) == source.adjusted(QUrl::RemoveFragment))
                m_radios.at(i)->setChecked(true);
        }
    });
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({wide ? 300 : 240, wide ? 950 : 740});

    if (app::HintLine* hints = context.hints()) {
        const QString finding = u"输入词语后按回车或点击<查找>，在本页各主题中查找。"_s;
        hints->declare(m_searchBox, finding);
        hints->declare(findButton, finding);
        hints->declare(m_hits, u"单击一条查找结果，打开该页并标出所查的词语。"_s);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    top->addWidget(finder);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addLayout(top);
    column->addWidget(splitter, 1);
}

void TopicPage::activated()
{
    m_helpFile.prepare();
    for (int i = 0; i < m_radios.size(); ++i) {
        if (m_radios.at(i)->isChecked()) {
            showTopic(i);
            return;
        }
    }
    // No radio button selected: the view keeps what it showed.
}

void TopicPage::showTopic(int index)
{
    showPage(helpTopics(m_tab).at(index).page);
}

void TopicPage::showPage(const QString& page)
{
    // The page is read from the help file as registered at the last entry;
    // a click checks nothing on disk.
    if (!m_helpFile.isRegistered())
        m_helpFile.prepare();
    const QUrl url = helpPageUrl(page);
    if (m_view->source().adjusted(QUrl::RemoveFragment) == url)
        m_view->reload(); // the file may have been written again since
    else
        m_view->setSource(url);
}

void TopicPage::search(const QString& word)
{
    if (!m_helpFile.isRegistered())
        m_helpFile.prepare();
    m_hits->clear();
    // The marks of the word looked for before go with it.
    m_view->setExtraSelections({});
    m_searchedWord = word.simplified();
    if (m_searchedWord.isEmpty()) {
        m_hits->hide();
        return;
    }
    const QList<SearchHit> hits = searchPages(helpTopics(m_tab), m_searchedWord);
    for (const SearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title + u"\n"_s + hit.context, m_hits);
        item->setData(kPageRole, hit.page);
        item->setData(kOccurrenceRole, hit.occurrence);
    }
    if (hits.isEmpty()) {
        auto* none = new QListWidgetItem(u"没有找到“%1”"_s.arg(m_searchedWord), m_hits);
        none->setFlags(Qt::NoItemFlags);
    }
    m_hits->show();
}

void TopicPage::openHit(int row)
{
    QListWidgetItem* item = m_hits->item(row);
    if (!item || item->data(kPageRole).toString().isEmpty())
        return;
    const QUrl url = helpPageUrl(item->data(kPageRole).toString());
    if (m_view->source().adjusted(QUrl::RemoveFragment) != url)
        m_view->setSource(url);
    markWord(m_searchedWord, item->data(kOccurrenceRole).toInt());
}

namespace {

// Scrolls the view so that its cursor's line stands in the middle of it (as
// far as the page's top and end allow): a hit on the view's bottom edge is
// easily missed.
void centreCursor(QTextBrowser* view)
{
    const QRect line = view->cursorRect();
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + line.center().y() - view->viewport()->height() / 2);
}

} // namespace

void TopicPage::markWord(const QString& word, int occurrence)
{
    QList<QTextEdit::ExtraSelection> marks;
    QTextCursor chosen;
    QTextCursor at(m_view->document());
    for (int n = 0;; ++n) {
        at = m_view->document()->find(word, at);
        if (at.isNull())
            break;
        QTextEdit::ExtraSelection mark;
        mark.cursor = at;
        mark.format.setBackground(QColor(255, 226, 80));
        marks.append(mark);
        if (n == occurrence || chosen.isNull())
            chosen = at;
    }
    m_view->setExtraSelections(marks);
    if (!chosen.isNull()) {
        QTextCursor place(m_view->document());
        place.setPosition(chosen.selectionStart());
        m_view->setTextCursor(place);
        // The page is laid out in steps; scroll once its whole height is known.
        m_view->document()->size();
        centreCursor(m_view);
        QTimer::singleShot(0, m_view, [view = m_view] { centreCursor(view); });
    }
}

} // namespace help
