#pragma once
// The examination store of a record database pair, over its item tree.

#include "records/examination_store.h"

namespace records {

class RecordDatabase;

class PairExaminationStore : public ExaminationStore {
public:
    explicit PairExaminationStore(RecordDatabase& database);

    QString file(const app::Examination& exam) override;
    QList<int> years() override;
    QList<int> months(int year) override;
    QList<ExaminationSummary> examinations(int year, int month) override;
    std::optional<app::Examination> load(const QString& key) override;
    int count(const QDate& from, const QDate& to) override;
    QList<ExaminationSummary> search(const QString& keyword, int limit) override;
    Removal remove(const ExaminationSummary& which, const QString& who) override;
    QList<ExaminationSummary> between(const QDate& from, const QDate& to) override;
    QString lastError() const override { return m_error; }
    void clearLastError() override { m_error.clear(); }

private:
    QList<ExaminationSummary> summaries(const class Condition& condition, bool newestFirst, int limit);

    RecordDatabase& m_database;
    QString m_error;
};

// The examination of the record with that 项目编号 as it was filed; none
// when there is no such examination record.
std::optional<app::Examination> examinationOfItem(const class RecordFile& file, int item);

} // namespace records
