#pragma once
// The page 记录: the record tree of the open database (one tree item per
// row, in the same order), beside the record viewer, the search and the
// spreadsheet export.

#include "app/examination.h"
#include "app/ui/layout.h"
#include "app/ui/page.h"
#include "records/ui/export_strip.h"
#include "records/record_database.h"

class QFrame;
class QMenu;
class QTreeView;
namespace admin {
class StaffLists;
}

namespace records {

class RecordSearchPanel;
class RecordViewer;

class RecordSession;

// Controls of other subsystems, built by the shell for this page and put at
// the places of record_places.h. Either may be null.
struct RecordParts {
    QWidget* printButton = nullptr; // "打印报告" under the viewer
    QWidget* sendStrip = nullptr;   // the DICOM sending state beside the remark's caption
    QWidget* uploadState = nullptr; // "未上传"/"已上传" of the record shown, right of the viewer's title row
};

class RecordPage : public app::Page {
    Q_OBJECT
public:
    RecordPage(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff, const RecordParts& parts,
               QWidget* parent);

    QTreeView* treeView() const { return m_tree; }
    RecordViewer* viewer() const { return m_viewer; }
    RecordSearchPanel* searchPanel() const { return m_search; }
    QMenu* treeMenu() const { return m_menu; }

    // Files the examination; on success the new item is the tree's current
    // item and the viewer shows it. On failure nothing changed.
    records::FilingResult fileExamination(const app::Examination& exam);

    // Shows the item with that 项目索引 in the viewer.
    void showItem(int index);
    // Shows the last row of the database.
    void showLastRecord();
    // The record number the viewer shows (0: none yet).
    int shownRecord() const;

    // The patient the record viewer shows: its name and sex.
    ViewedPatient viewedPatient() const;
    ExportStrip* exportStrip() const { return m_exportStrip; }

    // The examination the viewer shows, with the picture's stored bytes, as
    // printed, exported and sent.
    app::Examination examination() const;

    // The tree's right-click menu actions, for the current item.
    void countDay();
    void countMonth();
    void countYear();
    void deleteItem();
    void deleteMonth();
    void deleteYear();

    // How long a deletion runs before its progress dialog appears, and
    // whether the last one showed it (tests make the moment short).
    void setProgressAfter(int milliseconds) { m_progressAfter = milliseconds; }
    bool lastDeletionShowedProgress() const { return m_lastDeletionShowedProgress; }

    // The tree's current item (-1: none) and making an item current.
    int currentItem() const;
    void setCurrentItem(int index);

    // A deletion runs on a worker thread; deletionFinished() follows.
    bool deleting() const { return m_deleting; }

Q_SIGNALS:
    // The viewer shows that record (0: none).
    void recordShown(int record);
    // A deletion asked for from the tree's menu has ended (after its message).
    void deletionFinished(bool deleted);

private:
    void itemExpanded(const QModelIndex& index, bool open);
    void itemPressed(const QModelIndex& index);
    void popUpTreeMenu(const QPoint& pos);
    void hitChosen(int item);
    void deleteCurrent(const QString& question, bool defaultNo = false);
    // Another database is open (or none): the viewer, the search hits and
    // the export strip start empty.
    void databaseChanged();
    void showCount(const QString& words, int count);

    records::RecordSession& m_session;
    QFrame* m_treeFrame = nullptr;
    QTreeView* m_tree = nullptr;
    RecordViewer* m_viewer = nullptr;
    RecordSearchPanel* m_search = nullptr;
    QMenu* m_menu = nullptr;
    QList<QAction*> m_menuActions; // day, month, year counts; item, month, year deletions
    ExportStrip* m_exportStrip = nullptr;
    int m_progressAfter = 500;
    bool m_lastDeletionShowedProgress = false;
    bool m_deleting = false; // a deletion may reload the tree: that is no change of database
};

} // namespace records
