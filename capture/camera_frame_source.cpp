/*
 * Wraps a media-module camera device as a frame source. device() makes the device lazily from the
 * module's entry point, with this object as its listener. When the module is missing, queries give
 * empty results and starting reports the failure with the reason.
 */
#include "capture/camera_frame_source.h"

#include "app/modules.h"

using namespace Qt::StringLiterals;

namespace capture {

CameraFrameSource::CameraFrameSource(QObject* parent) : FrameSource(parent) {}

CameraFrameSource::~CameraFrameSource() = default;

CameraDevice* CameraFrameSource::device() const
{
    // Only one attempt is made: a missing module is not retried, and m_missing keeps the reason
    // for startSource's message.
    if (!m_tried) {
        m_tried = true;
        const auto create = reinterpret_cast<CreateCameraDevice>(
            app::modules::resolve(app::modules::media(), kCreateCameraDeviceEntry, &m_missing));
        // create takes a non-const listener, but device() is const.
        auto* self = const_cast<CameraFrameSource*>(this);
        if (create)
            m_device.reset(create(self));
    }
    return m_device.get();
}

QList<VideoInput> CameraFrameSource::inputs() const
{
    return device() ? m_device->inputs() : QList<VideoInput>{};
}

QList<VideoFormat> CameraFrameSource::formats() const
{
    return device() ? m_device->formats(input()) : QList<VideoFormat>{};
}

QImage CameraFrameSource::latestFrame() const
{
    // Unlike inputs and formats, this does not load the module: before any device exists there is
    // no frame to give.
    return m_device ? m_device->latestFrame() : QImage();
}

bool CameraFrameSource::paintLatest(QPainter& painter, const QRect& target) const
{
    return m_device && m_device->paintLatest(painter, target);
}

void CameraFrameSource::startSource()
{
    if (!device()) {
        reportFailure(u"视频模块没有找到，无法连接视频设备（%1）"_s.arg(m_missing));
        return;
    }
    m_device->start(input(), format());
}

void CameraFrameSource::stopSource()
{
    if (m_device)
        m_device->stop();
}

} // namespace capture
