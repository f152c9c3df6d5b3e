/*
 * Keeps the item tree of a record database as rows stored in pre-order, where each row's item
 * index is its record number minus one, and mirrors changes into an optional tree model. Lookups
 * go through RecordFile's condition questions (firstMatch, readFirst, largestValue, smallestValue,
 * exists, scan), which leave the current record alone. appendItem, deleteSubtreeRows and
 * setExpanded wrap their writes in begin and commit, and roll back when a step fails. The view is
 * updated only after a commit succeeds. loadTree hands the model callbacks into childItems and
 * item so that it can fetch children as it needs them.
 */
#include "records/record_database.h"

#include <algorithm>
#include <vector>

#include "records/record_schema.h"

namespace records {

using namespace fieldname;

RecordDatabase::RecordDatabase(RecordFile& file, RecordTreeModel* view) : m_file(file), m_view(view) {}

// Creates the pair with recordFields(), then reopens it with open's default sharing to build the
// indexes; a temporary RecordDatabase without a view is enough, since only the file is touched.
// Nothing here removes the created pair when a later step fails.
bool RecordDatabase::createRecordDatabase(const QString& path)
{
    if (!RecordFile::create(path, recordFields()))
        return false;
    auto f = RecordFile::open(path);
    return f && RecordDatabase(*f).ensureIndexes();
}

bool RecordDatabase::ensureIndexes()
{
    // Rows are found by 项目索引; the subtree end scans on from an item
    // reading 父项索引 alongside; the last year and last month are the largest
    // 项目索引 under a given parent; nextItemNumber is the largest 项目编号.
    return m_file.ensureIndex({itemIndex(), parentIndex()}) && m_file.ensureIndex({parentIndex(), itemIndex()})
           && m_file.ensureIndex({itemNumber()});
}

// Starts from the first record because find searches only from the current record onward; without
// goFirst an item before the current record would not be found.
bool RecordDatabase::goToItem(int index)
{
    m_file.goFirst();
    return m_file.find(Field(itemIndex()) == index);
}

int RecordDatabase::itemRow(int index) const { return m_file.firstMatch(Field(itemIndex()) == index); }

// largestValue gives 0 when there are no rows, so an empty database starts numbering at 1.
int RecordDatabase::nextItemNumber() const { return m_file.largestValue(itemNumber()).toInt() + 1; }

int RecordDatabase::appendRow(int parent, const QString& caption, int icon)
{
    const int number = nextItemNumber();
    // The new index is the count before appending: a database of 10 rows gives the appended 11th
    // row index 10, keeping index = number - 1.
    const int index = m_file.count();
    const bool ok = m_file.addBlankRecord() && m_file.write(itemNumber(), number) && m_file.write(itemIndex(), index)
                    && m_file.write(parentIndex(), parent) && m_file.write(fieldname::caption(), caption)
                    && m_file.write(fieldname::icon(), icon) && m_file.write(selectedIcon(), icon + 1);
    // On any failed write a partly written row may remain, so the caller must roll back its
    // transaction.
    return ok ? index : -1;
}

int RecordDatabase::appendItem(int parent, const QString& caption, int icon)
{
    // begin uses savepoints, so this nests inside a caller's transaction as well.
    if (!m_file.begin())
        return -1;
    const int index = appendRow(parent, caption, icon);
    if (index < 0) {
        m_file.rollback();
        return -1;
    }
    // A failed commit is already undone inside RecordFile, so no rollback is called here, and the
    // view is left as it was.
    if (!m_file.commit())
        return -1;
    if (m_view)
        m_view->append({parent, m_file.read(fieldname::caption()).toString(), icon, icon + 1, index});
    return index;
}

std::optional<int> RecordDatabase::parentOfItem(int index) const
{
    const QVariantList v = m_file.readFirst({parentIndex()}, Field(itemIndex()) == index);
    if (v.isEmpty())
        return std::nullopt;
    return v.at(0).toInt();
}

// Relies on pre-order. With rows 0 year (parent -1), 1 month (0), 2 and 3 exams (1), 4 month (0),
// subtreeEnd(1) has p = 0, and the first later row with parent <= 0 is 4, so the answer is 3. An
// item that does not exist gives a itself.
int RecordDatabase::subtreeEnd(int a) const
{
    const std::optional<int> p = parentOfItem(a);
    if (!p)
        return a;
    const int max = m_file.largestValue(itemIndex()).toInt();
    // The first later row that is a sibling of a or of one of its ancestors.
    const int next = m_file
                         .smallestValue(itemIndex(),
                                   Field(itemIndex()) > a && Field(itemIndex()) <= max && Field(parentIndex()) <= *p)
                         .toInt();
    // smallestValue gives 0 when no row matches, which is never above a, so the subtree then runs
    // to the last row.
    return next > a ? next - 1 : max;
}

// Climbs from b through parentOfItem. Reaching a gives true; reaching -1 or a missing row gives
// false. Because the check for a comes before the check for -1, an a of -1 answers true for every
// existing b.
bool RecordDatabase::isProperAncestor(int a, int b) const
{
    int x = b;
    // A walk longer than the row count would mean a broken chain.
    for (int steps = m_file.count(); steps >= 0; --steps) {
        const std::optional<int> parent = parentOfItem(x);
        if (!parent)
            return false;
        x = *parent;
        if (x == a)
            return true;
        if (x == -1)
            return false;
    }
    return false;
}

bool RecordDatabase::deleteSubtree(int a, const Progress& progress)
{
    int e = -1;
    // The end index is taken before the rows go, because subtreeEnd could no longer compute it
    // afterwards.
    if (!deleteSubtreeRows(a, &e, progress))
        return false;
    showDeletedSubtree(a, e);
    return true;
}

void RecordDatabase::showDeletedSubtree(int a, int e)
{
    // When the model cannot remove that range itself, the whole tree is reloaded from the database
    // instead.
    if (m_view && !m_view->removeSubtree(a, e))
        loadTree();
}

bool RecordDatabase::deleteSubtreeRows(int a, int* end, const Progress& progress)
{
    const std::optional<int> parent = parentOfItem(a);
    if (!parent)
        return false;
    const int p = *parent;
    const int e = subtreeEnd(a);
    if (end)
        *end = e;
    // For example, a = 5 and e = 8 remove 4 rows, and the row that had index 9 gets index 5.
    const int n = e - a + 1;

    // The stages: marking, removing, renumbering parents, renumbering items,
    // storing.
    constexpr int stages = 5;
    int stage = 0;
    const auto next = [&] {
        ++stage;
        if (progress)
            progress(stage, stages);
    };
    if (progress) {
        progress(0, stages);
        // The handler captures progress and stage by reference, so it reports the stage reached
        // while long statements run; it is cleared on every exit below so it never outlives this
        // call.
        m_file.setBusyHandler([&] { progress(stage, stages); });
    }
    if (!m_file.begin()) {
        m_file.setBusyHandler({});
        return false;
    }
    bool ok = m_file.markDeleted(Field(itemIndex()) >= a && Field(itemIndex()) <= e);
    if (ok)
        next();
    ok = ok && m_file.purge();
    if (ok)
        next();
    // The rows after the block move up by n: their indexes, and the parents
    // that lay after the removed item's parent.
    ok = ok && m_file.increase(parentIndex(), -n, Field(itemIndex()) > e && Field(parentIndex()) > p);
    if (ok)
        next();
    // This runs after the parent update because that update selects rows by their old indexes (>
    // e); renumbering items first would select the wrong rows.
    ok = ok && m_file.increase(itemIndex(), -n, Field(itemIndex()) > e);
    // The parent folder is remembered closed.
    if (ok && p >= 0) {
        m_file.goFirst();
        // find searches forward from the current record, hence goFirst. Only a parent shown open
        // is changed, and p is -1 for a year, which has no parent row.
        if (m_file.find(Field(itemIndex()) == p && Field(fieldname::icon()) == int(FolderOpenIcon))) {
            ok = m_file.write(fieldname::icon(), int(FolderClosedIcon))
                 && m_file.write(selectedIcon(), int(FolderClosedIcon) + 1) && m_file.write(expanded(), false);
        }
    }
    if (ok)
        next();
    m_file.setBusyHandler({});
    // Once a stage fails, ok stays false, later stages are skipped, and everything since begin is
    // undone.
    if (!ok) {
        m_file.rollback();
        return false;
    }
    if (!m_file.commit())
        return false;
    // The last stage is reported only after the commit succeeded.
    next();
    return true;
}

std::vector<RecordTreeModel::Entry> RecordDatabase::childItems(int parent) const
{
    std::vector<RecordTreeModel::Entry> items;
    // Through the index on (父项索引, 项目索引): the children alone, in order.
    m_file.scan({itemIndex(), caption(), icon(), selectedIcon()}, Field(parentIndex()) == parent,
                [&](int, const QVariantList& v) {
                    // hasChildren starts false and is filled in below.
                    items.push_back({parent, v.at(1).toString(), v.at(2).toInt(), v.at(3).toInt(), v.at(0).toInt(), false});
                },
                false, false);
    if (items.empty())
        return items;
    // Which of them have children: a folder is asked on its own (there are
    // few); examinations, which normally have none, by one question over
    // their range.
    std::vector<int> others;
    for (auto& e : items) {
        // Icons from FolderClosedIcon upward are treated as folders, and each folder asks exists
        // once.
        if (e.icon >= int(FolderClosedIcon))
            e.hasChildren = m_file.exists(Field(parentIndex()) == e.index);
        else
            others.push_back(e.index);
    }
    if (!others.empty()) {
        std::vector<int> parents;
        // The scan returned the children in index order, so the first and last of others bound the
        // range. For exams 12, 15 and 20, one scan collects every parent in 12..20, duplicates
        // included, and sorting allows binary_search.
        m_file.scan({parentIndex()},
                    Field(parentIndex()) >= others.front() && Field(parentIndex()) <= others.back(),
                    [&](int, const QVariantList& v) { parents.push_back(v.at(0).toInt()); }, false, false);
        std::sort(parents.begin(), parents.end());
        for (auto& e : items) {
            if (e.icon < int(FolderClosedIcon))
                e.hasChildren = std::binary_search(parents.begin(), parents.end(), e.index);
        }
    }
    return items;
}

std::optional<RecordTreeModel::Entry> RecordDatabase::item(int index) const
{
    const QVariantList v =
        m_file.readFirst({parentIndex(), caption(), icon(), selectedIcon()}, Field(itemIndex()) == index);
    if (v.isEmpty())
        return std::nullopt;
    // hasChildren comes from an exists question on rows that name this index as their parent.
    return RecordTreeModel::Entry{v.at(0).toInt(), v.at(1).toString(), v.at(2).toInt(), v.at(3).toInt(), index,
                                  m_file.exists(Field(parentIndex()) == index)};
}

void RecordDatabase::loadTree()
{
    if (!m_view)
        return;
    m_treeLoading = true;
    // The callbacks capture this, so the database must outlive the model's use of them.
    // setExpanded ignores calls while m_treeLoading is set, so expansions made during setSource
    // are not written back.
    m_view->setSource({[this](int parent) { return childItems(parent); },
                       [this](int index) { return item(index); }, [this] { return m_file.count(); }});
    m_treeLoading = false;
}

int RecordDatabase::treeIcon(int a)
{
    // Without a view this reads the current record, so item a must already be current, as
    // setExpanded makes it through goToItem.
    if (m_view)
        return m_view->icon(a);
    return m_file.read(fieldname::icon()).toInt();
}

void RecordDatabase::setExpanded(int a, bool open)
{
    if (m_treeLoading || !goToItem(a))
        return;
    // Only a folder that shows the opposite state is flipped. Opening a closed folder writes
    // FolderOpenIcon and FolderOpenIcon + 1, while an item with any other icon gets only its
    // expanded flag written.
    const int shown = treeIcon(a);
    const int from = open ? int(FolderClosedIcon) : int(FolderOpenIcon);
    const int to = open ? int(FolderOpenIcon) : int(FolderClosedIcon);
    if (!m_file.begin())
        return;
    bool ok = m_file.write(expanded(), open);
    if (ok && shown == from)
        ok = m_file.write(fieldname::icon(), to) && m_file.write(selectedIcon(), to + 1);
    if (!ok) {
        m_file.rollback();
        return;
    }
    // The view's icons change only after a successful commit, and only when the stored icon was
    // flipped.
    if (m_file.commit() && shown == from && m_view)
        m_view->setIcons(a, to, to + 1);
}

} // namespace records
