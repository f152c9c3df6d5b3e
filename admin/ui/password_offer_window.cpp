/*
 * Shows a modal dialog, deleted when it closes, that lets the user skip the first login password
 * or set one. The skip radio button is checked at start and the OK button takes focus when the
 * dialog is shown, so pressing Enter or clicking OK accepts with no password. A left click in
 * either password box, or a click on the set radio button, switches to setting. confirm then
 * checks both boxes through login_password::offer, stores the hash and emits passwordSet with the
 * normalised text before accepting.
 */
#include "admin/ui/password_offer_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "admin/login_password.h"
#include "app/ui/app_context.h"
#include "app/ui/dialogs.h"

using namespace Qt::StringLiterals;

namespace admin {

PasswordOfferWindow::PasswordOfferWindow(app::AppContext& context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(u"是否设置软件登录密码窗口"_s);
    setWindowTitle(u"是否设置软件登录密码"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(300, 132);

    m_skip = new QRadioButton(u"不设登录密码"_s, this);
    m_skip->setObjectName(u"不设登录密码单选框"_s);
    m_skip->setGeometry(16, 10, 120, 24);
    m_set = new QRadioButton(u"我要设置密码"_s, this);
    m_set->setObjectName(u"我要设置密码单选框"_s);
    m_set->setGeometry(156, 10, 120, 24);
    m_skip->setChecked(true);

    auto* typedLabel = new QLabel(u"输入密码："_s, this);
    typedLabel->setGeometry(16, 42, 80, 24);
    m_typed = new QLineEdit(this);
    m_typed->setObjectName(u"新密码编辑框"_s);
    m_typed->setGeometry(96, 42, 188, 24);
    m_typed->setEchoMode(QLineEdit::Password);

    auto* confirmLabel = new QLabel(u"再次确认："_s, this);
    confirmLabel->setGeometry(16, 72, 80, 24);
    m_confirm = new QLineEdit(this);
    m_confirm->setObjectName(u"新密码确认编辑框"_s);
    m_confirm->setGeometry(96, 72, 188, 24);
    m_confirm->setEchoMode(QLineEdit::Password);

    m_ok = new QPushButton(u"确定"_s, this);
    m_ok->setObjectName(u"确认登录密码按钮"_s);
    m_ok->setGeometry(110, 102, 80, 26);
    // As the default button, OK is triggered by Enter from either password box.
    m_ok->setDefault(true);

    m_typed->installEventFilter(this);
    m_confirm->installEventFilter(this);
    connect(m_set, &QRadioButton::clicked, this, [this] { m_typed->setFocus(); });
    connect(m_ok, &QPushButton::clicked, this, &PasswordOfferWindow::confirm);
}

void PasswordOfferWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set after the base class has shown the dialog, so it lands on OK rather than on the
    // first box.
    m_ok->setFocus();
}

bool PasswordOfferWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_typed || watched == m_confirm) && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_set->setChecked(true);
    // The event is never consumed here: the check only switches the radio button, and the press
    // still reaches the box.
    return QDialog::eventFilter(watched, event);
}

void PasswordOfferWindow::confirm()
{
    if (m_skip->isChecked()) {
        accept();
        return;
    }
    const auto r = login_password::offer(m_typed->text(), m_confirm->text());
    switch (r.outcome) {
    // A mismatch clears both boxes and refocuses the first one without showing a message.
    case login_password::Outcome::Mismatch:
        m_typed->clear();
        m_confirm->clear();
        m_typed->setFocus();
        return;
    case login_password::Outcome::Failed:
        app::dialogs::error(this, app::dialogs::errorTitle(), login_password::failedMessage());
        return;
    // Only Changed reaches this point, because offer never gives WrongOld.
    default:
        break;
    }
    if (!login_password::store(m_context.settings(), r.newHash)) {
        app::dialogs::error(this, app::dialogs::errorTitle(), login_password::failedMessage());
        return;
    }
    // Emitted before accept() ends the dialog, with the normalised text rather than the raw
    // typing.
    Q_EMIT passwordSet(r.newPassword);
    accept();
}

} // namespace admin
