#include "records/record_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <sqlite3.h>

#include "app/gbk_text.h"

namespace records {

namespace {

// Marks in the SQLite header telling our two files from any other database.
constexpr int kFieldFileId = 0x55574442; // "UWDB"
constexpr int kDataFileId = 0x55574454;  // "UWDT"

const char* const kDateTimeFormat = "yyyy-MM-ddTHH:mm:ss.zzz";

bool storedInDataFile(FieldType t) { return t == FieldType::Memo || t == FieldType::Bytes; }

// Column of the field at 0-based position i. Generated from the position,
// so renaming a field never touches the table and no field name is ever
// part of a statement.
QString columnName(int i) { return QStringLiteral("f%1").arg(i + 1); }

QString cutToBytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0 || gbk::byteLength(text) <= maxBytes)
        return text;
    QString out;
    int used = 0;
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int w = gbk::byteLength(ch);
        if (used + w > maxBytes)
            break;
        out += ch;
        used += w;
        i += len;
    }
    return out;
}

// The value as it is kept in SQLite: null, qlonglong, QString or QByteArray.
QVariant toStorage(const FieldDef& f, const QVariant& v)
{
    switch (f.type) {
    case FieldType::Integer:
        return QVariant(qlonglong(v.toInt()));
    case FieldType::Logical:
        return QVariant(qlonglong(v.toBool() ? 1 : 0));
    case FieldType::Text:
        return QVariant(cutToBytes(v.toString(), f.maxLength));
    case FieldType::Memo:
        return QVariant(v.toString());
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            return QVariant();
        return QVariant(dt.toLocalTime().toString(QString::fromLatin1(kDateTimeFormat)));
    }
    case FieldType::Bytes:
        return QVariant(v.toByteArray());
    }
    return QVariant();
}

QVariant blankValue(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
        return QVariant(0);
    case FieldType::Logical:
        return QVariant(false);
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(QString());
    case FieldType::DateTime:
        return QVariant(QDateTime());
    case FieldType::Bytes:
        return QVariant(QByteArray());
    }
    return QVariant();
}

QVariant columnValue(sqlite3_stmt* s, int col, FieldType t)
{
    if (sqlite3_column_type(s, col) == SQLITE_NULL)
        return blankValue(t);
    switch (t) {
    case FieldType::Integer:
        return QVariant(int(sqlite3_column_int64(s, col)));
    case FieldType::Logical:
        return QVariant(sqlite3_column_int64(s, col) != 0);
    case FieldType::Text:
    case FieldType::Memo: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(s, col)));
    }
    case FieldType::DateTime: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
        return QVariant(QDateTime::fromString(QString::fromUtf8(p, sqlite3_column_bytes(s, col)),
                                              QString::fromLatin1(kDateTimeFormat)));
    }
    case FieldType::Bytes: {
        const void* p = sqlite3_column_blob(s, col);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(s, col)));
    }
    }
    return QVariant();
}

void bindValue(sqlite3_stmt* s, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_bind_int64(s, i, v.toLongLong());
        return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        sqlite3_bind_text64(s, i, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        return;
    }
    }
}

// A cached statement in use: reset and unbound when it goes out of scope.
class Query {
public:
    explicit Query(sqlite3_stmt* s) : m_s(s) {}
    ~Query()
    {
        if (m_s) {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    explicit operator bool() const { return m_s != nullptr; }
    sqlite3_stmt* get() const { return m_s; }
    void bind(int i, const QVariant& v) { bindValue(m_s, i, v); }
    void bindAll(const QVariantList& values, int first = 1)
    {
        for (int i = 0; i < values.size(); ++i)
            bindValue(m_s, first + i, values.at(i));
    }
    int step() { return sqlite3_step(m_s); }
    bool run()
    {
        const int rc = sqlite3_step(m_s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    qint64 int64(int col) const { return sqlite3_column_int64(m_s, col); }

private:
    sqlite3_stmt* m_s;
};

QString fieldTableSql()
{
    return QStringLiteral("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, "
                          "type INTEGER NOT NULL, maxlen INTEGER NOT NULL)");
}

QString recordTableSql(const QList<FieldDef>& fields)
{
    QString sql = QStringLiteral("CREATE TABLE records(id INTEGER PRIMARY KEY, del INTEGER NOT NULL DEFAULT 0");
    for (int i = 0; i < fields.size(); ++i) {
        switch (fields.at(i).type) {
        case FieldType::Integer:
        case FieldType::Logical:
            sql += QStringLiteral(", %1 INTEGER NOT NULL DEFAULT 0").arg(columnName(i));
            break;
        case FieldType::Text:
            sql += QStringLiteral(", %1 TEXT NOT NULL DEFAULT ''").arg(columnName(i));
            break;
        case FieldType::DateTime:
            sql += QStringLiteral(", %1 TEXT").arg(columnName(i));
            break;
        case FieldType::Memo:
        case FieldType::Bytes:
            break;
        }
    }
    return sql + QLatin1Char(')');
}

QString dataTableSql(const QList<FieldDef>& fields)
{
    QString sql = QStringLiteral("CREATE TABLE edt.data(id INTEGER PRIMARY KEY");
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).type == FieldType::Memo)
            sql += QStringLiteral(", %1 TEXT").arg(columnName(i));
        else if (fields.at(i).type == FieldType::Bytes)
            sql += QStringLiteral(", %1 BLOB").arg(columnName(i));
    }
    return sql + QLatin1Char(')');
}

// A read-write URI for the data file, so that attaching never creates it.
QString dataFileUri(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(abs, "/")) + QStringLiteral("?mode=rw");
}

bool rawExec(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool attachData(sqlite3* db, const QString& edtPath, const QString& schema)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        return false;
    bindValue(s, 1, dataFileUri(edtPath));
    const bool ok = sqlite3_step(s) == SQLITE_DONE;
    sqlite3_finalize(s);
    return ok;
}

qint64 pragmaInt(sqlite3* db, const QString& sql, bool* ok)
{
    sqlite3_stmt* s = nullptr;
    *ok = false;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        return 0;
    qint64 v = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        v = sqlite3_column_int64(s, 0);
        *ok = true;
    }
    sqlite3_finalize(s);
    return v;
}

void removePair(const QString& edbPath)
{
    const QString edt = RecordFile::dataPathFor(edbPath);
    for (const QString& p : {edbPath, edt, edbPath + QStringLiteral("-journal"), edt + QStringLiteral("-journal")})
        QFile::remove(p);
}

// Super-journals of interrupted two-file transactions are never removed by
// SQLite itself. They may only go once both files were read under our lock:
// by then any hot journal that pointed to one has been rolled back.
void removeOrphanSuperJournals(const QString& edbPath)
{
    const QFileInfo fi(edbPath);
    QDir dir = fi.absoluteDir();
    const QString prefix = fi.fileName() + QStringLiteral("-mj");
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith(prefix))
            dir.remove(name);
    }
}

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// ---------------------------------------------------------------------------
// Conditions

struct Condition::Node {
    enum class Kind { Leaf, And, Or, Not } kind = Kind::Leaf;
    QString field;
    Op op = Op::Equal;
    QVariant value;
    std::shared_ptr<const Node> a, b;
};

Condition::Condition() = default;

Condition::Condition(const QString& field, Op op, const QVariant& value)
{
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
    m_node = std::move(n);
}

Condition Condition::operator&&(const Condition& other) const
{
    if (!m_node)
        return other;
    if (!other.m_node)
        return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::And;
    n->a = m_node;
    n->b = other.m_node;
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

Condition Condition::operator||(const Condition& other) const
{
    if (!m_node || !other.m_node)
        return Condition();
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->a = m_node;
    n->b = other.m_node;
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

Condition Condition::operator!() const
{
    auto n = std::make_shared<Node>();
    if (m_node) {
        n->kind = Node::Kind::Not;
        n->a = m_node;
    }
    // else "not always" holds for no record: a leaf without a field, which
    // compiles to false.
    return Condition(std::shared_ptr<const Node>(std::move(n)));
}

struct RecordFile::Compiled {
    QString sql;
    QVariantList params;
    bool usesData = false;
};

// ---------------------------------------------------------------------------
// Creating and opening

QString RecordFile::dataPathFor(const QString& edbPath)
{
    const QFileInfo fi(edbPath);
    const QString suffix = fi.suffix();
    if (suffix.isEmpty())
        return edbPath + QStringLiteral(".edt");
    return edbPath.left(edbPath.size() - suffix.size()) + QStringLiteral("edt");
}

bool RecordFile::create(const QString& edbPath, const QList<FieldDef>& fields)
{
    QSet<QString> names;
    for (const FieldDef& f : fields) {
        if (f.name.isEmpty() || names.contains(f.name))
            return false;
        names.insert(f.name);
    }
    if (fields.isEmpty())
        return false;

    removePair(edbPath);
    sqlite3* db = nullptr;
    // Absolute, so that a name is never taken for a URI.
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(edbPath).absoluteFilePath()).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        removePair(edbPath);
        return false;
    }
    // The data file is created empty first so that the read-write attach finds it.
    QFile edt(dataPathFor(edbPath));
    bool ok = edt.open(QIODevice::WriteOnly | QIODevice::Truncate);
    edt.close();
    ok = ok && attachData(db, dataPathFor(edbPath), QStringLiteral("edt"));
    ok = ok && rawExec(db, QStringLiteral("PRAGMA main.synchronous=FULL; PRAGMA edt.synchronous=FULL"));
    ok = ok && rawExec(db, QStringLiteral("BEGIN"));
    ok = ok && rawExec(db, QStringLiteral("PRAGMA main.application_id=%1; PRAGMA edt.application_id=%2")
                               .arg(kFieldFileId)
                               .arg(kDataFileId));
    ok = ok && rawExec(db, fieldTableSql());
    ok = ok && rawExec(db, recordTableSql(fields));
    ok = ok && rawExec(db, dataTableSql(fields));
    // A random mark shared by both files: an .edb never opens with the .edt
    // of another database.
    const QString pairId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ok = ok && rawExec(db, QStringLiteral("CREATE TABLE main.pair(id TEXT NOT NULL); CREATE TABLE edt.pair(id TEXT NOT NULL); "
                                          "INSERT INTO main.pair VALUES('%1'); INSERT INTO edt.pair VALUES('%1')")
                               .arg(pairId));
    if (ok) {
        sqlite3_stmt* s = nullptr;
        ok = sqlite3_prepare_v2(db, "INSERT INTO fields(pos, name, type, maxlen) VALUES(?,?,?,?)", -1, &s, nullptr)
             == SQLITE_OK;
        for (int i = 0; ok && i < fields.size(); ++i) {
            sqlite3_bind_int(s, 1, i + 1);
            bindValue(s, 2, fields.at(i).name);
            sqlite3_bind_int(s, 3, int(fields.at(i).type));
            sqlite3_bind_int(s, 4, fields.at(i).maxLength);
            ok = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
    }
    ok = ok && rawExec(db, QStringLiteral("COMMIT"));
    sqlite3_close_v2(db);
    if (!ok)
        removePair(edbPath);
    return ok;
}

std::unique_ptr<RecordFile> RecordFile::open(const QString& edbPath, Sharing sharing)
{
    const QString edtPath = dataPathFor(edbPath);
    if (!QFileInfo(edbPath).isFile() || !QFileInfo(edtPath).isFile())
        return nullptr;

    std::unique_ptr<RecordFile> f(new RecordFile);
    f->m_path = edbPath;
    sqlite3*& db = f->m_db;
    if (sqlite3_open_v2(QFile::encodeName(QFileInfo(edbPath).absoluteFilePath()).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK)
        return nullptr;
    sqlite3_busy_timeout(db, 0);
    const bool exclusive = sharing == Sharing::Exclusive;
    if (exclusive && !rawExec(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        return nullptr;
    if (!attachData(db, edtPath, QStringLiteral("edt")))
        return nullptr;
    if (!rawExec(db, QStringLiteral("PRAGMA main.journal_mode=DELETE; PRAGMA edt.journal_mode=DELETE; "
                                    "PRAGMA main.synchronous=FULL; PRAGMA edt.synchronous=FULL; "
                                    "PRAGMA main.cache_size=-16000; PRAGMA temp_store=MEMORY")))
        return nullptr;

    // Take the lock at once: with the exclusive locking mode another process
    // is shut out only from the first transaction on.
    if (!rawExec(db, exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN")))
        return nullptr;
    bool ok = false;
    const bool valid = pragmaInt(db, QStringLiteral("PRAGMA main.application_id"), &ok) == kFieldFileId && ok
                       && pragmaInt(db, QStringLiteral("PRAGMA edt.application_id"), &ok) == kDataFileId && ok;
    auto fail = [&]() -> std::unique_ptr<RecordFile> {
        rawExec(db, QStringLiteral("ROLLBACK"));
        return nullptr;
    };
    if (!valid)
        return fail();

    // Both files belong to one pair.
    QString ids[2];
    const char* pairSql[2] = {"SELECT id FROM main.pair", "SELECT id FROM edt.pair"};
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, pairSql[i], -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            ids[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    if (ids[0].isEmpty() || ids[0] != ids[1])
        return fail();

    if (!f->loadFields())
        return fail();
    // Every column the field list promises is there.
    QString probe = QStringLiteral("SELECT r.id, r.del");
    for (int i = 0; i < f->m_fields.size(); ++i)
        probe += QStringLiteral(", ") + f->columnRef(i);
    probe += QStringLiteral(" FROM ") + f->fromClause(true) + QStringLiteral(" LIMIT 0");
    if (!f->statement(probe))
        return fail();

    // A truncated file is refused: each file must hold every page its header counts.
    for (const auto& [schema, file] : {std::pair{QStringLiteral("main"), edbPath}, std::pair{QStringLiteral("edt"), edtPath}}) {
        bool ok1 = false, ok2 = false;
        const qint64 pages = pragmaInt(db, QStringLiteral("PRAGMA %1.page_count").arg(schema), &ok1);
        const qint64 pageSize = pragmaInt(db, QStringLiteral("PRAGMA %1.page_size").arg(schema), &ok2);
        if (!ok1 || !ok2 || QFileInfo(file).size() < pages * pageSize)
            return fail();
    }
    if (!f->reloadIds())
        return fail();
    if (!rawExec(db, QStringLiteral("COMMIT")))
        return fail();
    if (exclusive)
        removeOrphanSuperJournals(edbPath);
    f->m_pos = 1;
    return f;
}

RecordFile::~RecordFile()
{
    for (auto& [sql, s] : m_statements)
        sqlite3_finalize(s);
    m_statements.clear();
    if (m_db) {
        if (m_depth > 0)
            rawExec(m_db, QStringLiteral("ROLLBACK"));
        sqlite3_close_v2(m_db);
    }
}

// ---------------------------------------------------------------------------
// Helpers

sqlite3_stmt* RecordFile::statement(const QString& sql) const
{
    for (auto& [text, s] : m_statements) {
        if (text == sql)
            return s;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    m_statements.emplace_back(sql, s);
    return s;
}

bool RecordFile::exec(const QString& sql) const { return rawExec(m_db, sql); }

bool RecordFile::loadFields()
{
    // The field list, positions 1..N without gaps.
    QList<FieldDef> fields;
    Query q(statement(QStringLiteral("SELECT pos, name, type, maxlen FROM fields ORDER BY pos")));
    if (!q)
        return false;
    int rc;
    while ((rc = q.step()) == SQLITE_ROW) {
        const int type = sqlite3_column_int(q.get(), 2);
        if (sqlite3_column_int(q.get(), 0) != fields.size() + 1 || type < 0 || type > int(FieldType::Bytes))
            return false;
        FieldDef d;
        d.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 1)));
        d.type = FieldType(type);
        d.maxLength = sqlite3_column_int(q.get(), 3);
        fields.append(d);
    }
    if (rc != SQLITE_DONE || fields.isEmpty() || (!m_fields.isEmpty() && fields.size() != m_fields.size()))
        return false;
    m_fields = fields;
    return true;
}

bool RecordFile::reloadIds()
{
    Query q(statement(QStringLiteral("SELECT id FROM records ORDER BY id")));
    if (!q)
        return false;
    std::vector<qint64> ids;
    ids.reserve(m_ids.size());
    int rc;
    while ((rc = q.step()) == SQLITE_ROW)
        ids.push_back(q.int64(0));
    if (rc != SQLITE_DONE)
        return false;
    m_ids.swap(ids);
    return true;
}

int RecordFile::numberOf(qint64 id) const
{
    const auto it = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end() || *it != id)
        return 0;
    return int(it - m_ids.begin()) + 1;
}

qint64 RecordFile::currentId() const { return atEnd() ? -1 : m_ids[size_t(m_pos - 1)]; }

int RecordFile::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name == name)
            return i;
    }
    return -1;
}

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

// ---------------------------------------------------------------------------
// Navigation, reading and writing

bool RecordFile::goFirst()
{
    m_pos = 1;
    return !atEnd();
}

bool RecordFile::goLast()
{
    m_pos = std::max(1, count());
    return !atEnd();
}

bool RecordFile::goTo(int number)
{
    if (number < 1 || number > count())
        return false;
    m_pos = number;
    return true;
}

bool RecordFile::skip(int by)
{
    m_pos = std::clamp(m_pos + by, 1, count() + 1);
    return !atEnd();
}

QVariant RecordFile::read(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return QVariant();
    const FieldType t = m_fields.at(i).type;
    if (atEnd())
        return blankValue(t);
    const QString sql = storedInDataFile(t)
                            ? QStringLiteral("SELECT %1 FROM edt.data WHERE id = ?").arg(columnName(i))
                            : QStringLiteral("SELECT %1 FROM records WHERE id = ?").arg(columnName(i));
    Query q(statement(sql));
    if (!q)
        return blankValue(t);
    q.bind(1, QVariant(currentId()));
    if (q.step() != SQLITE_ROW)
        return blankValue(t);
    return columnValue(q.get(), 0, t);
}

bool RecordFile::write(const QString& field, const QVariant& value)
{
    const int i = fieldIndex(field);
    if (i < 0 || atEnd())
        return false;
    const FieldDef& f = m_fields.at(i);
    const QString sql = storedInDataFile(f.type)
                            ? QStringLiteral("INSERT INTO edt.data(id, %1) VALUES(?, ?) "
                                             "ON CONFLICT(id) DO UPDATE SET %1 = excluded.%1")
                                  .arg(columnName(i))
                            : QStringLiteral("UPDATE records SET %1 = ?2 WHERE id = ?1").arg(columnName(i));
    Query q(statement(sql));
    if (!q)
        return false;
    q.bind(1, QVariant(currentId()));
    q.bind(2, toStorage(f, value));
    return q.step() == SQLITE_DONE;
}

bool RecordFile::addBlankRecord()
{
    Query q(statement(QStringLiteral("INSERT INTO records DEFAULT VALUES")));
    if (!q || q.step() != SQLITE_DONE)
        return false;
    m_ids.push_back(sqlite3_last_insert_rowid(m_db));
    m_pos = count();
    return true;
}

// ---------------------------------------------------------------------------
// Conditions over the records

bool RecordFile::find(const Condition& condition)
{
    if (atEnd())
        return false;
    Compiled c;
    if (!compile(condition, c))
        return false;
    Query q(statement(QStringLiteral("SELECT r.id FROM %1 WHERE r.id >= ? AND (%2) ORDER BY r.id LIMIT 1")
                          .arg(fromClause(c.usesData), c.sql)));
    if (!q)
        return false;
    q.bind(1, QVariant(currentId()));
    q.bindAll(c.params, 2);
    if (q.step() != SQLITE_ROW)
        return false;
    const int n = numberOf(q.int64(0));
    if (n == 0)
        return false;
    m_pos = n;
    return true;
}

int RecordFile::count(const Condition& condition) const
{
    Compiled c;
    if (!compile(condition, c))
        return 0;
    Query q(statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(fromClause(c.usesData), c.sql)));
    if (!q)
        return 0;
    q.bindAll(c.params);
    return q.step() == SQLITE_ROW ? int(q.int64(0)) : 0;
}

QVariant RecordFile::extremeValue(const QString& field, const Condition& condition, bool largest)
{
    const int i = fieldIndex(field);
    Compiled c;
    if (i < 0 || !compile(condition, c))
        return QVariant(0);
    const bool usesData = c.usesData || storedInDataFile(m_fields.at(i).type);
    const QString col = columnRef(i);
    const QString from = fromClause(usesData);
    // Two steps, so that an index on the field answers both: the value first,
    // then the first record holding it.
    // A blank date-time (NULL) is no value: MIN and MAX pass over it.
    QVariant value;
    {
        const QString where = c.params.isEmpty() && c.sql == QStringLiteral("1") ? QString() : QStringLiteral(" WHERE ") + c.sql;
        Query q(statement(QStringLiteral("SELECT %1(%2) FROM %3%4")
                              .arg(largest ? QStringLiteral("MAX") : QStringLiteral("MIN"), col, from, where)));
        if (!q)
            return QVariant(0);
        q.bindAll(c.params);
        if (q.step() != SQLITE_ROW || sqlite3_column_type(q.get(), 0) == SQLITE_NULL)
            return QVariant(0);
        value = columnValue(q.get(), 0, m_fields.at(i).type);
    }
    Query q(statement(QStringLiteral("SELECT r.id FROM %1 WHERE %2 = ? AND (%3) ORDER BY r.id LIMIT 1").arg(from, col, c.sql)));
    if (!q)
        return value;
    FieldDef asBound = m_fields.at(i);
    asBound.maxLength = 0;
    q.bind(1, toStorage(asBound, value));
    q.bindAll(c.params, 2);
    if (q.step() == SQLITE_ROW) {
        const int n = numberOf(q.int64(0));
        if (n > 0)
            m_pos = n;
    }
    return value;
}

QVariant RecordFile::maxValue(const QString& field, const Condition& condition)
{
    return extremeValue(field, condition, true);
}

QVariant RecordFile::minValue(const QString& field, const Condition& condition)
{
    return extremeValue(field, condition, false);
}

bool RecordFile::increase(const QString& field, int by, const Condition& condition)
{
    const int i = fieldIndex(field);
    Compiled c;
    if (i < 0 || m_fields.at(i).type != FieldType::Integer || !compile(condition, c))
        return false;
    Query q(statement(c.usesData ? QStringLiteral("UPDATE records SET %1 = %1 + ? WHERE id IN (SELECT r.id FROM %2 WHERE %3)")
                                       .arg(columnName(i), fromClause(true), c.sql)
                                 : QStringLiteral("UPDATE records AS r SET %1 = %1 + ? WHERE %2").arg(columnName(i), c.sql)));
    if (!q)
        return false;
    q.bind(1, QVariant(qlonglong(by)));
    q.bindAll(c.params, 2);
    return q.step() == SQLITE_DONE;
}

bool RecordFile::markDeleted(const Condition& condition)
{
    Compiled c;
    if (!compile(condition, c))
        return false;
    Query q(statement(c.usesData ? QStringLiteral("UPDATE records SET del = 1 WHERE id IN (SELECT r.id FROM %1 WHERE %2)")
                                       .arg(fromClause(true), c.sql)
                                 : QStringLiteral("UPDATE records AS r SET del = 1 WHERE %1").arg(c.sql)));
    if (!q)
        return false;
    q.bindAll(c.params);
    return q.step() == SQLITE_DONE;
}

bool RecordFile::purge()
{
    if (!begin())
        return false;
    bool ok = exec(QStringLiteral("DELETE FROM edt.data WHERE id IN (SELECT id FROM records WHERE del = 1)"))
              && exec(QStringLiteral("DELETE FROM records WHERE del = 1"));
    if (!ok) {
        rollback();
        return false;
    }
    // Later records move up; the current record goes back to the first.
    ok = reloadIds();
    if (!ok) {
        rollback();
        return false;
    }
    m_pos = 1;
    return commit();
}

// ---------------------------------------------------------------------------
// Fields and whole-database operations

QString RecordFile::fieldName(const QString& name) const { return fieldIndex(name) >= 0 ? name : QString(); }

bool RecordFile::renameField(const QString& oldName, const QString& newName)
{
    const int i = fieldIndex(oldName);
    if (i < 0 || newName.isEmpty() || (newName != oldName && fieldIndex(newName) >= 0))
        return false;
    Query q(statement(QStringLiteral("UPDATE fields SET name = ? WHERE pos = ?")));
    if (!q)
        return false;
    q.bind(1, newName);
    q.bind(2, QVariant(qlonglong(i + 1)));
    if (q.step() != SQLITE_DONE)
        return false;
    m_fields[i].name = newName;
    return true;
}

bool RecordFile::appendFrom(const RecordFile& source, const std::function<void()>& afterEachRecord)
{
    if (&source == this)
        return false;
    // Field pairs by name: (position here, position there).
    QList<std::pair<int, int>> pairs;
    for (int i = 0; i < m_fields.size(); ++i) {
        const int j = source.fieldIndex(m_fields.at(i).name);
        if (j >= 0)
            pairs.append({i, j});
    }
    QString select = QStringLiteral("SELECT r.id");
    for (const auto& p : pairs)
        select += QStringLiteral(", ") + source.columnRef(p.second);
    select += QStringLiteral(" FROM ") + source.fromClause(true) + QStringLiteral(" ORDER BY r.id");

    QString fixedCols, fixedMarks, dataCols, dataMarks;
    QList<int> fixedOrder, dataOrder; // indices into pairs
    for (int k = 0; k < pairs.size(); ++k) {
        const bool data = storedInDataFile(m_fields.at(pairs.at(k).first).type);
        (data ? dataCols : fixedCols) += QStringLiteral(", ") + columnName(pairs.at(k).first);
        (data ? dataMarks : fixedMarks) += QStringLiteral(", ?");
        (data ? dataOrder : fixedOrder).append(k);
    }
    const QString insertFixed = QStringLiteral("INSERT INTO records(del%1) VALUES(0%2)").arg(fixedCols, fixedMarks);
    const QString insertData = QStringLiteral("INSERT INTO edt.data(id%1) VALUES(?%2)").arg(dataCols, dataMarks);

    Query src(source.statement(select));
    if (!src || !begin())
        return false;
    int rc;
    bool ok = true;
    while (ok && (rc = src.step()) == SQLITE_ROW) {
        QVariantList values;
        for (int k = 0; k < pairs.size(); ++k) {
            const QVariant v = columnValue(src.get(), k + 1, source.m_fields.at(pairs.at(k).second).type);
            values.append(toStorage(m_fields.at(pairs.at(k).first), v));
        }
        Query ins(statement(insertFixed));
        ok = bool(ins);
        if (ok) {
            for (int k = 0; k < fixedOrder.size(); ++k)
                ins.bind(k + 1, values.at(fixedOrder.at(k)));
            ok = ins.step() == SQLITE_DONE;
        }
        if (ok) {
            const qint64 id = sqlite3_last_insert_rowid(m_db);
            m_ids.push_back(id);
            if (!dataOrder.isEmpty()) {
                Query d(statement(insertData));
                ok = bool(d);
                if (ok) {
                    d.bind(1, QVariant(id));
                    for (int k = 0; k < dataOrder.size(); ++k)
                        d.bind(k + 2, values.at(dataOrder.at(k)));
                    ok = d.step() == SQLITE_DONE;
                }
            }
        }
        if (ok && afterEachRecord)
            afterEachRecord();
    }
    if (!ok || rc != SQLITE_DONE) {
        rollback();
        return false;
    }
    return commit();
}

bool RecordFile::copyTo(const QString& edbPath) const
{
    if (m_depth > 0 || sameFile(edbPath, m_path) || sameFile(dataPathFor(edbPath), dataPathFor(m_path)))
        return false;
    if (!create(edbPath, m_fields))
        return false;
    if (!attachData(m_db, edbPath, QStringLiteral("dst")))
        return false;
    bool ok = attachData(m_db, dataPathFor(edbPath), QStringLiteral("dstd"));
    ok = ok && exec(QStringLiteral("PRAGMA dst.synchronous=FULL; PRAGMA dstd.synchronous=FULL"));
    ok = ok && exec(QStringLiteral("BEGIN"));
    ok = ok && exec(QStringLiteral("INSERT INTO dst.records SELECT * FROM main.records WHERE del = 0"))
         && exec(QStringLiteral("INSERT INTO dstd.data SELECT * FROM edt.data WHERE id IN (SELECT id FROM main.records WHERE del = 0)"))
         && exec(QStringLiteral("COMMIT"));
    if (!ok)
        exec(QStringLiteral("ROLLBACK"));
    exec(QStringLiteral("DETACH DATABASE dstd"));
    exec(QStringLiteral("DETACH DATABASE dst"));
    if (!ok)
        removePair(edbPath);
    return ok;
}

// ---------------------------------------------------------------------------
// Transactions

bool RecordFile::begin()
{
    if (!exec(QStringLiteral("SAVEPOINT t%1").arg(m_depth)))
        return false;
    ++m_depth;
    if (m_depth == 1)
        m_savedPos = m_pos;
    return true;
}

bool RecordFile::commit()
{
    if (m_depth == 0)
        return false;
    if (exec(QStringLiteral("RELEASE t%1").arg(m_depth - 1))) {
        --m_depth;
        return true;
    }
    // The outermost commit failed (disk full, I/O error): nothing of the
    // transaction is kept.
    exec(QStringLiteral("ROLLBACK"));
    m_depth = 0;
    loadFields();
    reloadIds();
    m_pos = std::clamp(m_savedPos, 1, count() + 1);
    return false;
}

void RecordFile::rollback()
{
    if (m_depth == 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO t%1").arg(m_depth));
        exec(QStringLiteral("RELEASE t%1").arg(m_depth));
    }
    loadFields(); // a renamed field returns to its name
    reloadIds();
    m_pos = std::clamp(m_depth == 0 ? m_savedPos : m_pos, 1, count() + 1);
}

// ---------------------------------------------------------------------------
// Bulk reading and indexes

bool RecordFile::scan(const QStringList& fields, const RowVisitor& visit) const
{
    QList<int> idx;
    bool usesData = false;
    QString sql = QStringLiteral("SELECT r.id");
    for (const QString& name : fields) {
        const int i = fieldIndex(name);
        idx.append(i);
        if (i >= 0) {
            usesData = usesData || storedInDataFile(m_fields.at(i).type);
            sql += QStringLiteral(", ") + columnRef(i);
        } else {
            sql += QStringLiteral(", NULL");
        }
    }
    sql += QStringLiteral(" FROM ") + fromClause(usesData) + QStringLiteral(" ORDER BY r.id");
    Query q(statement(sql));
    if (!q)
        return false;
    int n = 0;
    int rc;
    QVariantList values;
    while ((rc = q.step()) == SQLITE_ROW) {
        values.clear();
        for (int k = 0; k < idx.size(); ++k)
            values.append(idx.at(k) < 0 ? QVariant() : columnValue(q.get(), k + 1, m_fields.at(idx.at(k)).type));
        visit(++n, values);
    }
    return rc == SQLITE_DONE;
}

bool RecordFile::ensureIndex(const QStringList& fields)
{
    QStringList cols;
    for (const QString& name : fields) {
        const int i = fieldIndex(name);
        if (i < 0 || storedInDataFile(m_fields.at(i).type))
            return false;
        cols.append(columnName(i));
    }
    if (cols.isEmpty())
        return false;
    return exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1 ON records(%2)")
                    .arg(cols.join(QLatin1Char('_')), cols.join(QStringLiteral(", "))));
}

} // namespace records
