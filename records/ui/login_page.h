#pragma once
// The page 登录: create a record database (新建), point at an existing one
// (浏览) and log in with the shared password. Returning to this page while
// logged in locks the working pages until the password is given again.

#include "app/ui/page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class LoginPage : public Page {
    Q_OBJECT
public:
    LoginPage(AppContext& context, QWidget* parent);

    // Returning to this page while logged in: the working pages are disabled
    // until the password is given again; the database stays open.
    void lock();

    void newDatabase();
    void chooseDatabase();
    void Login();
    void Unlock(const QString& entered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showUpgradeNotice(bool on);
    void enableWorkingPages(bool on);
    void showDiagnosisPage();
    QTabWidget* mainPages() const;
    void passwordBoxTouched();
    void passwordChosen(const QString& password);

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
