#pragma once
// The diagnosis canvas of the diagnosis page: shows the diagnosis picture
// (one picture, or two side by side) that is filed and printed with the
// report. Pictures arrive by drag and drop from the picture list or from the
// file manager; a double click removes the picture of one half; its menu
// empties it.

#include <QLabel>

#include "app/layout_kind.h"
class QMenu;

namespace capture {

class ComposeCanvas;

class DiagnosisCanvas : public QLabel {
    Q_OBJECT
public:
    // place: on the page (472 x 184 compact, 592 x 231 wide).
    DiagnosisCanvas(app::Layout layout, ComposeCanvas& compose, const QRect& place, QWidget* page);

    // Picture bytes dropped at canvas x; false (and nothing changed) for
    // bytes that are no picture.
    bool dropPicture(const QByteArray& bytes, int x);
    void removeHalf(int x);
    void clearPicture();
    // The composed picture changed elsewhere (a grab for a new examination).
    void refresh() { update(); }

    QMenu* menu() const { return m_menu; }

Q_SIGNALS:
    // The picture changed by the user's hand on this canvas: a picture of
    // the list dropped, a half removed, the picture emptied. The form is
    // then no longer filed as it stands.
    void changedByHand();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void tellRefused(const QString& text);
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ComposeCanvas& m_compose;
    QMenu* m_menu = nullptr;
};

} // namespace capture
