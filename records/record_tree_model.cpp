#include "records/record_tree_model.h"

#include "records/record_tree_icons.h"

namespace records {

RecordTreeModel::RecordTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

RecordTreeModel::~RecordTreeModel() { deleteAll(); }

void RecordTreeModel::deleteAll()
{
    for (Node* n : m_order)
        delete n;
    m_order.clear();
    m_roots.clear();
}

RecordTreeModel::Node* RecordTreeModel::nodeAt(int item) const
{
    if (item < 0 || item >= itemCount())
        return nullptr;
    return m_order[size_t(item)];
}

std::vector<RecordTreeModel::Node*>& RecordTreeModel::childrenOf(Node* parent)
{
    return parent ? parent->children : m_roots;
}

const std::vector<RecordTreeModel::Node*>& RecordTreeModel::childrenOf(const Node* parent) const
{
    return parent ? parent->children : m_roots;
}

void RecordTreeModel::load(const std::vector<Entry>& entries)
{
    beginResetModel();
    deleteAll();
    m_order.reserve(entries.size());
    for (const Entry& e : entries) {
        auto* n = new Node;
        n->index = int(m_order.size());
        n->caption = e.caption;
        n->icon = e.icon;
        n->selectedIcon = e.selectedIcon;
        // A parent that is not an earlier item cannot be honoured: the item
        // goes to the root rather than being lost.
        n->parent = (e.parent >= 0 && e.parent < n->index) ? m_order[size_t(e.parent)] : nullptr;
        auto& siblings = childrenOf(n->parent);
        n->row = int(siblings.size());
        siblings.push_back(n);
        m_order.push_back(n);
    }
    endResetModel();
}

void RecordTreeModel::clear() { load({}); }

int RecordTreeModel::append(const Entry& entry)
{
    Node* parent = nodeAt(entry.parent);
    auto& siblings = childrenOf(parent);
    const QModelIndex parentIndex = parent ? createIndex(parent->row, 0, parent->parent) : QModelIndex();
    beginInsertRows(parentIndex, int(siblings.size()), int(siblings.size()));
    auto* n = new Node;
    n->parent = parent;
    n->index = itemCount();
    n->row = int(siblings.size());
    n->caption = entry.caption;
    n->icon = entry.icon;
    n->selectedIcon = entry.selectedIcon;
    siblings.push_back(n);
    m_order.push_back(n);
    endInsertRows();
    return n->index;
}

int RecordTreeModel::subtreeEnd(int item) const
{
    const Node* n = nodeAt(item);
    if (!n)
        return -1;
    while (!n->children.empty())
        n = n->children.back();
    return n->index;
}

bool RecordTreeModel::removeSubtree(int a, int e)
{
    Node* top = nodeAt(a);
    // Removing any other range would leave nodes that a parent still lists,
    // or children whose parent is gone.
    if (!top || e != subtreeEnd(a))
        return false;
    auto& siblings = childrenOf(top->parent);
    const QModelIndex parentIndex = top->parent ? createIndex(top->parent->row, 0, top->parent->parent) : QModelIndex();
    beginRemoveRows(parentIndex, top->row, top->row);
    siblings.erase(siblings.begin() + top->row);
    for (size_t r = size_t(top->row); r < siblings.size(); ++r)
        siblings[r]->row = int(r);
    for (int i = a; i <= e; ++i)
        delete m_order[size_t(i)];
    m_order.erase(m_order.begin() + a, m_order.begin() + e + 1);
    for (size_t i = size_t(a); i < m_order.size(); ++i)
        m_order[i]->index = int(i);
    endRemoveRows();
    return true;
}

void RecordTreeModel::setIcons(int item, int icon, int selectedIcon)
{
    Node* n = nodeAt(item);
    if (!n)
        return;
    n->icon = icon;
    n->selectedIcon = selectedIcon;
    const QModelIndex i = createIndex(n->row, 0, n->parent);
    Q_EMIT dataChanged(i, i, {Qt::DecorationRole, IconRole, SelectedIconRole});
}

int RecordTreeModel::parentOf(int item) const
{
    const Node* n = nodeAt(item);
    return (n && n->parent) ? n->parent->index : -1;
}

QString RecordTreeModel::caption(int item) const
{
    const Node* n = nodeAt(item);
    return n ? n->caption : QString();
}

int RecordTreeModel::icon(int item) const
{
    const Node* n = nodeAt(item);
    return n ? n->icon : -1;
}

int RecordTreeModel::selectedIcon(int item) const
{
    const Node* n = nodeAt(item);
    return n ? n->selectedIcon : -1;
}

QModelIndex RecordTreeModel::indexOf(int item) const
{
    const Node* n = nodeAt(item);
    return n ? createIndex(n->row, 0, n->parent) : QModelIndex();
}

int RecordTreeModel::itemIndex(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    const auto* parent = static_cast<const Node*>(index.internalPointer());
    const auto& siblings = childrenOf(parent);
    if (index.row() < 0 || size_t(index.row()) >= siblings.size())
        return -1;
    return siblings[size_t(index.row())]->index;
}

QModelIndex RecordTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const Node* p = nullptr;
    if (parent.isValid()) {
        p = nodeAt(itemIndex(parent));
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
    const auto* p = static_cast<const Node*>(child.internalPointer());
    if (!p)
        return {};
    return createIndex(p->row, 0, p->parent);
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_roots.size());
    if (parent.column() != 0)
        return 0;
    const Node* n = nodeAt(itemIndex(parent));
    return n ? int(n->children.size()) : 0;
}

int RecordTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool RecordTreeModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* n = nodeAt(itemIndex(index));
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
