#include "output/export_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/gbk_text.h"
#include "output/report_values.h"

using namespace Qt::StringLiterals;

namespace output {
namespace {

const QString& exportFolderName()
{
    static const QString name = u"导出报告"_s;
    return name;
}

QByteArray explanationBytes()
{
    return app::gbk::encode(u"说明：\r\n\r\n     如果导出报告到桌面，都会保存在当前文件夹中一个以检查日期命名的子文件夹中。\r\n"
                       u"     删除此文件夹及此文件夹中任意文件或文件夹都不影响数据库已经记录的数据。\r\n"
                       u"          \r\n     "_s);
}

} // namespace

QString exportDateFolderName(const QDate& date)
{
    return u"%1年%2月%3日"_s.arg(date.year() % 100).arg(date.month()).arg(date.day());
}

QString fileNameSafe(const QString& name)
{
    QString safe = app::withoutBlanks(name);
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == u'/' || u == u'\\' || u == u':' || u == u'*' || u == u'?'
            || u == u'"' || u == u'<' || u == u'>' || u == u'|')
            c = u'_';
    }
    for (int i = 0; i < safe.size() && safe.at(i) == u'.'; ++i)
        safe[i] = u'_';
    return safe;
}

QString nameForFileName(const QString& name)
{
    // The record keeps a patient's name in 30 bytes (GBK); a longer name
    // would make a file name the file system refuses.
    constexpr int kNameBytes = 30;
    QString cut = name.trimmed();
    while (app::gbk::encode(cut).size() > kNameBytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

ExportPathResult exportPath(const QString& desktopFolder, const QDate& date, const QString& name,
                            const QString& suffix)
{
    const QString folder = QDir(desktopFolder).filePath(exportFolderName());
    if (!QFileInfo(folder).isDir()) {
        if (!app::atomic_file::makeOwnFolder(folder))
            return {{}, u"无法在桌面上建立文件夹“%1”，请检查桌面能否写入、磁盘是否已满。"_s.arg(exportFolderName())};
        app::atomic_file::write(QDir(folder).filePath(u"说明.txt"_s), explanationBytes());
    }
    const QString dateFolder = QDir(folder).filePath(exportDateFolderName(date));
    if (!app::atomic_file::makeOwnFolder(dateFolder))
        return {{}, u"无法建立文件夹“%1”，请检查桌面能否写入、磁盘是否已满。"_s.arg(dateFolder)};

    // Exports killed half-way leave their temporary files here.
    app::atomic_file::removeStaleTemporaries(dateFolder);
    const QString stem = fileNameSafe(nameForFileName(name));
    for (int n = 1;; ++n) {
        const QString candidate = QDir(dateFolder).filePath(u"%1%2.%3"_s.arg(stem).arg(n).arg(suffix));
        // A report too long for one picture leaves "<name><n>-2.jpg" beside
        // it; a number whose second picture is still there is not free.
        const QString second = QDir(dateFolder).filePath(u"%1%2-2.%3"_s.arg(stem).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(second))
            return {candidate, {}};
    }
}

} // namespace output
