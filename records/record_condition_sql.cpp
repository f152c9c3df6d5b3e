#include "records/record_file.h"

#include "records/record_sql.h"

namespace records {

using namespace detail;

QString RecordFile::columnRef(int i) const
{
    switch (m_fields.at(i).type) {
    case FieldType::Memo:
        return QStringLiteral("COALESCE(d.%1, '')").arg(columnName(i));
    case FieldType::Bytes:
        return QStringLiteral("COALESCE(d.%1, X'')").arg(columnName(i));
    default:
        return QStringLiteral("r.") + columnName(i);
    }
}

QString RecordFile::fromClause(bool withData) const
{
    return withData ? QStringLiteral("records r LEFT JOIN edt.data d ON d.id = r.id") : QStringLiteral("records r");
}

bool RecordFile::compile(const Condition& c, Compiled& out) const
{
    if (!c.node()) {
        out.sql = QStringLiteral("1");
        return true;
    }
    return compileNode(*c.node(), out);
}

bool RecordFile::compileNode(const Condition::Node& n, Compiled& out) const
{
    using Kind = Condition::Node::Kind;
    switch (n.kind) {
    case Kind::And:
    case Kind::Or:
        out.sql += QLatin1Char('(');
        if (!compileNode(*n.a, out))
            return false;
        out.sql += n.kind == Kind::And ? QStringLiteral(") AND (") : QStringLiteral(") OR (");
        if (!compileNode(*n.b, out))
            return false;
        out.sql += QLatin1Char(')');
        return true;
    case Kind::Not:
        out.sql += QStringLiteral("NOT (");
        if (!compileNode(*n.a, out))
            return false;
        out.sql += QLatin1Char(')');
        return true;
    case Kind::Leaf:
        break;
    }
    if (n.field.isEmpty()) {
        out.sql += QStringLiteral("0");
        return true;
    }
    const int i = fieldIndex(n.field);
    if (i < 0)
        return false;
    const FieldDef& f = m_fields.at(i);
    out.usesData = out.usesData || storedInDataFile(f.type);
    const QString col = columnRef(i);
    if (n.op == Condition::Op::Contains) {
        out.sql += QStringLiteral("instr(%1, ?) > 0").arg(col);
        out.params.append(QVariant(n.value.toString()));
        return true;
    }
    static const char* const ops[] = {" IS ", " IS NOT ", " < ", " <= ", " > ", " >= "};
    out.sql += col + QString::fromLatin1(ops[int(n.op)]) + QLatin1Char('?');
    // A text field compared with text keeps the whole text: a value longer
    // than the field simply matches nothing.
    FieldDef asBound = f;
    asBound.maxLength = 0;
    out.params.append(toStorage(asBound, n.value));
    return true;
}

} // namespace records
