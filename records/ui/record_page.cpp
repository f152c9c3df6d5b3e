#include "records/ui/record_page.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QScrollBar>
#include <QTreeView>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "output/report_values.h"
#include "records/ui/record_work.h"
#include "records/ui/record_places.h"
#include "records/ui/record_search_panel.h"
#include "records/ui/record_viewer.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

enum MenuAction { CountDayAction, CountMonthAction, CountYearAction, DeleteItemAction, DeleteMonthAction, DeleteYearAction };

} // namespace

RecordPage::RecordPage(app::AppContext& context, records::RecordSession& session, admin::StaffLists& staff,
                       const RecordParts& parts, QWidget* parent)
    : app::Page(context, parent)
    , m_session(session)
{
    namespace P = record_places;
    const app::Layout l = context.layout();
    m_treeFrame = new QFrame(this);
    app::placeControl(m_treeFrame, l, "记录树外形框", P::kTreeFrame);
    m_treeFrame->setFrameShape(QFrame::StyledPanel);

    m_tree = new QTreeView(m_treeFrame);
    m_tree->setObjectName(app::controlName(l, "记录树型框"));
    m_tree->setGeometry(m_treeFrame->rect().adjusted(2, 2, -2, -2));
    m_tree->setHeaderHidden(true);
    // Every row has the same height, so the view stays fast with a hundred
    // thousand examinations.
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setModel(&session.treeModel());

    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex& i) { itemExpanded(i, true); });
    // The tree is loaded afresh whenever another database is opened, created
    // or restored: nothing of the previous one may stay on the page.
    connect(&session.treeModel(), &QAbstractItemModel::modelReset, this, [this] {
        if (!m_deleting)
            databaseChanged();
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex& i) { itemExpanded(i, false); });

    // ---- record viewer, tree events and the tree menu
    m_viewer = new RecordViewer(l, this);
    m_viewer->setGeometry(P::kViewerGroup.in(l));
    // A mouse press shows the item; moving with the keyboard does not.
    connect(m_tree, &QTreeView::pressed, this, &RecordPage::itemPressed);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &RecordPage::popUpTreeMenu);
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"树形框右键"_s);
    const QString captions[] = {u"统计此日人数"_s, u"统计此月人数"_s, u"统计此年人数"_s,
                                u"删除此项"_s,     u"删除此月全部记录"_s, u"删除此年全部记录"_s};
    void (RecordPage::*const actions[])() = {&RecordPage::countDay,   &RecordPage::countMonth,
                                             &RecordPage::countYear,  &RecordPage::deleteItem,
                                             &RecordPage::deleteMonth, &RecordPage::deleteYear};
    for (int i = 0; i < 6; ++i) {
        if (i == DeleteItemAction)
            m_menu->addSeparator();
        QAction* a = m_menu->addAction(captions[i]);
        connect(a, &QAction::triggered, this, actions[i]);
        m_menuActions.append(a);
    }

    // ---- search
    m_search = new RecordSearchPanel(context, session, this);
    m_search->setGeometry(P::kSearchGroup.in(l));
    connect(m_search, &RecordSearchPanel::hitChosen, this, &RecordPage::hitChosen);

    // The export strip under the record viewer.
    m_exportStrip = new ExportStrip(context, session, staff, [this] { return viewedPatient(); }, this);

    app::placePart(parts.printButton, this, l, "打印记录报告按钮", P::kPrintButton);
    app::placePart(parts.sendStrip, this, l, "发送状态条", P::kSendStrip);
    app::placePart(parts.uploadState, this, l, "上传状态标签", P::kUploadState);
}

ViewedPatient RecordPage::viewedPatient() const
{
    const app::Examination shown = m_viewer->examination();
    return {shown.name, app::sexCaption(shown.sex)};
}

void RecordPage::itemExpanded(const QModelIndex& index, bool open)
{
    records::RecordDatabase* db = m_session.database();
    if (!db || db->treeLoading())
        return;
    const int item = m_session.treeModel().itemIndex(index);
    db->setExpanded(item, open);
    // Collapsing a folder hides the current item inside it: the folder is
    // shown instead.
    if (!open && db->isProperAncestor(item, currentItem()))
        showItem(item);
}

void RecordPage::itemPressed(const QModelIndex& index)
{
    if (index.isValid() && index == m_tree->currentIndex())
        showItem(m_session.treeModel().itemIndex(index));
}

int RecordPage::currentItem() const { return m_session.treeModel().itemIndex(m_tree->currentIndex()); }

void RecordPage::setCurrentItem(int index)
{
    m_tree->setCurrentIndex(m_session.treeModel().indexOf(index));
}

int RecordPage::shownRecord() const { return m_viewer->shownRecord(); }

app::Examination RecordPage::examination() const { return m_viewer->examination(); }

void RecordPage::showItem(int index)
{
    records::RecordDatabase* db = m_session.database();
    if (!db)
        return;
    const int row = db->itemRow(index);
    if (row == 0) {
        m_viewer->showEmpty();
        Q_EMIT recordShown(0);
        return;
    }
    const int icon = db->file().readAt(row, records::fieldname::icon()).toInt();
    const bool examination = icon == records::MaleExamIcon || icon == records::OtherExamIcon;
    if (examination)
        m_viewer->showRecord(db->file(), row);
    else
        m_viewer->showEmpty();
    Q_EMIT recordShown(examination ? row : 0);
}

void RecordPage::showLastRecord()
{
    if (records::RecordDatabase* db = m_session.database())
        showItem(db->file().count() - 1);
}

records::FilingResult RecordPage::fileExamination(const app::Examination& exam)
{
    const records::FilingResult result = m_session.fileExamination(exam);
    if (!result.ok())
        return result;
    setCurrentItem(result.index);
    showLastRecord();
    return result;
}

void RecordPage::popUpTreeMenu(const QPoint& pos)
{
    const int c = currentItem();
    if (c < 0 || !m_session.database())
        return;
    showItem(c);
    const records::RecordTreeModel& model = m_session.treeModel();
    int kind; // 0 examination, 1 month, 2 year
    if (model.icon(c) < records::FolderClosedIcon)
        kind = 0;
    else
        kind = model.parentOf(c) < 0 ? 2 : 1;
    for (int i = 0; i < 6; ++i)
        m_menuActions.at(i)->setVisible(i % 3 == kind);
    // Below the row under the mouse, rows being 30 pixels apart as the tree
    // was first drawn.
    const QPoint global = m_tree->viewport()->mapToGlobal(pos);
    const int top = m_tree->mapToGlobal(QPoint(0, 0)).y();
    m_menu->popup(QPoint(global.x(), top + (global.y() - top) / 30 * 30 + 22));
}

void RecordPage::showCount(const QString& words, int count)
{
    app::dialogs::information(window(), app::dialogs::noticeTitle(), words + QString::number(count));
}

void RecordPage::countDay()
{
    const int c = currentItem();
    const records::RecordTreeModel& model = m_session.treeModel();
    if (c < 0)
        return;
    const int p = model.parentOf(c);
    const QString day = model.caption(c).section(u"—"_s, 0, 0);
    int count = 0;
    const QModelIndex parent = model.indexOf(p);
    for (int r = 0, n = model.rowCount(parent); r < n; ++r) {
        const int item = model.itemIndex(model.index(r, 0, parent));
        if (model.caption(item).section(u"—"_s, 0, 0) == day)
            ++count;
    }
    showCount(u"此日人数为："_s, count);
}

void RecordPage::countMonth()
{
    records::RecordDatabase* db = m_session.database();
    const int c = currentItem();
    if (db && c >= 0)
        showCount(u"此月人数为："_s, db->subtreeEnd(c) - c);
}

void RecordPage::countYear()
{
    records::RecordDatabase* db = m_session.database();
    const int c = currentItem();
    if (db && c >= 0) {
        const int months = db->file().count(records::Field(records::fieldname::parentIndex()) == c);
        showCount(u"此年人数为："_s, db->subtreeEnd(c) - c - months);
    }
}

void RecordPage::databaseChanged()
{
    m_viewer->reset();
    m_search->forgetHits();
    m_exportStrip->reset();
}

// A one-line question naming the examination: a deletion can no longer land
// unseen on another record.
void RecordPage::deleteItem()
{
    records::RecordDatabase* db = m_session.database();
    const int row = db ? db->itemRow(currentItem()) : 0;
    if (row == 0)
        return;
    const app::Examination exam = records::readExamination(db->file(), row);
    deleteCurrent(u"确定删除%1“%2”的检查记录吗？"_s.arg(output::reportDateText(exam.time.date()), exam.name.trimmed()),
                  true);
}

void RecordPage::deleteMonth() { deleteCurrent(u"此操作将会删除此月全部记录，请问是否继续？"_s); }

void RecordPage::deleteYear() { deleteCurrent(u"此操作将会删除此年全部记录，请问是否继续？"_s); }

void RecordPage::deleteCurrent(const QString& question, bool defaultNo)
{
    records::RecordDatabase* db = m_session.database();
    const int a = currentItem();
    if (!db || a < 0)
        return;
    if (!question.isEmpty() && !app::dialogs::ask(window(), app::dialogs::questionTitle(), question, defaultNo))
        return;
    // Every deletion renumbers the records: hits found before would open
    // other examinations.
    m_search->forgetHits();
    const int p = m_session.treeModel().parentOf(a);
    // Under the mouse nothing moves: the rows above the deleted item stay
    // where they were, and the item that takes its place is drawn where it
    // was.
    const int scrolledTo = m_tree->verticalScrollBar()->value();
    // A month or a year of a large database takes seconds: the rows go on a
    // worker thread with the connection, the tree follows here.
    m_deleting = true;
    auto end = std::make_shared<int>(-1);
    auto progress = std::make_shared<QPointer<app::LongWorkDialog>>();
    app::LongWork* job = records::runOnRecordConnection<bool>(
        m_session, this, {u"正在删除记录，请稍候…"_s, false, m_progressAfter},
        [db, a, end](app::LongWork& work) {
            return db->deleteSubtreeRows(a, end.get(), [&work](int done, int total) { work.reportProgress(done, total); });
        },
        [this, db, a, p, end, scrolledTo, progress](bool deleted) {
            m_lastDeletionShowedProgress = *progress && (*progress)->wasShown();
            if (deleted) {
                db->showDeletedSubtree(a, *end);
                // The next sibling moved into the deleted index; otherwise the
                // item just before it.
                const bool sibling = db->parentOfItem(a) == p;
                const int next = sibling ? a : a - 1;
                if (next >= 0 && next < m_session.treeModel().itemCount()) {
                    const QModelIndex index = m_session.treeModel().indexOf(next);
                    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
                    m_tree->verticalScrollBar()->setValue(scrolledTo);
                    // Only when the new current item is out of sight (the
                    // deleted item was the top row and the one before it is
                    // chosen) does the view move, by as little as shows it.
                    m_tree->scrollTo(index, QAbstractItemView::EnsureVisible);
                    showItem(next);
                } else {
                    m_viewer->showEmpty(); // nothing left
                    Q_EMIT recordShown(0);
                }
            }
            m_deleting = false;
            if (!deleted)
                app::dialogs::error(window(), app::dialogs::errorTitle(), u"记录库无法写入，所选记录未能删除，记录库保持原样。"_s);
            Q_EMIT deletionFinished(deleted);
        });
    *progress = job->findChild<app::LongWorkDialog*>();
}

void RecordPage::hitChosen(int item)
{
    if (!m_session.database() || item < 0 || item >= m_session.treeModel().itemCount())
        return;
    setCurrentItem(item);
    m_tree->expand(m_session.treeModel().indexOf(item));
    showItem(item);
}

} // namespace records
