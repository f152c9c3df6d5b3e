// Export and backup of a record database that no workstation holds open,
// for scripted nightly runs. The same code as the records and settings
// pages, the same messages (on standard error); exit status 0 only on success.
//
//   ultrasound-export DB.edb OUT.xls|OUT.xlsx [--from YYYY-MM-DD] [--to YYYY-MM-DD]
//                     [--department NAME] [--patient NAME --sex 男|女]
//   ultrasound-export DB.edb --backup FOLDER
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStringList>

#include <optional>

#include "app/command_line_tool.h"
#include "records/export/record_export.h"
#include "records/record_backup.h"
#include "records/record_session.h"

using namespace Qt::StringLiterals;
using namespace records;

namespace {

// Builds the tool's name and help text once, on first call; tell, usage and the failure paths all
// share it.
const app::CommandLineTool& tool()
{
    static const app::CommandLineTool t(
        u"ultrasound-export"_s,
        u"ultrasound-export 数据库.edb 输出.xls|输出.xlsx [--from YYYY-MM-DD] [--to YYYY-MM-DD] "
        "[--department 科室] [--patient 姓名 --sex 男|女]\n"
        "      ultrasound-export 数据库.edb --backup 文件夹\n"
        "把数据库中的检查记录导出为电子表格，或备份数据库。工作站正打开的数据库会被拒绝。\n"
        "退出码：0 成功，1 失败，2 参数有误。"_s);
    return t;
}

void tell(const QString& text) { tool().tell(text); }

// An empty reason passes an empty list, so badArguments reports no reason line; main returns its
// result directly as the exit status.
int usage(const QString& why)
{
    return tool().badArguments(why.isEmpty() ? QStringList() : QStringList{why});
}

// Opens the database exclusively, so one a workstation holds open is reported as in use. Every
// failure prints its own message and yields null.
std::unique_ptr<RecordFile> openDatabase(const QString& path)
{
    RecordFile::OpenError error = RecordFile::OpenError::None;
    auto file = RecordFile::open(path, RecordFile::Sharing::Exclusive, &error);
    const QString shown = QDir::toNativeSeparators(path);
    switch (error) {
    case RecordFile::OpenError::None: break;
    case RecordFile::OpenError::Missing:
        tool().failed(u"找不到数据库“%1”或它的数据文件（.edt）。"_s.arg(shown));
        return nullptr;
    case RecordFile::OpenError::InUse:
        tool().failed(u"数据库“%1”正被另一个程序使用（可能是工作站），请关闭它后再试。"_s.arg(shown));
        return nullptr;
    case RecordFile::OpenError::NotARecordDatabase:
        tool().failed(u"“%1”不是超声工作站的数据库，或已损坏。"_s.arg(shown));
        return nullptr;
    }
    // An old database is refused rather than upgraded here; the file null check covers an open
    // that reports no error yet returns nothing.
    if (file && RecordSession::needsUpgrade(*file)) {
        tool().failed(u"数据库“%1”是旧版本的，请先用工作站登录一次完成升级。"_s.arg(shown));
        return nullptr;
    }
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    tool();
    QCoreApplication app(argc, argv);
    // Drops the program name, so args[0] is the database, taken as is even if it starts with "--".
    QStringList args = app.arguments().mid(1);
    if (app::CommandLineTool::asksForHelp(args))
        return tool().help();
    // Only the database plus one more argument is checked here; the loop and the checks after it
    // catch the rest.
    if (args.size() < 2)
        return usage({});
    const QString database = args.takeFirst();

    QString output, backupFolder;
    ExportFilter filter;
    // Wide default bounds mean that without --from or --to every date is included. A repeated
    // option simply overwrites the earlier value, and from later than to is not rejected here.
    filter.from = QDate(1000, 1, 1);
    filter.to = QDate(9998, 12, 31);
    bool sexGiven = false;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        // Consumes the next argument whatever it looks like: "--department --from" sets the
        // department to "--from". Returns nullopt only when the option is the last argument.
        auto value = [&]() -> std::optional<QString> {
            if (args.isEmpty())
                return std::nullopt;
            return args.takeFirst();
        };
        if (arg == u"--from"_s || arg == u"--to"_s) {
            const auto text = value();
            const QDate day = text ? QDate::fromString(*text, u"yyyy-MM-dd"_s) : QDate();
            if (!day.isValid())
                return usage(u"%1 需要一个日期，形如 2024-03-05。"_s.arg(arg));
            (arg == u"--from"_s ? filter.from : filter.to) = day;
        } else if (arg == u"--department"_s) {
            // An empty department name is accepted, unlike an empty patient name.
            const auto text = value();
            if (!text)
                return usage(u"--department 需要一个科室名称。"_s);
            filter.department = *text;
        } else if (arg == u"--patient"_s) {
            const auto text = value();
            if (!text || text->isEmpty())
                return usage(u"--patient 需要一个姓名。"_s);
            filter.thisPerson = true;
            filter.personName = *text;
        } else if (arg == u"--sex"_s) {
            const auto text = value();
            if (!text || (*text != u"男"_s && *text != u"女"_s))
                return usage(u"--sex 只能是“男”或“女”。"_s);
            filter.personSex = *text;
            sexGiven = true;
        } else if (arg == u"--backup"_s) {
            const auto text = value();
            if (!text)
                return usage(u"--backup 需要一个文件夹。"_s);
            backupFolder = *text;
        } else if (!arg.startsWith(u"--"_s) && output.isEmpty()) {
            output = arg;
        } else {
            return usage(u"不认识的参数：%1"_s.arg(arg));
        }
    }
    // Either both or neither of --patient and --sex must be given.
    if (filter.thisPerson != sexGiven)
        return usage(u"--patient 和 --sex 要一起给出。"_s);
    // Exactly one of an output file and a backup folder, never both or none.
    if (output.isEmpty() == backupFolder.isEmpty())
        return usage(u"请给出一个导出文件（.xls 或 .xlsx），或者 --backup 文件夹，二者选一。"_s);
    // Case-insensitive, so "OUT.XLSX" passes.
    if (!output.isEmpty() && !output.endsWith(u".xls"_s, Qt::CaseInsensitive)
        && !output.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return usage(u"导出文件的名称要以 .xls 或 .xlsx 结尾。"_s);

    // Every argument is checked before the database is opened, so bad arguments never touch it.
    const auto file = openDatabase(database);
    if (!file)
        return app::CommandLineTool::Failed;

    if (!backupFolder.isEmpty()) {
        const BackupResult result = backupDatabase(*file, database, backupFolder, QDateTime::currentDateTime());
        if (!result.ok())
            return tool().failed(result.message);
        tell(result.message);
        // The backup's path goes alone on standard output, so a script can capture it apart from
        // the messages.
        app::CommandLineTool::writeOut(QDir::toNativeSeparators(result.path) + u'\n');
        return app::CommandLineTool::Succeeded;
    }

    const ExportOutcome outcome = exportExaminations(*file, filter, output);
    if (!outcome.written())
        return tool().failed(outcome.message);
    tell(u"已导出%1条检查记录到“%2”。"_s.arg(outcome.rows).arg(QDir::toNativeSeparators(output)));
    return app::CommandLineTool::Succeeded;
}
