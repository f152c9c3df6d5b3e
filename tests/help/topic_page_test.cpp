/*
 * Tests the knowledge and help pages, which sit over one shared help file. A Pages fixture builds
 * both pages on fresh test folders. Entering a page through activated() must rewrite the file
 * whenever its digest is not the layout's own, whether the file was missing, foreign or written
 * for the other layout, and then show the selected topic. Later radio button clicks only change
 * the page shown and leave the file alone. Search, the marking of hits, and the main window
 * writing the file when the help tab is entered are checked for both layouts.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>

#include "app/ui/app_context.h"
#include "help/help_file.h"
#include "help/ui/help_page.h"
#include "help/ui/knowledge_page.h"
#include "workstation/main_window.h"
#include "tests/app/test_folders.h"

using namespace Qt::StringLiterals;
using namespace help;

// Page paths read as text in a failure.
static void PrintTo(const QString& s, std::ostream* out)
{
    *out << s.toStdString();
}

namespace {

// Compares whole file contents through their MD5 hex, so a failure prints two short strings
// instead of the file itself.
QByteArray fileDigest(const QString& path)
{
    return QCryptographicHash::hash(TestFolders::readFile(path), QCryptographicHash::Md5).toHex();
}

app::Layout other(app::Layout l)
{
    return l == app::Layout::Compact ? app::Layout::Wide : app::Layout::Compact;
}

// The two pages over one help file in the test's own folders.
struct Pages {
    TestFolders folders;
    app::AppContext context;
    HelpFile helpFile;
    KnowledgePage knowledge;
    HelpPage help;

    explicit Pages(app::Layout layout)
        : context(folders.workingFolders(), layout)
        , helpFile(helpFilePath(context.folders()), layout)
        , knowledge(context, helpFile, nullptr)
        , help(context, helpFile, nullptr)
    {
    }
    QString path() const { return helpFile.path(); }
    // Only the path of the view's source URL, which the tests compare with helpResourceRoot() plus
    // a page name.
    static QString shown(TopicPage& page) { return page.view()->source().path(); }
};

// Missing writes nothing, Foreign writes arbitrary text and OtherLayout writes the file embedded
// for the other layout, so every case starts from a file whose digest is wrong for its layout.
enum class Before { Missing, Foreign, OtherLayout };

struct EntryCase {
    const char* name;
    app::Layout layout;
    Before before;
    bool knowledgeTab;
    const char* view;     // objectName of the HTML view
    const char* firstPage;
    const char* heading;  // on the first page, once shown
};

class TopicPageEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TopicPageEntry, MakesSureOfTheFileThenShowsTheSelectedPage)
{
    const EntryCase& c = GetParam();
    Pages p(c.layout);
    if (c.before == Before::Foreign)
        TestFolders::writeFile(p.path(), "someone else's file");
    if (c.before == Before::OtherLayout)
        TestFolders::writeFile(p.path(), embeddedHelpFile(other(c.layout)));
    // The cast gives both branches of the conditional one type, so either page is driven through
    // the TopicPage interface.
    TopicPage& page = c.knowledgeTab ? static_cast<TopicPage&>(p.knowledge) : p.help;
    ASSERT_EQ(page.view()->objectName(), QString::fromUtf8(c.view));
    // Nothing is loaded before the first entry.
    EXPECT_TRUE(page.view()->source().isEmpty());

    page.activated();
    // Whatever was there before, the digest after entry is the one expected for this layout.
    EXPECT_EQ(fileDigest(p.path()), expectedHelpFileDigest(c.layout));
    EXPECT_EQ(Pages::shown(page), helpResourceRoot() + QString::fromUtf8(c.firstPage));
    EXPECT_TRUE(page.view()->toPlainText().contains(QString::fromUtf8(c.heading)));
}

// The name generator uses each case's name field, so failures are reported under the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopicPageEntry,
    ::testing::Values(
        EntryCase{"DeletedFileWrittenOnHelp", app::Layout::Compact, Before::Missing, false, "小帮助超文本浏览框",
                  "/帮助首页.htm", "欢迎使用"},
        EntryCase{"ForeignFileRestoredOnKnowledge", app::Layout::Wide, Before::Foreign, true, "大知识超文本浏览框",
                  "/参考值.htm", "参考值"},
        EntryCase{"WideFileReplacedInCompact", app::Layout::Compact, Before::OtherLayout, true, "小知识超文本浏览框",
                  "/参考值.htm", "参考值"},
        EntryCase{"CompactFileReplacedInWide", app::Layout::Wide, Before::OtherLayout, false, "大帮助超文本浏览框",
                  "/帮助首页.htm", "欢迎使用"}),
    [](const auto& info) { return std::string(info.param.name); });

class TopicPageLayouts : public ::testing::TestWithParam<app::Layout> {};

TEST_P(TopicPageLayouts, EachRadioButtonShowsItsPageWithoutCheckingTheFile)
{
    Pages p(GetParam());
    // Both tabs run on one Pages, so the Help pass starts from the file restored by the Knowledge
    // pass's re-entry.
    for (HelpTab tab : {HelpTab::Knowledge, HelpTab::Help}) {
        TopicPage& page = tab == HelpTab::Knowledge ? static_cast<TopicPage&>(p.knowledge) : p.help;
        page.activated();
        // Spoilt after the entry: a click leaves it alone and still shows the page.
        TestFolders::writeFile(p.path(), "spoilt");
        const QList<HelpTopic>& topics = helpTopics(tab);
        ASSERT_EQ(page.radioButtons().size(), topics.size());
        // Clicking from last to first leaves the first button selected, which re-entry must then
        // show.
        for (int i = topics.size() - 1; i >= 0; --i) {
            QRadioButton* radio = page.radioButtons().at(i);
            EXPECT_EQ(radio->text(), topics.at(i).caption);
            radio->click();
            EXPECT_EQ(Pages::shown(page), helpResourceRoot() + topics.at(i).page);
            EXPECT_FALSE(page.view()->toPlainText().isEmpty()) << topics.at(i).page.toStdString();
        }
        // Still the spoilt text: no click wrote to the file.
        EXPECT_EQ(TestFolders::readFile(p.path()), "spoilt");
        // Re-entering checks the file again and shows the selected page (the first, clicked last).
        page.activated();
        EXPECT_EQ(fileDigest(p.path()), expectedHelpFileDigest(GetParam()));
        EXPECT_EQ(Pages::shown(page), helpResourceRoot() + topics.first().page);
    }
}

TEST_P(TopicPageLayouts, SearchHitOpensItsPageWithTheWordMarked)
{
    Pages p(GetParam());
    p.help.activated();
    // A word on two pages, twice on the last of them.
    p.help.searchBox()->setText(u"V4L2-ctl"_s);
    // Emitting returnPressed takes the same connection the Enter key would, rather than calling
    // search directly.
    Q_EMIT p.help.searchBox()->returnPressed();
    QListWidget* hits = p.help.hitList();
    ASSERT_FALSE(hits->isHidden());
    ASSERT_GE(hits->count(), 2);
    // Each row starts with its page's caption and a line break; the first row must be on 设备连接 and
    // the last on 技术支持.
    EXPECT_TRUE(hits->item(0)->text().startsWith(u"设备连接\n"_s));
    EXPECT_TRUE(hits->item(hits->count() - 1)->text().startsWith(u"技术支持\n"_s));
    // Counts the rows on 技术支持; opening that page must lay exactly this many marks, one per
    // occurrence.
    int onLastPage = 0;
    for (int i = 0; i < hits->count(); ++i)
        onLastPage += hits->item(i)->text().startsWith(u"技术支持\n"_s) ? 1 : 0;

    p.help.openHit(hits->count() - 1);
    EXPECT_EQ(Pages::shown(p.help), helpResourceRoot() + u"/技术支持.htm"_s);
    // The fourth radio button belongs to 技术支持.htm.
    EXPECT_TRUE(p.help.radioButtons().at(3)->isChecked()) << "the row names the page shown";
    const QList<QTextEdit::ExtraSelection> marks = p.help.view()->extraSelections();
    ASSERT_EQ(marks.size(), onLastPage);
    for (const auto& mark : marks)
        EXPECT_EQ(mark.cursor.selectedText(), u"v4l2-ctl"_s);
    // The cursor stands at the hit clicked, the last place on the page.
    EXPECT_EQ(p.help.view()->textCursor().position(), marks.last().cursor.selectionStart());

    // A new search drops the marks of the word before, on the page still
    // shown too.
    p.help.search(u"技术支持"_s);
    EXPECT_TRUE(p.help.view()->extraSelections().isEmpty());
    // hits is the same list widget, now holding the new search's rows; opening its last row marks
    // the new word again.
    p.help.openHit(hits->count() - 1);
    ASSERT_FALSE(p.help.view()->extraSelections().isEmpty());

    // Another page drops the marks.
    p.help.radioButtons().first()->click();
    EXPECT_TRUE(p.help.view()->extraSelections().isEmpty());

    // A word on no page says so; an empty search hides the list.
    p.help.search(u"无此词语之处"_s);
    // A word with no hit gives a single row with no flags, so it cannot be selected or opened.
    ASSERT_EQ(hits->count(), 1);
    EXPECT_EQ(hits->item(0)->flags(), Qt::NoItemFlags);
    p.help.search(QString());
    EXPECT_TRUE(hits->isHidden());
}

TEST_P(TopicPageLayouts, MainWindowWritesTheFileWhenTheHelpTabIsEntered)
{
    // The file lies in the data folder under a fixed name and is written only when the help tab
    // becomes current, not when the window is built.
    TestFolders folders;
    app::AppContext context(folders.workingFolders(), GetParam());
    workstation::MainWindow window(context);
    const QString path = QDir(folders.data()).filePath(u"澄衡超声工作站使用帮助.rcc"_s);
    EXPECT_FALSE(QFile::exists(path)); // nothing before the first entry
    window.pages()->setCurrentIndex(workstation::MainWindow::HelpIndex);
    EXPECT_EQ(fileDigest(path), expectedHelpFileDigest(GetParam()));
    auto* view = window.findChild<QTextBrowser*>(GetParam() == app::Layout::Compact ? u"小帮助超文本浏览框"_s
                                                                               : u"大帮助超文本浏览框"_s);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->source().path(), helpResourceRoot() + u"/帮助首页.htm"_s);
}

// Test names read Compact or Wide after the layout.
INSTANTIATE_TEST_SUITE_P(Layouts, TopicPageLayouts, ::testing::Values(app::Layout::Compact, app::Layout::Wide),
                         [](const auto& info) { return info.param == app::Layout::Compact ? "Compact" : "Wide"; });

} // namespace
