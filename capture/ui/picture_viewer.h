#pragma once
// The window "图片": one picture of the list at its own size, at the top-left
// corner of the screen. One instance; a further double click shows the new
// picture in it, its close button destroys it.

#include <QWidget>

class QLabel;
class QToolButton;

class PictureViewer : public QWidget {
    Q_OBJECT
public:
    explicit PictureViewer(QWidget* parent);

    void showPicture(const QString& path);
    QLabel* pictureBox() const { return m_picture; }

private:
    QLabel* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QToolButton* m_close = nullptr;
};
