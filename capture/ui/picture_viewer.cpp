#include "capture/ui/picture_viewer.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

PictureViewer::PictureViewer(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"图片"_s);
    setObjectName(u"图片"_s);
    m_title = new QLabel(u"查看图片"_s, this);
    m_title->move(8, 4);
    m_picture = new QLabel(this);
    m_picture->setObjectName(u"查看图片框"_s);
    m_picture->move(0, 31);
    m_close = new QToolButton(this);
    m_close->setText(u"×"_s);
    m_close->resize(22, 22);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    move(0, 0);
}

void PictureViewer::showPicture(const QString& path)
{
    const QPixmap picture(path);
    const QSize size = picture.isNull() ? QSize(240, 60) : picture.size();
    m_picture->setPixmap(picture);
    m_picture->setText(picture.isNull() ? u"图片无法打开"_s : QString());
    m_picture->resize(size);
    resize(std::max(size.width(), 120), size.height() + 31);
    m_close->move(width() - 26, 5);
    show();
    raise();
    activateWindow();
}
