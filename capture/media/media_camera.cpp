/*
 * Drives a QCamera through a QMediaCaptureSession into a QVideoSink. Each valid frame goes to the
 * frame holder and its size to the listener. Camera errors, deactivation and unplugging all end in
 * fail(), which stops the camera and calls deviceFailed(). start() first tears down any camera
 * already open. A null m_camera marks the device as stopped, and the frame and input-change slots
 * check it before acting.
 */
#include "capture/media/media_camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

QCameraDevice chosenDevice(const QByteArray& id)
{
    const QList<QCameraDevice> all = QMediaDevices::videoInputs();
    for (const QCameraDevice& d : all)
        if (d.id() == id)
            return d;
    // An unknown or empty id falls back to the first input; with no input at all the null device
    // makes start() report a failure.
    return all.isEmpty() ? QCameraDevice() : all.first();
}

VideoFormat toVideoFormat(const QCameraFormat& f)
{
    VideoFormat v;
    v.resolution = f.resolution();
    v.minFrameRate = f.minFrameRate();
    v.maxFrameRate = f.maxFrameRate();
    // The pixel format is kept as text, so VideoFormat compares and stores without media-library
    // types.
    v.pixelFormat = QVideoFrameFormat::pixelFormatToString(f.pixelFormat());
    return v;
}

} // namespace

MediaCamera::MediaCamera(Listener& listener)
    : m_listener(listener)
    , m_devices(new QMediaDevices(this))
    , m_session(new QMediaCaptureSession(this))
    , m_sink(new QVideoSink(this))
{
    // The sink is attached once for the object's life; only the camera in the session changes.
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &MediaCamera::onFrame);
    connect(m_devices, &QMediaDevices::videoInputsChanged, this, &MediaCamera::onInputsChanged);
}

MediaCamera::~MediaCamera()
{
    if (m_camera)
        m_camera->stop();
}

QList<VideoInput> MediaCamera::inputs() const
{
    QList<VideoInput> list;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        list.append({d.id(), d.description()});
    return list;
}

QList<VideoFormat> MediaCamera::formats(const QByteArray& input) const
{
    QList<VideoFormat> list;
    for (const QCameraFormat& f : chosenDevice(input).videoFormats())
        list.append(toVideoFormat(f));
    return list;
}

void MediaCamera::start(const QByteArray& input, const VideoFormat& wanted)
{
    stop();
    // Dropping the held frame keeps latestFrame() from answering with a picture from the previous
    // device.
    m_frame.forget();
    const QCameraDevice device = chosenDevice(input);
    if (device.isNull()) {
        m_listener.deviceFailed(u"没有找到视频设备"_s);
        return;
    }
    m_camera = new QCamera(device, this);
    m_activeId = device.id();
    // Only an exact match on resolution, frame rates and pixel format is applied. With no match,
    // such as a default VideoFormat, the camera keeps its own format.
    for (const QCameraFormat& f : device.videoFormats())
        if (toVideoFormat(f) == wanted)
            m_camera->setCameraFormat(f);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error != QCamera::NoError)
            fail(text.isEmpty() ? u"视频设备报告错误"_s : text);
    });
    connect(m_camera, &QCamera::activeChanged, this, [this](bool active) {
        if (!active)
            fail(u"视频设备已断开"_s);
    });
    m_session->setCamera(m_camera);
    m_camera->start();
}

void MediaCamera::stop()
{
    if (!m_camera)
        return;
    QCamera* camera = m_camera;
    // Clearing m_camera before stopping makes onFrame and onInputsChanged ignore anything emitted
    // meanwhile. Disconnecting drops the error and active lambdas, so a requested stop never
    // reaches fail(). Deletion is deferred because fail() runs inside this camera's own signal
    // handlers.
    m_camera = nullptr;
    camera->disconnect(this);
    m_session->setCamera(nullptr);
    camera->stop();
    camera->deleteLater();
}

void MediaCamera::fail(const QString& reason)
{
    // The camera is down before the listener hears of the failure.
    stop();
    m_listener.deviceFailed(reason);
}

void MediaCamera::onFrame(const QVideoFrame& frame)
{
    if (!m_camera || !frame.isValid())
        return;
    m_frame.keep(frame);
    m_listener.frameDelivered(frame.size());
}

void MediaCamera::onInputsChanged()
{
    if (!m_camera)
        return;
    // The camera is matched by the id saved at start; when that id is gone from the input list,
    // the active camera was unplugged.
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        if (d.id() == m_activeId)
            return;
    fail(u"视频设备已拔出"_s);
}

} // namespace capture
