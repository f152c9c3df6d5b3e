/*
 * Keeps the grabbed pictures as two parallel lists, file paths and thumbnails, which stay the same
 * length and match index by index. Removing entries and moving them to a patient folder both clamp
 * the range to the list and act on the files through the picture_files helpers. They drop only the
 * entries whose file went, and collect one message line for each entry that stayed. Each change
 * emits changed() once, so the picture list redraws a single time per operation.
 */
#include "capture/captured_image_list.h"

#include "capture/diagnosis_picture.h"
#include "capture/picture_files.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace capture {

CapturedImageList::CapturedImageList(QString pictureFolder, QSize thumbnailSize, QObject* parent)
    : QObject(parent)
    , m_pictureFolder(std::move(pictureFolder))
    , m_thumbnailSize(thumbnailSize)
{
}

void CapturedImageList::appendPicture(const QString& path, const QImage& picture)
{
    // The thumbnail is drawn once here, letterboxed on white at the canvas size, so the list never
    // scales the full picture again.
    QImage thumbnail(m_thumbnailSize, QImage::Format_RGB32);
    fitPicture(thumbnail, picture);
    m_paths.append(path);
    m_thumbnails.append(thumbnail);
    Q_EMIT changed();
}

QString CapturedImageList::caption(int index) const
{
    // value() answers an empty string for an index outside the list, so a stale index gives an
    // empty caption instead of a read past the end.
    return itemCaption(m_paths.value(index));
}

QStringList CapturedImageList::removeEntries(int first, int last, bool deleteFiles)
{
    // Example: first -3 and last 10 with 4 entries become 0..3. An empty list gives 0 > -1, which
    // returns no failures and emits nothing.
    first = qMax(first, 0);
    last = qMin(last, count() - 1);
    QStringList failures;
    if (first > last)
        return failures;
    // From the back, so that the indexes still to visit stay valid.
    for (int i = last; i >= first; --i) {
        if (deleteFiles) {
            const FileOutcome outcome = deletePictureFile(m_paths[i]);
            if (!outcome.entryGoes()) {
                // Prepended because the walk runs from the back, so the lines come out in list
                // order.
                failures.prepend(u"图片“%1”未能删除：%2"_s.arg(m_paths[i], outcome.error));
                continue;
            }
        }
        m_paths.removeAt(i);
        m_thumbnails.removeAt(i);
    }
    Q_EMIT changed();
    return failures;
}

CapturedImageList::PatientMove CapturedImageList::moveToPatientFolder(int first, int last, const QString& typedName)
{
    PatientMove result;
    const PatientFolderName name = patientFolderName(typedName);
    // A refused name returns before any folder is made and before changed() is emitted.
    if (name.name.isEmpty()) {
        result.refusal = name.error;
        return result;
    }
    result.folder = QDir(m_pictureFolder).filePath(name.name);
    if (!QDir().mkpath(result.folder)) {
        result.refusal = u"无法建立患者文件夹“%1”。"_s.arg(result.folder);
        return result;
    }
    first = qMax(first, 0);
    last = qMin(last, count() - 1);
    // Moving every file first and removing the entries afterwards, from the back, keeps the
    // indexes valid during the move pass and keeps the failure lines in front-to-back order.
    QVector<bool> goes(count(), false);
    for (int i = first; i <= last; ++i) {
        const FileOutcome outcome = movePictureToPatientFolder(m_paths[i], m_pictureFolder, result.folder);
        goes[i] = outcome.entryGoes();
        if (!goes[i])
            result.failures.append(u"图片“%1”未能移动：%2"_s.arg(m_paths[i], outcome.error));
    }
    for (int i = last; i >= first; --i) {
        if (goes[i]) {
            m_paths.removeAt(i);
            m_thumbnails.removeAt(i);
        }
    }
    Q_EMIT changed();
    return result;
}

} // namespace capture
