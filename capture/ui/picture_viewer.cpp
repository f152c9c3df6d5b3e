/*
 * Shows one picture in a frameless top-level window at the top-left of the screen's work area.
 * showPicture loads the file and resets to the fitted view. arrange then rebuilds every size from
 * m_original, m_showActualSize and the work area: the picture label, the scroll area under the
 * title strip, the window, the button positions and the scale that scale() reports. The 1:1 button
 * and setActualSize drive each other, so both block the button's signal while setting its checked
 * state.
 */
#include "capture/ui/picture_viewer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// Height of the title strip: arrange takes it from the work area's height and adds it back to the
// window's height.
constexpr int kTitleHeight = 31;
// The window is never narrower than this unless the work area is, so the title and both buttons
// keep their room beside a tiny picture.
constexpr int kMinimumWidth = 160;

} // namespace

PictureViewer::PictureViewer(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing destroys the window, so a pointer held to it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"图片"_s);
    setObjectName(u"图片"_s);
    m_title = new QLabel(u"查看图片"_s, this);
    m_title->move(8, 4);
    m_view = new QScrollArea(this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignCenter);
    m_view->move(0, kTitleHeight);
    m_picture = new QLabel(m_view);
    m_picture->setObjectName(u"查看图片框"_s);
    m_picture->setAlignment(Qt::AlignCenter);
    m_view->setWidget(m_picture);
    m_actualSize = new QToolButton(this);
    m_actualSize->setText(u"1:1"_s);
    m_actualSize->setCheckable(true);
    m_actualSize->setToolTip(u"按图片原大显示（1:1），再按一次缩放到屏幕内"_s);
    m_actualSize->resize(36, 22);
    connect(m_actualSize, &QToolButton::toggled, this, &PictureViewer::setActualSize);
    m_close = new QToolButton(this);
    m_close->setText(u"×"_s);
    m_close->setToolTip(u"关闭（Esc）"_s);
    m_close->resize(22, 22);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
}

QRect PictureViewer::workArea() const
{
    // The screen comes from the owner's top-level window, so the viewer opens on the main window's
    // screen; with no screen at all a fixed 1024 x 768 area is assumed.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void PictureViewer::showPicture(const QString& path)
{
    // A file that cannot be loaded gives a null pixmap, which arrange shows as a text message.
    m_original = QPixmap(path);
    m_showActualSize = false;
    // Blocked so this reset does not call setActualSize through the toggled signal.
    const QSignalBlocker quiet(m_actualSize);
    m_actualSize->setChecked(false);
    arrange();
    show();
    raise();
    activateWindow();
}

void PictureViewer::setActualSize(bool on)
{
    if (on == m_showActualSize)
        return;
    m_showActualSize = on;
    // Callers other than the button land here too, so the button is synced with its signal blocked
    // to keep it from calling back in.
    const QSignalBlocker quiet(m_actualSize);
    m_actualSize->setChecked(on);
    arrange();
}

void PictureViewer::arrange()
{
    const QRect area = workArea();
    const QSize room(area.width(), area.height() - kTitleHeight);
    QSize box;
    if (m_original.isNull()) {
        m_scale = 1.0;
        m_picture->setPixmap({});
        m_picture->setText(u"图片无法打开"_s);
        box = QSize(240, 60);
    } else {
        const QSize full = m_original.size();
        const bool fits = full.width() <= room.width() && full.height() <= room.height();
        const QSize fitted = fits ? full : full.scaled(room, Qt::KeepAspectRatio);
        // Example: a 1920 x 1080 picture on a 1366 x 768 work area has 1366 x 737 room and is
        // bound by height to 1310 x 737, so the scale is 1310/1920, shown as 68%.
        m_scale = m_showActualSize ? 1.0 : double(fitted.width()) / full.width();
        m_picture->setText({});
        m_picture->setPixmap(m_showActualSize || fits
                                 ? m_original
                                 : m_original.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // At 1:1 the label takes the full picture size; the scroll area below decides how much of
        // it shows.
        box = m_showActualSize ? full : fitted;
        m_picture->setToolTip(fits ? QString() : u"%1 × %2，显示为 %3%"_s.arg(full.width()).arg(full.height()).arg(qRound(m_scale * 100)));
        // 1:1 only means something for a picture shown smaller.
        m_actualSize->setVisible(!fits);
    }
    m_picture->resize(box);
    // Keeps the label at the size set above instead of the viewport's, which is what lets scroll
    // bars appear at 1:1.
    m_view->setWidgetResizable(false);
    // At its own size the picture may need scroll bars within the work area.
    QSize view = box;
    // A dimension larger than the room gets the other bar's thickness added, so a bar does not
    // cover the picture's last rows or columns.
    if (box.width() > room.width())
        view.rheight() += m_view->horizontalScrollBar()->sizeHint().height();
    if (box.height() > room.height())
        view.rwidth() += m_view->verticalScrollBar()->sizeHint().width();
    // Clipped to the room so the window never outgrows the work area; a dimension still larger
    // than the view turns its bar on, any other turns it off.
    view = view.boundedTo(room);
    m_view->setHorizontalScrollBarPolicy(box.width() > view.width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(box.height() > view.height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_view->resize(view);
    // Widened to the minimum but never past the work area; the scroll area widens with it so its
    // centred picture fills the title's width.
    const int width = std::min(std::max(view.width(), kMinimumWidth), area.width());
    if (m_view->width() < width)
        m_view->resize(width, view.height());
    setFixedSize(width, view.height() + kTitleHeight);
    // Both buttons are placed from the right edge, after the final width is known.
    m_close->move(width - 26, 5);
    m_actualSize->move(width - 26 - 6 - m_actualSize->width(), 5);
    move(area.topLeft());
}

void PictureViewer::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window wherever the focus is inside it (the picture
    // and the buttons leave the key to the window).
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace capture
