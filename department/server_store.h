#pragma once
// The department server's examinations: storing one uploaded examination
// (once, whatever the number of replays), reading it back, and the changes
// of the record keeper, each conditional on the revision it read.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

#include "app/examination.h"
#include "department/server_connection.h"

namespace department {

// The department-wide number: the examination day and its number within
// that day, shown as "20261214-0003".
struct DepartmentNumber {
    QDate day;
    int number = 0;
    bool isValid() const { return day.isValid() && number > 0; }
    QString text() const;
};

struct Upload {
    QUuid uuid;          // made by the room at filing
    QString room;        // the room's code
    int roomSequence = 0; // the room's own number within the examination day, as printed; 0: none given
    app::Examination exam;
};

struct StoreOutcome {
    ServerError error;
    DepartmentNumber number;
    bool replay = false; // stored before (by an earlier try whose answer was lost)
};

// One transaction: the day's counter raised and the examination with its
// picture inserted, or, for a UUID already there, nothing changed and its
// number given back.
StoreOutcome storeExamination(ServerConnection& connection, const Upload& upload);

struct StoredExamination {
    QUuid uuid;
    QString room;
    int roomSequence = 0;
    DepartmentNumber number;
    int revision = 0;
    QDateTime deletedAt; // invalid: not deleted
    QString deletedBy;
    app::Examination exam;
};

// The examination with that UUID (deleted ones too); none when there is no
// such examination or the read failed (error says which).
std::optional<StoredExamination> loadExamination(ServerConnection& connection, const QUuid& uuid,
                                                 ServerError* error = nullptr, bool withPicture = true);

enum class ChangeOutcome {
    Done,
    Stale,   // another room changed it after it was read: nothing changed
    Missing, // no such examination (for a deletion: already deleted)
    Failed,  // the server could not be asked (see error)
};
struct Change {
    ChangeOutcome outcome = ChangeOutcome::Failed;
    ServerError error;
    int revision = 0; // the revision after the change
};

// A soft delete (who and when kept) or its undoing by the record keeper,
// done only while the examination still has the revision the caller read.
Change deleteExamination(ServerConnection& connection, const QUuid& uuid, int readRevision, const QString& who);
Change restoreExamination(ServerConnection& connection, const QUuid& uuid, int readRevision);

// The user's words for a change that did not happen; empty for Done.
QString changeText(const Change& change, const ServerSettings& settings);

} // namespace department
