#include "department/migration.h"

#include "department/room_number.h"
#include "department/upload_queue.h"
#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace department {

MigrationResult migrateFilePair(records::RecordFile& file, const ServerSettings& settings,
                                const std::function<bool(int, int)>& progress)
{
    namespace F = records::fieldname;
    MigrationResult result;
    // Marks of another server are reset first: the uploaded marks written
    // below are this server's.
    if (!ensureUploadTables(file) || !keepMarksForServer(file, settings)) {
        result.error = {ServerFailure::Other, u"记录数据库的上传表无法写入。"_s, {}, 0};
        return result;
    }
    QList<QPair<int, QString>> items;
    file.scan({F::itemNumber(), F::examTime(), F::name()}, records::Field(F::icon()) < int(records::FolderClosedIcon),
              [&](int, const QVariantList& v) { items.append({v.at(0).toInt(), uploadFingerprint(v.at(1), v.at(2))}); },
              false, false);
    result.counts.local = int(items.size());
    ServerConnection c;
    result.error = c.open(settings);
    if (!result.error.ok())
        return result;
    // Local marks are written in batches: one commit per examination would
    // cost a disk sync each.
    constexpr int kBatch = 200;
    bool open = false;
    for (int i = 0; i < items.size(); ++i) {
        const auto& [item, print] = items.at(i);
        QList<QVariantList> rows;
        file.sideQuery(u"SELECT uuid, fingerprint, state FROM department_upload WHERE item = ?"_s, {item}, &rows);
        const bool queued = !rows.isEmpty() && rows.first().at(1).toString() == print;
        const QUuid uuid = queued ? QUuid::fromString(rows.first().at(0).toString())
                                  : uploadUuid(settings.room, item, print);
        const std::optional<app::Examination> exam = examinationToUpload(file, item);
        if (!exam)
            continue;
        const std::optional<RoomNumber> own = roomNumberOf(file, item);
        const StoreOutcome out =
            storeExamination(c, {uuid, own ? own->room : settings.room, own ? own->sequence : 0, *exam});
        if (!out.error.ok()) {
            result.error = out.error;
            break;
        }
        (out.replay ? result.counts.alreadyThere : result.counts.stored)++;
        if (!open)
            open = file.begin();
        file.sideExec(u"INSERT OR REPLACE INTO department_upload(item, uuid, fingerprint, state, queued, uploaded, "
                       "number) VALUES(?, ?, ?, 1, ?, ?, ?)"_s,
                      {item, uuid.toString(QUuid::WithoutBraces), print, QDateTime::currentDateTime().toString(Qt::ISODate),
                       QDateTime::currentDateTime().toString(Qt::ISODate), out.number.text()});
        if (open && (i + 1) % kBatch == 0) {
            file.commit();
            open = false;
        }
        if (progress && !progress(i + 1, int(items.size()))) {
            result.stopped = true;
            break;
        }
    }
    if (open)
        file.commit();
    QueryResult r;
    if (c.isOpen()
        && c.exec("SELECT count(*) FILTER (WHERE room = $1), count(*) FROM examination", {settings.room}, &r).ok()) {
        result.counts.serverRoom = r.number(0, 0);
        result.counts.serverTotal = r.number(0, 1);
    }
    return result;
}

} // namespace department
