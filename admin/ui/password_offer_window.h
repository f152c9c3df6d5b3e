#pragma once
// The small window "是否设置软件登录密码", offered right after a new record
// database was created while no login password exists: the user may skip
// the password or set one, typed twice.

#include <QDialog>

namespace app {
class AppContext;
}
class QLineEdit;
class QRadioButton;

namespace admin {

class PasswordOfferWindow : public QDialog {
    Q_OBJECT
public:
    PasswordOfferWindow(app::AppContext& context, QWidget* parent);

Q_SIGNALS:
    // A password was set (the plain, normalised text, for the login box).
    void passwordSet(const QString& password);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    app::AppContext& m_context;
    QRadioButton* m_skip = nullptr;
    QRadioButton* m_set = nullptr;
    QLineEdit* m_typed = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace admin
