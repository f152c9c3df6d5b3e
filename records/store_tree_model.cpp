#include "records/store_tree_model.h"

#include <algorithm>

#include "records/record_schema.h"
#include "records/record_tree_icons.h"
#include "records/store_worker.h"

using namespace Qt::StringLiterals;

namespace records {

int StoreTreeModel::Node::row() const
{
    if (!parent)
        return 0;
    const auto& s = parent->children;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this)
            return int(i);
    return 0;
}

StoreTreeModel::StoreTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    m_root.kind = Kind::None;
}

StoreTreeModel::~StoreTreeModel() = default;

void StoreTreeModel::setWorker(StoreWorker* worker)
{
    m_worker = worker;
    reload();
}

void StoreTreeModel::reload()
{
    beginResetModel();
    ++m_generation;
    m_pending = 0;
    m_root.children.clear();
    m_root.asked = m_root.fetched = false;
    endResetModel();
    if (m_worker)
        askChildren(&m_root);
}

StoreTreeModel::Node* StoreTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&m_root);
}

QModelIndex StoreTreeModel::indexOfNode(const Node* n) const
{
    if (!n || n == &m_root)
        return {};
    return createIndex(n->row(), 0, const_cast<Node*>(n));
}

bool StoreTreeModel::alive(const Node* n) const
{
    // A node is alive when its chain of parents still leads to the root.
    for (const Node* p = n; p; p = p->parent) {
        if (p == &m_root)
            return true;
        const auto& s = p->parent ? p->parent->children : m_root.children;
        if (std::none_of(s.begin(), s.end(), [p](const auto& c) { return c.get() == p; }))
            return false;
    }
    return false;
}

int StoreTreeModel::yearOf(const Node* n) const
{
    for (; n; n = n->parent)
        if (n->kind == Kind::Year)
            return n->number;
    return 0;
}

StoreTreeModel::Kind StoreTreeModel::kind(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->kind : Kind::None;
}

ExaminationSummary StoreTreeModel::summary(const QModelIndex& index) const
{
    return kind(index) == Kind::Examination ? nodeOf(index)->exam : ExaminationSummary{};
}

QDate StoreTreeModel::firstDay(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    switch (kind(index)) {
    case Kind::Year:
        return QDate(n->number, 1, 1);
    case Kind::Month:
        return QDate(yearOf(n), n->number, 1);
    case Kind::Examination:
        return n->exam.time.date();
    case Kind::None:
        break;
    }
    return {};
}

QDate StoreTreeModel::lastDay(const QModelIndex& index) const
{
    const Node* n = nodeOf(index);
    switch (kind(index)) {
    case Kind::Year:
        return QDate(n->number, 12, 31);
    case Kind::Month:
        return QDate(yearOf(n), n->number, 1).addMonths(1).addDays(-1);
    case Kind::Examination:
        return n->exam.time.date();
    case Kind::None:
        break;
    }
    return {};
}

QModelIndex StoreTreeModel::indexOfKey(const QString& key) const
{
    for (const auto& y : m_root.children)
        for (const auto& m : y->children)
            for (const auto& e : m->children)
                if (e->exam.key == key)
                    return indexOfNode(e.get());
    return {};
}

void StoreTreeModel::removeExamination(const QModelIndex& index)
{
    if (kind(index) != Kind::Examination)
        return;
    Node* n = nodeOf(index);
    // The emptied month and year go too, as in the room's tree.
    while (n->parent && n->parent != &m_root && n->parent->children.size() == 1)
        n = n->parent;
    Node* parent = n->parent;
    const int row = n->row();
    beginRemoveRows(indexOfNode(parent), row, row);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

void StoreTreeModel::setExpanded(const QModelIndex& index, bool open)
{
    const Kind k = kind(index);
    if (k != Kind::Year && k != Kind::Month)
        return;
    nodeOf(index)->open = open;
    Q_EMIT dataChanged(index, index, {Qt::DecorationRole});
}

QModelIndex StoreTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* p = nodeOf(parent);
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex StoreTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(nodeOf(child)->parent);
}

int StoreTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int StoreTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant StoreTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* n = nodeOf(index);
    const int examIcon = n->exam.sex == app::Sex::Male ? int(MaleExamIcon) : int(OtherExamIcon);
    const int folderIcon = n->open ? int(FolderOpenIcon) : int(FolderClosedIcon);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (n->kind) {
        case Kind::Year:
            return QString::number(n->number) + u"年"_s;
        case Kind::Month:
            return QString::number(n->number) + u"月"_s;
        case Kind::Examination:
            return QString::number(n->exam.time.date().day()) + u"—"_s + n->exam.name;
        case Kind::None:
            break;
        }
        return {};
    case Qt::DecorationRole:
        return n->kind == Kind::Examination ? recordTreeIcon(examIcon, examIcon + 1)
                                            : recordTreeIcon(folderIcon, folderIcon + 1);
    default:
        return {};
    }
}

bool StoreTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* n = nodeOf(parent);
    if (n->kind == Kind::Examination)
        return false;
    return !n->fetched || !n->children.empty();
}

bool StoreTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const Node* n = nodeOf(parent);
    return m_worker && n->kind != Kind::Examination && !n->asked && !n->fetched;
}

void StoreTreeModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        askChildren(nodeOf(parent));
}

void StoreTreeModel::askChildren(Node* n)
{
    if (!m_worker)
        return;
    n->asked = true;
    ++m_pending;
    const quint64 generation = m_generation;
    const Kind kind = n->kind;
    const int year = yearOf(n);
    const int number = n->number;
    // The answer is built on the worker's thread as plain values; the nodes
    // are made here.
    struct Answer {
        QList<int> numbers;
        QList<ExaminationSummary> exams;
    };
    m_worker->ask<Answer>(
        [kind, year, number](ExaminationStore& store) {
            Answer a;
            switch (kind) {
            case Kind::None:
                a.numbers = store.years();
                break;
            case Kind::Year:
                a.numbers = store.months(year);
                break;
            case Kind::Month:
                a.exams = store.examinations(year, number);
                break;
            case Kind::Examination:
                break;
            }
            return a;
        },
        [this, generation, n, kind](Answer a, const QString& error) {
            std::vector<std::unique_ptr<Node>> children;
            for (int v : a.numbers) {
                auto c = std::make_unique<Node>();
                c->kind = kind == Kind::None ? Kind::Year : Kind::Month;
                c->number = v;
                children.push_back(std::move(c));
            }
            for (const ExaminationSummary& s : a.exams) {
                auto c = std::make_unique<Node>();
                c->kind = Kind::Examination;
                c->exam = s;
                c->fetched = true;
                children.push_back(std::move(c));
            }
            answered(generation, n, std::move(children), error);
        });
}

void StoreTreeModel::answered(quint64 generation, Node* n, std::vector<std::unique_ptr<Node>> children,
                              const QString& error)
{
    if (generation != m_generation || !alive(n))
        return; // the tree was read afresh meanwhile
    --m_pending;
    if (!error.isEmpty()) {
        n->asked = false; // expanding it again asks again
        Q_EMIT failed(error);
        Q_EMIT levelLoaded();
        return;
    }
    n->fetched = true;
    if (!children.empty()) {
        beginInsertRows(indexOfNode(n), 0, int(children.size()) - 1);
        for (auto& c : children) {
            c->parent = n;
            n->children.push_back(std::move(c));
        }
        endInsertRows();
    } else if (n != &m_root) {
        // Nothing there any more (deleted from another room): no arrow.
        const QModelIndex i = indexOfNode(n);
        Q_EMIT dataChanged(i, i);
    }
    Q_EMIT levelLoaded();
}

} // namespace records
