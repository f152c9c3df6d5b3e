#include "records/record_file.h"

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

int RecordFile::count(const Condition& condition) const
{
    Compiled c;
    if (!compile(condition, c))
        return 0;
    Query q(statement(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(fromClause(c.usesData), c.sql)));
    if (!q)
        return 0;
    q.bindAll(c.params);
    return q.step() == SQLITE_ROW ? int(q.int64(0)) : 0;
}

} // namespace records
