#include "records/record_file.h"

#include "records/record_sql.h"

using namespace Qt::StringLiterals;

namespace records {

using namespace detail;

QString RecordFile::columnRef(int i) const
{
    switch (m_fields.at(i).type) {
    case FieldType::Memo:
        return u"COALESCE(d.%1, '')"_s.arg(columnName(i));
    case FieldType::Bytes:
        return u"COALESCE(p.%1, X'')"_s.arg(columnName(i));
    default:
        return u"r."_s + columnName(i);
    }
}

QString RecordFile::pictureTable() const { return m_picturesApart ? u"edt.pictures"_s : u"edt.data"_s; }

QString RecordFile::fromClause(int tables) const
{
    QString from = u"records r"_s;
    if (tables & TextTable)
        from += u" LEFT JOIN edt.data d ON d.id = r.id"_s;
    if (tables & PictureTable)
        from += u" LEFT JOIN %1 p ON p.id = r.id"_s.arg(pictureTable());
    return from;
}

bool RecordFile::compile(const Condition& c, Compiled& out) const
{
    if (!c.node()) {
        out.sql = u"1"_s;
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
        out.sql += n.kind == Kind::And ? u") AND ("_s : u") OR ("_s;
        if (!compileNode(*n.b, out))
            return false;
        out.sql += QLatin1Char(')');
        return true;
    case Kind::Not:
        out.sql += u"NOT ("_s;
        if (!compileNode(*n.a, out))
            return false;
        out.sql += QLatin1Char(')');
        return true;
    case Kind::Leaf:
        break;
    }
    if (n.field.isEmpty()) {
        out.sql += u"0"_s;
        return true;
    }
    const int i = fieldIndex(n.field);
    if (i < 0)
        return false;
    const FieldDef& f = m_fields.at(i);
    out.tables |= tableOf(f.type);
    const QString col = columnRef(i);
    if (n.op == Condition::Op::ContainsAnyAsciiCase) {
        // LIKE takes ASCII letters of either case as equal; its wildcards in
        // the text are escaped.
        QString pattern = n.value.toString();
        pattern.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
        out.sql += u"%1 LIKE ? ESCAPE '\\'"_s.arg(col);
        out.params.append(QVariant(u"%"_s + pattern + u"%"_s));
        return true;
    }
    if (n.op == Condition::Op::Contains) {
        out.sql += u"contains(%1, ?)"_s.arg(col);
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
