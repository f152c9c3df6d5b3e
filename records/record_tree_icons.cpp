#include "records/record_tree_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace records {

namespace {

constexpr int kSize = 16;

void drawPerson(QPainter& p, const QColor& colour)
{
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(QRectF(5, 1, 6, 6));
    QPainterPath body;
    body.moveTo(2, 15);
    body.cubicTo(2, 9, 14, 9, 14, 15);
    body.closeSubpath();
    p.drawPath(body);
}

void drawFolder(QPainter& p, bool open, const QColor& colour)
{
    p.setPen(colour.darker(170));
    p.setBrush(colour.darker(115));
    p.drawRect(QRectF(1.5, 3.5, 5, 2));   // tab
    p.drawRect(QRectF(1.5, 5.5, 13, 8));  // back
    p.setBrush(colour);
    if (open) {
        QPolygonF front;
        front << QPointF(3.5, 8.5) << QPointF(15.5, 8.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(front);
    } else {
        p.drawRect(QRectF(1.5, 7.5, 13, 6));
    }
}

} // namespace

QImage recordTreeImage(int number)
{
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = number % 2 == 1;
    if (selected) {
        // The selected variant sits on a soft frame, visible on any palette.
        p.setPen(QColor(40, 80, 160));
        p.setBrush(QColor(205, 225, 255));
        p.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    }
    switch (number / 2) {
    case 0:
        drawPerson(p, selected ? QColor(20, 90, 220) : QColor(60, 120, 210));
        break;
    case 1:
        drawPerson(p, selected ? QColor(220, 40, 110) : QColor(215, 90, 140));
        break;
    case 2:
        drawFolder(p, false, selected ? QColor(240, 180, 30) : QColor(245, 205, 90));
        break;
    default:
        drawFolder(p, true, selected ? QColor(240, 180, 30) : QColor(245, 205, 90));
        break;
    }
    return img;
}

QIcon recordTreeIcon(int icon, int selectedIcon)
{
    static QHash<int, QIcon> cache;
    const int key = icon * 16 + selectedIcon;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QIcon result;
    if (icon >= 0 && icon <= 7)
        result.addPixmap(QPixmap::fromImage(recordTreeImage(icon)), QIcon::Normal);
    if (selectedIcon >= 0 && selectedIcon <= 7)
        result.addPixmap(QPixmap::fromImage(recordTreeImage(selectedIcon)), QIcon::Selected);
    cache.insert(key, result);
    return result;
}

} // namespace records
