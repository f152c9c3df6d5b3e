#pragma once
// The one rule by which the statistics read an examination's stored
// impression ("诊断"): whether the examination is normal, and which phrases
// of the findings catalog it carries. Everything that counts normal,
// positive or phrases goes through ImpressionReader::read, so the page, the
// printed sheet, the export and the bench count alike.
//
// The vocabulary is taken from the findings catalog when the reader is made,
// never from a copied list: a reworded catalog text is counted under its new
// wording.
//
// The rule, line by line (a line's number "1、" is not part of it; digits
// and spaces a sonographer filled into a blank, as in "BI-RADS 3类" or
// "孕周约12周", are passed over on both sides):
// - a line is normal when it is made of the catalog's normal names and
//   sentences ("肝胆胰脾", "双肾双输尿管", "未见明显异常声像", "宫内早孕", the
//   "not shown" notes) and punctuation alone;
// - the examination is normal when every line is; an empty impression is
//   normal (nothing was found); anything else makes it positive;
// - a catalog phrase (the impression phrase of one disease, as the catalog
//   composes it) is counted once per examination wherever it stands in the
//   text, also inside a line that joins several findings. At each place the
//   longest matching catalog text wins, so "心脏" is a normal name and not
//   the heart's phrase "心".

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace stats {

struct ImpressionReading {
    bool normal = true;
    QList<int> phrases; // indices into ImpressionReader::phrases(), each once, in text order
};

class ImpressionReader {
public:
    // The reader built from the findings catalog (once per run; thread-safe).
    static const ImpressionReader& catalog();

    // A reader over given texts, for tests of the rule itself.
    ImpressionReader(const QStringList& phrases, const QStringList& normalTexts);

    ImpressionReading read(const QString& impression) const;

    // The phrases as the page shows them (the catalog's wording without the
    // closing "。").
    const QStringList& phrases() const { return m_phrases; }

private:
    ImpressionReader() = default;
    int addPhrase(const QString& text);
    void addNormal(const QString& text);
    void index();

    QStringList m_phrases;
    QStringList m_phraseKeys;
    QStringList m_normalKeys;
    // By first character: the candidates, longest first; a normal text is
    // entered as -1 - its index.
    QHash<QChar, QList<int>> m_byFirst;
};

// What the page and the printed sheet say counts as positive.
QString positiveDefinition();

// Texts are compared without the digits, decimal points and spaces a
// sonographer fills into blanks.
QString comparableText(const QString& text);

} // namespace stats
