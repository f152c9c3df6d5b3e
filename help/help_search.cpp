/*
 * Turns the help pages' HTML into the text a reader sees and lists each place a word occurs in it.
 * pageText takes the title from the raw HTML and the body through visible(), which drops hidden
 * blocks and tags, decodes a few entities and folds blanks. searchText walks that text
 * case-insensitively and cuts a context around each hit. searchPages reads each topic's page from
 * the registered resource as UTF-8, skips pages that cannot be opened, and joins the hits in topic
 * order.
 */
#include "help/help_search.h"

#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace help {

namespace {

// A 2-character hit at position 10 of a 100-character text yields characters 0 to 30, with a
// trailing "…" only.
constexpr int kContextChars = 18; // characters shown either side of a hit

QString fromCodePoint(uint code)
{
    const char32_t c = code;
    return QString::fromUcs4(&c, 1);
}

// Named entities other than the five handled below stay as written, since the replacement starts
// as the whole match.
QString decodeEntities(const QString& s)
{
    static const QRegularExpression entity(u"&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"_s);
    QString out;
    qsizetype from = 0;
    auto it = entity.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the plain text between the previous entity and this one.
        out += QStringView(s).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name.startsWith(u"#x"_s, Qt::CaseInsensitive))
            replacement = fromCodePoint(name.mid(2).toUInt(nullptr, 16));
        else if (name.startsWith(u'#'))
            replacement = fromCodePoint(name.mid(1).toUInt());
        else if (name == u"nbsp"_s)
            replacement = u" "_s;
        else if (name == u"lt"_s)
            replacement = u"<"_s;
        else if (name == u"gt"_s)
            replacement = u">"_s;
        else if (name == u"amp"_s)
            replacement = u"&"_s;
        else if (name == u"quot"_s)
            replacement = u"\""_s;
        out += replacement;
        from = m.capturedEnd();
    }
    out += QStringView(s).mid(from);
    return out;
}

QString visible(QString html)
{
    // The back-reference ends each block at its own closing tag. Head is dropped too, so the title
    // never reaches the text.
    static const QRegularExpression hidden(u"<(head|style|script)\\b.*?</\\1\\s*>"_s,
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    static const QRegularExpression blanks(u"\\s+"_s);
    html.remove(hidden);
    // A blank instead of nothing keeps words from neighbouring cells or paragraphs apart.
    html.replace(tag, u" "_s);
    // Decoding after tags are gone keeps "&lt;b&gt;" as visible "<b>" rather than stripping it as
    // a tag.
    return decodeEntities(html).replace(blanks, u" "_s).trimmed();
}

QString firstMatch(const QString& html, const QString& pattern)
{
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    // With no match the capture is empty, so the caller sees an empty string and can fall back.
    return visible(re.match(html).captured(1));
}

} // namespace

PageText pageText(const QString& html)
{
    PageText p;
    // Taken from the raw HTML, because visible() removes the head that holds the title.
    p.title = firstMatch(html, u"<title>(.*?)</title>"_s);
    if (p.title.isEmpty())
        p.title = firstMatch(html, u"<h1[^>]*>(.*?)</h1>"_s);
    p.text = visible(html);
    return p;
}

QList<SearchHit> searchText(const QString& page, const PageText& text, const QString& word)
{
    QList<SearchHit> hits;
    // Folding the word's blanks as the text's were folded lets "  肝  脏 " match "肝 脏".
    const QString needle = word.simplified();
    if (needle.isEmpty())
        return hits;
    qsizetype at = text.text.indexOf(needle, 0, Qt::CaseInsensitive);
    for (int n = 0; at >= 0; ++n) {
        const qsizetype from = std::max<qsizetype>(0, at - kContextChars);
        const qsizetype to = std::min(text.text.size(), at + needle.size() + kContextChars);
        QString context = text.text.mid(from, to - from);
        if (from > 0)
            context.prepend(u'…');
        if (to < text.text.size())
            context.append(u'…');
        hits.append({page, text.title, n, context});
        // The next search starts after the whole hit, so overlaps are not counted: "aa" in "aaa"
        // gives one hit.
        at = text.text.indexOf(needle, at + needle.size(), Qt::CaseInsensitive);
    }
    return hits;
}

QList<SearchHit> searchPages(const QList<HelpTopic>& topics, const QString& word)
{
    QList<SearchHit> hits;
    for (const HelpTopic& topic : topics) {
        QFile f(helpResourcePath(topic.page));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        hits += searchText(topic.page, pageText(QString::fromUtf8(f.readAll())), word);
    }
    return hits;
}

} // namespace help
