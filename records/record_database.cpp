#include "records/record_database.h"

#include <vector>

#include "records/record_schema.h"

namespace records {

using namespace fieldname;

RecordDatabase::RecordDatabase(RecordFile& file, RecordTreeModel* view) : m_file(file), m_view(view) {}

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

bool RecordDatabase::goToItem(int index)
{
    m_file.goFirst();
    return m_file.find(Field(itemIndex()) == index);
}

int RecordDatabase::itemRow(int index) const { return m_file.firstMatch(Field(itemIndex()) == index); }

int RecordDatabase::nextItemNumber() const { return m_file.largestValue(itemNumber()).toInt() + 1; }

int RecordDatabase::appendRow(int parent, const QString& caption, int icon)
{
    const int number = nextItemNumber();
    const int index = m_file.count();
    const bool ok = m_file.addBlankRecord() && m_file.write(itemNumber(), number) && m_file.write(itemIndex(), index)
                    && m_file.write(parentIndex(), parent) && m_file.write(fieldname::caption(), caption)
                    && m_file.write(fieldname::icon(), icon) && m_file.write(selectedIcon(), icon + 1);
    return ok ? index : -1;
}

int RecordDatabase::appendItem(int parent, const QString& caption, int icon)
{
    if (!m_file.begin())
        return -1;
    const int index = appendRow(parent, caption, icon);
    if (index < 0) {
        m_file.rollback();
        return -1;
    }
    if (!m_file.commit())
        return -1;
    if (m_view)
        m_view->append({parent, m_file.read(fieldname::caption()).toString(), icon, icon + 1});
    return index;
}

int RecordDatabase::subtreeEnd(int a) const
{
    const int row = itemRow(a);
    if (row == 0)
        return a;
    const int p = m_file.readAt(row, parentIndex()).toInt();
    const int max = m_file.largestValue(itemIndex()).toInt();
    // The first later row that is a sibling of a or of one of its ancestors.
    const int next = m_file
                         .smallestValue(itemIndex(),
                                   Field(itemIndex()) > a && Field(itemIndex()) <= max && Field(parentIndex()) <= p)
                         .toInt();
    return next > a ? next - 1 : max;
}

bool RecordDatabase::isProperAncestor(int a, int b) const
{
    int x = b;
    // A walk longer than the row count would mean a broken chain.
    for (int steps = m_file.count(); steps >= 0; --steps) {
        const int row = itemRow(x);
        if (row == 0)
            return false;
        x = m_file.readAt(row, parentIndex()).toInt();
        if (x == a)
            return true;
        if (x == -1)
            return false;
    }
    return false;
}

bool RecordDatabase::deleteSubtree(int a, const Progress& progress)
{
    const int row = itemRow(a);
    if (row == 0)
        return false;
    const int p = m_file.readAt(row, parentIndex()).toInt();
    const int e = subtreeEnd(a);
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
    ok = ok && m_file.increase(itemIndex(), -n, Field(itemIndex()) > e);
    // The parent folder is remembered closed.
    if (ok && p >= 0) {
        m_file.goFirst();
        if (m_file.find(Field(itemIndex()) == p && Field(fieldname::icon()) == int(FolderOpenIcon))) {
            ok = m_file.write(fieldname::icon(), int(FolderClosedIcon))
                 && m_file.write(selectedIcon(), int(FolderClosedIcon) + 1) && m_file.write(expanded(), false);
        }
    }
    if (ok)
        next();
    m_file.setBusyHandler({});
    if (!ok) {
        m_file.rollback();
        return false;
    }
    if (!m_file.commit())
        return false;
    next();
    // Where the view placed rows otherwise than their stored parents say
    // (see loadTree), it is rebuilt from the rows that remain.
    if (m_view && !m_view->removeSubtree(a, e))
        loadTree();
    return true;
}

void RecordDatabase::loadTree()
{
    m_treeLoading = true;
    std::vector<RecordTreeModel::Entry> entries;
    entries.reserve(size_t(m_file.count()));
    // Ancestors of the current row, outermost first.
    std::vector<int> stack;
    int previousParent = -1;
    m_file.scan({parentIndex(), caption(), icon(), selectedIcon()}, [&](int number, const QVariantList& v) {
        const int f = v.at(0).toInt();
        int parent = -1;
        if (f == -1) {
            stack.clear();
        } else {
            size_t keep = 0;
            bool found = false;
            while (keep < stack.size() && stack[keep] <= f) {
                found = stack[keep] == f;
                ++keep;
                if (found)
                    break;
            }
            stack.resize(keep);
            // A parent that is not an ancestor of this row breaks the rules;
            // the row then joins the previous row's parent.
            parent = found ? f : previousParent;
        }
        entries.push_back({parent, v.at(1).toString(), v.at(2).toInt(), v.at(3).toInt()});
        stack.push_back(number - 1);
        previousParent = parent;
    });
    if (m_view)
        m_view->load(entries);
    m_treeLoading = false;
}

int RecordDatabase::treeIcon(int a)
{
    if (m_view)
        return m_view->icon(a);
    return m_file.read(fieldname::icon()).toInt();
}

void RecordDatabase::setExpanded(int a, bool open)
{
    if (m_treeLoading || !goToItem(a))
        return;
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
    if (m_file.commit() && shown == from && m_view)
        m_view->setIcons(a, to, to + 1);
}

} // namespace records
