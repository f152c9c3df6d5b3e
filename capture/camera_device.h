#pragma once
// The boundary between the workstation and the media module: a camera or
// capture card reached through the platform's media backend (V4L2 on Linux,
// Media Foundation on Windows). The module is loaded the first time a device
// is needed, after the window has shown, so starting the program does not
// load the media library and the many libraries behind it.
//
// Only plain interfaces and Qt's own value types cross the boundary; the
// module calls its listener on the thread that made the device.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include "capture/frame_source.h"

class QPainter;
class QRect;

namespace capture {

class CameraDevice {
public:
    class Listener {
    public:
        // A frame arrived; size is the frame's.
        virtual void frameDelivered(QSize size) = 0;
        // The device gave up (an error, unplugged, disconnected).
        virtual void deviceFailed(const QString& reason) = 0;

    protected:
        ~Listener() = default;
    };

    virtual ~CameraDevice() = default;

    virtual QList<VideoInput> inputs() const = 0;
    // The formats of the input (the first input when the id is unknown).
    virtual QList<VideoFormat> formats(const QByteArray& input) const = 0;
    // Starts the input (the first when the id is unknown) in the format (the
    // device's own choice when it offers no such format); a failure is told
    // through the listener, possibly at once.
    virtual void start(const QByteArray& input, const VideoFormat& format) = 0;
    virtual void stop() = 0;
    // The newest frame at the device's resolution; null before the first.
    virtual QImage latestFrame() const = 0;
    // Paints the newest frame stretched over target; false before the first.
    virtual bool paintLatest(QPainter& painter, const QRect& target) const = 0;
};

// The media module's entry point that makes a device, resolved by name.
using CreateCameraDevice = CameraDevice* (*)(CameraDevice::Listener* listener);
inline constexpr char kCreateCameraDeviceEntry[] = "uwCreateCameraDevice";

} // namespace capture
