/*
 * Renders every report picture and writes them as a set: the first under the given path, the
 * others beside it with a page suffix. If any file cannot be written, those already written are
 * removed and the result carries no paths, only the reason.
 */
#include "output/report_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/report_painter.h"

using namespace Qt::StringLiterals;

namespace output {

QString continuedPicturePath(const QString& path, int page)
{
    const QFileInfo info(path);
    // E.g. report.jpg with page 2 becomes report-2.jpg in the same folder.
    return info.dir().filePath(u"%1-%2.%3"_s.arg(info.completeBaseName()).arg(page).arg(info.suffix()));
}

WrittenPictures writeReportPictures(const QString& path, const ReportValues& values)
{
    WrittenPictures result;
    result.pictures = renderReportPictures(values);
    for (int i = 0; i < result.pictures.size(); ++i) {
        const QString file = i == 0 ? path : continuedPicturePath(path, i + 1);
        // Each file whole or not at all: a full disk leaves no broken picture.
        QString why;
        if (!writeReportPicture(file, result.pictures.at(i), &why)) {
            for (const QString& done : std::as_const(result.paths))
                QFile::remove(done);
            result.paths.clear();
            result.reason = u"报告图片未能保存到“%1”（%2）。\r\n请检查桌面能否写入、磁盘是否已满。"_s.arg(
                QDir::toNativeSeparators(file), why);
            return result;
        }
        result.paths.append(file);
    }
    // Set only once every picture has been written.
    result.ok = true;
    return result;
}

} // namespace output
