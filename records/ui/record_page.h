#pragma once
// The page 记录: the record tree of the open database (one tree item per
// row, in the same order), beside the record viewer, the search and the
// spreadsheet export.

#include "app/ui/layout.h"
#include "app/ui/page.h"
#include "output/report_values.h"

class QFrame;
class QTreeView;

namespace records {
class RecordSession;
}

namespace record_places {
// The print button "打印报告" under the record viewer.
inline const Placement kPrintButton{{649, 619, 84, 24}, {830, 750, 96, 28}};
} // namespace record_places

class RecordPage : public Page {
    Q_OBJECT
public:
    RecordPage(AppContext& context, records::RecordSession& session, QWidget* parent);

    QTreeView* treeView() const { return m_tree; }

    // The record shown in the viewer, as printed and exported. No record
    // shown: values without a date.
    output::ReportValues reportValues() const;

private:
    void itemExpanded(const QModelIndex& index, bool open);

    records::RecordSession& m_session;
    QFrame* m_treeFrame = nullptr;
    QTreeView* m_tree = nullptr;
};
