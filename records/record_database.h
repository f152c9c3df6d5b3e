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

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "app/examination.h"
#include "records/record_file.h"
#include "records/record_tree_model.h"

namespace records {

// Why filing failed, for the page to put into words.
enum class FilingFailure {
    None,
    DatabaseClosed,
    DiskFull,
    NotWritable, // the file or its folder cannot be written
    InUse,       // another program holds the database
    PictureNotEncoded, // the report picture could not be turned into the stored JPEG
    Other,
};

struct FilingResult {
    int index = -1; // the new examination item's 项目索引
    FilingFailure failure = FilingFailure::None;
    bool ok() const { return index >= 0; }
};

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

    // Files an examination: under the last year item and its last month item
    // when their captions are the examination's year and month, otherwise
    // under a new year and/or month item appended at the end; then the
    // examination item with every field and the picture. One transaction:
    // on failure nothing of it is kept and the tree view is unchanged. The new
    // examination row stays current. The particulars are stored without
    // blanks; an unknown sex is stored as female (code 2).
    FilingResult fileExamination(const app::Examination& exam);

    // The last index of the subtree of item a.
    int subtreeEnd(int a) const;

    // True when a is the parent, grandparent, ... of b; false for a == b.
    bool isProperAncestor(int a, int b) const;

    // Removes item a with its subtree, rows and tree items alike, and moves
    // the later rows up. False (nothing changed) when a does not exist or the
    // change could not be stored. It is one transaction; progress(done,
    // total) is told of its stages and called again and again while a long
    // one runs, so that a window can repaint (it must not use the database).
    using Progress = std::function<void(int done, int total)>;
    bool deleteSubtree(int a, const Progress& progress = {});
    // deleteSubtree in two steps, for a worker thread: the rows alone
    // (the tree view is not touched; end is the subtree's last index), then
    // showDeletedSubtree on the view's thread once the rows are gone.
    bool deleteSubtreeRows(int a, int* end, const Progress& progress = {});
    void showDeletedSubtree(int a, int end);

    // Shows the database in the tree view, every item closed: the years
    // now, the rest as they are expanded.
    void loadTree();

    // The items under parent (-1: the years) in order, with whether each has
    // children of its own; one item by its index. Indexed questions only.
    std::vector<RecordTreeModel::Entry> childItems(int parent) const;
    std::optional<RecordTreeModel::Entry> item(int index) const;
    // The 父项索引 of the item, none when there is no such item.
    std::optional<int> parentOfItem(int index) const;
    bool treeLoading() const { return m_treeLoading; }

    // Remembers that the user opened or closed item a, with the folder icon
    // shown open while it is open.
    void setExpanded(int a, bool open);

private:
    int treeIcon(int a);
    // appendItem without the tree view, inside the caller's transaction.
    int appendRow(int parent, const QString& caption, int icon);
    // The 项目索引 of the last item under parent, -1 when it has none; the
    // current record is then that item.
    int lastChild(int parent);

    RecordFile& m_file;
    RecordTreeModel* m_view = nullptr;
    bool m_treeLoading = false;
};

// Record `number` of the file as an examination, every field read through
// the table of stored codes (an age unit or address title code that is none
// of them reads as 岁 or 地址). The identifiers another system gave it are
// not part of the record and stay empty.
app::Examination readExamination(const RecordFile& file, int number);

} // namespace records
