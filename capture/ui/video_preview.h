#pragma once
// The video label: the live picture stretched over the whole 458 x 343 label,
// not letterboxed, because the capture region maps label pixels straight onto
// frame pixels.

#include <QLabel>

namespace capture {

class FrameSource;

class VideoPreview : public QLabel {
    Q_OBJECT
public:
    VideoPreview(FrameSource& source, QWidget* parent);

    // Frames painted since the start (for the frame-rate measurement).
    quint64 framesShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FrameSource& m_source;
    quint64 m_shown = 0;
};

} // namespace capture
