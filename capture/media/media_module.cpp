// The media module: cameras, capture cards and sound through the media
// library, loaded by the workstation the first time it needs one of them
// (see capture/camera_device.h and app/modules.h).
#include <QSoundEffect>
#include <QUrl>

#include "capture/media/media_camera.h"

extern "C" {

Q_DECL_EXPORT capture::CameraDevice* uwCreateCameraDevice(capture::CameraDevice::Listener* listener)
{
    return new capture::MediaCamera(*listener);
}

// Plays the sound file once; the effect goes with owner.
Q_DECL_EXPORT void uwPlaySound(const QString* file, float volume, QObject* owner)
{
    auto* sound = new QSoundEffect(owner);
    sound->setSource(QUrl::fromLocalFile(*file));
    sound->setVolume(volume);
    sound->play();
}

} // extern "C"
