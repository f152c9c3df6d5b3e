#include "records/record_file.h"

#include <algorithm>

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
    // LIKE takes ASCII letters of either case as equal (and nothing else);
    // its wildcards in the text are escaped. Without ASCII letters in the
    // text it finds exactly what instr finds, several times faster for text
    // beyond ASCII (the search for a Chinese word through every field).
    const QString text = n.value.toString();
    const bool likeIsExact =
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() && c.unicode() < 128; })
        && text.size() < 1000; // well below SQLite's limit on LIKE patterns
    if (n.op == Condition::Op::ContainsAnyAsciiCase || (n.op == Condition::Op::Contains && likeIsExact)) {
        QString pattern = text;
        pattern.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"\\%"_s).replace(u"_"_s, u"\\_"_s);
        out.sql += u"%1 LIKE ? ESCAPE '\\'"_s.arg(col);
        out.params.append(QVariant(u"%"_s + pattern + u"%"_s));
        return true;
    }
    if (n.op == Condition::Op::Contains) {
        out.sql += u"instr(%1, ?) > 0"_s.arg(col);
        out.params.append(QVariant(text));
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
