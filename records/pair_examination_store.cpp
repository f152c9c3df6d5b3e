#include "records/pair_examination_store.h"

#include <algorithm>

#include "records/record_database.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace F = fieldname;

namespace {

// Examination items, not year or month items.
Condition examinationItems() { return Field(F::icon()) < int(FolderClosedIcon); }

Condition daysBetween(const QDate& from, const QDate& to)
{
    return Field(F::examTime()) >= QDateTime(from.startOfDay()) && Field(F::examTime()) < QDateTime(to.addDays(1).startOfDay());
}

// "2026年" → 2026, "3月" → 3; 0 for another caption.
int leadingNumber(const QString& caption) { return caption.left(caption.size() - 1).toInt(); }

} // namespace

std::optional<app::Examination> examinationOfItem(const RecordFile& file, int item)
{
    const QStringList fields{F::name(),     F::sex(),        F::age(),        F::ageUnit(),
                             F::addressTitle(), F::address(), F::department(), F::examTime(),
                             F::referringDoctor(), F::examiningDoctor(), F::findings(), F::impression(),
                             F::remark(),   F::picture(),    F::icon()};
    const QVariantList v = file.readFirst(fields, Field(F::itemNumber()) == item);
    if (v.size() != fields.size() || v.at(14).toInt() >= FolderClosedIcon)
        return std::nullopt;
    app::Examination e;
    e.name = v.at(0).toString().trimmed();
    e.sex = app::sexFromCode(v.at(1).toInt());
    e.age = v.at(2).toString().trimmed();
    e.ageUnit = app::ageUnitFromCode(v.at(3).toInt()).value_or(app::AgeUnit::Years);
    e.addressTitle = app::addressTitleFromCode(v.at(4).toInt()).value_or(app::AddressTitle::Address);
    e.address = v.at(5).toString().trimmed();
    e.department = v.at(6).toString().trimmed();
    e.time = v.at(7).toDateTime();
    e.referringDoctor = v.at(8).toString().trimmed();
    e.examiningDoctor = v.at(9).toString().trimmed();
    e.findings = v.at(10).toString();
    e.impression = v.at(11).toString();
    e.remark = v.at(12).toString();
    e.picture = v.at(13).toByteArray();
    return e;
}

PairExaminationStore::PairExaminationStore(RecordDatabase& database)
    : m_database(database)
{
}

QString PairExaminationStore::file(const app::Examination& e)
{
    ExaminationRecord r;
    r.time = e.time;
    r.name = e.name;
    r.sex = app::sexCaption(e.sex);
    r.age = e.age;
    r.ageUnit = app::ageUnitCaption(e.ageUnit);
    r.addressTitle = app::addressTitleCaption(e.addressTitle);
    r.address = e.address;
    r.findings = e.findings;
    r.impression = e.impression;
    r.remark = e.remark;
    r.referringDoctor = e.referringDoctor;
    r.examiningDoctor = e.examiningDoctor;
    r.department = e.department;
    r.picture = e.picture;
    const FilingResult f = m_database.fileExamination(r);
    if (!f.ok()) {
        m_error = u"检查无法存入记录数据库。"_s;
        return {};
    }
    return m_database.file().readAt(m_database.itemRow(f.index), F::itemNumber()).toString();
}

QList<int> PairExaminationStore::years()
{
    QList<int> out;
    for (const auto& y : m_database.childItems(-1)) {
        const int year = leadingNumber(y.caption);
        if (year > 0 && y.hasChildren && !out.contains(year))
            out.append(year);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> PairExaminationStore::months(int year)
{
    QList<int> out;
    for (const auto& y : m_database.childItems(-1)) {
        if (leadingNumber(y.caption) != year)
            continue;
        for (const auto& m : m_database.childItems(y.index)) {
            const int month = leadingNumber(m.caption);
            if (month > 0 && m.hasChildren && !out.contains(month))
                out.append(month);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

QList<ExaminationSummary> PairExaminationStore::summaries(const Condition& condition, bool newestFirst, int limit)
{
    QList<ExaminationSummary> out;
    m_database.file().scan({F::itemNumber(), F::examTime(), F::name(), F::sex()}, examinationItems() && condition,
                           [&](int, const QVariantList& v) {
                               out.append({v.at(0).toString(), v.at(1).toDateTime(), v.at(2).toString().trimmed(),
                                           app::sexFromCode(v.at(3).toInt()), 0});
                           },
                           false, false);
    std::stable_sort(out.begin(), out.end(), [newestFirst](const ExaminationSummary& a, const ExaminationSummary& b) {
        return newestFirst ? a.time > b.time : a.time < b.time;
    });
    if (limit >= 0 && out.size() > limit)
        out.resize(limit);
    return out;
}

QList<ExaminationSummary> PairExaminationStore::examinations(int year, int month)
{
    const QDate first(year, month, 1);
    return summaries(daysBetween(first, first.addMonths(1).addDays(-1)), false, -1);
}

std::optional<app::Examination> PairExaminationStore::load(const QString& key)
{
    return examinationOfItem(m_database.file(), key.toInt());
}

int PairExaminationStore::count(const QDate& from, const QDate& to)
{
    return m_database.file().count(examinationItems() && daysBetween(from, to));
}

QList<ExaminationSummary> PairExaminationStore::search(const QString& keyword, int limit)
{
    Condition any = Field(F::name()).contains(keyword);
    for (const QString& f : {F::age(), F::address(), F::department(), F::findings(), F::impression(), F::remark(),
                             F::referringDoctor(), F::examiningDoctor()})
        any = any || Field(f).contains(keyword);
    return summaries(any, true, limit);
}

ExaminationStore::Removal PairExaminationStore::remove(const ExaminationSummary& which, const QString&)
{
    const QVariantList v = m_database.file().readFirst({F::itemIndex(), F::icon()}, Field(F::itemNumber()) == which.key.toInt());
    if (v.size() != 2 || v.at(1).toInt() >= FolderClosedIcon)
        return Removal::Missing;
    if (!m_database.deleteSubtree(v.at(0).toInt())) {
        m_error = u"记录无法从记录数据库删除。"_s;
        return Removal::Failed;
    }
    return Removal::Done;
}

QList<ExaminationSummary> PairExaminationStore::between(const QDate& from, const QDate& to)
{
    return summaries(daysBetween(from, to), false, -1);
}

} // namespace records
