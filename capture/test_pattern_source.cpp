#include "capture/test_pattern_source.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// The fan: apex at the top middle, opening 70 degrees each way, reaching 90 %
// of the height.
struct Fan {
    QPointF apex;
    qreal radius;
    static constexpr qreal halfAngle = 35.0;
    explicit Fan(QSize s)
        : apex(s.width() / 2.0, s.height() * 0.06)
        , radius(s.height() * 0.88)
    {
    }
    QPainterPath path() const
    {
        QPainterPath p(apex);
        const QRectF box(apex.x() - radius, apex.y() - radius, 2 * radius, 2 * radius);
        p.arcTo(box, -90 - halfAngle, 2 * halfAngle);
        p.closeSubpath();
        return p;
    }
};

} // namespace

TestPatternSource::TestPatternSource(QObject* parent, QSize size, int framesPerSecond)
    : FrameSource(parent)
    , m_size(size)
    , m_fps(qMax(1, framesPerSecond))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TestPatternSource::tick);
}

QList<VideoInput> TestPatternSource::inputs() const
{
    return {{QByteArrayLiteral("test-pattern"), u"测试图像"_s}};
}

QList<VideoFormat> TestPatternSource::formats() const
{
    return {{m_size, float(m_fps), float(m_fps), u"RGB32"_s}};
}

void TestPatternSource::simulateUnplug()
{
    m_timer.stop();
    reportFailure(u"视频设备已拔出"_s);
}

void TestPatternSource::startSource()
{
    if (!m_refusal.isEmpty()) {
        reportFailure(m_refusal);
        return;
    }
    if (m_background.size() != m_size)
        m_background = renderBackground(m_size);
    m_timer.start(1000 / m_fps);
}

void TestPatternSource::stopSource()
{
    m_timer.stop();
}

void TestPatternSource::tick()
{
    m_frame = render(m_background, m_count++);
    if (!m_silent)
        frameDelivered(m_frame.size());
}

QImage TestPatternSource::renderBackground(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const Fan fan(size);
    // Speckle: grey levels falling off with depth, drawn in small cells so
    // that the background is made once quickly.
    QImage speckle(size / 4, QImage::Format_RGB32);
    QRandomGenerator rng(20240307);
    for (int y = 0; y < speckle.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(speckle.scanLine(y));
        const qreal depth = 1.0 - 0.6 * y / qMax(1, speckle.height());
        for (int x = 0; x < speckle.width(); ++x) {
            const int g = int(rng.bounded(40, 160) * depth);
            line[x] = qRgb(g, g, g);
        }
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(fan.path());
    p.drawImage(QRect(QPoint(), size), speckle);
    // A dark, round structure like a cyst or a vessel in cross-section.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 12));
    p.drawEllipse(QPointF(size.width() * 0.45, size.height() * 0.55), size.height() * 0.08, size.height() * 0.06);
    p.setClipping(false);
    // The depth scale at the side of the fan.
    p.setPen(QPen(Qt::white, qMax(1, size.height() / 400)));
    for (int i = 0; i <= 10; ++i) {
        const qreal y = fan.apex.y() + fan.radius * i / 10.0;
        p.drawLine(QPointF(size.width() * 0.80, y), QPointF(size.width() * 0.81, y));
    }
    // A grey wedge at the left, the usual grey-scale bar of the machine.
    for (int i = 0; i < 16; ++i) {
        const int g = i * 17;
        p.fillRect(QRectF(size.width() * 0.05, size.height() * (0.2 + 0.035 * i), size.width() * 0.02,
                          size.height() * 0.035),
                   QColor(g, g, g));
    }
    return image;
}

QImage TestPatternSource::render(const QImage& background, quint64 frameNumber)
{
    QImage image = background.copy();
    const QSize size = image.size();
    const Fan fan(size);
    QPainter p(&image);
    p.setClipPath(fan.path());
    // A bright echo travelling across the fan once every four seconds.
    const qreal phase = (frameNumber % 120) / 120.0;
    const qreal angle = qDegreesToRadians(-Fan::halfAngle + 2 * Fan::halfAngle * phase);
    const qreal depth = fan.radius * (0.35 + 0.2 * qSin(frameNumber / 20.0));
    const QPointF centre(fan.apex.x() + depth * qSin(angle), fan.apex.y() + depth * qCos(angle));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(centre, size.height() * 0.03, size.height() * 0.015);
    p.setClipping(false);
    // The frame counter as a bar of bits at the bottom, readable by a test.
    const int cell = qMax(2, size.width() / 96);
    for (int bit = 0; bit < 16; ++bit) {
        const bool on = (frameNumber >> bit) & 1;
        p.fillRect(QRect(bit * cell, size.height() - cell, cell, cell), on ? Qt::white : Qt::darkGray);
    }
    return image;
}

} // namespace capture
