/*
 * Builds the backup group's controls and runs its three actions. A changed option is written to
 * the settings at once, and the control goes back to the stored value when the write fails.
 * backUpNow and backUpAtLogin both go through runBackup, which runs backupDatabase on the record
 * connection and reports to a callback. restore copies a backup on a work of its own, then
 * restored opens the copy in place of the current database and falls back to the previous one if
 * the copy does not open. m_running is set while any of these is under way, and each action
 * returns at once while it is.
 */
#include "records/ui/backup_group.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include "app/clock.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "records/login_rules.h"
#include "records/record_backup.h"
#include "records/record_session.h"
#include "records/ui/database_opening.h"
#include "records/ui/record_work.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

// Places inside the group.
const app::Placement kFolderLabel{{10, 24, 80, 24}, {12, 26, 96, 28}};
const app::Placement kFolder{{90, 24, 300, 24}, {110, 26, 380, 28}};
const app::Placement kChoose{{396, 24, 74, 24}, {496, 26, 92, 28}};
const app::Placement kNow{{10, 58, 110, 26}, {12, 64, 130, 30}};
const app::Placement kAtLogin{{136, 58, 140, 26}, {160, 64, 170, 30}};
const app::Placement kKeptLabel{{280, 58, 40, 26}, {336, 64, 48, 30}};
const app::Placement kKept{{320, 58, 60, 26}, {384, 64, 70, 30}};
const app::Placement kKeptUnit{{384, 58, 30, 26}, {458, 64, 30, 30}};
const app::Placement kRestore{{10, 96, 110, 26}, {12, 106, 130, 30}};
const app::Placement kNote{{136, 92, 334, 52}, {160, 100, 428, 66}};

// The auto-backup flag is stored as this text when on and as an empty value when off; the
// constructor takes any non-empty value as checked.
QString flagOn() { return u"1"_s; }

} // namespace

BackupGroup::BackupGroup(app::AppContext& context, records::RecordSession& session, QWidget* page)
    : QGroupBox(u"数据库备份"_s, page)
    , m_context(context)
    , m_session(session)
{
    const app::Layout l = context.layout();
    // Named and placed by the settings page.

    auto* folderLabel = new QLabel(u"备份文件夹"_s, this);
    app::placeControl(folderLabel, l, "备份文件夹标签", kFolderLabel);
    m_folder = new QLineEdit(this);
    app::placeControl(m_folder, l, "备份文件夹编辑框", kFolder);
    m_folder->setReadOnly(true);
    m_folder->setText(QDir::toNativeSeparators(context.settings().read(app::SettingKey::BackupFolder)));
    m_choose = new QPushButton(u"选择..."_s, this);
    app::placeControl(m_choose, l, "备份文件夹按钮", kChoose);

    m_now = new QPushButton(u"立即备份"_s, this);
    app::placeControl(m_now, l, "立即备份按钮", kNow);
    m_atLogin = new QCheckBox(u"登录时自动备份"_s, this);
    app::placeControl(m_atLogin, l, "登录时自动备份复选框", kAtLogin);
    m_atLogin->setChecked(!context.settings().read(app::SettingKey::BackupAtLogin).isEmpty());
    auto* keptLabel = new QLabel(u"保留"_s, this);
    app::placeControl(keptLabel, l, "备份保留标签", kKeptLabel);
    m_kept = new QSpinBox(this);
    app::placeControl(m_kept, l, "备份保留数框", kKept);
    m_kept->setRange(1, 365);
    // A stored count outside the spin box's range is clamped into it: a stored 0 shows as 1, a
    // stored 500 as 365.
    m_kept->setValue(qBound(1, context.settings().readInt(app::SettingKey::BackupsKept), 365));
    auto* keptUnit = new QLabel(u"份"_s, this);
    app::placeControl(keptUnit, l, "备份保留单位标签", kKeptUnit);

    m_restore = new QPushButton(u"恢复备份"_s, this);
    app::placeControl(m_restore, l, "恢复备份按钮", kRestore);
    auto* note = new QLabel(u"备份写到另一个文件夹（最好在另一块磁盘上）。恢复时复制到新的位置并打开，不会覆盖正在使用的数据库。"_s, this);
    app::placeControl(note, l, "数据库备份说明标签", kNote);
    note->setWordWrap(true);

    connect(m_choose, &QPushButton::clicked, this, &BackupGroup::chooseFolder);
    connect(m_now, &QPushButton::clicked, this, &BackupGroup::backUpNow);
    connect(m_restore, &QPushButton::clicked, this, &BackupGroup::restore);
    connect(m_atLogin, &QCheckBox::toggled, this,
            [this](bool on) {
                // The box shows what the settings file holds.
                if (!m_context.settings().write(app::SettingKey::BackupAtLogin, on ? flagOn() : QString())) {
                    // The blocker keeps the reverting setChecked from firing toggled again and
                    // retrying the write.
                    const QSignalBlocker quiet(m_atLogin);
                    m_atLogin->setChecked(!on);
                }
            });
    connect(m_kept, &QSpinBox::valueChanged, this,
            [this](int n) {
                if (!m_context.settings().write(app::SettingKey::BackupsKept, QString::number(n))) {
                    const QSignalBlocker quiet(m_kept);
                    // On a failed write the box goes back to the stored count, clamped as in the
                    // constructor, without re-entering this handler.
                    m_kept->setValue(qBound(1, m_context.settings().readInt(app::SettingKey::BackupsKept), 365));
                }
            });
}

QString BackupGroup::folder() const
{
    return m_context.settings().read(app::SettingKey::BackupFolder);
}

void BackupGroup::chooseFolder()
{
    const QString chosen = app::dialogs::folderName(this, u"选择备份文件夹"_s, folder());
    // An empty name leaves the setting and the box as they were.
    if (chosen.isEmpty())
        return;
    const QString databasePath = m_session.openDatabasePath();
    // The folder is checked against the database only when one is open; with none open, any chosen
    // folder is written.
    if (!databasePath.isEmpty()) {
        const QString refusal = records::backupFolderRefusal(chosen, databasePath);
        if (!refusal.isEmpty()) {
            app::dialogs::information(this, app::dialogs::noticeTitle(), refusal);
            return;
        }
    }
    // The box changes only once the setting is written, so it never shows a folder the settings
    // file does not hold.
    if (!m_context.settings().write(app::SettingKey::BackupFolder, chosen))
        return;
    m_folder->setText(QDir::toNativeSeparators(chosen));
}

void BackupGroup::runBackup(bool quiet, std::function<void(const records::BackupResult&)> done)
{
    // Set before the work starts and cleared only in the answer callback, so the handlers of all
    // three buttons ignore clicks meanwhile.
    m_running = true;
    // The file, paths and time are read here on the window thread and captured by value; the
    // worker lambda uses only these.
    const records::RecordFile* file = m_session.file();
    const QString databasePath = m_session.openDatabasePath();
    const QString target = folder();
    const QDateTime now = app::Clock::current().now();
    // quiet changes only the third value handed to the work: 1500 instead of 400.
    records::runOnRecordConnection<records::BackupResult>(
        m_session, this, {u"正在备份数据库……"_s, true, quiet ? 1500 : 400},
        [file, databasePath, target, now](app::LongWork& work) {
            return records::backupDatabase(*file, databasePath, target, now, work.progressSteps());
        },
        [this, done = std::move(done)](records::BackupResult result) {
            // Cleared before done and backupFinished run, so a handler of either may start another
            // action.
            m_running = false;
            done(result);
            Q_EMIT backupFinished();
        });
}

void BackupGroup::backUpNow()
{
    if (m_running)
        return;
    if (!m_session.file()) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), u"还没有打开数据库，不能备份。"_s);
        return;
    }
    // With no folder set the user is asked for one; cancelling or a refused folder leaves it empty
    // and nothing is backed up.
    if (folder().isEmpty()) {
        chooseFolder();
        if (folder().isEmpty())
            return;
    }
    runBackup(false, [this](const records::BackupResult& r) {
        switch (r.status) {
        case records::BackupResult::Done: app::dialogs::information(this, app::dialogs::doneTitle(), r.message); break;
        case records::BackupResult::Stopped: m_context.setHint(r.message); break;
        case records::BackupResult::Refused: app::dialogs::information(this, app::dialogs::noticeTitle(), r.message); break;
        case records::BackupResult::Failed: app::dialogs::error(this, app::dialogs::errorTitle(), r.message); break;
        }
    });
}

void BackupGroup::backUpAtLogin()
{
    // Each of these returns without a message: a run under way, the option off, or no open
    // database.
    if (m_running || !m_atLogin->isChecked() || !m_session.file())
        return;
    const QString databasePath = m_session.openDatabasePath();
    // At most one automatic backup a day: when hasBackupOfDay finds one for this database and
    // today's date, nothing runs.
    if (folder().isEmpty() || records::hasBackupOfDay(folder(), databasePath, app::Clock::current().now().date()))
        return;
    // Started once the login is through with the connection (the pages and
    // the sending queue take the new database up first): the backup then
    // has it to itself.
    m_running = true;
    // m_running stays set over the zero-delay timer so no other action starts in between; the
    // timer clears it before checking again.
    QTimer::singleShot(0, this, [this, databasePath] {
        m_running = false;
        // The database may have been closed or replaced before the timer fired; then this login's
        // backup is skipped.
        if (!m_session.file() || m_session.openDatabasePath() != databasePath)
            return;
        runBackup(true, [this, databasePath](const records::BackupResult& r) {
            if (r.ok()) {
                // The oldest go only once today's backup is there and checked.
                records::removeOldBackups(folder(), databasePath, m_kept->value(), databasePath);
                m_context.setHint(u"已自动备份数据库（%1条检查记录）。"_s.arg(r.examinations));
                return;
            }
            // A stopped backup shows no message; any other failure is shown as an error.
            if (r.status != records::BackupResult::Stopped)
                app::dialogs::error(this, app::dialogs::errorTitle(), u"登录时的自动备份没有完成。\n%1"_s.arg(r.message));
        });
    });
}

void BackupGroup::restore()
{
    if (m_running)
        return;
    const QString backup = app::dialogs::openFileName(this, u"选择要恢复的备份"_s, folder(), login::databaseFilter());
    if (backup.isEmpty())
        return;
    const QString target = app::dialogs::saveFileName(this, u"恢复到"_s, QFileInfo(m_session.openDatabasePath()).absolutePath(),
                                                 login::databaseFilter());
    if (target.isEmpty())
        return;
    // The extension is added unless the name already ends with .edb in any case: "copy" becomes
    // "copy.edb", "COPY.EDB" stays as it is.
    const QString targetPath = target.endsWith(u".edb"_s, Qt::CaseInsensitive) ? target : target + u".edb"_s;

    m_running = true;
    const QString openPath = m_session.openDatabasePath();
    // The copy reads and writes files of its own: the open connection stays
    // where it is, and the window takes no input until the copy is done.
    app::runShownWork<records::BackupResult>(
        this, {u"正在恢复备份……"_s, true, 400},
        [backup, targetPath, openPath](app::LongWork& work) {
            return records::restoreBackup(backup, targetPath, openPath, work.progressSteps());
        },
        [this](records::BackupResult r) { restored(r); });
}

void BackupGroup::restored(const records::BackupResult& r)
{
    // On any status other than ok the group is free again at once; Failed gets an error dialog,
    // every other status a notice.
    if (!r.ok()) {
        m_running = false;
        if (r.status == records::BackupResult::Failed)
            app::dialogs::error(this, app::dialogs::errorTitle(), r.message);
        else
            app::dialogs::information(this, app::dialogs::noticeTitle(), r.message);
        Q_EMIT backupFinished();
        return;
    }
    // The restored copy becomes the working database; the backup itself is
    // never opened as one.
    const QString previous = m_session.openDatabasePath();
    // previous is read before this call because openInBackground closes the session first; it is
    // the path reopened if the copy fails to open. No upgrade notice is passed.
    records::openInBackground(m_session, r.path, this, {}, [this, r, previous](records::RecordSession::OpenResult opened) {
        if (opened == records::RecordSession::OpenResult::Ready) {
            m_running = false;
            // Unsaved, the next start offers the database before.
            const bool kept = m_context.settings().write(app::SettingKey::DatabasePath, r.path);
            Q_UNUSED(kept)
            app::dialogs::information(this, app::dialogs::doneTitle(), r.message + u"\n现在使用的就是恢复的数据库。"_s);
            Q_EMIT databaseReplaced(r.path);
            Q_EMIT backupFinished();
            return;
        }
        // Shared by two paths: the copy failed with no previous database, or it failed and the
        // previous one was opened again.
        const auto failed = [this, r] {
            m_running = false;
            app::dialogs::error(this, app::dialogs::errorTitle(), u"%1\n但打开它失败了，仍在使用原来的数据库。"_s.arg(r.message));
            Q_EMIT backupFinished();
        };
        // With no previous database there is nothing to fall back to.
        if (previous.isEmpty()) {
            failed();
            return;
        }
        // A second background open; its Ready means the old database is in use again, as failed's
        // message says.
        records::openInBackground(m_session, previous, this, {}, [this, r, failed](records::RecordSession::OpenResult back) {
            if (back == records::RecordSession::OpenResult::Ready) {
                failed();
                return;
            }
            // Neither opens: the user must know that nothing is being filed.
            m_running = false;
            app::dialogs::error(this, app::dialogs::errorTitle(),
                           u"%1\n恢复的数据库和原来的数据库都未能打开，请在登录页重新选择数据库。"_s.arg(r.message));
            Q_EMIT backupFinished();
        });
    });
}

} // namespace records
