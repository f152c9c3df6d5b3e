#pragma once
// A camera or capture card through the media library, as the media module
// offers it. The last frame is kept as it came and converted to a picture
// only when someone asks for it, so the window's thread does not convert
// thirty full frames a second.

#include <QObject>

#include "capture/camera_device.h"
#include "capture/media/video_frame.h"

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoSink;

namespace capture {

class MediaCamera : public QObject, public CameraDevice {
    Q_OBJECT
public:
    explicit MediaCamera(Listener& listener);
    ~MediaCamera() override;

    QList<VideoInput> inputs() const override;
    QList<VideoFormat> formats(const QByteArray& input) const override;
    void start(const QByteArray& input, const VideoFormat& format) override;
    void stop() override;
    QImage latestFrame() const override { return m_frame.latestFrame(); }
    bool paintLatest(QPainter& painter, const QRect& target) const override
    {
        return m_frame.paintLatest(painter, target);
    }

private:
    void onFrame(const QVideoFrame& frame);
    void onInputsChanged();
    void fail(const QString& reason);

    Listener& m_listener;
    QMediaDevices* m_devices;
    QMediaCaptureSession* m_session;
    QVideoSink* m_sink;
    QCamera* m_camera = nullptr;
    QByteArray m_activeId;
    VideoFrameHolder m_frame;
};

} // namespace capture
