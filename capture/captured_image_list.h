#pragma once
// The pictures grabbed since the start, oldest first, with their thumbnails:
// what the picture list under the video shows. Entries go when the user
// removes them, with or without their files, or moves them to a patient
// folder; an entry whose file could not be deleted or moved stays, and the
// reason is handed back for the user.

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QVector>

namespace capture {

class CapturedImageList : public QObject {
    Q_OBJECT
public:
    // thumbnailSize: the thumbnail canvas of the layout in use (64 x 64
    // compact, 75 x 75 wide).
    CapturedImageList(QString pictureFolder, QSize thumbnailSize, QObject* parent = nullptr);

    void appendPicture(const QString& path, const QImage& picture);

    int count() const { return int(m_paths.size()); }
    QString path(int index) const { return m_paths.value(index); }
    QStringList paths() const { return m_paths; }
    QString caption(int index) const;
    QImage thumbnail(int index) const { return m_thumbnails.value(index); }

    // Removes the entries first..last (inclusive); with deleteFiles their
    // files are deleted first. Answers the failures, one line per file.
    QStringList removeEntries(int first, int last, bool deleteFiles);
    QStringList removeAll(bool deleteFiles) { return removeEntries(0, count() - 1, deleteFiles); }

    struct PatientMove {
        QString refusal;     // the patient name was refused: nothing moved
        QString folder;      // the patient folder the pictures went to
        QStringList failures; // pictures that stayed, with the reason
    };
    // Moves the pictures of entries first..last into the picture folder's
    // sub-folder named after the patient.
    PatientMove moveToPatientFolder(int first, int last, const QString& typedName);

Q_SIGNALS:
    void changed();

private:
    QString m_pictureFolder;
    QSize m_thumbnailSize;
    QStringList m_paths;
    QVector<QImage> m_thumbnails;
};

} // namespace capture
