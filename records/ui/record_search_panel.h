#pragma once
// The search panel of the record page (group "搜索"): the five inputs, the
// keyword scope with its spinner, and the list of hits. The database is read
// in short steps from the event loop, newest record first, so the window
// stays responsive and "停止搜索" takes effect at once.

#include <QAbstractSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QTimer>

#include <memory>

#include "app/layout_kind.h"
#include "records/record_search.h"
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace app {
class AppContext;
}

namespace records {

class SearchHitModel;

class RecordFile;
class RecordSession;

// The spinner beside the keyword label: only its two arrows count.
class ScopeSpinner : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit ScopeSpinner(QWidget* parent);
    void stepBy(int steps) override;

Q_SIGNALS:
    void stepped(bool up);

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class RecordSearchPanel : public QGroupBox {
    Q_OBJECT
public:
    RecordSearchPanel(app::AppContext& context, records::RecordSession& session, QWidget* parent);

    // The search button: RecordSearch.
    void search();
    bool isRunning() const { return m_search != nullptr; }
    // Ends a running search; its rows stay.
    void stop();
    // Stops a running search and removes every row: a deletion renumbers the
    // records, so the stored hits would point at other examinations.
    void forgetHits();

    QTreeView* resultList() const { return m_list; }
    // Hits found by the last search (the list may show fewer until scrolled).
    int hitCount() const;

Q_SIGNALS:
    // A hit was clicked: show that item.
    void hitChosen(int item);

private:
    void runStep();
    void finish();
    void clearButtonClicked();
    void cycleScope(bool up);
    void addHits(const QList<records::SearchHit>& hits);
    void fitColumns();
    QString scopeWords() const;

    records::RecordSession& m_session;
    app::Layout m_layout;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_referring = nullptr;
    QLineEdit* m_examining = nullptr;
    records::KeywordScope m_scope = records::KeywordScope::WholeRecord; // the keyword label shows its caption
    QLabel* m_keywordLabel = nullptr;
    ScopeSpinner* m_spinner = nullptr;
    QLineEdit* m_keyword = nullptr;
    QLabel* m_exclusionLabel = nullptr;
    QLineEdit* m_exclusion = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QTreeView* m_list = nullptr;
    SearchHitModel* m_hits = nullptr;
    QLabel* m_count = nullptr;

    std::unique_ptr<records::RecordSearch> m_search;
    const records::RecordFile* m_searchFile = nullptr;
    QTimer m_stepTimer;
    int m_batch = 0;
};

} // namespace records
