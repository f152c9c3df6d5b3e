/*
 * A QLabel that paints the diagnosis picture held by the shared ComposeCanvas and feeds it edits.
 * Drops of list pictures or local files become dropOnDiagnosis calls at the drop's x. A left
 * double click removes one half, and the context menu empties it. Each edit is made on
 * ComposeCanvas and followed by update() so the label repaints from it. changedByHand is emitted
 * for list drops, double clicks and the menu's clear, but not for file-manager drops.
 */
#include "capture/ui/diagnosis_canvas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "capture/diagnosis_picture.h"
#include "capture/ui/picture_list_panel.h"

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// Ultrasound pictures are a few MB at most; a larger file is not read.
constexpr qint64 kLargestPicture = 64LL * 1024 * 1024;

// An empty array stands for every failure here (too large, not openable), so dropPicture refuses
// it and refusalText works out the reason afterwards.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (file.size() > kLargestPicture)
        return {};
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Why a dropped file did not become the diagnosis picture, in the user's words.
QString refusalText(const QString& path)
{
    // Checks run in order and the first that fits wins; the last message covers a file that was
    // read but did not decode. Sizes are whole megabytes by integer division, e.g. 70.5 MB shows
    // as 70.
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    if (!fi.isFile())
        return u"找不到图片“%1”，没有放入诊断图片框。"_s.arg(name);
    if (fi.size() == 0)
        return u"图片“%1”是空文件（0字节），没有放入诊断图片框。"_s.arg(name);
    if (fi.size() > kLargestPicture)
        return u"图片“%1”太大（%2 MB），没有放入诊断图片框。"_s.arg(name).arg(fi.size() / (1024 * 1024));
    if (!fi.isReadable())
        return u"图片“%1”无法读取（没有权限），没有放入诊断图片框。"_s.arg(name);
    return u"“%1”不是可识别的图片，或图片已损坏，没有放入诊断图片框。"_s.arg(name);
}

// Remote URLs alone are not accepted, so the drag cursor shows a refusal before anything is
// dropped.
bool carriesFiles(const QMimeData* data)
{
    if (data->hasFormat(PictureListView::listDragFormat()))
        return true;
    if (!data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

} // namespace

DiagnosisCanvas::DiagnosisCanvas(app::Layout layout, ComposeCanvas& compose, const QRect& place, QWidget* page)
    : QLabel(page)
    , m_compose(compose)
{
    setObjectName(app::controlName(layout, "诊断画板"));
    setGeometry(place);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);
    // The menu belongs to the canvas; its single action clears the picture and counts as a change
    // by hand.
    m_menu = new QMenu(u"诊断图片框右键"_s, this);
    m_menu->setObjectName(u"诊断图片框右键"_s);
    connect(m_menu->addAction(u"清空图片"_s), &QAction::triggered, this, [this] {
        clearPicture();
        Q_EMIT changedByHand();
    });
}

void DiagnosisCanvas::paintEvent(QPaintEvent*)
{
    // The picture fitted into the canvas, centred on white.
    QImage shown(size(), QImage::Format_RGB32);
    // The off-screen image is as large as the widget, so fitPicture decides the whole painted
    // area, background included.
    fitPicture(shown, m_compose.displayed());
    QPainter p(this);
    p.drawImage(0, 0, shown);
    p.setPen(palette().color(QPalette::Mid));
    // Shrunk by one pixel on the right and bottom, because a one-pixel rectangle the full size of
    // the widget would have those edges outside it.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool DiagnosisCanvas::dropPicture(const QByteArray& bytes, int x)
{
    // The canvas width goes along with x so the position is judged against the canvas as it is now
    // sized.
    if (!m_compose.dropOnDiagnosis(bytes, x, width()))
        return false;
    update();
    return true;
}

void DiagnosisCanvas::removeHalf(int x)
{
    m_compose.removeDiagnosisHalf(x, width());
    update();
}

void DiagnosisCanvas::clearPicture()
{
    m_compose.clearDiagnosisPicture();
    update();
}

void DiagnosisCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (carriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

void DiagnosisCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (carriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

void DiagnosisCanvas::tellRefused(const QString& text)
{
    // After the drop has ended: a message box inside it would hold the
    // dragging program too.
    QTimer::singleShot(0, this, [this, text] { app::dialogs::information(this, app::dialogs::noticeTitle(), text); });
}

void DiagnosisCanvas::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const int x = event->position().toPoint().x();
    // Tested before the URLs, because a list drag carries a file URL as well and would otherwise
    // be taken as a file-manager drop.
    if (data->hasFormat(PictureListView::listDragFormat())) {
        // A picture of the list: the form is no longer filed as it stands.
        const QString path = QString::fromUtf8(data->data(PictureListView::listDragFormat()));
        if (dropPicture(fileBytes(path), x))
            Q_EMIT changedByHand();
        else
            tellRefused(refusalText(path));
        event->acceptProposedAction();
        return;
    }
    // Each local file is dropped in turn at the same x; each refused one gets its own deferred
    // message.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !dropPicture(fileBytes(url.toLocalFile()), x))
            tellRefused(refusalText(url.toLocalFile()));
    }
    // The drop is accepted even when every file was refused; the messages tell why.
    event->acceptProposedAction();
}

void DiagnosisCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    removeHalf(event->position().toPoint().x());
    // Emitted after every left double click.
    Q_EMIT changedByHand();
}

void DiagnosisCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->exec(event->globalPos());
}

} // namespace capture
