// Moves a room's file pair to the department server:
//
//   ultrasound-migrate DB.edb postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE[?sslmode=...] --room CODE
//
// Every examination with its picture, by UUID: stopping it and running it
// again stores nothing twice. Progress and the counts of both sides on
// standard error; exit 0 when the server holds every examination of the
// pair, 1 when the work failed, 2 for wrong arguments.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "app/command_line_tool.h"
#include "department/migration.h"
#include "records/record_file.h"

using namespace Qt::StringLiterals;
using namespace department;

int main(int argc, char** argv)
{
    const app::CommandLineTool tool(
        u"ultrasound-migrate"_s,
        u"ultrasound-migrate 数据库.edb postgresql://用户[:密码]@主机[:端口]/数据库[?sslmode=prefer] --room 检查室代码\n"
        "\n"
        "把一个记录数据库的全部检查（连同图片）上传到科室服务器。每份检查按其 UUID 存储，"
        "中途停止后再次运行不会重复。\n"
        "密码可写在地址中，或放在 libpq 的密码文件（PGPASSFILE 或 ~/.pgpass）里。\n"
        "\n"
        "退出码：0 服务器上已有该数据库的全部检查，1 失败，2 参数错误。"_s);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (app::CommandLineTool::asksForHelp(args))
        return tool.help();
    QString room;
    const int at = int(args.indexOf(u"--room"_s));
    if (at >= 0) {
        room = args.value(at + 1);
        args.remove(at, qMin<qsizetype>(2, args.size() - at));
    }
    if (args.size() != 2)
        return tool.badArguments(u"需要数据库文件和服务器地址两个参数。"_s);
    if (!isValidRoomCode(room))
        return tool.badArguments(u"需要 --room 检查室代码（1 到 8 个字母、数字、“-”或“_”）。"_s);
    ServerSettings settings;
    QString password;
    if (!ServerSettings::fromUrl(args.at(1), &settings, &password))
        return tool.badArguments(u"“%1”不是 postgresql://用户@主机:端口/数据库 形式的地址。"_s.arg(args.at(1)));
    settings.room = room;
    QTemporaryDir own;
    if (!password.isEmpty()) {
        settings.passfile = passfilePath(own.path());
        QString why;
        if (!storePassword(settings.passfile, settings, password, &why))
            return tool.failed(why);
    } else if (!qEnvironmentVariableIsEmpty("PGPASSFILE")) {
        settings.passfile = qEnvironmentVariable("PGPASSFILE");
    } else {
        settings.passfile = QDir::homePath() + u"/.pgpass"_s;
    }

    records::RecordFile::OpenError openError = records::RecordFile::OpenError::None;
    const auto file = records::RecordFile::open(args.at(0), records::RecordFile::Sharing::Exclusive, &openError);
    if (!file) {
        switch (openError) {
        case records::RecordFile::OpenError::InUse:
            return tool.failed(u"记录数据库“%1”正被工作站使用，请先退出工作站再迁移。"_s.arg(args.at(0)));
        case records::RecordFile::OpenError::Missing:
            return tool.failed(u"找不到记录数据库“%1”（.edb 和 .edt 两个文件）。"_s.arg(args.at(0)));
        default:
            return tool.failed(u"“%1”不是记录数据库，或已损坏。"_s.arg(args.at(0)));
        }
    }
    QElapsedTimer shown;
    shown.start();
    const MigrationResult r = migrateFilePair(*file, settings, [&](int done, int total) {
        if (shown.elapsed() > 1000 || done == total) {
            tool.tell(u"已处理 %1/%2 份检查"_s.arg(done).arg(total));
            shown.restart();
        }
        return true;
    });
    const MigrationCounts& n = r.counts;
    tool.tell(u"本次新上传 %1 份，服务器上原已有 %2 份。"_s.arg(n.stored).arg(n.alreadyThere));
    if (!r.error.ok())
        return tool.failed(failureText(r.error, settings));
    tool.tell(u"本地数据库 %1 份检查；服务器上检查室 %2 共 %3 份，全科共 %4 份。"_s.arg(n.local)
                  .arg(room)
                  .arg(n.serverRoom)
                  .arg(n.serverTotal));
    if (n.stored + n.alreadyThere != n.local)
        return tool.failed(u"有 %1 份检查未能上传。"_s.arg(n.local - n.stored - n.alreadyThere));
    return app::CommandLineTool::Succeeded;
}
