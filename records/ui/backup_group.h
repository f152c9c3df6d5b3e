#pragma once
// The group 数据库备份 of the page 设置: the backup folder, "立即备份",
// "登录时自动备份" keeping the last few backups, and "恢复备份".
//
// A backup runs on a worker thread with the record connection, a restore's
// copy on one of its own; the window paints but takes no input meanwhile
// (filing, deleting and upgrading wait until it is done), with a progress
// dialog whose 取消 keeps nothing of the copy.

#include <QGroupBox>

#include <functional>
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace app {
class AppContext;
}

namespace records {

class RecordSession;
struct BackupResult;

class BackupGroup : public QGroupBox {
    Q_OBJECT
public:
    BackupGroup(app::AppContext& context, records::RecordSession& session, QWidget* page);

    // "选择..." beside the folder box.
    void chooseFolder();
    // "立即备份". Like the others it returns at once; backupFinished()
    // follows the message.
    void backUpNow();
    // After each login: the day's backup when the option is on and none was
    // made today, then the oldest beyond the kept number go.
    void backUpAtLogin();
    // "恢复备份": choose a backup, choose where the copy goes, copy it and
    // open the copy as the working database.
    void restore();

Q_SIGNALS:
    // The working database is now the restored copy at path.
    void databaseReplaced(const QString& path);
    // A backup or a restore has ended, after its message.
    void backupFinished();

public:
    bool running() const { return m_running; }

private:
    void runBackup(bool quiet, std::function<void(const records::BackupResult&)> done);
    void restored(const records::BackupResult& result);
    QString folder() const;

    app::AppContext& m_context;
    records::RecordSession& m_session;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_now = nullptr;
    QCheckBox* m_atLogin = nullptr;
    QSpinBox* m_kept = nullptr;
    QPushButton* m_restore = nullptr;
    bool m_running = false;
};

} // namespace records
