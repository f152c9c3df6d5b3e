/*
 * For each layout, registers the help pages and checks two things. Every topic on both tabs must
 * have a non-empty page. Every href or src on every .htm page that resolves inside the resource
 * tree must name an existing resource, and where it has a fragment, the target page must carry a
 * matching name or id.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "help/help_file.h"
#include "help/help_topics.h"

using namespace Qt::StringLiterals;
using namespace help;

namespace {

QString readPage(const QString& resourcePath)
{
    QFile f(resourcePath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The name is escaped so that characters with a regex meaning match literally; either attribute
// and either quote character count.
bool hasAnchor(const QString& html, const QString& name)
{
    const QString quoted = QRegularExpression::escape(name);
    return html.contains(QRegularExpression(u"\\b(name|id)\\s*=\\s*[\"']%1[\"']"_s.arg(quoted)));
}

class HelpPages : public ::testing::TestWithParam<app::Layout> {
protected:
    QTemporaryDir dir;
    // Built for each test from its own temporary folder and the layout parameter; SetUp stops the
    // test if the pages cannot be registered.
    HelpFile file{dir.filePath(u"help.rcc"_s), GetParam()};
    void SetUp() override { ASSERT_TRUE(file.registerPages()); }
};

TEST_P(HelpPages, EveryTopicHasItsPage)
{
    for (HelpTab tab : {HelpTab::Knowledge, HelpTab::Help}) {
        for (const HelpTopic& topic : helpTopics(tab))
            EXPECT_FALSE(readPage(helpResourcePath(topic.page)).isEmpty()) << topic.page.toStdString();
    }
}

TEST_P(HelpPages, EveryLinkAndPictureResolves)
{
    // Group 2 is the attribute value, without its quotes.
    static const QRegularExpression reference(u"\\b(href|src)\\s*=\\s*[\"']([^\"']*)[\"']"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    const QString root = u":"_s + helpResourceRoot();
    QDirIterator pages(root, {u"*.htm"_s}, QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (pages.hasNext()) {
        const QString pagePath = pages.next();
        const QString html = readPage(pagePath);
        ++seen;
        // For example, a page at ":/x/a.htm" gives the base "qrc:/x/a.htm", and the target
        // "b.htm#k" resolves to the path "/x/b.htm" with the fragment "k".
        const QUrl base = QUrl(u"qrc"_s + pagePath);
        auto refs = reference.globalMatch(html);
        while (refs.hasNext()) {
            const QString target = refs.next().captured(2);
            const QUrl url = base.resolved(QUrl(target));
            if (url.scheme() != u"qrc"_s)
                continue; // a web address, opened outside the workstation
            const QString where = pagePath + u" → "_s + target;
            const QString targetHtml = readPage(u":"_s + url.path());
            ASSERT_TRUE(QFile::exists(u":"_s + url.path())) << where.toStdString();
            if (url.hasFragment()) {
                EXPECT_TRUE(hasAnchor(targetHtml, url.fragment())) << where.toStdString();
            }
        }
    }
    // If the iterator found no pages at all, the loop would check nothing; this makes that case
    // fail instead of pass.
    EXPECT_GT(seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HelpPages, ::testing::Values(app::Layout::Compact, app::Layout::Wide),
                         [](const auto& info) { return info.param == app::Layout::Compact ? "Compact" : "Wide"; });

} // namespace
