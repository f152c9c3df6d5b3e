#pragma once
// Frames from a camera or capture card through the platform's media backend
// (V4L2 on Linux, Media Foundation on Windows). The last frame is kept as it
// came and converted to a picture only when someone asks for it, so the user
// interface thread does not convert thirty full frames a second.

#include "capture/video_frame_source.h"

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoSink;

class CameraFrameSource : public VideoFrameSource {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    QList<VideoInput> inputs() const override;
    QList<VideoFormat> formats() const override;

    // The sink the frames go through; a preview may show it directly.
    QVideoSink* videoSink() const;

protected:
    void startSource() override;
    void stopSource() override;

private:
    void onFrame(const QVideoFrame& frame);
    void onInputsChanged();

    // The media backend's objects, made at the first question about devices
    // or the first start (making them loads the backend and scans devices).
    void ensureBackend() const;
    mutable QMediaDevices* m_devices = nullptr;
    mutable QMediaCaptureSession* m_session = nullptr;
    mutable QVideoSink* m_sink = nullptr;
    QCamera* m_camera = nullptr;
    QByteArray m_activeId;
};
