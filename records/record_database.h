#pragma once
// The examination record database and its item tree. Rows form a tree of
// year, month and examination items stored in pre-order: a parent before its
// children, each subtree contiguous, and row n (from 1) carries 项目索引
// n - 1, which is also the item's index in the record tree view.
//
// Every operation that changes several rows or fields is one transaction, so
// an interruption at any moment leaves those rules intact. Questions about
// the tree (itemRow, nextItemNumber, subtreeEnd, isProperAncestor) leave the
// current record where it is.

#include <QString>

#include "records/record_file.h"
#include "records/record_tree_model.h"

namespace records {

class RecordDatabase {
public:
    // The record tree view's model is kept in step by every operation; it
    // may be null (no view).
    explicit RecordDatabase(RecordFile& file, RecordTreeModel* view = nullptr);

    // Writes an empty record database pair with the 25 record fields.
    static bool createRecordDatabase(const QString& path);

    // The lookup indexes every record database should have (older pairs get
    // them at their first opening).
    bool ensureIndexes();

    RecordFile& file() { return m_file; }
    RecordTreeModel* view() const { return m_view; }
    void setView(RecordTreeModel* view) { m_view = view; }

    // Makes the row with that 项目索引 current; false when there is none.
    bool goToItem(int index);

    // The record number of the row with that 项目索引, 0 when there is none;
    // the current record stays where it is.
    int itemRow(int index) const;

    // Largest 项目编号 plus one; 1 for an empty database.
    int nextItemNumber() const;

    // Appends a row under parent (-1: a year item) with the caption and icon,
    // and the matching tree item. Returns the new item's index, or -1 when
    // the row could not be stored (nothing changed then). The new row stays
    // current, for the caller's further fields.
    int appendItem(int parent, const QString& caption, int icon);

    // The last index of the subtree of item a.
    int subtreeEnd(int a) const;

    // True when a is the parent, grandparent, ... of b; false for a == b.
    bool isProperAncestor(int a, int b) const;

    // Removes item a with its subtree, rows and tree items alike, and moves
    // the later rows up. False (nothing changed) when a does not exist or the
    // change could not be stored.
    bool deleteSubtree(int a);

    // Fills the tree view from all rows; every item starts closed.
    void loadTree();
    bool treeLoading() const { return m_treeLoading; }

    // Remembers that the user opened or closed item a, with the folder icon
    // shown open while it is open.
    void setExpanded(int a, bool open);

private:
    int treeIcon(int a);

    RecordFile& m_file;
    RecordTreeModel* m_view = nullptr;
    bool m_treeLoading = false;
};

} // namespace records
