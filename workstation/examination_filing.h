#pragma once
// 记录备案: the diagnosis page's filing button files the examination form,
// its three report texts and the composed report picture into the open
// record database, shows the new record on the record page and learns new
// departments and doctors. A filing that cannot be stored changes nothing,
// says why, and keeps the form as it was typed.

#include <QImage>
#include <QObject>

#include <functional>

#include "app/long_work.h"
#include "records/record_database.h"

class DiagnosisPage;
class RecordPage;
namespace admin {
class StaffLists;
}

class ExaminationFiling : public QObject {
    Q_OBJECT
public:
    ExaminationFiling(DiagnosisPage& diagnosis, RecordPage& records, admin::StaffLists& staff, QObject* parent);

    // Where the composed report picture comes from (the diagnosis canvas, at
    // its full size); without one, no picture is filed.
    void setPictureSource(std::function<QImage()> source) { m_picture = std::move(source); }

    // The examination as the form holds it now, with the picture.
    records::ExaminationRecord examination() const;

    // The button's click. The report picture is encoded off the window's
    // thread; the examination is stored when it is ready (finished() says
    // when, and how it went).
    void file();
    bool isFiling() const { return m_encoding.isRunning(); }

Q_SIGNALS:
    // An examination was stored as the item with that 项目索引 (the personal
    // template trees close, the sending queue takes it).
    void filed(int index);
    // A click's filing has ended, stored or not (after any message).
    void finished(bool stored);

private:
    records::ExaminationRecord examinationWith(const QImage& picture) const;
    void store(const records::ExaminationRecord& exam, bool pictureLost);

    LongWork m_encoding;

    DiagnosisPage& m_diagnosis;
    RecordPage& m_records;
    admin::StaffLists& m_staff;
    std::function<QImage()> m_picture;
};
