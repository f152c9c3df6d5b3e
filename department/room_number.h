#pragma once
// The room's own number of an examination: the room's short code, the
// examination day and the examination's place in that day's filings in this
// room ("B2-20261214-0007"). It is given once, right after the examination is
// filed into the room's file pair, and kept there beside the record; the
// printed report carries it, and the upload hands the same code and number to
// the department server, which keeps them beside its department-wide number.
// So the number on a report handed out in the room never changes when the
// examination reaches the server.
//
// Kept in two tables of the .edb, created when the first number is given (a
// pair written by an earlier version opens unchanged; its records have no
// room number and print as they always did): room_number (one row per
// numbered examination, by 项目编号 with the record's fingerprint, since a
// 项目编号 can be given again after the last records were deleted) and
// room_day (the last number given per room and day, never lowered, so a
// deleted examination's number is not given to another).

#include <QDate>
#include <QString>

#include <optional>

namespace records {
class RecordFile;
}

namespace department {

struct RoomNumber {
    QString room;
    QDate day;
    int sequence = 0; // from 1 within the day and room
    bool isValid() const { return !room.isEmpty() && day.isValid() && sequence > 0; }
    // "B2-20261214-0007"
    QString text() const;
};

// The number of the examination filed as that 项目编号, given now when it has
// none: one more than the last of its day in that room. None when room is not
// a room code, there is no such examination, or the pair cannot be written.
std::optional<RoomNumber> giveRoomNumber(records::RecordFile& file, int item, const QString& room);

// The number the examination with that 项目编号 was given; none when it was
// given none (filed with no room code, or by an earlier version) or the
// number belonged to an earlier examination under the same 项目编号.
std::optional<RoomNumber> roomNumberOf(const records::RecordFile& file, int item);

} // namespace department
