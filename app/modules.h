#pragma once
// Parts of the workstation built as modules of their own and loaded the
// first time they are needed, so that starting the program does not load
// their libraries: the media module (cameras, capture cards and sound
// through the media library) and the DICOM module (the worklist, the PACS and
// the objects sent there, through the DICOM toolkit). A module lies beside the executable (in the
// build tree, in the folder the workstation is built into); Qt's library
// loading adds each platform's prefix and suffix to its name.

#include <QObject>
#include <QString>

namespace app {

namespace modules {

// The modules' names, without prefix or suffix.
QString media();
QString dicom();

// The function `entry` of the module, loading the module on first use (it
// stays loaded); null when the module or the function is missing, with the
// loader's reason in *why. Safe to call from any thread.
QFunctionPointer resolve(const QString& module, const char* entry, QString* why = nullptr);

// The function `entry` of a library of the system, named as Qt's library
// loader names it ("pq" with major version 5 is libpq.so.5 on Linux),
// loading the library on first use (it stays loaded; its symbols stay its
// own and are all bound at loading). Null when the library or the function
// is missing, with the loader's reason in *why. Safe to call from any thread.
QFunctionPointer resolveSystem(const QString& library, int majorVersion, const char* entry, QString* why = nullptr);

// Plays a sound file once through the media module; the sound goes with
// owner. False (silence) when the module is missing.
bool playSound(const QString& file, float volume, QObject* owner);

} // namespace modules

} // namespace app
