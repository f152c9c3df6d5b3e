// kill -9 at random moments while our files are written: each file is the
// old one or the new one, whole, never empty or cut short; every grabbed
// picture is whole. The number of kills comes from UW_CRASH_RUNS (20 by
// default; the campaign runs more).

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "app/atomic_file.h"
#include "app/clock.h"
#include "app/settings_file.h"
#include "capture/picture_files.h"
#include "records/export/xls_writer.h"

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What is wrong with the file left behind; empty when it is whole.
QString settingsFault(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty())
        return u"empty"_s;
    const QString value = app::SettingsFile(path).readValue(u"报告单"_s, u"纸张"_s);
    if (value.isEmpty() || value != QString(value.size(), u'纸') || !bytes.endsWith("\r\n"))
        return u"cut short"_s;
    return {};
}

QString storeFault(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty())
        return u"empty"_s;
    const qsizetype tail = bytes.lastIndexOf("; length ");
    if (tail < 0 || bytes.mid(tail + 9).trimmed().toLongLong() != tail)
        return u"cut short"_s;
    return {};
}

QString xlsxFault(const QString& path)
{
    const QByteArray bytes = readAll(path);
    if (bytes.isEmpty())
        return u"empty"_s;
    if (bytes.size() < 22 || bytes.right(22).left(4) != QByteArray("PK\x05\x06", 4))
        return u"cut short"_s;
    return {};
}

TEST(KilledWhileWriting, LeavesTheOldOrTheNewFileNeverAnEmptyOne)
{
    const int runs = qEnvironmentVariableIntValue("UW_CRASH_RUNS") > 0 ? qEnvironmentVariableIntValue("UW_CRASH_RUNS") : 20;
    // How long after its start a writer may be killed (UW_CRASH_LATEST_MS):
    // the campaign lets writers run longer, into more rounds.
    const int latestKill = std::max(120, qEnvironmentVariableIntValue("UW_CRASH_LATEST_MS"));
    QTemporaryDir dir;
    // Every round writes an .xls of the same size.
    QTemporaryDir reference;
    QList<QStringList> rows{{u"姓名"_s, u"轮次"_s}};
    for (int i = 0; i < 200; ++i)
        rows << QStringList{u"患者%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"00001"_s};
    ASSERT_EQ(records::writeXls(reference.filePath(u"r.xls"_s), rows).status, records::SpreadsheetResult::Written);
    const qint64 xlsSize = QFileInfo(reference.filePath(u"r.xls"_s)).size();
    QImage grab(320, 240, QImage::Format_RGB32);
    grab.fill(Qt::gray);
    const app::FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 30)));
    const qint64 bmpSize = QFileInfo(capture::savePicture(grab, reference.path(), clock).path).size();
    ASSERT_GT(bmpSize, 0);

    int leftovers = 0;
    QStringList faults;
    for (int run = 0; run < runs; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(ATOMIC_WRITE_HELPER), {dir.path()});
        ASSERT_TRUE(writer.waitForStarted());
        if (run == 0) {
            ASSERT_TRUE(writer.waitForReadyRead(30000)) << "the first round is written before any kill";
        }
        QThread::msleep(QRandomGenerator::global()->bounded(5, latestKill));
        writer.kill(); // SIGKILL
        writer.waitForFinished();

        const struct {
            QString name;
            QString fault;
        } files[] = {
            {u"set.dll"_s, settingsFault(dir.filePath(u"set.dll"_s))},
            {u"个人模板.txt"_s, storeFault(dir.filePath(u"个人模板.txt"_s))},
            {u"导出.xlsx"_s, xlsxFault(dir.filePath(u"导出.xlsx"_s))},
            {u"导出.xls"_s, QFileInfo(dir.filePath(u"导出.xls"_s)).size() == xlsSize ? QString() : u"wrong size"_s},
        };
        for (const auto& f : files) {
            if (!f.fault.isEmpty())
                faults << u"run %1: %2 %3"_s.arg(run).arg(f.name, f.fault);
        }
        // Grabs never replace a picture: every one in the folder is whole.
        const QDir pictures(dir.filePath(u"超声检查图片"_s));
        for (const QString& name : pictures.entryList({u"*.bmp"_s}, QDir::Files)) {
            if (QFileInfo(pictures.filePath(name)).size() != bmpSize || QImage(pictures.filePath(name)).isNull())
                faults << u"run %1: %2 cut short"_s.arg(run).arg(name);
        }
        // What the killed writer left under a temporary name goes.
        leftovers += app::atomic_file::removeStaleTemporaries(dir.path());
        leftovers += app::atomic_file::removeStaleTemporaries(pictures.path());
    }
    const QStringList grabs = QDir(dir.filePath(u"超声检查图片"_s)).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(grabs.filter(u"未完成"_s).isEmpty()) << qPrintable(grabs.join(u", "_s));
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u"\n"_s));
    const QStringList rest = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(rest.size(), 4) << qPrintable(rest.join(u", "_s));
    std::printf("%lld grabbed pictures checked\n", qlonglong(QDir(dir.filePath(u"超声检查图片"_s)).entryList({u"*.bmp"_s}).size()));
    std::printf("%d kills, %lld files checked, %d faults, %d temporary files of killed writers removed\n", runs,
                qlonglong(runs) * 4, int(faults.size()), leftovers);
}

} // namespace
