#pragma once
// 记录备案: the examination the diagnosis page asks to file, with the
// composed report picture, goes into the open record database; the record
// page shows the new record and the staff lists learn new departments and
// doctors. A filing that cannot be stored changes nothing, says why, and
// keeps the form as it was typed.

#include <QImage>
#include <QObject>

#include <functional>

#include "app/examination.h"
#include "app/long_work.h"
#include "records/record_database.h"
namespace admin {
class StaffLists;
}

namespace report {
class DiagnosisPage;
}

namespace records {
class RecordPage;
}

namespace workstation {

class ExaminationFiling : public QObject {
    Q_OBJECT
public:
    ExaminationFiling(report::DiagnosisPage& diagnosis, records::RecordPage& records, admin::StaffLists& staff, QObject* parent);

    // Where the composed report picture comes from (the diagnosis canvas, at
    // its full size); without one, no picture is filed.
    void setPictureSource(std::function<QImage()> source) { m_picture = std::move(source); }

    // Files the examination as the page gave it at the click, with the
    // picture as it is now. The report picture is encoded off the window's
    // thread; the examination is stored when it is ready (finished() says
    // when, and how it went).
    void file(const app::Examination& exam);
    bool isFiling() const { return m_encoding.isRunning(); }

Q_SIGNALS:
    // An examination was stored as the item with that 项目索引 (the personal
    // template trees close, the sending queue takes it).
    void filed(int index, const app::Examination& exam);
    // A click's filing has ended, stored or not (after any message).
    void finished(bool stored);

private:
    void store(const app::Examination& exam, bool pictureLost);

    app::LongWork m_encoding;

    report::DiagnosisPage& m_diagnosis;
    records::RecordPage& m_records;
    admin::StaffLists& m_staff;
    std::function<QImage()> m_picture;
};

} // namespace workstation
