#pragma once
// The page 统计: examinations of a period per sonographer, referring doctor,
// department, day, month or year, with their share, positive rate and the
// commonest catalog phrases, beside the period before; as a table and a
// chart, printed on A4, saved as PDF or exported to .xlsx / .xls.
//
// The counting runs on a thread of its own with the record session's
// connection; meanwhile the window keeps painting under the wait cursor and
// takes no input, so nothing else uses the connection or closes it.

#include <QPointer>

#include <memory>

#include "app/long_work.h"
#include "app/ui/page.h"
#include "stats/statistics.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;
namespace admin {
class StaffLists;
}

namespace records {
class RecordSession;
}

namespace stats {

class StatsChartWidget;

class StatsPage : public app::Page {
    Q_OBJECT
public:
    StatsPage(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff, QWidget* parent);
    ~StatsPage() override;

    void activated() override;

    // The request the controls describe now (the range on today's date).
    StatsRequest request() const;

    // Starts counting; finished() follows (at once when nothing is open).
    void runStatistics();
    bool running() const { return m_worker != nullptr; }
    const Statistics& statistics() const { return m_stats; }
    bool hasStatistics() const { return m_hasStats; }

    void print();
    // Both write on a worker thread; the hint says where when done.
    void exportPdf();
    void exportSpreadsheet();

    StatsChartWidget* chart() const { return m_chart; }
    QTableWidget* groupTable() const { return m_groups; }
    QTableWidget* phraseTable() const { return m_phrases; }

Q_SIGNALS:
    void finished(bool ok);
    void printFinished(bool sent);

private:
    void refillLists();
    void rangeKindChanged();
    void showStatistics(const Statistics& s);

    records::RecordSession& m_session;
    admin::StaffLists& m_staff;
    QComboBox* m_kind = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_grouping = nullptr;
    QComboBox* m_department = nullptr;
    QComboBox* m_doctor = nullptr;
    QComboBox* m_sex = nullptr;
    QComboBox* m_age = nullptr;
    QComboBox* m_type = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_pdf = nullptr;
    QPushButton* m_excel = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_definition = nullptr;
    StatsChartWidget* m_chart = nullptr;
    QTableWidget* m_groups = nullptr;
    QTableWidget* m_phrases = nullptr;
    QPointer<app::LongWork> m_worker;
    Statistics m_stats;
    bool m_hasStats = false;
};

} // namespace stats
