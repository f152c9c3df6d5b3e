#pragma once
// The record tree of an examination store (the department server's): its
// years, a year's months and a month's examinations, each level asked of the
// store when first shown or expanded, on the store worker's thread. The
// captions and icons are those of the room's own tree ("2026年", "3月",
// "14—张三"), so both trees read alike.

#include <QAbstractItemModel>
#include <QDate>

#include <memory>
#include <vector>

#include "records/examination_store.h"

namespace records {

class StoreWorker;

class StoreTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum class Kind { None, Year, Month, Examination };

    explicit StoreTreeModel(QObject* parent = nullptr);
    ~StoreTreeModel() override;

    // Reads the years afresh from the worker's store (null: an empty tree).
    void setWorker(StoreWorker* worker);
    void reload();

    Kind kind(const QModelIndex& index) const;
    // The examination of an examination item.
    ExaminationSummary summary(const QModelIndex& index) const;
    // The days an item spans: one day for an examination, its month, its year.
    QDate firstDay(const QModelIndex& index) const;
    QDate lastDay(const QModelIndex& index) const;
    // The examination item with that key, if its month was read.
    QModelIndex indexOfKey(const QString& key) const;
    // Takes the examination item out (once the store deleted it), and its
    // month and year when nothing is left in them.
    void removeExamination(const QModelIndex& index);
    // An expanded year or month shows the open folder.
    void setExpanded(const QModelIndex& index, bool open);
    // Questions sent and not yet answered.
    bool loading() const { return m_pending > 0; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

Q_SIGNALS:
    // A level could not be read (the store's words); expanding it again asks again.
    void failed(const QString& message);
    // A level's answer was put into the tree.
    void levelLoaded();

private:
    struct Node {
        Node* parent = nullptr;
        Kind kind = Kind::None;
        int number = 0; // the year or the month
        ExaminationSummary exam;
        bool open = false;
        bool asked = false;   // children asked for
        bool fetched = false; // children read
        std::vector<std::unique_ptr<Node>> children;
        int row() const;
    };
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* n) const;
    void askChildren(Node* n);
    void answered(quint64 generation, Node* n, std::vector<std::unique_ptr<Node>> children, const QString& error);
    bool alive(const Node* n) const;
    int yearOf(const Node* n) const;

    StoreWorker* m_worker = nullptr;
    Node m_root;
    quint64 m_generation = 0;
    int m_pending = 0;
};

} // namespace records
