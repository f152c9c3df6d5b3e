#pragma once
// The hits of a search as the list under the search inputs shows them:
// 姓名 (with the patient's pictures), 性别, 路径 and 计数. Hits are kept as
// they are found; the list is given rows as it scrolls towards its end, and
// a row's path is looked up only when the row is drawn.

#include <QAbstractTableModel>
#include <QIcon>

#include <memory>
#include <vector>

#include "records/record_search.h"

namespace records {

class SearchHitModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NameColumn, SexColumn, PathColumn, CountColumn };
    static constexpr int kItemRole = Qt::UserRole; // the hit's 项目索引

    explicit SearchHitModel(QObject* parent = nullptr);
    ~SearchHitModel() override;

    // The database the paths are read from; empties the list.
    void start(const records::RecordFile* file);
    void add(const QList<records::SearchHit>& hits);
    void clear();
    // Every hit found so far, shown or not yet.
    int hitCount() const { return int(m_hits.size()); }
    int item(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static QSize decorationSize();

private:
    std::vector<records::SearchHit> m_hits;
    int m_shown = 0; // rows given to the view
    const records::RecordFile* m_file = nullptr;
    mutable std::unique_ptr<records::HitPaths> m_paths;
};

} // namespace records
