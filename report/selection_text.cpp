/*
 * Turns the text form of a selection into a SelectionState: each item names a region, optionally
 * followed by "=" and comma-separated diseases, each stored as its one-character code from the
 * findings catalog. Reading stops at the first unknown region or disease, and whatever was ticked
 * or added before that stays in the selection.
 */
#include "report/selection_text.h"

#include "report/findings_catalog.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Tries the disease's list name first, then a one-character code that the organ's list knows; a
// null QChar means neither matched.
QChar codeOf(const OrganTemplate& organ, const QString& disease)
{
    const QChar byName = diseaseCodeByName(organ.number, disease);
    if (!byName.isNull())
        return byName;
    if (disease.size() == 1 && diseaseByCode(organ.number, disease.at(0)))
        return disease.at(0);
    return {};
}

} // namespace

bool readSelection(const QStringList& items, SelectionState& selection, QString* error)
{
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        const QString regionName = (eq < 0 ? item : item.left(eq)).trimmed();
        const OrganTemplate* organ = organByName(regionName);
        if (!organ) {
            if (error)
                *error = u"没有这个部位：%1"_s.arg(regionName);
            return false;
        }
        RegionState& state = selection[organ->number];
        state.ticked = true;
        if (eq < 0)
            continue;
        // Diseases are separated by commas, half- or full-width.
        static const QRegularExpression separators(u"[,，]"_s);
        // SkipEmptyParts makes "胆囊=" just tick the region and "胆囊=f,,j" add "fj"; the contains
        // check below stores a repeated code such as "f,f" once.
        const QStringList diseases = item.mid(eq + 1).split(separators, Qt::SkipEmptyParts);
        for (const QString& raw : diseases) {
            const QString disease = raw.trimmed();
            const QChar code = codeOf(*organ, disease);
            if (code.isNull()) {
                if (error)
                    *error = u"%1没有这种疾病：%2"_s.arg(organ->name, disease);
                return false;
            }
            if (!state.codes.contains(code))
                state.codes += code;
        }
    }
    return true;
}

} // namespace report
