#include "capture/camera_frame_source.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace Qt::StringLiterals;

namespace {

QCameraDevice chosenDevice(const QByteArray& id)
{
    const QList<QCameraDevice> all = QMediaDevices::videoInputs();
    for (const QCameraDevice& d : all)
        if (d.id() == id)
            return d;
    return all.isEmpty() ? QCameraDevice() : all.first();
}

VideoFormat toVideoFormat(const QCameraFormat& f)
{
    VideoFormat v;
    v.resolution = f.resolution();
    v.minFrameRate = f.minFrameRate();
    v.maxFrameRate = f.maxFrameRate();
    v.pixelFormat = QVideoFrameFormat::pixelFormatToString(f.pixelFormat());
    return v;
}

} // namespace

CameraFrameSource::CameraFrameSource(QObject* parent) : VideoFrameSource(parent) {}

void CameraFrameSource::ensureBackend() const
{
    if (m_sink)
        return;
    auto* self = const_cast<CameraFrameSource*>(this);
    m_devices = new QMediaDevices(self);
    m_session = new QMediaCaptureSession(self);
    m_sink = new QVideoSink(self);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, self, &CameraFrameSource::onFrame);
    connect(m_devices, &QMediaDevices::videoInputsChanged, self, &CameraFrameSource::onInputsChanged);
}

QVideoSink* CameraFrameSource::videoSink() const
{
    ensureBackend();
    return m_sink;
}

CameraFrameSource::~CameraFrameSource()
{
    if (m_camera)
        m_camera->stop();
}

QList<VideoInput> CameraFrameSource::inputs() const
{
    ensureBackend();
    QList<VideoInput> list;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        list.append({d.id(), d.description()});
    return list;
}

QList<VideoFormat> CameraFrameSource::formats() const
{
    ensureBackend();
    QList<VideoFormat> list;
    const QCameraDevice device = chosenDevice(input());
    for (const QCameraFormat& f : device.videoFormats())
        list.append(toVideoFormat(f));
    return list;
}

void CameraFrameSource::startSource()
{
    ensureBackend();
    const QCameraDevice device = chosenDevice(input());
    if (device.isNull()) {
        reportFailure(u"没有找到视频设备"_s);
        return;
    }
    delete m_camera;
    m_camera = new QCamera(device, this);
    m_activeId = device.id();
    const VideoFormat wanted = format();
    for (const QCameraFormat& f : device.videoFormats())
        if (toVideoFormat(f) == wanted)
            m_camera->setCameraFormat(f);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error == QCamera::NoError)
            return;
        stopSource();
        reportFailure(text.isEmpty() ? u"视频设备报告错误"_s : text);
    });
    connect(m_camera, &QCamera::activeChanged, this, [this](bool active) {
        if (!active && (state() == State::Running || state() == State::Starting)) {
            stopSource();
            reportFailure(u"视频设备已断开"_s);
        }
    });
    m_session->setCamera(m_camera);
    m_camera->start();
}

void CameraFrameSource::stopSource()
{
    if (!m_camera)
        return;
    QCamera* camera = m_camera;
    m_camera = nullptr;
    camera->disconnect(this);
    m_session->setCamera(nullptr);
    camera->stop();
    camera->deleteLater();
}

void CameraFrameSource::onFrame(const QVideoFrame& frame)
{
    if (!m_camera || !frame.isValid())
        return;
    receiveFrame(frame);
}

void CameraFrameSource::onInputsChanged()
{
    if (!m_camera || (state() != State::Running && state() != State::Starting))
        return;
    for (const QCameraDevice& d : QMediaDevices::videoInputs())
        if (d.id() == m_activeId)
            return;
    stopSource();
    reportFailure(u"视频设备已拔出"_s);
}
