#pragma once
// The page 登录: create a record database (新建), point at an existing one
// (浏览) and log in with the shared password. Returning to this page while
// logged in locks the working pages until the password is given again.
//
// The page opens the database in the record session it is given and says
// what happened through its signals; the workstation shell enables the
// working pages, changes the page and offers a password.

#include "app/ui/page.h"
#include "records/record_session.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace records {

class LoginPage : public app::Page {
    Q_OBJECT
public:
    LoginPage(app::AppContext& context, records::RecordSession& session, QWidget* parent);

    // A database was opened with the right password in this run.
    bool isLoggedIn() const { return m_loggedIn; }

    // Returning to this page while logged in: the working pages rest until
    // the password is given again (locked()); the database stays open.
    void lock();

    // Shows a password just chosen in the password box, masked, ready for 登录.
    void showChosenPassword(const QString& password);

    void newDatabase();
    void chooseDatabase();
    // Starts the login; the database opens on a worker thread and
    // loginFinished() follows (after loggedIn() when it succeeded).
    void login();
    bool opening() const { return m_opening; }
    void unlock(const QString& entered);
    void warnOfShortDiskSpace(const QString& path);

Q_SIGNALS:
    // The database is open and the password was right.
    void loggedIn();
    // Back on this page while logged in: the working pages rest.
    void locked();
    // The password was given again after a lock.
    void unlocked();
    // 新建 created a database while no login password is set.
    void databaseCreatedWithoutPassword();
    // A login started with 登录 has ended, logged in or not (after its message).
    void loginFinished(bool loggedIn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the password box shows: the prompt for a workstation without a
    // password (drawn in the box, not its value), or masked entry.
    enum class PasswordBox { Prompt, Entry };
    void setPasswordBox(PasswordBox state);
    QString enteredPassword() const;
    void opened(const QString& path, records::RecordSession::OpenResult result);
    void showUpgradeNotice(bool on);
    void passwordBoxTouched();

    records::RecordSession& m_session;
    bool m_loggedIn = false;
    bool m_opening = false;
    PasswordBox m_passwordBox = PasswordBox::Entry;

    QLineEdit* m_password = nullptr;
    QLabel* m_databaseLabel = nullptr;
    QLineEdit* m_database = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_login = nullptr;
    QLabel* m_firstUseHint = nullptr;
    QLabel* m_upgradeNotice = nullptr;
    QLabel* m_upgradePicture = nullptr;
    bool m_shownOnce = false;
};

} // namespace records
