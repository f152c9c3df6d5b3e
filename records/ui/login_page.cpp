#include "records/ui/login_page.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "app/clock.h"
#include "app/password.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"
#include "app/ui/layout.h"
#include "records/login_rules.h"
#include "records/record_backup.h"
#include "records/record_session.h"
#include "records/ui/database_opening.h"

using namespace Qt::StringLiterals;

namespace records {

namespace {

const app::Placement kPasswordLabel{{300, 190, 80, 26}, {390, 250, 96, 30}};
const app::Placement kPasswordBox{{384, 190, 220, 26}, {490, 250, 280, 30}};
const app::Placement kLoginButton{{616, 188, 126, 30}, {786, 248, 154, 34}};
const app::Placement kDatabaseLabel{{300, 232, 80, 26}, {390, 300, 96, 30}};
const app::Placement kDatabaseBox{{384, 232, 220, 26}, {490, 300, 280, 30}};
const app::Placement kNewButton{{616, 230, 60, 30}, {786, 298, 74, 34}};
const app::Placement kBrowseButton{{682, 230, 60, 30}, {866, 298, 74, 34}};
const app::Placement kFirstUseHint{{230, 290, 540, 24}, {300, 370, 700, 28}};
const app::Placement kUpgradePicture{{300, 330, 28, 28}, {390, 420, 32, 32}};
const app::Placement kUpgradeNotice{{332, 330, 320, 28}, {426, 420, 400, 32}};

// The sonographers' files live in the documents folder.
QString documentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

} // namespace

LoginPage::LoginPage(app::AppContext& context, records::RecordSession& session, QWidget* parent)
    : app::Page(context, parent)
    , m_session(session)
{
    const app::Layout l = context.layout();

    auto* passwordLabel = new QLabel(u"登录密码"_s, this);
    app::placeControl(passwordLabel, l, "登录密码标签", kPasswordLabel);
    m_password = new QLineEdit(this);
    app::placeControl(m_password, l, "登陆码编辑框", kPasswordBox);
    m_password->installEventFilter(this);

    m_databaseLabel = new QLabel(u"数据库"_s, this);
    app::placeControl(m_databaseLabel, l, "数据库标签", kDatabaseLabel);
    m_database = new QLineEdit(this);
    app::placeControl(m_database, l, "数据库编辑框", kDatabaseBox);
    // Chosen with 新建 or 浏览, never typed: a mistyped path would only
    // end in the open-failure message.
    m_database->setReadOnly(true);

    m_new = new QPushButton(u"新建"_s, this);
    app::placeControl(m_new, l, "新建数据库按钮", kNewButton);
    m_browse = new QPushButton(u"浏览"_s, this);
    app::placeControl(m_browse, l, "浏览数据库按钮", kBrowseButton);
    m_login = new QPushButton(u"登录"_s, this);
    app::placeControl(m_login, l, "确定登录按钮", kLoginButton);

    m_firstUseHint = new QLabel(login::firstUseHint(), this);
    app::placeControl(m_firstUseHint, l, "首次使用提示标签", kFirstUseHint);
    app::setTextColour(m_firstUseHint, QColor(0xb0, 0x30, 0x00));

    m_upgradePicture = new QLabel(u"!"_s, this);
    app::placeControl(m_upgradePicture, l, "升级提醒图片框", kUpgradePicture);
    m_upgradePicture->setAlignment(Qt::AlignCenter);
    m_upgradeNotice = new QLabel(login::upgradeNoticeText(), this);
    app::placeControl(m_upgradeNotice, l, "升级数据库标签", kUpgradeNotice);
    app::setTextColour(m_upgradeNotice, QColor(0xd0, 0x20, 0x20), true);
    m_upgradePicture->hide();
    m_upgradeNotice->hide();

    // The page as the window opens.
    const auto start = login::startState(context.settings().read(app::SettingKey::LoginPassword),
                                         context.settings().read(app::SettingKey::DatabasePath));
    setPasswordBox(start.passwordMasked ? PasswordBox::Entry : PasswordBox::Prompt);
    m_database->setText(start.databaseText);
    m_firstUseHint->setVisible(start.firstUseHintVisible);

    connect(m_new, &QPushButton::clicked, this, &LoginPage::newDatabase);
    connect(m_browse, &QPushButton::clicked, this, &LoginPage::chooseDatabase);
    connect(m_login, &QPushButton::clicked, this, &LoginPage::login);
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_loggedIn)
            unlock(enteredPassword());
    });
}

void LoginPage::showEvent(QShowEvent* event)
{
    app::Page::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        QTimer::singleShot(0, m_password, [this] { m_password->setFocus(); });
    }
}

bool LoginPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password) {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            passwordBoxTouched();
        // Typing into the prompt replaces it, as clicking into the box does.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->text().isEmpty()
            && static_cast<QKeyEvent*>(event)->text().at(0).isPrint())
            passwordBoxTouched();
    }
    return app::Page::eventFilter(watched, event);
}

void LoginPage::setPasswordBox(PasswordBox state)
{
    m_passwordBox = state;
    const bool prompt = state == PasswordBox::Prompt;
    // The prompt is drawn in the box, never taken as its value: the box is
    // read-only while it shows it, so nothing can be typed or pasted into it.
    m_password->setEchoMode(prompt ? QLineEdit::Normal : QLineEdit::Password);
    m_password->setReadOnly(prompt);
    m_password->setText(prompt ? login::noPasswordPrompt() : QString());
}

void LoginPage::passwordBoxTouched()
{
    if (m_passwordBox == PasswordBox::Prompt)
        setPasswordBox(PasswordBox::Entry);
}

QString LoginPage::enteredPassword() const
{
    return m_passwordBox == PasswordBox::Prompt ? QString() : app::normalisePassword(m_password->text());
}

void LoginPage::newDatabase()
{
    const QString chosen = app::dialogs::saveFileName(this, u"新建数据库"_s, documentsFolder(), login::databaseFilter());
    if (chosen.isEmpty())
        return;
    const QString path = login::newDatabasePath(chosen);
    // The dialog confirmed replacing only the name it was given; an existing
    // database under the completed name holds a department's records.
    if (login::replacesUnconfirmedDatabase(chosen, path)
        && !app::dialogs::ask(this, app::dialogs::questionTitle(), login::replaceDatabaseQuestion(path), true))
        return;
    m_session.close();
    m_loggedIn = false;
    // Created and used now even when the settings file cannot keep the
    // path for the next start (the context says so).
    const bool kept = context().settings().write(app::SettingKey::DatabasePath, path);
    Q_UNUSED(kept)
    m_database->setText(path);
    if (!m_session.createDatabase(path)) {
        // Nothing was created (folder not writable, disk full): say so now
        // rather than let the next login fail with "数据库不正确！".
        app::dialogs::error(this, app::dialogs::errorTitle(), login::createFailedMessage(path));
        return;
    }
    if (context().settings().read(app::SettingKey::LoginPassword).isEmpty())
        Q_EMIT databaseCreatedWithoutPassword();
}

void LoginPage::showChosenPassword(const QString& password)
{
    setPasswordBox(PasswordBox::Entry);
    m_password->setText(password);
}

void LoginPage::chooseDatabase()
{
    const QString chosen = app::dialogs::openFileName(this, u"打开数据库"_s, documentsFolder(), login::databaseFilter());
    if (chosen.isEmpty())
        return;
    // Used for this login even when the settings file cannot keep it.
    const bool kept = context().settings().write(app::SettingKey::DatabasePath, chosen);
    Q_UNUSED(kept)
    m_database->setText(chosen);
}

void LoginPage::login()
{
    if (m_opening)
        return;
    const QString entered = enteredPassword();
    const QString path = m_database->text().trimmed();
    if (m_loggedIn) {
        unlock(entered);
        return;
    }
    const bool boxShowsPrompt = m_passwordBox == PasswordBox::Prompt;
    if (!login::passwordAccepted(context().settings().read(app::SettingKey::LoginPassword), entered, boxShowsPrompt)) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::wrongPasswordMessage());
        return;
    }
    if (login::noDatabaseGiven(path)) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::noDatabaseMessage());
        return;
    }
    // A backup stays as it was made unless the user insists.
    if (records::isBackupPath(path, context().settings().read(app::SettingKey::BackupFolder))
        && !app::dialogs::ask(this, app::dialogs::questionTitle(), login::backupLoginQuestion(path), true))
        return;

    // The pair opens (and an older one is upgraded) on a worker thread; the
    // window paints and takes no input until it is done.
    m_opening = true;
    records::openInBackground(m_session, path, this, [this](bool on) { showUpgradeNotice(on); },
                              [this, path](records::RecordSession::OpenResult result) { opened(path, result); });
}

void LoginPage::opened(const QString& path, records::RecordSession::OpenResult result)
{
    m_opening = false;
    showUpgradeNotice(false);
    using Result = records::RecordSession::OpenResult;
    switch (result) {
    case Result::Failed:
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::openFailedMessage(path));
        Q_EMIT loginFinished(false);
        return;
    case Result::InUse:
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::databaseInUseMessage(path));
        Q_EMIT loginFinished(false);
        return;
    case Result::UpgradeDeclined:
        Q_EMIT loginFinished(false);
        return;
    case Result::UpgradeFailed:
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::upgradeFailedMessage());
        Q_EMIT loginFinished(false);
        return;
    case Result::Ready:
        break;
    }
    m_loggedIn = true;
    setPasswordBox(PasswordBox::Entry);
    m_firstUseHint->hide();
    m_databaseLabel->hide();
    m_database->hide();
    m_new->hide();
    m_browse->hide();
    // The pair's pages are checked in the background once the page is
    // done; damage is said once for this login.
    m_session.startBackgroundCheck([this](const QString& found) {
        if (found.isEmpty())
            return;
        QMetaObject::invokeMethod(
            this, [this, found] { app::dialogs::error(this, app::dialogs::errorTitle(), login::damagedDatabaseWarning(found)); },
            Qt::QueuedConnection);
    });
    if (m_session.upgradeBackupPresent())
        app::dialogs::information(this, app::dialogs::noticeTitle(), login::upgradeBackupPresentMessage(path));
    Q_EMIT loggedIn();
    warnOfShortDiskSpace(path);
    Q_EMIT loginFinished(true);
}

void LoginPage::warnOfShortDiskSpace(const QString& path)
{
    // Once a day: the warning is for planning, not for every login.
    const QString today = app::Clock::current().now().date().toString(Qt::ISODate);
    if (context().settings().read(app::SettingKey::DiskSpaceWarnedOn) == today || !m_session.file())
        return;
    const qint64 free = login::freeDiskBytes(path);
    const double perDay = login::recentBytesPerDay(*m_session.file());
    if (!login::diskSpaceShort(free, perDay))
        return;
    // Warned anyway; unsaved, the warning comes again at the next login.
    const bool kept = context().settings().write(app::SettingKey::DiskSpaceWarnedOn, today);
    Q_UNUSED(kept)
    app::dialogs::information(this, app::dialogs::noticeTitle(), login::diskSpaceWarning(free, perDay));
}

void LoginPage::unlock(const QString& entered)
{
    if (login::unlockAccepted(context().settings().read(app::SettingKey::LoginPassword), entered)) {
        setPasswordBox(PasswordBox::Entry);
        Q_EMIT unlocked();
        return;
    }
    app::dialogs::information(this, app::dialogs::noticeTitle(), login::wrongUnlockPasswordMessage());
    setPasswordBox(PasswordBox::Entry);
    m_password->setFocus();
}

void LoginPage::lock()
{
    Q_EMIT locked();
    m_password->setFocus();
}

void LoginPage::showUpgradeNotice(bool on)
{
    // The wait cursor is the long work's own. The badge gets its looks when
    // first shown: rarely needed, not worth a style sheet at start.
    if (on && m_upgradePicture->styleSheet().isEmpty())
        m_upgradePicture->setStyleSheet(
            u"background: #d02020; color: white; font-weight: bold; font-size: 18px; border-radius: 4px;"_s);
    m_upgradePicture->setVisible(on);
    m_upgradeNotice->setVisible(on);
}

} // namespace records
