#include "records/ui/record_page.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"
#include "app/ui/layout.h"
#include "records/record_schema.h"
#include "records/record_session.h"
#include "records/store_tree_model.h"
#include "records/store_worker.h"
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
    // The department server's month and year deletions are off, with their reason.
    m_menu->setToolTipsVisible(true);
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

    // The choice of source, shown once a department server is set up.
    m_sourceBox = new QComboBox(this);
    app::placeControl(m_sourceBox, l, "记录来源组合框", P::kSourceBox);
    m_sourceBox->addItem(u"本机"_s);
    m_sourceBox->addItem(u"科室服务器"_s);
    m_sourceBox->hide();
    connect(m_sourceBox, &QComboBox::activated, this,
            [this](int i) { setSource(i == 1 ? Source::Department : Source::Room); });
    if (app::HintLine* hints = context.hints())
        hints->declare(m_sourceBox, u"选择“本机”查看本检查室的记录，选择“科室服务器”查看全科各检查室的记录。"_s);
    m_storeTree = new records::StoreTreeModel(this);
    connect(m_storeTree, &records::StoreTreeModel::failed, this, &RecordPage::departmentFailed);
    // The department's tree in the same place, shown instead of the room's.
    m_storeView = new QTreeView(m_treeFrame);
    m_storeView->setObjectName(app::controlName(l, "科室记录树型框"));
    m_storeView->setGeometry(m_tree->geometry());
    m_storeView->setHeaderHidden(true);
    m_storeView->setUniformRowHeights(true);
    m_storeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_storeView->setModel(m_storeTree);
    m_storeView->hide();
    connect(m_storeView, &QTreeView::expanded, this, [this](const QModelIndex& i) { m_storeTree->setExpanded(i, true); });
    connect(m_storeView, &QTreeView::collapsed, this,
            [this](const QModelIndex& i) { m_storeTree->setExpanded(i, false); });
    connect(m_storeView, &QTreeView::pressed, this, [this](const QModelIndex& i) {
        if (i.isValid() && i == m_storeView->currentIndex())
            departmentItemPressed(i);
    });
    m_storeView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_storeView, &QWidget::customContextMenuRequested, this, &RecordPage::popUpTreeMenu);
    connect(m_search, &RecordSearchPanel::departmentHitChosen, this, &RecordPage::showDepartmentExamination);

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
    if (m_source == Source::Department)
        setSource(Source::Room);
    m_tree->setCurrentIndex(m_session.treeModel().indexOf(index));
}

int RecordPage::shownRecord() const { return m_source == Source::Department ? 0 : m_viewer->shownRecord(); }

app::Examination RecordPage::examination() const { return m_viewer->examination(); }

void RecordPage::showItem(int index)
{
    records::RecordDatabase* db = m_session.database();
    if (!db || m_source == Source::Department)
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
    // Filing goes into the room's record database first: its tree shows the
    // new examination.
    if (m_source == Source::Department)
        setSource(Source::Room);
    const records::FilingResult result = m_session.fileExamination(exam);
    if (!result.ok())
        return result;
    setCurrentItem(result.index);
    showLastRecord();
    return result;
}

void RecordPage::popUpTreeMenu(const QPoint& pos)
{
    int kind; // 0 examination, 1 month, 2 year
    if (m_source == Source::Department) {
        const QModelIndex current = m_storeView->currentIndex();
        using K = records::StoreTreeModel::Kind;
        const K k = m_storeTree->kind(current);
        if (k == K::None)
            return;
        departmentItemPressed(current);
        kind = k == K::Examination ? 0 : k == K::Month ? 1 : 2;
    } else {
        const int c = currentItem();
        if (c < 0 || !m_session.database())
            return;
        showItem(c);
        const records::RecordTreeModel& model = m_session.treeModel();
        if (model.icon(c) < records::FolderClosedIcon)
            kind = 0;
        else
            kind = model.parentOf(c) < 0 ? 2 : 1;
    }
    // The department server's examinations are deleted one at a time: a
    // month or a year of every room is too much for one click.
    const bool department = m_source == Source::Department;
    for (int i = 0; i < 6; ++i) {
        QAction* a = m_menuActions.at(i);
        a->setVisible(i % 3 == kind);
        const bool off = department && (i == DeleteMonthAction || i == DeleteYearAction);
        a->setEnabled(!off);
        a->setToolTip(off ? u"科室服务器上的记录只能逐条删除，以免误删其他检查室的检查。"_s : QString());
    }
    // Below the row under the mouse, rows being 30 pixels apart as the tree
    // was first drawn.
    const QTreeView* view = department ? m_storeView : m_tree;
    const QPoint global = view->viewport()->mapToGlobal(pos);
    const int top = view->mapToGlobal(QPoint(0, 0)).y();
    m_menu->popup(QPoint(global.x(), top + (global.y() - top) / 30 * 30 + 22));
}

void RecordPage::showCount(const QString& words, int count)
{
    app::dialogs::information(window(), app::dialogs::noticeTitle(), words + QString::number(count));
}

void RecordPage::countDay()
{
    if (m_source == Source::Department) {
        countDepartment(u"此日人数为："_s, m_storeView->currentIndex());
        return;
    }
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
    if (m_source == Source::Department) {
        countDepartment(u"此月人数为："_s, m_storeView->currentIndex());
        return;
    }
    records::RecordDatabase* db = m_session.database();
    const int c = currentItem();
    if (db && c >= 0)
        showCount(u"此月人数为："_s, db->subtreeEnd(c) - c);
}

void RecordPage::countYear()
{
    if (m_source == Source::Department) {
        countDepartment(u"此年人数为："_s, m_storeView->currentIndex());
        return;
    }
    records::RecordDatabase* db = m_session.database();
    const int c = currentItem();
    if (db && c >= 0) {
        const int months = db->file().count(records::Field(records::fieldname::parentIndex()) == c);
        showCount(u"此年人数为："_s, db->subtreeEnd(c) - c - months);
    }
}

void RecordPage::databaseChanged()
{
    // Another login: the page starts on the room's records.
    if (m_source == Source::Department)
        setSource(Source::Room);
    m_viewer->reset();
    m_search->forgetHits();
    m_exportStrip->reset();
}

// A one-line question naming the examination: a deletion can no longer land
// unseen on another record.
void RecordPage::deleteItem()
{
    if (m_source == Source::Department) {
        deleteDepartmentItem();
        return;
    }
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
    if (!db || a < 0 || m_source == Source::Department)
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
    if (m_source == Source::Department || !m_session.database() || item < 0 || item >= m_session.treeModel().itemCount())
        return;
    setCurrentItem(item);
    m_tree->expand(m_session.treeModel().indexOf(item));
    showItem(item);
}


// ---- the department server

void RecordPage::setDepartmentRecords(DepartmentRecords records)
{
    const bool had = bool(m_department.makeStore);
    if (m_source == Source::Department)
        setSource(Source::Room);
    // The old server's worker goes with the old settings, without waiting
    // for a question it may be asking.
    if (m_worker) {
        m_worker->retire();
        delete m_worker;
        m_worker = nullptr;
    }
    m_storeTree->setWorker(nullptr);
    m_department = std::move(records);
    const bool has = bool(m_department.makeStore);
    if (had != has) {
        m_sourceBox->setVisible(has);
        placeTree();
    }
}

void RecordPage::placeTree()
{
    namespace P = record_places;
    const app::Layout l = context().layout();
    m_treeFrame->setGeometry((m_sourceBox->isVisible() ? P::kTreeFrameBelowSource : P::kTreeFrame).in(l));
    m_tree->setGeometry(m_treeFrame->rect().adjusted(2, 2, -2, -2));
    m_storeView->setGeometry(m_tree->geometry());
}

records::StoreWorker* RecordPage::departmentWorker()
{
    if (!m_worker && m_department.makeStore) {
        m_worker = new records::StoreWorker(m_department.makeStore(), m_patience, this);
        // The wait cursor over the tree while the server is asked, after a moment.
        auto* late = new QTimer(m_worker);
        late->setSingleShot(true);
        late->setInterval(200);
        connect(late, &QTimer::timeout, this, [this] {
            m_storeView->setCursor(Qt::BusyCursor);
            m_viewer->setCursor(Qt::BusyCursor);
        });
        connect(m_worker, &records::StoreWorker::busyChanged, this, [this, late](bool busy) {
            if (busy) {
                late->start();
                return;
            }
            late->stop();
            m_storeView->unsetCursor();
            m_viewer->unsetCursor();
        });
    }
    return m_worker;
}

bool RecordPage::departmentBusy() const { return (m_worker && m_worker->busy()) || m_storeTree->loading(); }

void RecordPage::setSource(Source source)
{
    if (source == Source::Department && !m_department.makeStore)
        source = Source::Room;
    m_sourceBox->setCurrentIndex(source == Source::Department ? 1 : 0);
    if (source == m_source)
        return;
    m_source = source;
    // Each source has a tree view of its own: the room's keeps its opened
    // folders, its current item and its scrolling meanwhile.
    const bool department = source == Source::Department;
    m_storeTree->setWorker(department ? departmentWorker() : nullptr);
    m_storeView->setVisible(department);
    m_tree->setVisible(!department);
    // Nothing of the other source stays on the page.
    m_shownSummary = {};
    ++m_showAsked;
    m_viewer->reset();
    m_search->setDepartmentWorker(source == Source::Department ? departmentWorker() : nullptr);
    m_exportStrip->reset();
    m_exportStrip->setDepartmentStore(source == Source::Department ? m_department.makeStore
                                                                   : std::function<std::unique_ptr<records::ExaminationStore>()>());
    Q_EMIT recordShown(0);
    // Back on the room: its current examination is shown again.
    if (!department && currentItem() >= 0)
        showItem(currentItem());
}

void RecordPage::departmentFailed(const QString& message)
{
    app::dialogs::error(window(), app::dialogs::errorTitle(), message);
    Q_EMIT departmentAnswered();
}

void RecordPage::departmentItemPressed(const QModelIndex& index)
{
    if (m_storeTree->kind(index) != records::StoreTreeModel::Kind::Examination) {
        // A year or a month: the viewer empties, as on the room's tree.
        ++m_showAsked;
        m_shownSummary = {};
        m_viewer->showEmpty();
        Q_EMIT recordShown(0);
        return;
    }
    showDepartmentExamination(m_storeTree->summary(index));
}

void RecordPage::showDepartmentExamination(const records::ExaminationSummary& which)
{
    records::StoreWorker* worker = departmentWorker();
    if (!worker || m_source != Source::Department)
        return;
    const quint64 asked = ++m_showAsked;
    const QString key = which.key;
    // Until the answer comes the viewer shows nothing: never one
    // examination beside another's selected item, to be printed or exported
    // as "this person".
    if (m_shownSummary.key != key) {
        m_shownSummary = {};
        m_viewer->showEmpty();
    }
    worker->ask<std::optional<app::Examination>>(
        [key](records::ExaminationStore& store) { return store.load(key); },
        [this, which, asked](std::optional<app::Examination> exam, const QString& error) {
            if (asked != m_showAsked || m_source != Source::Department)
                return; // another examination was asked for since
            if (exam) {
                m_viewer->showExamination(*exam);
                m_shownSummary = which;
                // Selected when its month is open, found from a hit or not.
                const QModelIndex i = m_storeTree->indexOfKey(which.key);
                if (i.isValid() && i != m_storeView->currentIndex())
                    m_storeView->setCurrentIndex(i);
            } else if (!error.isEmpty()) {
                app::dialogs::error(window(), app::dialogs::errorTitle(), error);
            } else {
                app::dialogs::information(window(), app::dialogs::noticeTitle(), u"这份检查已在另一个检查室被删除。"_s);
                m_storeTree->removeExamination(m_storeTree->indexOfKey(which.key));
            }
            Q_EMIT recordShown(0);
            Q_EMIT departmentAnswered();
        });
}

void RecordPage::countDepartment(const QString& words, const QModelIndex& index)
{
    records::StoreWorker* worker = departmentWorker();
    const QDate from = m_storeTree->firstDay(index);
    const QDate to = m_storeTree->lastDay(index);
    if (!worker || !from.isValid())
        return;
    worker->ask<int>([from, to](records::ExaminationStore& store) { return store.count(from, to); },
                     [this, words](int count, const QString& error) {
                         if (error.isEmpty())
                             showCount(words, count);
                         else
                             app::dialogs::error(window(), app::dialogs::errorTitle(), error);
                         Q_EMIT departmentAnswered();
                     });
}

void RecordPage::deleteDepartmentItem()
{
    records::StoreWorker* worker = departmentWorker();
    const QModelIndex current = m_storeView->currentIndex();
    if (!worker || m_storeTree->kind(current) != records::StoreTreeModel::Kind::Examination)
        return;
    const records::ExaminationSummary which = m_storeTree->summary(current);
    if (!app::dialogs::ask(window(), app::dialogs::questionTitle(),
                      u"确定删除%1“%2”的检查记录吗？"_s.arg(output::reportDateText(which.time.date()), which.name.trimmed()),
                      true))
        return;
    m_search->forgetHits();
    m_deleting = true;
    const QString who = m_department.who;
    using Removal = records::ExaminationStore::Removal;
    worker->ask<Removal>(
        [which, who](records::ExaminationStore& store) { return store.remove(which, who); },
        [this, which](Removal removal, const QString& error) {
            m_deleting = false;
            // No answer in time is no deletion known.
            if (removal == Removal::Done && !error.isEmpty())
                removal = Removal::Failed;
            const QModelIndex at = m_storeTree->indexOfKey(which.key);
            const bool gone = removal == Removal::Done || removal == Removal::Missing;
            if (gone && at.isValid()) {
                // The next examination moves into its place; otherwise the
                // one before it, or the month or year left.
                const QModelIndex parent = at.parent();
                const int row = at.row();
                m_storeTree->removeExamination(at);
                QModelIndex next = m_storeTree->index(row, 0, parent);
                if (!next.isValid())
                    next = m_storeTree->index(row - 1, 0, parent);
                if (!next.isValid() && parent.isValid() && m_storeTree->rowCount(parent) > 0)
                    next = parent;
                if (next.isValid()) {
                    m_storeView->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
                    departmentItemPressed(next);
                } else {
                    m_shownSummary = {};
                    m_viewer->showEmpty();
                    Q_EMIT recordShown(0);
                }
            }
            switch (removal) {
            case Removal::Done:
                break;
            case Removal::Stale:
                // Someone else changed it first: nothing was deleted; the
                // tree is read again to show what is there now.
                app::dialogs::information(window(), app::dialogs::noticeTitle(), error);
                m_storeTree->reload();
                break;
            case Removal::Missing:
                app::dialogs::information(window(), app::dialogs::noticeTitle(),
                                     error.isEmpty() ? u"这份检查已在另一个检查室被删除。"_s : error);
                break;
            case Removal::Failed:
                app::dialogs::error(window(), app::dialogs::errorTitle(),
                               error.isEmpty() ? u"科室服务器上的记录未能删除。"_s : error);
                break;
            }
            Q_EMIT deletionFinished(removal == Removal::Done);
            Q_EMIT departmentAnswered();
        });
}

} // namespace records
