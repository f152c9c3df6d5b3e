/*
 * Walks a day range's summaries, loading each examination whole before handing both to the
 * visitor.
 */
#include "records/examination_store.h"

namespace records {

bool ExaminationStore::forEach(const QDate& from, const QDate& to, const Visit& visit)
{
    for (const ExaminationSummary& s : between(from, to)) {
        const std::optional<app::Examination> e = load(s.key);
        // A failed load ends the walk with false; a visitor returning false ends it with true.
        if (!e)
            return false;
        if (!visit(s, *e))
            break;
    }
    return true;
}

} // namespace records
