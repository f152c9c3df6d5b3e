#pragma once
// The capture part of the diagnosis page: the video group, the picture list
// and the diagnosis canvas, built at the places the page gives.

#include <QImage>
#include <QObject>
#include <QRect>

namespace app {
class AppContext;
}

namespace capture {

class DiagnosisCanvas;
class PictureListPanel;
class VideoGroup;
struct CaptureServices;

struct CapturePlaces {
    QRect videoGroup;
    QRect pictureList;    // the list's shape box
    QRect pictureButtons; // the room beside it for its buttons
    QRect diagnosisCanvas;
};

class CapturePanel : public QObject {
    Q_OBJECT
public:
    CapturePanel(app::AppContext& context, CaptureServices& services, const CapturePlaces& places, QWidget* page);

    VideoGroup* videoGroup() const { return m_video; }
    PictureListPanel* pictureList() const { return m_list; }
    DiagnosisCanvas* diagnosisCanvas() const { return m_canvas; }

    // The main window became active for the first time: the video starts.
    void windowFirstActivated();
    // The right button on 新建, after the form was cleared: the grab becomes
    // the new examination's diagnosis picture too.
    void grabForNewExamination();
    // 新建 and the clearing strip empty the diagnosis picture.
    void clearDiagnosisPicture();
    // A copy of the composed diagnosis picture for filing, printing and
    // export; null when the canvas is empty.
    QImage diagnosisPicture() const;

Q_SIGNALS:
    // The diagnosis picture changed by the user's hand (a list picture
    // dropped, a half removed, emptied from its menu).
    void diagnosisPictureChangedByHand();

private:
    app::AppContext& m_context;
    CaptureServices& m_services;
    VideoGroup* m_video = nullptr;
    PictureListPanel* m_list = nullptr;
    DiagnosisCanvas* m_canvas = nullptr;
};

} // namespace capture
