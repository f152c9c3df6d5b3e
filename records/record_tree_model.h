#pragma once
// The record tree as the record page's tree view shows it: one item per row
// of the record database, each known by the row's 项目索引 (its item index),
// children in the order of their item indexes.
//
// Built for large databases: the years are read when a database is shown, a
// year's months when it is first expanded, a month's examinations when it is
// first expanded, each through the source's indexed questions; appending or
// removing a subtree touches only what changed.

#include <QAbstractItemModel>

#include <functional>
#include <optional>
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
        int index = -1;           // the item's own index (from a source)
        bool hasChildren = false; // (from a source)
    };

    // Where the items come from: the children of an item (-1: the years),
    // in order; one item by its index; the number of items.
    struct Source {
        std::function<std::vector<Entry>(int parent)> children;
        std::function<std::optional<Entry>(int item)> item;
        std::function<int()> count;
    };

    explicit RecordTreeModel(QObject* parent = nullptr);
    ~RecordTreeModel() override;

    // Shows the items of source from scratch, with the top-level items
    // read.
    void setSource(Source source);
    void clear();
    // Adds the item (already stored in the source) as the last child of
    // parent (-1: at the root); returns its item index.
    int append(const Entry& entry);
    // Removes item a and its descendants, the items a..e, and moves the later
    // items' indexes up. False when a is not an item.
    bool removeSubtree(int a, int e);
    void setIcons(int item, int icon, int selectedIcon);

    int itemCount() const;
    int parentOf(int item) const;
    QString caption(int item) const;
    int icon(int item) const;
    int selectedIcon(int item) const;

    // The view's index of the item, reading its ancestors' children first
    // when they were not yet read; invalid for none.
    QModelIndex indexOf(int item) const;
    int itemIndex(const QModelIndex& index) const; // -1 for none

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node {
        Node* parent = nullptr; // null at the root
        int index = 0;          // the item index
        int row = 0;            // position among its parent's children
        QString caption;
        int icon = 0;
        int selectedIcon = 1;
        bool hasChildren = false;
        bool fetched = false; // children read
        std::vector<Node*> children;
    };
    Node* nodeAt(int item) const; // a node already read, or null
    Node* nodeOf(const QModelIndex& index) const;
    std::vector<Node*>& childrenOf(Node* parent);
    const std::vector<Node*>& childrenOf(const Node* parent) const;
    QModelIndex modelIndex(const Node* n) const;
    void fetch(Node* parent);
    Node* load(int item); // reads the item and its ancestors as needed
    void forget(Node* n); // deletes n's subtree, off m_loaded
    void deleteAll();

    Source m_source;
    std::vector<Node*> m_roots;
    std::vector<Node*> m_loaded; // every node read, by item index; owns them
};

} // namespace records
