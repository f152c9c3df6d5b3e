#pragma once
// Small text tools the phrase rules share.

#include <QString>
#include <QStringList>

#include "report/region_rules.h"

namespace report {

// A Doppler clause: the colour Doppler text under "彩超报告", the plain mark
// that stands in its place under "B超报告".
inline QString doppler(bool colourReport, const QString& colourClause, const QString& bModeMark)
{
    return colourReport ? colourClause : bModeMark;
}

// Makes a region's joined fragments read as one sentence: every "。" becomes
// "，" and the closing punctuation becomes "。". A text that ends in a
// blank's unit (for example "内径mm") keeps it and gets the "。" after it, so
// the blank is not lost.
QString asOneSentence(QString text);

// Joins a region's impression phrases and closes them with "。"; empty when
// there is no phrase.
QString joinPhrases(const QStringList& phrases, const QString& joiner);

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
QStringList collectPhrases(const Picks& picks, const PhraseEntry (&entries)[N])
{
    QStringList phrases;
    for (const PhraseEntry& e : entries) {
        if (picks.has(e.disease))
            phrases << e.phrase;
    }
    return phrases;
}

} // namespace report
