#include "records/record_values.h"

#include <sqlite3.h>

#include "app/gbk_text.h"

using namespace Qt::StringLiterals;

namespace records::detail {

namespace {
const char* const kDateTimeFormat = "yyyy-MM-ddTHH:mm:ss.zzz";
} // namespace

bool storedInDataFile(FieldType t) { return t == FieldType::Memo || t == FieldType::Bytes; }

int tableOf(FieldType t)
{
    return t == FieldType::Memo ? TextTable : t == FieldType::Bytes ? PictureTable : RecordTable;
}

QString columnName(int i) { return u"f%1"_s.arg(i + 1); }

QString cutToBytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0 || app::gbk::byteLength(text) <= maxBytes)
        return text;
    QString out;
    int used = 0;
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        const int w = app::gbk::byteLength(ch);
        if (used + w > maxBytes)
            break;
        out += ch;
        used += w;
        i += len;
    }
    return out;
}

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

} // namespace records::detail
