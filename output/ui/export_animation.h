#pragma once
// The little picture that rises out of the print button after an export and
// fades away, with the export sound: the sonographer sees the report went to
// the desktop without a message to click away.

#include <QImage>

class QWidget;

namespace output {

// Starts the animation above anchor (the print button) showing picture, and
// plays the sound file once (none when soundFile is empty). Returns at once;
// the window deletes itself when it has faded.
void showExportAnimation(QWidget* anchor, const QImage& picture, const QString& soundFile);

} // namespace output
