#include "records/record_tree_model.h"

#include <algorithm>

#include "records/record_tree_icons.h"

namespace records {

namespace {

template <class N>
bool byIndex(const N* a, const N* b)
{
    return a->index < b->index;
}

} // namespace

RecordTreeModel::RecordTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

RecordTreeModel::~RecordTreeModel() { deleteAll(); }

void RecordTreeModel::deleteAll()
{
    for (Node* n : m_loaded)
        delete n;
    m_loaded.clear();
    m_roots.clear();
}

RecordTreeModel::Node* RecordTreeModel::nodeAt(int item) const
{
    const auto it = std::lower_bound(m_loaded.begin(), m_loaded.end(), item,
                                     [](const Node* n, int i) { return n->index < i; });
    return (it != m_loaded.end() && (*it)->index == item) ? *it : nullptr;
}

RecordTreeModel::Node* RecordTreeModel::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto* parent = static_cast<const Node*>(index.internalPointer());
    const auto& siblings = childrenOf(parent);
    if (index.row() < 0 || size_t(index.row()) >= siblings.size())
        return nullptr;
    return siblings[size_t(index.row())];
}

std::vector<RecordTreeModel::Node*>& RecordTreeModel::childrenOf(Node* parent)
{
    return parent ? parent->children : m_roots;
}

const std::vector<RecordTreeModel::Node*>& RecordTreeModel::childrenOf(const Node* parent) const
{
    return parent ? parent->children : m_roots;
}

QModelIndex RecordTreeModel::modelIndex(const Node* n) const
{
    return n ? createIndex(n->row, 0, n->parent) : QModelIndex();
}

void RecordTreeModel::setSource(Source source)
{
    beginResetModel();
    deleteAll();
    m_source = std::move(source);
    if (m_source.children) {
        for (const Entry& e : m_source.children(-1)) {
            auto* n = new Node{nullptr, e.index, int(m_roots.size()), e.caption, e.icon, e.selectedIcon, e.hasChildren, false, {}};
            m_roots.push_back(n);
            m_loaded.push_back(n);
        }
        std::sort(m_loaded.begin(), m_loaded.end(), byIndex<Node>);
    }
    endResetModel();
}

void RecordTreeModel::clear() { setSource({}); }

void RecordTreeModel::fetch(Node* parent)
{
    if (!parent || parent->fetched)
        return;
    parent->fetched = true;
    if (!m_source.children)
        return;
    const std::vector<Entry> entries = m_source.children(parent->index);
    if (entries.empty()) {
        parent->hasChildren = false;
        return;
    }
    beginInsertRows(modelIndex(parent), 0, int(entries.size()) - 1);
    for (const Entry& e : entries) {
        auto* n = new Node{parent, e.index, int(parent->children.size()), e.caption, e.icon, e.selectedIcon, e.hasChildren, false, {}};
        parent->children.push_back(n);
        m_loaded.push_back(n);
    }
    std::sort(m_loaded.begin(), m_loaded.end(), byIndex<Node>);
    parent->hasChildren = true;
    endInsertRows();
}

RecordTreeModel::Node* RecordTreeModel::load(int item)
{
    if (Node* n = nodeAt(item))
        return n;
    if (!m_source.item)
        return nullptr;
    const std::optional<Entry> e = m_source.item(item);
    // A parent at or after the item would let a damaged file loop.
    if (!e || e->parent < 0 || e->parent >= item)
        return nullptr;
    Node* parent = load(e->parent);
    if (!parent)
        return nullptr;
    fetch(parent);
    return nodeAt(item);
}

int RecordTreeModel::append(const Entry& entry)
{
    Node* parent = entry.parent >= 0 ? load(entry.parent) : nullptr;
    if (entry.parent >= 0 && !parent)
        return -1;
    const int index = entry.index >= 0 ? entry.index : itemCount() - 1;
    if (parent && !parent->fetched) {
        // Reading the parent's children brings the new item along.
        fetch(parent);
        return index;
    }
    auto& siblings = childrenOf(parent);
    beginInsertRows(modelIndex(parent), int(siblings.size()), int(siblings.size()));
    auto* n = new Node{parent, index, int(siblings.size()), entry.caption, entry.icon, entry.selectedIcon, false, true, {}};
    siblings.push_back(n);
    m_loaded.insert(std::upper_bound(m_loaded.begin(), m_loaded.end(), n, byIndex<Node>), n);
    if (parent)
        parent->hasChildren = true;
    endInsertRows();
    return index;
}

void RecordTreeModel::forget(Node* n)
{
    for (Node* c : n->children)
        forget(c);
    const auto it = std::lower_bound(m_loaded.begin(), m_loaded.end(), n, byIndex<Node>);
    if (it != m_loaded.end() && *it == n)
        m_loaded.erase(it);
    delete n;
}

bool RecordTreeModel::removeSubtree(int a, int e)
{
    Node* top = nodeAt(a);
    const int n = e - a + 1;
    if (n <= 0)
        return false;
    if (top) {
        Node* parent = top->parent;
        auto& siblings = childrenOf(parent);
        beginRemoveRows(modelIndex(parent), top->row, top->row);
        siblings.erase(siblings.begin() + top->row);
        for (size_t r = size_t(top->row); r < siblings.size(); ++r)
            siblings[r]->row = int(r);
        forget(top);
        if (parent && siblings.empty())
            parent->hasChildren = false;
        endRemoveRows();
    }
    // Items read within a..e that were not under a (a damaged file) go too.
    while (Node* stray = [&]() -> Node* {
        const auto it = std::lower_bound(m_loaded.begin(), m_loaded.end(), a, [](const Node* x, int i) { return x->index < i; });
        return (it != m_loaded.end() && (*it)->index <= e) ? *it : nullptr;
    }()) {
        auto& siblings = childrenOf(stray->parent);
        beginRemoveRows(modelIndex(stray->parent), stray->row, stray->row);
        siblings.erase(siblings.begin() + stray->row);
        for (size_t r = size_t(stray->row); r < siblings.size(); ++r)
            siblings[r]->row = int(r);
        forget(stray);
        endRemoveRows();
    }
    // The later items move up; their order among themselves stays.
    for (Node* x : m_loaded) {
        if (x->index > e)
            x->index -= n;
    }
    return true;
}

void RecordTreeModel::setIcons(int item, int icon, int selectedIcon)
{
    Node* n = nodeAt(item);
    if (!n)
        return;
    n->icon = icon;
    n->selectedIcon = selectedIcon;
    const QModelIndex i = modelIndex(n);
    Q_EMIT dataChanged(i, i, {Qt::DecorationRole, IconRole, SelectedIconRole});
}

int RecordTreeModel::itemCount() const
{
    return m_source.count ? m_source.count() : int(m_loaded.size());
}

int RecordTreeModel::parentOf(int item) const
{
    if (const Node* n = nodeAt(item))
        return n->parent ? n->parent->index : -1;
    const auto e = m_source.item ? m_source.item(item) : std::nullopt;
    return e ? e->parent : -1;
}

QString RecordTreeModel::caption(int item) const
{
    if (const Node* n = nodeAt(item))
        return n->caption;
    const auto e = m_source.item ? m_source.item(item) : std::nullopt;
    return e ? e->caption : QString();
}

int RecordTreeModel::icon(int item) const
{
    if (const Node* n = nodeAt(item))
        return n->icon;
    const auto e = m_source.item ? m_source.item(item) : std::nullopt;
    return e ? e->icon : -1;
}

int RecordTreeModel::selectedIcon(int item) const
{
    if (const Node* n = nodeAt(item))
        return n->selectedIcon;
    const auto e = m_source.item ? m_source.item(item) : std::nullopt;
    return e ? e->selectedIcon : -1;
}

QModelIndex RecordTreeModel::indexOf(int item) const
{
    // Reading on demand changes what the model holds, not what it shows.
    return modelIndex(const_cast<RecordTreeModel*>(this)->load(item));
}

int RecordTreeModel::itemIndex(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    return n ? n->index : -1;
}

QModelIndex RecordTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* p = nullptr;
    if (parent.isValid()) {
        p = nodeOf(parent);
        if (!p)
            return {};
    }
    if (size_t(row) >= childrenOf(p).size())
        return {};
    return createIndex(row, 0, const_cast<Node*>(p));
}

QModelIndex RecordTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return modelIndex(static_cast<const Node*>(child.internalPointer()));
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_roots.size());
    if (parent.column() != 0)
        return 0;
    const Node* n = nodeOf(parent);
    return n ? int(n->children.size()) : 0;
}

int RecordTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool RecordTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_roots.empty();
    const Node* n = nodeOf(parent);
    return n && (n->fetched ? !n->children.empty() : n->hasChildren);
}

bool RecordTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* n = nodeOf(parent);
    return n && !n->fetched && n->hasChildren;
}

void RecordTreeModel::fetchMore(const QModelIndex& parent) { fetch(nodeOf(parent)); }

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* n = nodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return n->caption;
    case Qt::DecorationRole:
        return recordTreeIcon(n->icon, n->selectedIcon);
    case IconRole:
        return n->icon;
    case SelectedIconRole:
        return n->selectedIcon;
    case ItemIndexRole:
        return n->index;
    default:
        return {};
    }
}

} // namespace records
