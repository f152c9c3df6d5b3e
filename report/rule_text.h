#pragma once
// Small text tools the phrase rules share.

#include <QString>
#include <QStringList>

#include <initializer_list>

#include "report/region_rules.h"

namespace report {

// A piece of a region's text that remembers whether a lesion's Doppler
// clause (or, under "B超报告", the mark that stands in its place) was written
// into it. Joining pieces keeps the mark; overwriting or clearing a piece
// drops it, so the finished description says whether a Doppler statement
// survived into the text.
class RuleText {
public:
    RuleText() = default;
    RuleText(QString text) // NOLINT: plain text is a piece without a clause
        : m_text(std::move(text))
    {
    }

    const QString& text() const { return m_text; }
    bool hasDoppler() const { return m_doppler; }
    // A written Doppler position counts as content even when its B-mode
    // mark is empty.
    bool isEmpty() const { return m_text.isEmpty() && !m_doppler; }
    void clear() { *this = {}; }
    void replace(const QString& before, const QString& after) { m_text.replace(before, after); }

    RuleText& operator+=(const RuleText& other)
    {
        m_text += other.m_text;
        m_doppler = m_doppler || other.m_doppler;
        return *this;
    }
    // A piece holding a Doppler clause is never equal to plain text.
    friend bool operator==(const RuleText& a, const QString& b) { return !a.m_doppler && a.m_text == b; }
    friend RuleText operator+(RuleText a, const RuleText& b) { return a += b; }
    friend RuleText operator+(const QString& a, const RuleText& b) { return RuleText(a) += b; }
    friend RuleText operator+(RuleText a, const QString& b) { return a += RuleText(b); }

    // A lesion's Doppler clause.
    static RuleText dopplerClause(QString text)
    {
        RuleText t(std::move(text));
        t.m_doppler = true;
        return t;
    }

private:
    QString m_text;
    bool m_doppler = false;
};

// True when the disease with this list name is picked for the rule's region.
inline bool has(const RuleInput& in, const QString& listName)
{
    return in.picks.has(listName);
}

// True when any of the named diseases is picked.
inline bool anyPicked(const RuleInput& in, std::initializer_list<QString> listNames)
{
    for (const QString& name : listNames) {
        if (has(in, name))
            return true;
    }
    return false;
}

// The side word of a paired region: the caller's side when given, otherwise
// the side the region itself stands for ("右" for rightRegion, "左" else).
QString sideWord(const RuleInput& in, int rightRegion);

// A lesion's Doppler clause: `colour` under "彩超报告", under "B超报告" the
// closing mark of the clause instead. Either way the piece is marked as a
// Doppler clause.
inline RuleText doppler(const RuleInput& in, const QString& colour, const QString& bModeMark)
{
    return RuleText::dopplerClause(in.colourReport ? colour : bModeMark);
}

// Closes a region's joined phrase chain ("…。") with the next examination
// a suspected malignancy calls for, said once at the end of the chain.
inline QString withAdvice(QString joined, const QString& advice)
{
    if (joined.isEmpty() || advice.isEmpty())
        return joined;
    joined.chop(1);
    return joined + QChar(u'，') + advice + QChar(u'。');
}

// Makes a region's joined fragments read as one sentence: every "。" becomes
// "，" and the closing punctuation becomes "。". A text that ends in a
// blank's unit (for example "内径mm") keeps it and gets the "。" after it, so
// the blank is not lost.
QString asOneSentence(QString text);

// Joins a region's impression phrases and closes them with "。"; empty when
// there is no phrase.
QString joinPhrases(const QStringList& phrases, const QString& joiner);

// The region's description from its joined pieces: OwnDoppler when a
// Doppler clause survived into the text; read as one sentence when asked.
Description finish(const RuleText& text, bool asOneSentence);

// A region's "not shown" sentence in place of its findings. Lesions picked
// beside it were still looked at with Doppler, so their clauses keep counting
// as the region's own Doppler statement.
inline Description notShown(const QString& sentence, const RuleText& examined)
{
    Description d;
    d.text = sentence;
    d.ownDoppler = examined.hasDoppler();
    d.shown = false;
    return d;
}

// A conclusion whose phrase is a finding whenever it is not empty.
inline Conclusion conclusionOf(const QString& phrase)
{
    Conclusion c;
    c.phrase = phrase;
    c.produced = !phrase.isEmpty();
    return c;
}

// One impression phrase per picked disease, in table order.
struct PhraseEntry {
    QString disease;
    QString phrase;
};

template <std::size_t N>
QStringList collectPhrases(const RuleInput& in, const PhraseEntry (&entries)[N])
{
    QStringList phrases;
    for (const PhraseEntry& e : entries) {
        if (has(in, e.disease))
            phrases << e.phrase;
    }
    return phrases;
}

} // namespace report
