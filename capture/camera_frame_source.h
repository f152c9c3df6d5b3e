#pragma once
// Frames from a camera or capture card. The device itself lives in the media
// module (capture/camera_device.h), loaded at the first question about
// devices or the first start, which the window asks only after it has shown.

#include <memory>

#include "capture/camera_device.h"
#include "capture/frame_source.h"

namespace capture {

class CameraFrameSource : public FrameSource, private CameraDevice::Listener {
    Q_OBJECT
public:
    explicit CameraFrameSource(QObject* parent = nullptr);
    ~CameraFrameSource() override;

    QList<VideoInput> inputs() const override;
    QList<VideoFormat> formats() const override;
    QImage latestFrame() const override;
    bool paintLatest(QPainter& painter, const QRect& target) const override;

protected:
    void startSource() override;
    void stopSource() override;

private:
    void frameDelivered(QSize size) override { FrameSource::frameDelivered(size); }
    void deviceFailed(const QString& reason) override { reportFailure(reason); }

    // The media module's device, made on first use; null when the module
    // could not be loaded (m_missing then says why).
    CameraDevice* device() const;
    mutable std::unique_ptr<CameraDevice> m_device;
    mutable bool m_tried = false;
    mutable QString m_missing;
};

} // namespace capture
