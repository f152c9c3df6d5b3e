#pragma once
// Where live frames come from: a camera or capture card through the platform's
// media backend, or a synthetic ultrasound-like picture for trying the
// workstation without a device. The video group and the grab read the latest
// frame at the device's resolution; the preview repaints on frameArrived().

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>

class QPainter;

namespace capture {

struct VideoInput {
    QByteArray id;
    QString description;
};

struct VideoFormat {
    QSize resolution;
    float minFrameRate = 0;
    float maxFrameRate = 0;
    QString pixelFormat;

    bool operator==(const VideoFormat& o) const
    {
        return resolution == o.resolution && minFrameRate == o.minFrameRate
            && maxFrameRate == o.maxFrameRate && pixelFormat == o.pixelFormat;
    }
};

class FrameSource : public QObject {
    Q_OBJECT
public:
    // NotStarted until the first start; Starting until the first frame (or the
    // failure); Running while frames arrive; Failed with a reason; Stopped by
    // the user.
    enum class State { NotStarted, Starting, Running, Failed, Stopped };
    Q_ENUM(State)

    explicit FrameSource(QObject* parent = nullptr);
    ~FrameSource() override;

    virtual QList<VideoInput> inputs() const = 0;
    // The formats the chosen input offers.
    virtual QList<VideoFormat> formats() const = 0;
    // The remembered input and format; empty / default means the first input
    // and the device's own choice. Take effect at the next start.
    void setInput(const QByteArray& id) { m_inputId = id; }
    QByteArray input() const { return m_inputId; }
    void setFormat(const VideoFormat& format) { m_format = format; }
    VideoFormat format() const { return m_format; }

    // Starting (again) while running connects anew: the state goes back to
    // Starting and the frame size is probed again on the first frame.
    void start();
    void stop();

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running; }
    QString failureReason() const { return m_reason; }

    // Size of the first frame after the latest start (empty before it).
    QSize frameSize() const { return m_frameSize; }
    // The newest frame at the device's resolution; null before the first.
    virtual QImage latestFrame() const = 0;
    // Paints the newest frame stretched over target; false (nothing painted)
    // before the first. Sources that keep frames in another form paint them
    // without making the full picture first.
    virtual bool paintLatest(QPainter& painter, const QRect& target) const;

    // A device that delivers no frame within this time counts as failed.
    void setFirstFrameTimeout(int ms) { m_firstFrameTimeoutMs = ms; }

Q_SIGNALS:
    void stateChanged(FrameSource::State state);
    void frameArrived();

protected:
    // Implementations connect to the device here and report through the
    // three calls below.
    virtual void startSource() = 0;
    virtual void stopSource() = 0;

    void frameDelivered(QSize size);
    void reportFailure(const QString& reason);

private:
    void setState(State state);

    State m_state = State::NotStarted;
    QString m_reason;
    QSize m_frameSize;
    QByteArray m_inputId;
    VideoFormat m_format;
    QTimer m_firstFrameTimer;
    int m_firstFrameTimeoutMs = 3000;
};

} // namespace capture
