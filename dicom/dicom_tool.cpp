// The station's DICOM services from the command line, for scripts and
// support: the same code the workstation uses.
//
//   ultrasound-dicom echo     --aet OWN --aec PEER --host HOST --port PORT
//   ultrasound-dicom worklist --aet OWN --aec PEER --host HOST --port PORT [--date YYYYMMDD] [--charset CS]
//   ultrasound-dicom send DB.edb (--id N | --last) --aet OWN --aec PEER --host HOST --port PORT
//
// Messages in Chinese on standard error, results on standard output (UTF-8);
// exit 0 on success, 1 when the work failed, 2 for wrong arguments.
#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/oflog.h>

#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "dicom/dicom_network.h"
#include "dicom/dicom_outbox.h"
#include "records/record_database.h"
#include "records/record_file.h"
#include "records/record_schema.h"
#include "records/record_session.h"

using namespace Qt::StringLiterals;

namespace {

// Both write UTF-8 whatever the console's locale: tell to standard error, out to standard output.
void tell(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }
void out(const QString& text) { std::fprintf(stdout, "%s\n", text.toUtf8().constData()); }

QString usageText()
{
    return u"用法：ultrasound-dicom echo --aet 本机AE --aec 对方AE --host 主机 --port 端口\n"
            "      ultrasound-dicom worklist --aet 本机AE --aec 对方AE --host 主机 --port 端口 [--date YYYYMMDD] "
            "[--charset GB18030]\n"
            "      ultrasound-dicom send 数据库.edb (--id 项目索引 | --last) --aet 本机AE --aec 对方AE --host 主机 --port 端口\n"
            "\n"
            "echo      测试与对方的连接（C-ECHO）\n"
            "worklist  查询当天（或 --date 指定日期）的超声工作列表，每位患者一行（UTF-8）\n"
            "send      把数据库中的一次检查（图片和报告 PDF）发送到 PACS\n"
            "--charset 对方回复未声明字符集时按此读取，默认 GB18030\n"
            "\n"
            "退出码：0 成功，1 失败，2 参数错误。"_s;
}

// Prints the reason and the full usage, and returns exit code 2.
int usage(const QString& why)
{
    tell(why);
    tell(usageText());
    return 2;
}

// Discards every Qt message, so only the tool's own lines reach the streams.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int main(int argc, char** argv)
{
    // Pictures and the report PDF are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    // DCMTK logs only fatal messages, keeping its output out of scripts' streams.
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s)) {
        out(usageText());
        return 0;
    }
    if (args.isEmpty())
        return usage(u"缺少命令：echo、worklist 或 send。"_s);
    const QString command = args.takeFirst();
    if (command != u"echo"_s && command != u"worklist"_s && command != u"send"_s)
        return usage(u"未知命令“%1”。"_s.arg(command));

    QString database;
    if (command == u"send"_s) {
        // For send, the database path must come right after the command, before any option.
        if (args.isEmpty() || args.first().startsWith(u"--"_s))
            return usage(u"send 需要数据库文件。"_s);
        database = args.takeFirst();
    }
    QString ownAe, host, charset = u"GB18030"_s;
    dicom::Peer peer;
    QDate date = QDate::currentDate();
    std::optional<int> id;
    bool last = false;
    // Every option except --last takes the next argument as its value. An option meant for another
    // command falls through to the unknown-option error; for example, worklist with --id 3 exits
    // 2.
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--last"_s) {
            last = true;
            continue;
        }
        if (args.isEmpty())
            return usage(u"选项“%1”缺少值。"_s.arg(arg));
        const QString value = args.takeFirst();
        bool ok = true;
        if (arg == u"--aet"_s)
            ownAe = value;
        else if (arg == u"--aec"_s)
            peer.aeTitle = value;
        else if (arg == u"--host"_s)
            peer.host = value;
        else if (arg == u"--port"_s) {
            peer.port = value.toInt(&ok);
            if (!ok || peer.port <= 0 || peer.port > 65535)
                return usage(u"端口“%1”不是 1 到 65535 之间的数。"_s.arg(value));
        } else if (arg == u"--date"_s && command == u"worklist"_s) {
            date = QDate::fromString(value, u"yyyyMMdd"_s);
            if (!date.isValid())
                return usage(u"日期“%1”不是 YYYYMMDD。"_s.arg(value));
        } else if (arg == u"--charset"_s && command == u"worklist"_s) {
            charset = value;
        } else if (arg == u"--id"_s && command == u"send"_s) {
            id = value.toInt(&ok);
            if (!ok || *id < 0)
                return usage(u"项目索引“%1”不是数。"_s.arg(value));
        } else {
            return usage(u"未知选项“%1”。"_s.arg(arg));
        }
    }
    if (!dicom::isValidAeTitle(ownAe) || !dicom::isValidAeTitle(peer.aeTitle))
        return usage(u"--aet 和 --aec 须为 1 到 16 个 ASCII 字符的 AE 名称。"_s);
    if (peer.host.isEmpty())
        return usage(u"缺少 --host。"_s);
    // The same 10-second timeout covers connecting and waiting for each answer.
    const int timeout = 10;

    if (command == u"echo"_s) {
        const dicom::Outcome o = dicom::echo(ownAe, peer, timeout);
        if (!o.ok()) {
            tell(o.message);
            return 1;
        }
        out(u"与 %1（%2:%3）连接正常。"_s.arg(peer.aeTitle, peer.host).arg(peer.port));
        return 0;
    }
    if (command == u"worklist"_s) {
        QList<dicom::WorklistEntry> entries;
        const dicom::Outcome o =
            dicom::queryWorklist(ownAe, peer, {date, date, u"US"_s, QString()}, charset, timeout, &entries);
        if (!o.ok()) {
            tell(o.message);
            return 1;
        }
        for (const dicom::WorklistEntry& e : std::as_const(entries)) {
            out(QStringList{e.name, e.patientId, e.sex, e.birthDate.toString(u"yyyyMMdd"_s), e.accessionNumber,
                            e.requestedProcedure, e.referringPhysician, e.department}
                    .join(u'\t'));
            if (e.undecodable)
                tell(u"注意：患者 %1 的文字无法按其字符集完整识别。"_s.arg(e.patientId));
        }
        tell(u"共 %1 位患者。"_s.arg(entries.size()));
        return 0;
    }

    // send
    if (id.has_value() == last)
        return usage(u"send 需要 --id 项目索引 或 --last 之一。"_s);
    records::RecordFile::OpenError error = records::RecordFile::OpenError::None;
    // The exclusive open fails with InUse while another program, such as the workstation, holds
    // the database.
    auto file = records::RecordFile::open(database, records::RecordFile::Sharing::Exclusive, &error);
    const QString shown = QDir::toNativeSeparators(database);
    if (!file) {
        tell(error == records::RecordFile::OpenError::InUse
                 ? u"数据库“%1”正被另一个程序使用（可能是工作站），请关闭它后再试。"_s.arg(shown)
             : error == records::RecordFile::OpenError::Missing ? u"找不到数据库“%1”或它的数据文件（.edt）。"_s.arg(shown)
                                                                : u"“%1”不是超声工作站的数据库，或已损坏。"_s.arg(shown));
        return 1;
    }
    if (records::RecordSession::needsUpgrade(*file)) {
        tell(u"数据库“%1”是旧版本的，请先用工作站登录一次完成升级。"_s.arg(shown));
        return 1;
    }
    records::RecordDatabase db(*file);
    namespace F = records::fieldname;
    int row = 0;
    if (last) {
        // Rows count from 1. The search walks back from the last row to the first row whose icon
        // marks an examination; row 0 means none was found.
        for (int r = file->count(); r >= 1 && row == 0; --r) {
            const int icon = file->readAt(r, F::icon()).toInt();
            if (icon == records::MaleExamIcon || icon == records::OtherExamIcon)
                row = r;
        }
    } else {
        // A row of 0, or a row that is not an examination, is reported as not being an
        // examination.
        row = db.itemRow(*id);
        const int icon = row ? file->readAt(row, F::icon()).toInt() : -1;
        if (icon != records::MaleExamIcon && icon != records::OtherExamIcon)
            row = 0;
    }
    if (row == 0) {
        tell(last ? u"数据库中没有检查记录。"_s : u"项目索引 %1 不是一次检查。"_s.arg(*id));
        return 1;
    }
    // Sending always uses UTF-8 here; --charset applies only to reading worklist replies.
    dicom::Settings settings;
    settings.ownAe = ownAe;
    settings.pacs = peer;
    settings.sendCharset = u"ISO_IR 192"_s;
    settings.timeoutSeconds = timeout;
    // Both accessors capture by reference; file and settings outlive the outbox inside main.
    dicom::Outbox outbox([&file] { return file.get(); }, [&settings] { return settings; });
    if (!outbox.attach()) {
        tell(u"数据库“%1”无法写入发送队列。"_s.arg(shown));
        return 1;
    }
    dicom::ExaminationToSend exam = dicom::examinationFromRecord(*file, row);
    exam.report.title = u"超声检查报告单"_s;
    QString buildError;
    QObject::connect(&outbox, &dicom::Outbox::buildFailed, &app, [&](int, const QString& why) { buildError = why; });
    QObject::connect(&outbox, &dicom::Outbox::idle, &app, [&] { app.quit(); });
    // With a one-hour base pause, a transient failure leaves the row waiting for the workstation
    // instead of being retried during this run.
    outbox.setRetryBase(3600 * 1000); // one try here; the workstation retries
    outbox.enqueue(exam);
    // The loop runs until idle, which fires once the first send has been answered and nothing is
    // left building.
    app.exec();
    const dicom::Outbox::Status st = outbox.status(exam.item);
    out(u"%1：%2（%3 个对象，已发送 %4 个）"_s.arg(exam.report.examination.name, dicom::Outbox::statusText(st)).arg(st.objects).arg(st.sent));
    if (!buildError.isEmpty())
        tell(buildError);
    // Exit code 1 unless every object of the examination was sent.
    if (st.state != dicom::Outbox::State::Sent) {
        if (!st.reason.isEmpty())
            tell(st.reason);
        return 1;
    }
    return 0;
}
