#pragma once
// The picture list under the video: a thumbnail per grabbed picture with its
// time as caption, dragged from here onto the diagnosis canvas, opened in the
// viewer by a double click, removed with or without its file, or moved with
// others into a folder named after the patient.

#include <QListWidget>
#include <QObject>

#include "app/layout_kind.h"
class QMenu;
class QPushButton;

namespace app {
class AppContext;
}

namespace capture {

class CapturedImageList;
class PictureViewer;

// The list view itself: drags carry the picture's file, marked as coming
// from the list.
class PictureListView : public QListWidget {
    Q_OBJECT
public:
    explicit PictureListView(QWidget* parent);

    // The mime type that marks a drag out of this list.
    static QString listDragFormat();

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class PictureListPanel : public QObject {
    Q_OBJECT
public:
    // shapeBox: the list's frame on the page; buttons: the room beside it
    // for the three buttons, one above the other.
    PictureListPanel(app::AppContext& context, CapturedImageList& pictures, const QRect& shapeBox, const QRect& buttons,
                     QWidget* page);

    PictureListView* view() const { return m_view; }
    QMenu* menu() const { return m_menu; }
    QPushButton* moveButton() const { return m_moveButton; }

    // The menu items on entry k (what a right click offers).
    void removeUpTo(int k, bool deleteFiles);
    void removeOne(int k, bool deleteFiles);
    void clearAll(bool deleteFiles);
    // Opens the window asking for the patient's name for entries first..last.
    void askPatientFolder(int first, int last);
    void showInViewer(int k);

private:
    void refill();
    void reportFailures(const QStringList& failures);

    app::AppContext& m_context;
    CapturedImageList& m_pictures;
    app::Layout m_layout;
    PictureListView* m_view = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_moveButton = nullptr;
    PictureViewer* m_viewer = nullptr;
};

} // namespace capture
