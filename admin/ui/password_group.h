#pragma once
// The group "软件登录密码修改" of the settings page: the shared login password
// changed with the old password and a confirmation.

#include <QGroupBox>

namespace app {
class AppContext;
}
class QLineEdit;
class QPushButton;

namespace admin {

class PasswordGroup : public QGroupBox {
    Q_OBJECT
public:
    // Built inside the settings page at its place there.
    PasswordGroup(app::AppContext& context, QWidget* page);

    void changePassword();

private:
    app::AppContext& m_context;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace admin
