#pragma once
// The short sound that goes with a report exported to the desktop: our own
// two-note chime, made here as a WAV file (16-bit mono PCM).

#include <QByteArray>
#include <QString>

namespace output {

QByteArray exportSoundWav();

// "导出.wav" in the accessory folder, written there when it is missing.
// Empty when it cannot be written.
QString ensureExportSoundFile(const QString& accessoryFolder);

} // namespace output
