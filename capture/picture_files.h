#pragma once
// The picture files on the desktop: the folder, its note, the names of grabbed
// pictures, list captions, moving a patient's pictures into a folder of their
// own and the morning warning about folders that have grown large.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTime>

namespace app {
class Clock;
}

namespace capture {

// desktop + "超声检查图片".
QString desktopPictureFolder(const QString& desktop);

// Creates the folder when it is missing and then writes its "说明.txt".
// False when the folder cannot be made.
bool ensurePictureFolder(const QString& folder);
QByteArray pictureFolderNote();

// "2024-3-7 9-5-30.bmp": the local time of the grab without leading zeros.
QString pictureFileName(const QDateTime& time);

// " 9-5-30" for ".../2024-3-7 9-5-30.bmp": from the last blank up to the last dot.
QString itemCaption(const QString& path);

struct SavedPicture {
    QString path;  // empty when nothing was written
    QString error; // why, when nothing was written
};

// Writes the picture as a bitmap into the folder under the name of the
// clock's time, whole or not at all (owner-only). A file of that name is never overwritten: a second grab in the
// same second is saved as "... 9-5-30-2.bmp", a third "-3" and so on.
SavedPicture savePicture(const QImage& picture, const QString& folder, const app::Clock& clock);

// A file operation on a listed picture.
struct FileOutcome {
    enum Kind { Done, AlreadyGone, Failed };
    Kind kind = Done;
    QString target; // where a moved picture went
    QString error;  // why, when Failed
    // The list entry goes when the file went or was gone already.
    bool entryGoes() const { return kind != Failed; }
};

FileOutcome deletePictureFile(const QString& path);

// The patient name typed, made safe as one folder name inside the picture
// folder: blanks at both ends go; "/", "\", ":", the other characters a file
// name cannot hold and control characters become "_"; dots at the start and
// any run of dots go, so the name can never climb out of the folder.
struct PatientFolderName {
    QString name;  // empty when refused
    QString error; // the message shown when refused
    bool cleaned = false; // true when characters were replaced or dropped
};
PatientFolderName patientFolderName(const QString& typed);

// Moves one picture into the patient folder (which must exist) under its path
// relative to the picture folder. An existing file of that name is kept: the
// picture then gets a distinguishing suffix.
FileOutcome movePictureToPatientFolder(const QString& path, const QString& pictureFolder,
                                       const QString& patientFolder);

// Total bytes of the files below a folder; a missing folder counts 0.
qint64 folderSize(const QString& folder);

// The morning warning (before 10:00): the message for the folders that are too
// large (pictures from 150.0 MiB, exports from 50.0 MiB, each rounded to one
// decimal), empty when none is due.
QString warnFolderSizes(qint64 pictureFolderBytes, qint64 exportFolderBytes, const QTime& now);

} // namespace capture
