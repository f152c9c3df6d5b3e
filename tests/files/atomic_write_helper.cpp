// Writes our files over and over through the write helper until it is
// killed: the settings file, the personal template store, both
// spreadsheet exports and a grabbed picture, each round with different
// contents. The crash test
// kills it at random moments and checks what is left.
//
//   atomic_write_helper FOLDER

#include <QCoreApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>

#include <cstdio>

#include "app/clock.h"
#include "app/settings_file.h"
#include "capture/picture_files.h"
#include "records/export/xls_writer.h"
#include "records/export/xlsx_writer.h"
#include "report/personal_store_file.h"

using namespace Qt::StringLiterals;

// The rows of round n: the same size every round (the number is padded), so
// a whole .xls is always the same length.
QList<QStringList> roundRows(int n)
{
    QList<QStringList> rows{{u"姓名"_s, u"轮次"_s}};
    for (int i = 0; i < 200; ++i)
        rows << QStringList{u"患者%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"%1"_s.arg(n % 100000, 5, 10, QLatin1Char('0'))};
    return rows;
}

// A template store of round n: its last line says how long the whole is.
QByteArray roundStore(int n)
{
    QByteArray body = "[肝]\r\n";
    for (int i = 0; i < (n % 40) + 5; ++i)
        body += "模板" + QByteArray::number(i) + "=" + QByteArray(100 + n % 300, 'a' + char(n % 26)) + "\r\n";
    return body + "; length " + QByteArray::number(body.size()) + "\r\n";
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    capture::ensurePictureFolder(dir.filePath(u"超声检查图片"_s));
    for (int n = 1;; ++n) {
        QImage grab(320, 240, QImage::Format_RGB32);
        grab.fill(QColor::fromRgb(n % 256, 90, 200));
        capture::savePicture(grab, dir.filePath(u"超声检查图片"_s), app::Clock::current());
        app::SettingsFile settings(dir.filePath(u"set.dll"_s));
        // Killed at any moment: whether this round's write got through is
        // what the test reads from the file afterwards.
        (void)settings.writeValue(u"报告单"_s, u"纸张"_s, QString(n % 500 + 1, u'纸'));
        report::writeStoreAtomically(dir.filePath(u"个人模板.txt"_s), roundStore(n));
        records::writeXls(dir.filePath(u"导出.xls"_s), roundRows(n));
        records::writeXlsx(dir.filePath(u"导出.xlsx"_s), roundRows(n));
        if (n == 1) {
            std::puts("first round written");
            std::fflush(stdout);
        }
    }
}
