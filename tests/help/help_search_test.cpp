/*
 * Tests the three stages of help search. pageText reduces HTML to a title and the text a reader
 * sees; searchText finds each occurrence of a trimmed word with its surrounding context;
 * searchPages runs the search over the registered pages of one tab's topics.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "help/help_file.h"
#include "help/help_search.h"

using namespace Qt::StringLiterals;
using namespace help;

// Page paths read as text in a failure.
static void PrintTo(const QString& s, std::ostream* out)
{
    *out << s.toStdString();
}

namespace {

TEST(HelpSearch, ReadsWhatTheReaderSees)
{
    // The contents of style and script are dropped, entities are decoded, a non-breaking space
    // becomes a plain space, and line breaks and tags collapse to single spaces.
    const PageText p = pageText(
        u"<html><head><meta charset=\"utf-8\"><title>颈部</title><style>p { color: red; }</style></head>"
        "<body><h1>颈部超声</h1><p>甲状腺&nbsp;峡部 &lt;4 mm</p>\n<ul><li>A&amp;B</li></ul>"
        "<script>var red;</script></body></html>"_s);
    EXPECT_EQ(p.title, u"颈部"_s);
    EXPECT_EQ(p.text, u"颈部超声 甲状腺 峡部 <4 mm A&B"_s);
    // With no title element, the first h1 supplies the title.
    EXPECT_EQ(pageText(u"<body><h1 class=\"t\">孕产</h1>正文</body>"_s).title, u"孕产"_s);
}

TEST(HelpSearch, ListsEveryPlaceWithItsContext)
{
    // Thirty filler characters separate the two matches. The first match's context starts at the
    // beginning of the text, so it has no leading ellipsis; the second's ends at the end of the
    // text, so it has no trailing one.
    PageText p{u"T"_s, u"彩色多普勒显示血流。"_s + QString(30, u'x') + u"再次彩色多普勒"_s};
    const QList<SearchHit> hits = searchText(u"/a.htm"_s, p, u" 多普勒 "_s);
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits.at(0).occurrence, 0);
    EXPECT_EQ(hits.at(1).occurrence, 1);
    EXPECT_TRUE(hits.at(0).context.startsWith(u"彩色多普勒"_s));
    EXPECT_TRUE(hits.at(0).context.endsWith(u'…'));
    EXPECT_TRUE(hits.at(1).context.startsWith(u'…'));
    EXPECT_TRUE(hits.at(1).context.endsWith(u"彩色多普勒"_s));
    // Latin letters match in either case; an empty word finds nothing.
    EXPECT_EQ(searchText(u"/a.htm"_s, {u"T"_s, u"CDFI 与 cdfi"_s}, u"Cdfi"_s).size(), 2);
    // A query of spaces only trims to empty and finds nothing.
    EXPECT_TRUE(searchText(u"/a.htm"_s, p, u"  "_s).isEmpty());
}

TEST(HelpSearch, FindsAWordOnItsOnePage)
{
    QTemporaryDir dir;
    HelpFile file(dir.filePath(u"help.rcc"_s), app::Layout::Compact);
    // searchPages reads registered pages, so they must be registered first.
    ASSERT_TRUE(file.registerPages());
    // Joining the video group is explained on the connection page alone.
    const QList<SearchHit> hits = searchPages(helpTopics(HelpTab::Help), u"usermod"_s);
    ASSERT_FALSE(hits.isEmpty());
    for (const SearchHit& hit : hits)
        EXPECT_EQ(hit.page, u"/物理连接.htm"_s);
    EXPECT_TRUE(searchPages(helpTopics(HelpTab::Knowledge), u"usermod"_s).isEmpty());
}

} // namespace
