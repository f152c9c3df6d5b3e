/*
 * Reads a stored impression into a normal-or-positive verdict and the list of catalog phrases it
 * contains. Every text is first reduced by comparableText. The reader keeps two deduplicated key
 * lists, normal texts and phrases, and index() groups them by first character with the longest
 * first. Normal texts must be added before phrases, because addPhrase strips a leading normal
 * stage sentence and refuses any text that is itself normal. index() must run after the last
 * addition; read() then scans greedily and takes, at each position, the longest key that matches.
 */
#include "stats/impression_reading.h"

#include <algorithm>

#include "report/findings_catalog.h"
#include "report/region_rules.h"
#include "report/regions/region.h"

using namespace Qt::StringLiterals;

namespace stats {

namespace {

// Characters that may stand between matched texts without making an examination positive; any
// whitespace also counts.
bool isPunctuation(QChar c)
{
    static const QString marks = u"、，。；：,;:.!！?？（）()“”\"'/-"_s;
    return marks.contains(c) || c.isSpace();
}

// Example: "X。" and "X。。" both give "X", so the wording does not depend on how many closing full
// stops were written.
QString withoutFullStop(QString text)
{
    text = text.trimmed();
    while (text.endsWith(u'。'))
        text.chop(1);
    return text;
}

} // namespace

// Removes ASCII digits, '.', the ASCII space, the ideographic space, tab and CR; line feeds are
// kept. Example: "BI-RADS 3类" becomes "BI-RADS类".
QString comparableText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u' ' || c == QChar(0x3000) || c == u'\t' || c == u'\r')
            continue;
        out += c;
    }
    return out;
}

// Normal texts go in first because addPhrase consults m_normalKeys to cut a stage prefix and to
// reject normal texts; in the reverse order a normal sentence would be kept as a finding.
ImpressionReader::ImpressionReader(const QStringList& phrases, const QStringList& normalTexts)
{
    for (const QString& n : normalTexts)
        addNormal(n);
    for (const QString& p : phrases)
        addPhrase(p);
    index();
}

void ImpressionReader::addNormal(const QString& text)
{
    // An empty key is dropped because index() reads a key's first character. Repeats are dropped
    // as well.
    const QString key = comparableText(withoutFullStop(text));
    if (!key.isEmpty() && !m_normalKeys.contains(key))
        m_normalKeys << key;
}

int ImpressionReader::addPhrase(const QString& text)
{
    QString shown = withoutFullStop(text);
    // A pregnancy finding is written after the stage's normal sentence
    // ("宫内早孕伴宫颈囊肿"): the finding itself is the phrase, so that
    // several findings after one stage are each found.
    for (const QString& normal : std::as_const(m_normalKeys)) {
        // The first normal key in insertion order that is followed by '，' or '伴' is cut off
        // together with that joint. One-character normal keys never cut, and the length test
        // leaves at least one character after the joint. Example: with the normal key "宫内早孕",
        // "宫内早孕伴宫颈囊肿" leaves "宫颈囊肿".
        if (normal.size() > 1 && shown.size() > normal.size() + 1 && shown.startsWith(normal)
            && (shown.at(normal.size()) == u'，' || shown.at(normal.size()) == u'伴')) {
            shown = shown.mid(normal.size() + 1);
            break;
        }
    }
    const QString key = comparableText(shown);
    // A stage's normal sentence concluded alone is no finding.
    if (key.isEmpty() || m_normalKeys.contains(key))
        return -1;
    // A repeat returns the earlier index and keeps the earlier shown wording, so each key has one
    // stable index.
    const qsizetype known = m_phraseKeys.indexOf(key);
    if (known >= 0)
        return int(known);
    m_phraseKeys << key;
    m_phrases << shown;
    return int(m_phrases.size() - 1);
}

void ImpressionReader::index()
{
    m_byFirst.clear();
    // An entry below zero stands for normal text number -1 - entry, so one list can hold both
    // kinds.
    auto keyOf = [this](int entry) -> const QString& {
        return entry >= 0 ? m_phraseKeys.at(entry) : m_normalKeys.at(-1 - entry);
    };
    // addNormal and addPhrase never store an empty key, so at(0) is in range.
    for (int i = 0; i < m_phraseKeys.size(); ++i)
        m_byFirst[m_phraseKeys.at(i).at(0)].append(i);
    for (int i = 0; i < m_normalKeys.size(); ++i)
        m_byFirst[m_normalKeys.at(i).at(0)].append(-1 - i);
    for (auto it = m_byFirst.begin(); it != m_byFirst.end(); ++it) {
        // Longest first; of two equal texts the normal one.
        std::stable_sort(it->begin(), it->end(), [&](int a, int b) {
            const qsizetype la = keyOf(a).size(), lb = keyOf(b).size();
            // Longer keys sort first so read() tries them first. Ties go by entry value, which
            // puts normals (negative) ahead of phrases.
            return la != lb ? la > lb : a < b;
        });
    }
}

const ImpressionReader& ImpressionReader::catalog()
{
    // Built on the first call only. Initialisation of a function-local static is thread-safe in
    // C++, and the reader is only read afterwards.
    static const ImpressionReader reader = [] {
        using namespace report;
        ImpressionReader r;
        const NormalCase variants[] = {NormalCase::Alone, NormalCase::BothNormal, NormalCase::BesideAbnormalTwin};
        // Every region number from 1 to region::Count contributes its normal names and sentences
        // in the three NormalCase forms, plus both not-shown notes. All of these are added before
        // any phrase.
        for (int n = 1; n <= region::Count; ++n) {
            for (NormalCase v : variants) {
                r.addNormal(normalImpressionName(n, v));
                r.addNormal(normalImpressionSentence(n, v));
            }
            r.addNormal(notShownNote(n, false));
            r.addNormal(notShownNote(n, true));
        }
        r.addNormal(adnexaNotShownNote(true, true));
        r.addNormal(adnexaNotShownNote(true, false));
        r.addNormal(adnexaNotShownNote(false, true));
        // The joints of the composed normal sentence.
        r.addNormal(u"未见明显异常声像"_s);
        r.addNormal(u"母体"_s);

        for (const OrganTemplate& organ : organTemplates()) {
            // A region whose tick is itself the finding (the effusions) is
            // concluded with its own name.
            if (organ.diseases.isEmpty() && normalImpressionName(organ.number, NormalCase::Alone).isEmpty()
                && normalImpressionSentence(organ.number, NormalCase::Alone).isEmpty())
                r.addPhrase(organ.name);
            // Each disease is concluded once per side word, plus "双" for twinned regions, and with
            // colour both on and off. addPhrase folds identical results into one entry and drops
            // empty ones, so repeating effusionLine on every pass adds each line once.
            QStringList sides{ruleSideWordOf(organ.number)};
            // Both sides with one finding are written once with "双".
            if (!sides.first().isEmpty() && organ.twin != 0)
                sides << u"双"_s;
            for (const DiseaseOption& d : organ.diseases) {
                for (const bool colour : {true, false}) {
                    for (const QString& side : std::as_const(sides)) {
                        const Conclusion c = concludeRegion(organ.number, QString(d.code), side, colour);
                        if (c.produced)
                            r.addPhrase(c.phrase);
                        // Fluid in the pouch stands on a line of its own.
                        r.addPhrase(regions::effusionLine(organ.number, QString(d.code)));
                    }
                }
            }
        }
        // Indexing runs once, after the last addition.
        r.index();
        return r;
    }();
    return reader;
}

ImpressionReading ImpressionReader::read(const QString& impression) const
{
    ImpressionReading reading;
    // The impression is reduced exactly as the keys were, so numbers filled into blanks never
    // break a match.
    const QString text = comparableText(impression);
    bool residue = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const QChar c = text.at(pos);
        int found = 0;
        qsizetype length = 0;
        const auto it = m_byFirst.constFind(c);
        if (it != m_byFirst.constEnd()) {
            // Candidates are longest first, so the first whole match is the longest one at this
            // position. Scanning resumes after it, so matches never overlap.
            for (int entry : *it) {
                const QString& key = entry >= 0 ? m_phraseKeys.at(entry) : m_normalKeys.at(-1 - entry);
                if (QStringView(text).mid(pos, key.size()) == key) {
                    found = entry;
                    length = key.size();
                    break;
                }
            }
        }
        if (length > 0) {
            // Normal entries only consume text. Phrases are kept once each, in order of first
            // appearance.
            if (found >= 0 && !reading.phrases.contains(found))
                reading.phrases.append(found);
            pos += length;
            continue;
        }
        // Any other unmatched character is text outside the catalog and makes the examination
        // positive.
        if (!isPunctuation(c) && c != u'\n')
            residue = true;
        ++pos;
    }
    // Example: if "心脏" and "未见明显异常声像" are normal keys, "1、心脏未见明显异常声像" becomes "、心脏未见明显异常声像". The
    // '、' is punctuation and the two keys cover the rest, so the result is normal. An empty
    // impression never enters the loop and is normal.
    reading.normal = !residue && reading.phrases.isEmpty();
    return reading;
}

QString positiveDefinition()
{
    // States the rule read() applies: a line outside the normal texts is positive, and an empty
    // impression counts as normal.
    return u"阳性：诊断中有一行不是超声所见库中的正常语句（如“肝胆胰脾未见明显异常声像”），"
           "即诊断中写有疾病或其他所见；诊断为空的检查按正常计。"_s;
}

} // namespace stats
