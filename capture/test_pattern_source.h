#pragma once
// A synthetic video source: a grey-scale fan with speckle like an ultrasound
// image, with a bright echo sweeping through it and a frame counter bar, at a
// chosen size and rate. Lets anyone try capture without a device, and serves
// the tests and the bench.

#include "capture/frame_source.h"

#include <QElapsedTimer>
#include <QTimer>

namespace capture {

class TestPatternSource : public FrameSource {
    Q_OBJECT
public:
    explicit TestPatternSource(QObject* parent = nullptr, QSize size = QSize(1920, 1080), int framesPerSecond = 30);

    QList<VideoInput> inputs() const override;
    QList<VideoFormat> formats() const override;
    QImage latestFrame() const override { return m_frame; }

    // Makes the next starts fail at once with this reason (empty: deliver).
    void setRefusal(const QString& reason) { m_refusal = reason; }
    // Frames are produced but never delivered, as a device that stays dark.
    void setSilent(bool silent) { m_silent = silent; }
    // A device that goes away while running.
    void simulateUnplug();

    quint64 framesDelivered() const { return m_count; }

    // One frame of the pattern, as delivered at the given frame number.
    static QImage render(const QImage& background, quint64 frameNumber);
    static QImage renderBackground(QSize size);

protected:
    void startSource() override;
    void stopSource() override;

private:
    void tick();

    QSize m_size;
    int m_fps;
    QTimer m_timer;
    QImage m_background;
    QImage m_frame;
    QString m_refusal;
    bool m_silent = false;
    quint64 m_count = 0;
};

} // namespace capture
