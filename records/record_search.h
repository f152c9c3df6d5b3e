#pragma once
// Finding examinations in the record database by patient name, referring and
// examining doctor, and a keyword with an exclusion word. The reading is done
// in steps (newest record first), so a window can stay responsive and stop a
// search between two steps. The picture is never read.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/record_condition.h"

namespace records {

class RecordFile;

// What the keyword and the exclusion word are matched against.
enum class KeywordScope {
    WholeRecord, // caption "关键字": the fourteen searched fields
    Impression,  // caption "诊断"
    Findings,    // caption "描述"
};

// The keyword label's caption for the scope, and the scope in the hint
// line's words ("全部项目", "诊断内容", "描述内容").
QString scopeCaption(KeywordScope scope);
QString scopeWords(KeywordScope scope);
// The next scope by the spinner (up or down).
KeywordScope cycledScope(KeywordScope scope, bool up);

// The inputs with their spaces already removed; empty means not given.
struct SearchCriteria {
    QString name;
    QString referringDoctor;
    QString examiningDoctor;
    QString keyword;
    QString exclusion;
    KeywordScope scope = KeywordScope::WholeRecord;
};

enum class SearchRefusal {
    None,
    NothingGiven, // all five inputs empty
    Overlap,      // the exclusion word lies inside the keyword (or a name input)
};
SearchRefusal refusalOf(const SearchCriteria& c);

// One record's values as the search reads them: sex code and the fourteen
// searched fields as text, in this order: 项目名称, 姓名, 性别, 年龄单位, 年龄,
// 地址标识, 地址, 送检科室, 描述, 诊断, 备注, 送检医师, 检查医师, 时间.
struct SearchedRow {
    int sex = 0;
    QStringList texts;
};
enum SearchedText {
    CaptionText = 0,
    NameText = 1,
    FindingsText = 8,
    ImpressionText = 9,
    ReferringText = 11,
    ExaminingText = 12,
};
bool recordMatches(const SearchCriteria& c, const SearchedRow& row);

// "2024年3月5日", followed by the time of day down to its last non-zero part
// ("9时30分"); empty for no date.
QString searchDateText(const QDateTime& time);
// The same from the stored text of a date-time ("yyyy-MM-ddTHH:mm:ss.zzz").
QString storedDateText(const QString& stored);

struct SearchHit {
    int item = 0;    // 项目索引 (the record number minus one)
    int parent = -1; // 父项索引
    QString name;    // 姓名 of an examination, otherwise 项目名称
    QString caption; // 项目名称
    int sex = 0;     // 1 male, 2 female, otherwise another item
    int count = 0;   // running number of the hit: 1, 2, 3, ...
    QString sexText() const;
    int icon() const; // 0 male, 2 female, 4 another item; the state icon is one more
};

// The captions of the item and its ancestors, root first, joined by "\".
QString itemPath(const RecordFile& file, int item);

// The paths of hits, each parent's looked up once: a list shows a path only
// for the rows in view.
class HitPaths {
public:
    explicit HitPaths(const RecordFile& file) : m_file(file) {}
    QString pathOf(const SearchHit& hit);

private:
    const RecordFile& m_file;
    QHash<int, QString> m_parentPaths;
};

class RecordSearch {
public:
    RecordSearch(const RecordFile& file, const SearchCriteria& criteria);

    // Reads up to `batch` more records and appends their hits. False once
    // every record was read (or reading failed).
    bool step(int batch, QList<SearchHit>& hits);
    bool finished() const { return m_next < 1; }
    int hitCount() const { return m_hits; }

private:
    const RecordFile& m_file;
    SearchCriteria m_criteria;
    QStringList m_fields;
    Condition m_prefilter; // what SQLite tests before a record is read
    bool m_exact;          // the prefilter accepts exactly the records the criteria do
    bool m_dateNeeded;     // a word could be part of the date text
    int m_next;
    int m_hits = 0;
};

} // namespace records
