/*
 * Gives and looks up an examination's room number, kept in two side tables of the record file.
 * fingerprintOf reads the record's exam time and name and turns them into the upload fingerprint.
 * storedNumber returns a row only when both the 项目编号 and that fingerprint match, so a number
 * written for an earlier record under the same 项目编号 is not returned. giveRoomNumber returns a
 * stored number when there is one; otherwise it creates the tables if needed, then raises the
 * room's day counter and writes the examination's row in one transaction.
 */
#include "department/room_number.h"

#include "department/server_settings.h"
#include "department/upload_queue.h"
#include "records/record_file.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace department {

namespace {

namespace F = records::fieldname;

// The record's fingerprint, or empty when there is no such examination.
QString fingerprintOf(const records::RecordFile& file, int item, QDate* day = nullptr)
{
    // Reads the first matching row; fewer than three values means no such record.
    const QVariantList v = file.readFirst({F::examTime(), F::name(), F::icon()}, records::Field(F::itemNumber()) == item);
    // An icon value at or above records::FolderClosedIcon gives an empty fingerprint, the same as
    // a missing record.
    if (v.size() != 3 || v.at(2).toInt() >= int(records::FolderClosedIcon))
        return {};
    if (day)
        *day = v.at(0).toDateTime().date();
    return uploadFingerprint(v.at(0), v.at(1));
}

bool hasTables(const records::RecordFile& file)
{
    QList<QVariantList> rows;
    // A pair where no number was ever given has no room_number table; checking first gives "no
    // number" instead of a failed query.
    return file.sideQuery(u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'room_number'"_s, {},
                          &rows)
           && !rows.isEmpty() && rows.first().at(0).toInt() == 1;
}

std::optional<RoomNumber> storedNumber(const records::RecordFile& file, int item, const QString& fingerprint)
{
    QList<QVariantList> rows;
    if (fingerprint.isEmpty() || !hasTables(file)
        || !file.sideQuery(u"SELECT room, day, sequence FROM room_number WHERE item = ? AND fingerprint = ?"_s,
                           {item, fingerprint}, &rows)
        || rows.isEmpty())
        return std::nullopt;
    const QVariantList& r = rows.first();
    // The day is stored as ISO text; a day that does not parse, or a sequence of 0, fails isValid
    // and gives none.
    RoomNumber n{r.at(0).toString(), QDate::fromString(r.at(1).toString(), Qt::ISODate), r.at(2).toInt()};
    return n.isValid() ? std::optional<RoomNumber>(n) : std::nullopt;
}

} // namespace

QString RoomNumber::text() const
{
    // With room "B2", day 2026-12-14 and sequence 7 this gives "B2-20261214-0007"; the sequence is
    // padded with zeros to four digits, and a longer one prints in full.
    return u"%1-%2-%3"_s.arg(room, day.toString(u"yyyyMMdd"_s)).arg(sequence, 4, 10, QChar(u'0'));
}

std::optional<RoomNumber> roomNumberOf(const records::RecordFile& file, int item)
{
    return storedNumber(file, item, fingerprintOf(file, item));
}

std::optional<RoomNumber> giveRoomNumber(records::RecordFile& file, int item, const QString& room)
{
    if (!isValidRoomCode(room))
        return std::nullopt;
    QDate day;
    const QString print = fingerprintOf(file, item, &day);
    // The day comes from the exam time, so a record with no valid exam time gets no number.
    if (print.isEmpty() || !day.isValid())
        return std::nullopt;
    // An examination already numbered keeps its number, and asking again does not raise the day's
    // counter.
    if (std::optional<RoomNumber> given = storedNumber(file, item, print))
        return given;
    if (!file.sideExec(u"CREATE TABLE IF NOT EXISTS room_number(item INTEGER PRIMARY KEY, fingerprint TEXT NOT NULL, "
                        "room TEXT NOT NULL, day TEXT NOT NULL, sequence INTEGER NOT NULL)"_s)
        || !file.sideExec(u"CREATE TABLE IF NOT EXISTS room_day(room TEXT NOT NULL, day TEXT NOT NULL, "
                           "last INTEGER NOT NULL, PRIMARY KEY(room, day))"_s))
        return std::nullopt;
    const QString dayText = day.toString(Qt::ISODate);
    // The day's counter and the examination's row in one commit: a number is
    // given once, and never to two examinations.
    if (!file.begin())
        return std::nullopt;
    QList<QVariantList> rows;
    // The first filing of a room and day inserts last = 1; each later one adds one (6 becomes 7),
    // and the value read back is written as the sequence. INSERT OR REPLACE overwrites a row left
    // under this 项目编号 by an earlier record with another fingerprint.
    const bool ok =
        file.sideExec(u"INSERT INTO room_day(room, day, last) VALUES(?, ?, 1) "
                       "ON CONFLICT(room, day) DO UPDATE SET last = last + 1"_s,
                      {room, dayText})
        && file.sideQuery(u"SELECT last FROM room_day WHERE room = ? AND day = ?"_s, {room, dayText}, &rows)
        && !rows.isEmpty()
        && file.sideExec(u"INSERT OR REPLACE INTO room_number(item, fingerprint, room, day, sequence) "
                          "VALUES(?, ?, ?, ?, ?)"_s,
                         {item, print, room, dayText, rows.first().at(0)});
    if (!ok) {
        // Rolling back keeps the counter from being raised without a row that carries the number.
        file.rollback();
        return std::nullopt;
    }
    if (!file.commit())
        return std::nullopt;
    return RoomNumber{room, day, rows.first().at(0).toInt()};
}

} // namespace department
