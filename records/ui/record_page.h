#pragma once
// The page 记录: the record tree of the open database (one tree item per
// row, in the same order), beside the record viewer, the search and the
// spreadsheet export.

#include "app/ui/page.h"

class QFrame;
class QTreeView;

class RecordPage : public Page {
    Q_OBJECT
public:
    RecordPage(AppContext& context, QWidget* parent);

    QTreeView* treeView() const { return m_tree; }

private:
    void itemExpanded(const QModelIndex& index, bool open);

    QFrame* m_treeFrame = nullptr;
    QTreeView* m_tree = nullptr;
};
