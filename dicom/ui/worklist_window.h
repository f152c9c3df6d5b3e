#pragma once
// The window "工作列表": the day's scheduled ultrasound procedures from the
// RIS. The query runs off the window thread with the settings' timeout, one
// at a time (a day chosen meanwhile is asked for after it); a
// double click or Enter on a patient chooses it for the examination form.

#include <QDate>
#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

#include "dicom/dicom_settings.h"
#include "dicom/worklist_entry.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace app {
class WaitCursor;
}

namespace dicom {

class WorklistWindow : public QDialog {
    Q_OBJECT
public:
    WorklistWindow(std::function<Settings()> settings, QWidget* parent);
    ~WorklistWindow() override;

    // Runs the query for the chosen day (also on opening).
    void query();
    bool querying() const { return m_querying; }
    QTableWidget* table() const { return m_table; }
    QLabel* statusLabel() const { return m_status; }
    const QList<WorklistEntry>& entries() const { return m_entries; }
    // Chooses the patient of that row (as a double click does).
    void choose(int row);

Q_SIGNALS:
    void chosen(const dicom::WorklistEntry& entry);
    // A query was answered (entries shown) or failed (message shown).
    void queryFinished(bool ok);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answered(const QDate& day, bool ok, const QString& message, const QList<dicom::WorklistEntry>& entries);

    std::function<Settings()> m_settings;
    QDateEdit* m_date = nullptr;
    QPushButton* m_queryButton = nullptr;
    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    QList<WorklistEntry> m_entries;
    bool m_querying = false;
    bool m_queryAgain = false; // another day was chosen while a query ran
    std::unique_ptr<app::WaitCursor> m_waitCursor;
};

} // namespace dicom
