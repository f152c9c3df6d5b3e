#include "records/ui/search_hit_model.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace records {

namespace {

// Rows handed to the view at a time: a few screens.
constexpr int kRowsAtATime = 256;

// The row pictures, numbered as the hits carry them: a male patient (blue),
// a female patient (red), another item (a folder), each followed by its state
// picture: a report sheet for an examination, a calendar leaf for a year or
// month item, in the colour of its kind.
QImage hitPicture(int index)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    const int kind = index / 2;
    const QColor colour = kind == 0 ? QColor(0x2f, 0x6f, 0xc0) : kind == 1 ? QColor(0xc8, 0x3c, 0x5a) : QColor(0xe8, 0xb8, 0x4a);
    if (index % 2 == 0) {
        if (kind < 2) {
            g.setBrush(colour);
            g.setPen(Qt::NoPen);
            g.drawEllipse(QRectF(4.5, 1, 7, 7));
            g.drawRoundedRect(QRectF(3, 8.5, 10, 7), 3, 3);
        } else {
            g.setBrush(colour);
            g.setPen(QColor(0xa0, 0x78, 0x20));
            g.drawRect(QRectF(1.5, 4.5, 13, 10));
            g.drawRect(QRectF(1.5, 2.5, 6, 2));
        }
        return img;
    }
    // The state picture.
    g.setPen(QColor(0x60, 0x60, 0x60));
    g.setBrush(Qt::white);
    if (kind < 2) {
        g.drawRect(QRectF(3.5, 1.5, 10, 13));
        g.setPen(QPen(colour, 1.2));
        for (const double y : {5.0, 8.0, 11.0})
            g.drawLine(QPointF(5.5, y), QPointF(11.5, y));
    } else {
        g.drawRect(QRectF(2.5, 3.5, 12, 11));
        g.setBrush(colour);
        g.drawRect(QRectF(2.5, 3.5, 12, 3));
        g.setPen(QColor(0x60, 0x60, 0x60));
        g.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 4.5));
        g.drawLine(QPointF(11.5, 1.5), QPointF(11.5, 4.5));
    }
    return img;
}

// What a row shows before its name: the state picture (icon + 1), then the
// icon.
QIcon rowDecoration(int icon)
{
    static QIcon decorations[3];
    QIcon& d = decorations[std::clamp(icon / 2, 0, 2)];
    if (d.isNull()) {
        QPixmap p(SearchHitModel::decorationSize());
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.drawImage(0, 0, hitPicture(icon + 1));
        g.drawImage(18, 0, hitPicture(icon));
        g.end();
        d = QIcon(p);
    }
    return d;
}

} // namespace

SearchHitModel::SearchHitModel(QObject* parent) : QAbstractTableModel(parent) {}

SearchHitModel::~SearchHitModel() = default;

QSize SearchHitModel::decorationSize() { return {34, 16}; }

void SearchHitModel::start(const records::RecordFile* file)
{
    beginResetModel();
    m_hits.clear();
    m_shown = 0;
    m_file = file;
    m_paths.reset();
    endResetModel();
}

void SearchHitModel::clear() { start(nullptr); }

void SearchHitModel::add(const QList<records::SearchHit>& hits)
{
    if (hits.isEmpty())
        return;
    m_hits.insert(m_hits.end(), hits.begin(), hits.end());
    // The first screens fill at once; later rows come as the list scrolls.
    if (m_shown < kRowsAtATime) {
        const int last = std::min(int(m_hits.size()), kRowsAtATime);
        beginInsertRows({}, m_shown, last - 1);
        m_shown = last;
        endInsertRows();
    }
}

int SearchHitModel::item(int row) const
{
    return (row >= 0 && row < m_shown) ? m_hits[size_t(row)].item : -1;
}

int SearchHitModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_shown; }

int SearchHitModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

bool SearchHitModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_shown < int(m_hits.size());
}

void SearchHitModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int last = std::min(int(m_hits.size()), m_shown + kRowsAtATime);
    beginInsertRows({}, m_shown, last - 1);
    m_shown = last;
    endInsertRows();
}

QVariant SearchHitModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const records::SearchHit& h = m_hits[size_t(index.row())];
    if (role == kItemRole)
        return h.item;
    if (role == Qt::DecorationRole && index.column() == NameColumn)
        return rowDecoration(h.icon());
    if (role == Qt::TextAlignmentRole && index.column() == CountColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case NameColumn:
        return h.name;
    case SexColumn:
        return h.sexText();
    case PathColumn:
        if (!m_file)
            return {};
        if (!m_paths)
            m_paths = std::make_unique<records::HitPaths>(*m_file);
        return m_paths->pathOf(h);
    case CountColumn:
        return QString::number(h.count);
    default:
        return {};
    }
}

QVariant SearchHitModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QString captions[] = {u"姓名"_s, u"性别"_s, u"路径"_s, u"计数"_s};
    return (section >= 0 && section < 4) ? captions[section] : QVariant();
}

} // namespace records
