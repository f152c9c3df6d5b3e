/*
 * Implements the controls of the personal views: name and text fields that empty on a
 * double-click, a tree that draws its own folder and sheet pictures and reports right presses and
 * real focus loss, and a font size shared by registered fields. Picture numbers pair up, so an
 * even value is the normal variant and the next odd value is the selected one, and the tree stores
 * the number in a data role beside the icon. TemplateFieldFont reads its size from the settings
 * file when it is built and applies it to each field added. It resizes all fields only after a
 * successful settings write, and its menu is built once and reused, remembering which field opened
 * it.
 */
#include "report/ui/personal_fields.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "app/settings_file.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

// A custom item data role holding the Picture number, so picture() can read back what an item
// shows without comparing icons.
constexpr int kPictureRole = Qt::UserRole + 1;

// Our own small pictures: a folder closed or open, a sheet for an entry; the
// selected variants on a blue ground.
QPixmap drawPicture(int picture)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Odd numbers are the selected variants: for example, 3 is kind 1 (open organ), selected, so
    // it gets the blue ground.
    const bool selected = picture % 2 == 1;
    if (selected)
        p.fillRect(QRect(0, 0, 16, 16), QColor(51, 102, 204));
    // Kind 0 is the closed folder, 1 the open folder and 2 the sheet, so the pair 2k and 2k+1 maps
    // to kind k.
    const int kind = picture / 2;
    if (kind == 2) { // entry: a sheet with lines
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setPen(QColor(70, 110, 180));
        // Three lines, at y 5, 8 and 11.
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(5, y, 10, y);
        return pm;
    }
    // The closed folder takes the darker body colour and the open one the lighter; the tab and the
    // back are drawn a further 10% darker.
    const QColor body = kind == 0 ? QColor(214, 170, 70) : QColor(240, 200, 100);
    p.setPen(QColor(140, 100, 30));
    p.setBrush(body.darker(110));
    p.drawRect(QRectF(1.5, 3.5, 6, 3)); // tab
    p.drawRect(QRectF(1.5, 5.5, 13, 8));
    if (kind == 1) { // open: the front flap tilted down
        p.setBrush(body);
        const QPointF flap[] = {{3.5, 8.5}, {15.5, 8.5}, {13.5, 13.5}, {1.5, 13.5}};
        p.drawPolygon(flap, 4);
    }
    return pm;
}

} // namespace

// --- fields -------------------------------------------------------------------

TemplateNameEdit::TemplateNameEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void TemplateNameEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Emptying takes the place of the line edit's own double-click word selection; the event is
    // accepted and not passed on.
    clear();
    event->accept();
}

TemplateTextEdit::TemplateTextEdit(QWidget* parent)
    : app::PlainTextBox(parent)
{
}

void TemplateTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    clear();
    event->accept();
}

void TemplateTextEdit::mousePressEvent(QMouseEvent* event)
{
    // A right press emits menuRequested in global coordinates and stops there, so the editor
    // neither moves its cursor nor opens its own menu; other buttons go to the base class.
    if (event->button() == Qt::RightButton) {
        Q_EMIT menuRequested(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    app::PlainTextBox::mousePressEvent(event);
}

void TemplateTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu came with the press already.
    event->accept();
}

// --- tree ---------------------------------------------------------------------

PersonalTree::PersonalTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    // No key or click starts an edit, so a rename has to open an editor explicitly.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Builds an icon with two modes: the even picture for Normal and the next odd one for Selected, so
// the picture turns blue with the selection.
QIcon PersonalTree::icon(Picture picture)
{
    QIcon icon;
    icon.addPixmap(drawPicture(picture), QIcon::Normal);
    icon.addPixmap(drawPicture(picture + 1), QIcon::Selected);
    return icon;
}

void PersonalTree::setPicture(QTreeWidgetItem* item, Picture picture)
{
    // The icons are built once, on the first call, and shared; picture / 2 maps 0, 2 and 4 to
    // indexes 0, 1 and 2, and the role keeps the even value.
    static const QIcon icons[] = {icon(ClosedOrgan), icon(OpenOrgan), icon(Entry)};
    item->setIcon(0, icons[picture / 2]);
    item->setData(0, kPictureRole, int(picture));
}

int PersonalTree::picture(const QTreeWidgetItem* item)
{
    // An item that was never given a picture has no data in this role and reads as 0, the same as
    // ClosedOrgan.
    return item->data(0, kPictureRole).toInt();
}

void PersonalTree::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, so the item under the cursor is already current when
    // menuRequested fires; the position is in tree coordinates, not global ones.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT menuRequested(event->position().toPoint());
}

void PersonalTree::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted and ignored, because the menu already came with the right press.
    event->accept();
}

void PersonalTree::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    // The tree's own menu, a message box or the in-place editor of a rename
    // take the focus for a moment; that is not leaving the tree.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !isPersistentEditorOpen(currentItem()) && state() != QAbstractItemView::EditingState)
        Q_EMIT focusLost();
}

// --- font size ----------------------------------------------------------------

TemplateFieldFont::TemplateFieldFont(app::SettingsFile& settings, app::SettingKey key, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_key(key)
{
    // Any stored value outside sizes(), a missing or unreadable one included, falls back to 10.
    const int stored = settings.readInt(key);
    m_size = sizes().contains(stored) ? stored : 10;
}

QList<int> TemplateFieldFont::sizes()
{
    return {9, 10, 11, 12, 14};
}

void TemplateFieldFont::addField(QWidget* field)
{
    // The field is kept for later size changes and takes the current size at once.
    m_fields << field;
    QFont f = field->font();
    f.setPointSize(m_size);
    field->setFont(f);
}

void TemplateFieldFont::setSize(int size)
{
    // A size the settings file cannot keep is not taken up (told where
    // every settings write is told).
    if (!m_settings.write(m_key, QString::number(size)))
        return;
    m_size = size;
    // Only the point size changes; each field keeps the rest of its font.
    for (QWidget* field : std::as_const(m_fields)) {
        QFont f = field->font();
        f.setPointSize(size);
        field->setFont(f);
    }
}

void TemplateFieldFont::popUpMenu(QWidget* field, const QPoint& globalPos)
{
    // The menu is created once, parented to the window of the first field that asks, and reused
    // for every field of this font.
    if (!m_menu) {
        m_menu = new QMenu(field->window());
        m_menu->setObjectName(u"模板窗输入右键"_s);
        QMenu* sizeMenu = m_menu->addMenu(u"字体大小"_s);
        sizeMenu->setObjectName(u"字体大小"_s);
        const char* const captions[] = {"小五9磅", "默认10磅", "五号11磅", "小四12磅", "四号14磅"};
        // The captions pair with sizes() by position, so the two lists must keep the same order
        // and length.
        for (int i = 0; i < sizes().size(); ++i) {
            const int size = sizes().at(i);
            QAction* a = sizeMenu->addAction(QString::fromUtf8(captions[i]));
            a->setObjectName(QString::fromUtf8(captions[i]));
            connect(a, &QAction::triggered, this, [this, size] { setSize(size); });
        }
        QAction* clear = m_menu->addAction(u"清空"_s);
        clear->setObjectName(u"清空"_s);
        connect(clear, &QAction::triggered, this, [this] {
            // Clears the field that last opened the menu, but only if it is a QPlainTextEdit; any
            // other field is left as it is.
            if (auto* e = qobject_cast<QPlainTextEdit*>(m_menuField))
                e->clear();
        });
    }
    // Set before every popup, so the clear action acts on the field that was just right-clicked.
    m_menuField = field;
    m_menu->popup(globalPos);
}

} // namespace report
