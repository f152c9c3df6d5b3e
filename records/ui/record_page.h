#pragma once
// The page 记录: the record tree of the open database (one tree item per
// row, in the same order), beside the record viewer, the search and the
// spreadsheet export.

#include "app/ui/page.h"

class QFrame;
class QTreeView;

namespace records {
class RecordSession;
}

class RecordPage : public Page {
    Q_OBJECT
public:
    RecordPage(AppContext& context, records::RecordSession& session, QWidget* parent);

    QTreeView* treeView() const { return m_tree; }

private:
    void itemExpanded(const QModelIndex& index, bool open);

    records::RecordSession& m_session;
    QFrame* m_treeFrame = nullptr;
    QTreeView* m_tree = nullptr;
};
