#include "capture/picture_files.h"

#include "app/atomic_file.h"
#include "app/clock.h"
#include "app/gbk_text.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace capture {

namespace {

// The next free name for a file: "stem.ext", then "stem-2.ext", "stem-3.ext"...
QString freeName(const QDir& dir, const QString& fileName, int attempt)
{
    if (attempt <= 1)
        return dir.filePath(fileName);
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? fileName : fileName.left(fileName.size() - suffix.size() - 1);
    return dir.filePath(stem + u'-' + QString::number(attempt) + (suffix.isEmpty() ? QString() : u'.' + suffix));
}

constexpr int kMaxAttempts = 1000;

} // namespace

QString desktopPictureFolder(const QString& desktop)
{
    return QDir(desktop).filePath(u"超声检查图片"_s);
}

QByteArray pictureFolderNote()
{
    return app::gbk::encode(
        u"说明：\r\n\r\n     软件每次截图都会保存到当前文件夹中，并显示到图片列表框中。\r\n"
        u"     文件夹中图片可以直接拖放到诊断图片框中发报告。\r\n\r\n"
        u"     发完报告后用过的图片都可以删除。删除此文件夹及此文件夹中任意文件或文件夹都不影响数据库已经记录的数据。\r\n"
        u"          \r\n     "_s);
}

bool ensurePictureFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (!app::atomic_file::makeOwnFolder(folder))
        return false;
    app::atomic_file::write(QDir(folder).filePath(u"说明.txt"_s), pictureFolderNote());
    return true;
}

QString pictureFileName(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return u"%1-%2-%3 %4-%5-%6.bmp"_s.arg(d.year()).arg(d.month()).arg(d.day()).arg(h.hour()).arg(h.minute()).arg(
        h.second());
}

QString itemCaption(const QString& path)
{
    const qsizetype blank = path.lastIndexOf(u' ');
    const qsizetype from = blank < 0 ? 0 : blank;
    qsizetype dot = path.lastIndexOf(u'.');
    if (dot < from)
        dot = path.size();
    return path.mid(from, dot - from);
}

SavedPicture savePicture(const QImage& picture, const QString& folder, const app::Clock& clock)
{
    if (picture.isNull())
        return {{}, u"没有可保存的图片"_s};
    const QDir dir(folder);
    const QString name = pictureFileName(clock.now());
    // Whole or not at all, under a name no other picture holds: a full disk
    // or a power cut never leaves a cut-off picture in the list, and an
    // existing picture of that name is never written over, even when
    // another grab placed it a moment ago. Encoded first, then written with
    // every write checked: an encoder writing into the file would take a
    // short write on a full disk for its own failure.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "bmp").write(picture))
        return {{}, u"图片无法编码"_s};
    app::AtomicFile file(dir.filePath(name));
    if (!file.open() || !file.write(bytes))
        return {{}, file.errorString()};
    const QString path = file.commitUnderFreeName(
        [&](int attempt) { return freeName(dir, name, attempt); }, kMaxAttempts, bytes.size());
    if (path.isEmpty())
        return {{}, file.errorString()};
    return {path, {}};
}

FileOutcome deletePictureFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {FileOutcome::AlreadyGone, {}, {}};
    if (!file.remove()) {
        if (!QFileInfo::exists(path))
            return {FileOutcome::AlreadyGone, {}, {}};
        return {FileOutcome::Failed, {}, file.errorString()};
    }
    return {FileOutcome::Done, {}, {}};
}

PatientFolderName patientFolderName(const QString& typed)
{
    PatientFolderName result;
    QString withoutBlanks = typed;
    withoutBlanks.remove(u' ');
    if (withoutBlanks.trimmed().isEmpty()) {
        result.error = u"患者姓名不能为空，请填写图片所属患者的姓名。"_s;
        return result;
    }
    const QString trimmed = typed.trimmed();
    QString name;
    for (const QChar c : trimmed) {
        const bool forbidden = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || u"/\\:*?\"<>|"_s.contains(c);
        name.append(forbidden ? u'_' : c);
    }
    // A run of dots becomes one dot; dots and blanks at the start and at the
    // end go (a name of dots alone would climb out of the picture folder,
    // and Windows drops trailing dots and blanks).
    while (name.contains(u".."_s))
        name.replace(u".."_s, u"."_s);
    qsizetype start = 0;
    while (start < name.size() && (name[start] == u'.' || name[start].isSpace()))
        ++start;
    qsizetype end = name.size();
    while (end > start && (name[end - 1] == u'.' || name[end - 1].isSpace()))
        --end;
    name = name.mid(start, end - start);
    QString meaningful = name;
    meaningful.remove(u'_');
    if (meaningful.trimmed().isEmpty()) {
        result.error = u"患者姓名中没有可作文件夹名的字符，请重新填写患者的姓名。"_s;
        return result;
    }
    result.cleaned = name != trimmed;
    result.name = name;
    return result;
}

FileOutcome movePictureToPatientFolder(const QString& path, const QString& pictureFolder,
                                       const QString& patientFolder)
{
    if (!QFileInfo::exists(path))
        return {FileOutcome::AlreadyGone, {}, {}};
    QString relative = QDir(pictureFolder).relativeFilePath(path);
    if (relative.startsWith(u".."_s) || QDir::isAbsolutePath(relative))
        relative = QFileInfo(path).fileName();
    const QFileInfo wanted(QDir(patientFolder).filePath(relative));
    const QDir targetDir = wanted.absoluteDir();
    if (!QDir().mkpath(targetDir.absolutePath()))
        return {FileOutcome::Failed, {}, u"无法建立文件夹 %1"_s.arg(targetDir.absolutePath())};
    QFile file(path);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const QString target = freeName(targetDir, wanted.fileName(), attempt);
        if (QFileInfo::exists(target))
            continue; // a picture already in the patient folder is kept
        if (file.rename(target))
            return {FileOutcome::Done, target, {}};
        if (!QFileInfo::exists(path))
            return {FileOutcome::AlreadyGone, {}, {}};
        if (QFileInfo::exists(target))
            continue;
        return {FileOutcome::Failed, {}, file.errorString()};
    }
    return {FileOutcome::Failed, {}, u"同名图片过多"_s};
}

qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QString warnFolderSizes(qint64 pictureFolderBytes, qint64 exportFolderBytes, const QTime& now)
{
    if (now.hour() > 9)
        return {};
    const auto tenthsOfMiB = [](qint64 bytes) { return std::llround(double(bytes) / 1048576.0 * 10.0); };
    const bool pictures = tenthsOfMiB(pictureFolderBytes) >= 1500;
    const bool exports = tenthsOfMiB(exportFolderBytes) >= 500;
    if (pictures && exports)
        return u"电脑桌面“超声检查图片”及“导出报告”两个文件夹中图片过多，建议闲暇时手动清理。\r\n"
               u"删除此文件夹中的图片及文件夹不影响数据库中的数据。"_s;
    if (pictures)
        return u"电脑桌面“超声检查图片”文件夹中图片过多，建议闲暇时手动清理。\r\n"
               u"删除此文件夹中的图片或文件夹不影响数据库中的数据。"_s;
    if (exports)
        return u"电脑桌面“导出报告”文件夹中图片过多，建议闲暇时手动清理。\r\n"
               u"删除此文件夹中的图片及文件夹不影响数据库中的数据。"_s;
    return {};
}

} // namespace capture
