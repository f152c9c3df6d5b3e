#pragma once
// The window "图片": one picture of the list, at the top-left corner of the
// screen's work area. A picture that fits is shown at its own size; a
// larger one (a full-HD grab on a smaller screen) is scaled down to fit the
// work area, so the window and its close button always stay on the screen,
// and "1:1" shows it at its own size in a scrolled view. Escape closes it
// as the close button does. One instance; a further double click shows the
// new picture in it, closing destroys it.

#include <QPixmap>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace capture {

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent);

    void showPicture(const QString& path);
    QLabel* pictureBox() const { return m_picture; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* actualSizeButton() const { return m_actualSize; }

    // The picture at its own size (true) or fitted to the work area.
    void setActualSize(bool on);
    bool isActualSize() const { return m_showActualSize; }
    // The scale the picture is shown at (1 at its own size).
    double scale() const { return m_scale; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange();
    QRect workArea() const;

    QLabel* m_title = nullptr;
    QScrollArea* m_view = nullptr;
    QLabel* m_picture = nullptr;
    QToolButton* m_actualSize = nullptr;
    QToolButton* m_close = nullptr;
    QPixmap m_original;
    bool m_showActualSize = false;
    double m_scale = 1.0;
};

} // namespace capture
