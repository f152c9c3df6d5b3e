#pragma once
// The record tree as the record page's tree view shows it: one item per row
// of the record database, in the same pre-order, so that an item's position
// in that order (its item index) equals the row's 项目索引.
//
// Built for large databases: loading fills the whole tree in one reset, and
// appending or removing a subtree touches only what changed.

#include <QAbstractItemModel>

#include <memory>
#include <vector>

namespace records {

class RecordTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        IconRole = Qt::UserRole + 1, // the item's tree icon number
        SelectedIconRole,
        ItemIndexRole,
    };

    struct Entry {
        int parent = -1; // item index of the parent; -1 at the root
        QString caption;
        int icon = 0;
        int selectedIcon = 1;
    };

    explicit RecordTreeModel(QObject* parent = nullptr);
    ~RecordTreeModel() override;

    // Replaces every item; entries are in pre-order and each parent comes
    // before its children.
    void load(const std::vector<Entry>& entries);
    void clear();
    // Adds the item as the last child of parent (-1: at the root); returns
    // its item index, always the last one.
    int append(const Entry& entry);
    // Removes item a and its descendants, the items a..e. False, and nothing
    // removed, when a..e is not exactly that subtree here (rows whose parents
    // break the tree rules were placed elsewhere at loading).
    bool removeSubtree(int a, int e);
    // The last item of the subtree of item, in pre-order; -1 for none.
    int subtreeEnd(int item) const;
    void setIcons(int item, int icon, int selectedIcon);

    int itemCount() const { return int(m_order.size()); }
    int parentOf(int item) const;
    QString caption(int item) const;
    int icon(int item) const;
    int selectedIcon(int item) const;

    QModelIndex indexOf(int item) const;
    int itemIndex(const QModelIndex& index) const; // -1 for none

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

private:
    struct Node {
        Node* parent = nullptr; // null at the root
        int index = 0;          // position in pre-order
        int row = 0;            // position among its parent's children
        QString caption;
        int icon = 0;
        int selectedIcon = 1;
        std::vector<Node*> children;
    };
    Node* nodeAt(int item) const;
    std::vector<Node*>& childrenOf(Node* parent);
    const std::vector<Node*>& childrenOf(const Node* parent) const;
    void deleteAll();

    std::vector<Node*> m_order; // pre-order; owns the nodes
    std::vector<Node*> m_roots;
};

} // namespace records
