#include "records/login_rules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include "app/password.h"
#include "records/record_file.h"
#include "records/record_session.h"
#include "records/record_tables.h"
#include "records/record_schema.h"

using namespace Qt::StringLiterals;

namespace records {

namespace login {

QString noPasswordPrompt() { return u"未设密码可直接登录"_s; }
QString noDatabaseText() { return u"数据库未指定"_s; }
QString firstUseHint() { return u"如果首次使用本软件，请先点击新建按钮，新建一超声数据库后再登录。"_s; }
QString upgradeNoticeText() { return u" 正在升级数据库，请勿关闭软件！"_s; }
QString databaseFilter() { return u"数据库文件（*.edb）(*.edb)"_s; }

QString wrongPasswordMessage() { return u"密码有误，请重新填写。"_s; }
QString wrongUnlockPasswordMessage() { return u"您输入的密码不正确。"_s; }
QString noDatabaseMessage()
{
    return u"请点击新建按钮新建一数据库，或点击浏览按钮指定本软件以前创建的数据库。"_s;
}
QString openFailedMessage()
{
    return u"数据库不正确！\r\n请点击新建按钮新建一个数据库，或点击浏览按钮指定本软件以前创建的数据库。"_s;
}
namespace {
// The SQLite header of a file: its magic and the application id (at byte 68,
// big-endian) that marks our two files.
bool hasOurHeader(const QString& path, int applicationId)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(100);
    if (head.size() < 100 || !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return false;
    const auto b = [&](int i) { return quint32(quint8(head.at(i))); };
    return int((b(68) << 24) | (b(69) << 16) | (b(70) << 8) | b(71)) == applicationId;
}
} // namespace

OpenFailure openFailure(const QString& edbPath)
{
    if (!QFileInfo(edbPath).isFile())
        return OpenFailure::MissingDatabase;
    if (!QFileInfo(records::RecordFile::dataPathFor(edbPath)).isFile())
        return OpenFailure::MissingDataFile;
    if (!hasOurHeader(edbPath, records::detail::kFieldFileId))
        return OpenFailure::Foreign;
    return OpenFailure::Damaged;
}

QString upgradeBackupPresentMessage(const QString& edbPath)
{
    return u"数据库旁边有一份升级前的备份“%1”。当前数据库完好，已照常打开，两份都原样保留；"
           u"确认不再需要时可自行删除这份备份（.edb和.edt两个文件）。"_s
        .arg(QFileInfo(records::RecordSession::backupPath(edbPath)).fileName());
}

QString damagedDatabaseWarning(const QString& found)
{
    return u"检查发现当前数据库有损坏（%1）。\r\n"
           u"已录入的记录仍可查看，但请尽快从最新的完好备份恢复（设置页备份栏的“恢复”），"
           u"在此之前不要删除旧的备份；自动备份会拒绝备份已损坏的数据库。"_s
        .arg(found.left(200));
}

QString openFailedMessage(const QString& edbPath)
{
    const QString shown = QDir::toNativeSeparators(edbPath);
    switch (openFailure(edbPath)) {
    case OpenFailure::MissingDatabase:
        return u"找不到数据库“%1”。\r\n请点击浏览按钮指定本软件以前创建的数据库，或点击新建按钮新建一个数据库。"_s.arg(shown);
    case OpenFailure::MissingDataFile:
        return u"找不到数据库“%1”的数据文件“%2”。\r\n数据文件（.edt）须与数据库（.edb）放在同一文件夹中，请把它找回放好后再登录。"_s
            .arg(shown, QFileInfo(records::RecordFile::dataPathFor(edbPath)).fileName());
    case OpenFailure::Foreign:
        return u"“%1”不是本软件的数据库。\r\n请点击浏览按钮指定本软件以前创建的数据库，或点击新建按钮新建一个数据库。"_s.arg(shown);
    case OpenFailure::Damaged:
        break;
    }
    return u"数据库“%1”已损坏，无法打开。原数据库文件保持原样，不会被删除。\r\n"
           u"请从最新的完好备份恢复（设置页备份栏的“恢复”）。如需先新建数据库，请另取一个文件名，原数据库仍会保留。"_s
        .arg(shown);
}

QString databaseInUseMessage(const QString& path)
{
    return u"数据库“%1”正被另一个程序使用，请先关闭那个程序再登录。"_s.arg(path);
}
QString upgradeQuestion()
{
    return u"当前数据库需要升级以适应新版软件，升级过程可能要几分钟至十几分钟，请问是否升级？"_s;
}
QString upgradeQuestionTitle() { return u"提示："_s; }
QString upgradeFailedMessage()
{
    return u"数据库升级未能完成，原数据库保持不变。\r\n请检查磁盘空间后重新登录。"_s;
}

QString replaceDatabaseQuestion(const QString& path)
{
    return u"数据库“%1”已存在，新建将删除其中的全部记录。\r\n是否替换？"_s.arg(path);
}

QString createFailedMessage(const QString& path)
{
    return u"数据库“%1”创建失败！\r\n请检查该文件夹能否写入、磁盘是否已满。"_s.arg(path);
}

StartState startState(const QString& passwordHash, const QString& databasePath)
{
    StartState s;
    s.passwordMasked = !passwordHash.isEmpty();
    s.passwordText = s.passwordMasked ? QString() : noPasswordPrompt();
    if (databasePath.isEmpty()) {
        s.databaseText = noDatabaseText();
        s.firstUseHintVisible = true;
    } else {
        s.databaseText = withEdbSuffix(databasePath);
    }
    return s;
}

QString withEdbSuffix(const QString& path)
{
    if (path.contains(u".edb"_s, Qt::CaseInsensitive))
        return path;
    return path + u".edb"_s;
}

QString backupLoginQuestion(const QString& path)
{
    return u"“%1”是数据库的备份。\r\n在备份上登录并记录、删除，备份就不再是备份时的样子。"
           u"要使用备份中的记录，请在设置页用“恢复备份”复制一份再登录。\r\n是否仍要登录这个备份？"_s
        .arg(QDir::toNativeSeparators(path));
}

QString newDatabasePath(const QString& chosen)
{
    return withEdbSuffix(chosen);
}

bool replacesUnconfirmedDatabase(const QString& chosen, const QString& path)
{
    return path != chosen && (QFileInfo::exists(path) || QFileInfo::exists(records::RecordFile::dataPathFor(path)));
}

bool passwordAccepted(const QString& passwordHash, const QString& entered, bool boxShowsPrompt)
{
    if (passwordHash.isEmpty())
        return entered.isEmpty() || boxShowsPrompt;
    return app::verifyPassword(passwordHash, entered);
}

bool unlockAccepted(const QString& passwordHash, const QString& entered)
{
    if (passwordHash.isEmpty())
        return entered.isEmpty();
    return app::verifyPassword(passwordHash, entered);
}

bool noDatabaseGiven(const QString& path) { return path.isEmpty() || path == noDatabaseText(); }

bool diskSpaceShort(qint64 freeBytes, double bytesPerDay)
{
    constexpr qint64 oneGB = 1024LL * 1024 * 1024;
    return freeBytes >= 0 && (freeBytes < oneGB || double(freeBytes) < 30.0 * bytesPerDay);
}

QString diskSpaceWarning(qint64 freeBytes, double bytesPerDay)
{
    const QString free = QString::number(double(freeBytes) / (1024.0 * 1024 * 1024), 'f', 1);
    QString text = u"记录库所在磁盘的剩余空间只有 %1 GB"_s.arg(free);
    if (bytesPerDay > 0)
        text += u"，按近期的存档量约可再用 %1 天"_s.arg(qint64(double(freeBytes) / bytesPerDay));
    return text + u"。\r\n请清理该磁盘，或将记录库备份后移到空间较大的磁盘，以免存档失败。"_s;
}

double recentBytesPerDay(const records::RecordFile& file)
{
    const int n = file.count();
    if (n == 0)
        return 0;
    const double bytes = double(QFileInfo(file.path()).size() + QFileInfo(records::RecordFile::dataPathFor(file.path())).size());
    QDateTime first, last;
    int exams = 0;
    namespace fn = records::fieldname;
    file.scan({fn::examTime()}, records::Field(fn::itemIndex()) >= n - 1000,
              [&](int, const QVariantList& v) {
                  const QDateTime t = v.at(0).toDateTime();
                  if (!t.isValid())
                      return;
                  ++exams;
                  if (!first.isValid() || t < first)
                      first = t;
                  if (!last.isValid() || t > last)
                      last = t;
              },
              false, false);
    if (exams == 0)
        return 0;
    const double days = std::max<qint64>(1, first.daysTo(last));
    return bytes / n * exams / days;
}

qint64 freeDiskBytes(const QString& path)
{
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

} // namespace login

} // namespace records
