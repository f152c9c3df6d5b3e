#pragma once
// Small text tools the phrase rules share.

#include <QString>
#include <QStringList>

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

} // namespace report
