#pragma once
// The one seam between the pages that show, count, search, delete and export
// examinations and the engine that keeps them: the room's record database
// pair (PairExaminationStore) or the department server
// (department::ServerExaminationStore). Both answer the same questions with
// the same results; a key names one examination within its store (the pair's
// 项目编号, the server's UUID).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "app/examination.h"

namespace records {

// What the tree and the hit lists show of an examination.
struct ExaminationSummary {
    QString key;
    QDateTime time;
    QString name;
    app::Sex sex = app::Sex::Unknown;
    int revision = 0; // the revision a change is conditional on (0: the pair has none)
};

class ExaminationStore {
public:
    virtual ~ExaminationStore() = default;

    // Files the examination; its key, empty on failure.
    virtual QString file(const app::Examination& exam) = 0;

    // The years and the months of a year that hold examinations, ascending;
    // the examinations of a month in the order of their time.
    virtual QList<int> years() = 0;
    virtual QList<int> months(int year) = 0;
    virtual QList<ExaminationSummary> examinations(int year, int month) = 0;

    virtual std::optional<app::Examination> load(const QString& key) = 0;
    // The same without the picture (for the export, which never writes it).
    virtual std::optional<app::Examination> loadWithoutPicture(const QString& key) { return load(key); }

    // Examinations from the day `from` to the day `to`, both included.
    virtual int count(const QDate& from, const QDate& to) = 0;

    // Examinations whose name or texts contain the keyword, newest first,
    // at most `limit`.
    virtual QList<ExaminationSummary> search(const QString& keyword, int limit) = 0;

    enum class Removal {
        Done,
        Stale,   // changed by someone else since it was read: nothing changed
        Missing, // no such examination (any more)
        Failed,
    };
    // Deletes the examination (on the server: a soft delete with who and
    // when, conditional on the summary's revision).
    virtual Removal remove(const ExaminationSummary& which, const QString& who) = 0;

    // The examinations from `from` to `to` in the order of their time.
    virtual QList<ExaminationSummary> between(const QDate& from, const QDate& to) = 0;

    // Every examination from `from` to `to` in the order of their time,
    // read whole, for the export; visit returns false to stop. False when
    // the reading failed.
    using Visit = std::function<bool(const ExaminationSummary& summary, const app::Examination& exam)>;
    bool forEach(const QDate& from, const QDate& to, const Visit& visit);

    // Why the last question failed, in the user's words; empty when it
    // did not fail since clearLastError().
    virtual QString lastError() const = 0;
    virtual void clearLastError() = 0;
};

} // namespace records
