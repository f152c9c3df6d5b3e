/*
 * Shows a short, self-deleting animation of the exported picture above a widget: a frameless
 * window grows up from the widget's top edge, then fades while finishing its rise. The two rise
 * steps run in sequence, and the last one runs in parallel with the fade. Every animation is
 * parented to the window, so deleting the window at the end frees them all.
 */
#include "output/ui/export_animation.h"

#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>
#include <QWidget>

#include "app/modules.h"

namespace output {

namespace {

constexpr int kWidth = 74;
constexpr int kFullHeight = 100;
constexpr int kFadeFrom = 90; // the window starts fading once it is this high

} // namespace

void showExportAnimation(QWidget* anchor, const QImage& picture, const QString& soundFile)
{
    if (!anchor)
        return;
    // Top-level, kept on top, and never taking focus or mouse input, so the main window stays
    // usable underneath.
    auto* window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                            | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* front = new QLabel(window);
    front->setGeometry(0, 0, kWidth, kFullHeight);
    front->setFrameShape(QFrame::Box);
    front->setPixmap(QPixmap::fromImage(
        picture.scaled(kWidth, kFullHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

    // The window grows upwards from the button's top edge, 5 pixels right
    // of its left edge, showing the picture's top rows.
    const QPoint origin = anchor->mapToGlobal(QPoint(5, 0));
    const auto place = [window, origin](int height) {
        // The bottom edge stays at origin.y while the height grows, so the window rises; e.g.
        // height 40 puts its top 40 pixels above the widget.
        window->setGeometry(origin.x(), origin.y() - height, kWidth, height);
    };
    place(1);
    window->show();

    auto* rise = new QVariantAnimation(window);
    rise->setStartValue(1);
    rise->setEndValue(kFadeFrom);
    rise->setDuration(450);
    auto* lastRise = new QVariantAnimation(window);
    lastRise->setStartValue(kFadeFrom);
    lastRise->setEndValue(kFullHeight);
    lastRise->setDuration(250);
    for (QVariantAnimation* a : {rise, lastRise})
        QObject::connect(a, &QVariantAnimation::valueChanged, window, [place](const QVariant& v) { place(v.toInt()); });
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(300);
    // The label's box frame is dropped once opacity falls below 0.6 and is not restored.
    QObject::connect(fade, &QVariantAnimation::valueChanged, front, [front](const QVariant& v) {
        if (v.toDouble() < 0.6)
            front->setFrameShape(QFrame::NoFrame);
    });

    // The last 10 pixels of the rise take 250 ms beside the 300 ms fade, so the group ends when
    // the fade does.
    auto* ending = new QParallelAnimationGroup(window);
    ending->addAnimation(lastRise);
    ending->addAnimation(fade);
    auto* all = new QSequentialAnimationGroup(window);
    all->addAnimation(rise);
    all->addAnimation(ending);
    // deleteLater frees the window with its label and animations after the group has finished.
    QObject::connect(all, &QAbstractAnimation::finished, window, [window] {
        window->hide();
        window->deleteLater();
    });
    all->start();

    if (!soundFile.isEmpty()) {
        app::modules::playSound(soundFile, 0.6f, window);
    }
}

} // namespace output
