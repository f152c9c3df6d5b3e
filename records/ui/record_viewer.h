#pragma once
// The record viewer of the record page (group "诊断"): one stored
// examination with its particulars, report texts, doctors, date and picture.
// What is typed into its boxes is never written back.

#include <QByteArray>
#include <QGroupBox>

#include "app/examination.h"
#include "app/layout_kind.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace records {

class RecordFile;

class RecordViewer : public QGroupBox {
    Q_OBJECT
public:
    RecordViewer(app::Layout layout, QWidget* parent);

    // Fills every control from record `number` of the file.
    void showRecord(const records::RecordFile& file, int number);
    // Fills every control from the examination (its picture included).
    void showExamination(const app::Examination& exam);
    // A year or month item, or nothing left: the texts empty, today's date,
    // no picture; department, captions and the shown record stay.
    void showEmpty();

    // Another database: nothing of the previous one stays, as at the start
    // (texts, captions, department, picture and the shown record).
    void reset();

    // The record number of the examination shown last (0: none yet).
    int shownRecord() const { return m_shownRecord; }

    // The examination as the viewer shows it (what was typed into its boxes
    // included), with the picture's stored bytes; for printing and export.
    app::Examination examination() const;

    QLabel* canvas() const { return m_canvas; }

private:
    void setAddressTitle(app::AddressTitle title);

    app::Layout m_layout;
    int m_shownRecord = 0;
    QByteArray m_pictureBytes;
    app::AgeUnit m_ageUnitValue = app::AgeUnit::Years;
    app::AddressTitle m_addressTitle = app::AddressTitle::Address;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_sex = nullptr;
    QLineEdit* m_age = nullptr;
    QLabel* m_ageUnit = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLineEdit* m_address = nullptr;
    QLabel* m_departmentLabel = nullptr;
    QLineEdit* m_department = nullptr;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_referring = nullptr;
    QLineEdit* m_examining = nullptr;
    QPlainTextEdit* m_findings = nullptr;
    QPlainTextEdit* m_impression = nullptr;
    QPlainTextEdit* m_remark = nullptr;
    QLabel* m_canvas = nullptr;
};

} // namespace records
