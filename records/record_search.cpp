#include "records/record_search.h"

#include "records/date_text.h"

#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// Each scope's caption on the keyword label and its words in the hints.
struct ScopeTexts {
    QString caption;
    QString words;
};

ScopeTexts scopeTexts(KeywordScope scope)
{
    switch (scope) {
    case KeywordScope::Impression:
        return {u"诊断"_s, u"诊断内容"_s};
    case KeywordScope::Findings:
        return {u"描述"_s, u"描述内容"_s};
    case KeywordScope::WholeRecord:
        break;
    }
    return {u"关键字"_s, u"全部项目"_s};
}

} // namespace

QString scopeCaption(KeywordScope scope) { return scopeTexts(scope).caption; }
QString scopeWords(KeywordScope scope) { return scopeTexts(scope).words; }

KeywordScope cycledScope(KeywordScope scope, bool up)
{
    // Up: 关键字 -> 描述 -> 诊断 -> 关键字; down the other way round.
    switch (scope) {
    case KeywordScope::WholeRecord:
        return up ? KeywordScope::Findings : KeywordScope::Impression;
    case KeywordScope::Findings:
        return up ? KeywordScope::Impression : KeywordScope::WholeRecord;
    case KeywordScope::Impression:
        break;
    }
    return up ? KeywordScope::WholeRecord : KeywordScope::Findings;
}

SearchRefusal refusalOf(const SearchCriteria& c)
{
    if (c.name.isEmpty() && c.referringDoctor.isEmpty() && c.examiningDoctor.isEmpty() && c.keyword.isEmpty()
        && c.exclusion.isEmpty())
        return SearchRefusal::NothingGiven;
    if (c.exclusion.isEmpty())
        return SearchRefusal::None;
    const QString& x = c.exclusion;
    if (c.keyword.contains(x))
        return SearchRefusal::Overlap;
    if (c.scope == KeywordScope::WholeRecord
        && (c.name.contains(x) || c.referringDoctor.contains(x) || c.examiningDoctor.contains(x)))
        return SearchRefusal::Overlap;
    return SearchRefusal::None;
}

namespace {

bool anyContains(const QStringList& texts, const QString& word)
{
    for (const QString& t : texts) {
        if (t.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool keywordTest(const SearchCriteria& c, const SearchedRow& row)
{
    const QString& k = c.keyword;
    const QString& x = c.exclusion;
    if (c.scope != KeywordScope::WholeRecord) {
        const QString& f = row.texts.value(c.scope == KeywordScope::Impression ? ImpressionText : FindingsText);
        const bool hasK = k.isEmpty() || f.contains(k, Qt::CaseInsensitive);
        const bool hasX = !x.isEmpty() && f.contains(x, Qt::CaseInsensitive);
        return hasK && !hasX;
    }
    const QString male = u"男"_s, female = u"女"_s;
    // "男" and "女" as the whole word select by the coded sex.
    if ((k == male && row.sex == 1) || (k == female && row.sex == 2))
        return x.isEmpty() || !anyContains(row.texts, x);
    if ((x == male && row.sex == 1) || (x == female && row.sex == 2))
        return false;
    if (x.isEmpty())
        return anyContains(row.texts, k);
    if (k.isEmpty())
        return !anyContains(row.texts, x);
    bool found = false;
    for (const QString& t : row.texts) {
        found = found || t.contains(k, Qt::CaseInsensitive);
        if (t.contains(x, Qt::CaseInsensitive))
            return false;
    }
    return found;
}

} // namespace

bool recordMatches(const SearchCriteria& c, const SearchedRow& row)
{
    if (!c.name.isEmpty() && !row.texts.value(NameText).contains(c.name))
        return false;
    if (!c.referringDoctor.isEmpty() && !row.texts.value(ReferringText).contains(c.referringDoctor))
        return false;
    if (!c.examiningDoctor.isEmpty() && !row.texts.value(ExaminingText).contains(c.examiningDoctor))
        return false;
    if (c.keyword.isEmpty() && c.exclusion.isEmpty())
        return true;
    return keywordTest(c, row);
}

QString searchDateText(const QDateTime& time)
{
    return dateText(time);
}

QString storedDateText(const QString& stored)
{
    // "yyyy-MM-ddTHH:mm:ss.zzz"
    if (stored.size() < 19)
        return {};
    const auto part = [&](int from, int length) { return QStringView(stored).mid(from, length).toInt(); };
    return dateText(QDate(part(0, 4), part(5, 2), part(8, 2)), QTime(part(11, 2), part(14, 2), part(17, 2)));
}

QString itemPath(const RecordFile& file, int item)
{
    using namespace fieldname;
    QString path;
    int wanted = item;
    // A walk longer than the row count would mean a broken chain.
    for (int steps = file.count(); steps >= 0 && wanted != -1; --steps) {
        const QVariantList v = file.readFirst({caption(), parentIndex()}, Field(itemIndex()) == wanted);
        if (v.isEmpty())
            break;
        path.prepend(v.at(0).toString() + u"\\"_s);
        wanted = v.at(1).toInt();
    }
    path.chop(1);
    return path;
}

QString SearchHit::sexText() const { return sex == 1 ? u"男"_s : sex == 2 ? u"女"_s : QString(); }

int SearchHit::icon() const { return sex == 1 ? 0 : sex == 2 ? 2 : 4; }

QString HitPaths::pathOf(const SearchHit& hit)
{
    if (hit.parent < 0)
        return hit.caption;
    auto known = m_parentPaths.constFind(hit.parent);
    if (known == m_parentPaths.cend())
        known = m_parentPaths.insert(hit.parent, itemPath(m_file, hit.parent));
    return *known + u"\\"_s + hit.caption;
}

namespace {

// The fields read for the criteria, in the order of SearchedRow::texts plus
// the sex code; a field no criterion looks at is left out (read blank), so a
// search by name alone never touches the report texts.
QStringList fieldsFor(const SearchCriteria& c)
{
    using namespace fieldname;
    const bool whole = c.scope == KeywordScope::WholeRecord && !(c.keyword.isEmpty() && c.exclusion.isEmpty());
    const bool words = !(c.keyword.isEmpty() && c.exclusion.isEmpty());
    QStringList f{caption(), name(), sex(), ageUnit(), age(), addressTitle(), address(), department(),
                  findings(), impression(), remark(), referringDoctor(), examiningDoctor(), examTime(),
                  parentIndex()};
    if (!whole) {
        const QString none;
        f[3] = f[4] = f[5] = f[6] = f[7] = f[10] = f[13] = none;
        if (!(words && c.scope == KeywordScope::Findings))
            f[FindingsText] = none;
        if (!(words && c.scope == KeywordScope::Impression))
            f[ImpressionText] = none;
    }
    return f;
}

// True when the text has a letter with a case: only then can a
// case-insensitive test find what a plain one does not.
bool hasCase(const QString& text)
{
    return text.toLower() != text || text.toUpper() != text || text.toCaseFolded() != text;
}

// True when the word could be part of a date text ("2024年3月5日9时30分").
bool mayBeInDateText(const QString& word)
{
    static const QString dateCharacters = u"0123456789年月日时分秒"_s;
    for (const QChar ch : word) {
        if (!dateCharacters.contains(ch))
            return false;
    }
    return true;
}

bool isAscii(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The characters beyond ASCII that a case-insensitive test takes for an
// ASCII one (the Kelvin sign for k, the long s for s).
const QStringList& foldingIntoAscii()
{
    static const QStringList found = [] {
        QStringList chars;
        for (char32_t c = 0x80; c < 0x20000; ++c) {
            if ((c < 0xD800 || c > 0xDFFF) && QChar::toCaseFolded(c) < 0x80)
                chars.append(QString::fromUcs4(&c, 1));
        }
        return chars;
    }();
    return found;
}

// A condition on the stored values that every record the criteria accept
// satisfies, so that SQLite passes over the others and only a few records are
// turned into text. Where it cannot narrow exactly it holds for every record:
// the exclusion word excludes (most records pass it), a keyword with
// letters of either case beyond ASCII needs the full case-insensitive test,
// and a keyword that could be part of the date text needs that text.
Condition prefilterFor(const SearchCriteria& c)
{
    using namespace fieldname;
    Condition all;
    if (!c.name.isEmpty())
        all = all && Field(name()).contains(c.name);
    if (!c.referringDoctor.isEmpty())
        all = all && Field(referringDoctor()).contains(c.referringDoctor);
    if (!c.examiningDoctor.isEmpty())
        all = all && Field(examiningDoctor()).contains(c.examiningDoctor);
    const QString& k = c.keyword;
    const bool cased = hasCase(k);
    if (k.isEmpty() || (cased && !isAscii(k)))
        return all;
    // A keyword without letters of either case is found as it is; one of
    // ASCII letters by LIKE, or in a text holding a character that folds
    // into ASCII (left to the full test).
    const QString folded = k.toCaseFolded();
    QStringList foldingIntoKeyword;
    for (const QString& ch : foldingIntoAscii()) {
        if (folded.contains(ch.toCaseFolded()))
            foldingIntoKeyword.append(ch);
    }
    const auto holds = [&](const QString& f) {
        if (!cased)
            return Field(f).contains(k);
        Condition t = Field(f).containsAnyAsciiCase(k);
        for (const QString& ch : foldingIntoKeyword)
            t = t || Field(f).contains(ch);
        return t;
    };
    switch (c.scope) {
    case KeywordScope::Impression:
        return all && holds(impression());
    case KeywordScope::Findings:
        return all && holds(findings());
    case KeywordScope::WholeRecord:
        break;
    }
    if (mayBeInDateText(k))
        return all;
    Condition any = holds(caption());
    for (const QString& f : {name(), sex(), ageUnit(), age(), addressTitle(), address(), department(), findings(),
                             impression(), remark(), referringDoctor(), examiningDoctor()}) {
        // The coded fields are digits only: a keyword with a letter is never
        // in them.
        if (!(cased && (f == sex() || f == ageUnit() || f == addressTitle())))
            any = any || holds(f);
    }
    // "男" and "女" also select by the coded sex.
    if (k == u"男"_s)
        any = any || Field(sex()) == 1;
    else if (k == u"女"_s)
        any = any || Field(sex()) == 2;
    return all && any;
}

// True when prefilterFor accepts exactly the records recordMatches does, so
// that no record needs converting to be tested again: the names and doctors
// are matched as typed, and a keyword without letters of either case that
// cannot be part of the date text is found by SQLite as the full test finds
// it. An exclusion word always needs the full test.
bool prefilterIsExact(const SearchCriteria& c)
{
    if (!c.exclusion.isEmpty())
        return false;
    const QString& k = c.keyword;
    if (k.isEmpty())
        return true;
    if (hasCase(k))
        return false;
    return c.scope != KeywordScope::WholeRecord || !mayBeInDateText(k);
}

bool dateTextNeeded(const SearchCriteria& c)
{
    if (c.scope != KeywordScope::WholeRecord)
        return false;
    return (!c.keyword.isEmpty() && mayBeInDateText(c.keyword))
           || (!c.exclusion.isEmpty() && mayBeInDateText(c.exclusion));
}

// What a hit shows: 项目名称, 姓名, 性别 and 父项索引.
QStringList shownFields()
{
    using namespace fieldname;
    const QString none;
    return {caption(), name(), sex(), none, none, none, none, none, none, none, none, none, none, none, parentIndex()};
}

} // namespace

RecordSearch::RecordSearch(const RecordFile& file, const SearchCriteria& criteria)
    : m_file(file)
    , m_criteria(criteria)
    , m_prefilter(prefilterFor(criteria))
    , m_exact(prefilterIsExact(criteria))
    , m_dateNeeded(dateTextNeeded(criteria))
    , m_next(file.count())
{
    m_fields = m_exact ? shownFields() : fieldsFor(criteria);
    if (!m_dateNeeded)
        m_fields[13] = QString(); // the date text could not decide anything
}

bool RecordSearch::step(int batch, QList<SearchHit>& hits)
{
    if (finished())
        return false;
    SearchedRow row;
    const auto addHit = [&](int number, const QVariantList& v, int sex) {
        SearchHit h;
        h.item = number - 1;
        h.parent = v.at(14).toInt();
        h.caption = v.at(0).toString();
        h.sex = sex;
        h.name = (sex == 1 || sex == 2) ? v.at(1).toString() : h.caption;
        h.count = ++m_hits;
        hits.append(h);
    };
    const auto visit = [&](int number, const QVariantList& v) {
        const int sex = v.at(2).toInt();
        if (m_exact) {
            addHit(number, v, sex);
            return;
        }
        row.sex = sex;
        row.texts.clear();
        for (int i = 0; i < 14; ++i) {
            const QVariant& value = v.at(i);
            if (i == 13)
                row.texts.append(m_dateNeeded ? storedDateText(value.toString()) : QString());
            else if (value.isNull() && m_fields.at(i).isEmpty())
                row.texts.append(QString());
            else
                row.texts.append(value.toString());
        }
        if (recordMatches(m_criteria, row))
            addHit(number, v, sex);
    };
    const bool ok = m_file.scanBackward(m_fields, m_next, batch, visit, true, m_prefilter);
    m_next = ok ? std::max(0, m_next - batch) : 0;
    if (!ok)
        return false;
    return !finished();
}

} // namespace records
