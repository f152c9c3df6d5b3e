#include "capture/ui/diagnosis_canvas.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include "app/ui/layout.h"
#include "capture/diagnosis_picture.h"
#include "capture/ui/picture_list_panel.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

DiagnosisCanvas::DiagnosisCanvas(Layout layout, ComposeCanvas& compose, const QRect& place, QWidget* page)
    : QLabel(page)
    , m_compose(compose)
{
    setObjectName(controlName(layout, "诊断画板"));
    setGeometry(place);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);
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
    fitPicture(shown, m_compose.displayed());
    QPainter p(this);
    p.drawImage(0, 0, shown);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool DiagnosisCanvas::dropPicture(const QByteArray& bytes, int x)
{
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

void DiagnosisCanvas::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    const int x = event->position().toPoint().x();
    if (data->hasFormat(PictureListView::listDragFormat())) {
        // A picture of the list: the form is no longer filed as it stands.
        if (dropPicture(fileBytes(QString::fromUtf8(data->data(PictureListView::listDragFormat()))), x))
            Q_EMIT changedByHand();
        event->acceptProposedAction();
        return;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            dropPicture(fileBytes(url.toLocalFile()), x);
    }
    event->acceptProposedAction();
}

void DiagnosisCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    removeHalf(event->position().toPoint().x());
    Q_EMIT changedByHand();
}

void DiagnosisCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    m_menu->exec(event->globalPos());
}
