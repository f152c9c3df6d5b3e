#pragma once
// The group "科室服务器" of the settings page: host, port, database, user,
// password, the room's code and the TLS mode, with "测试连接". Each field
// is stored when it is left; the password goes into libpq's password file
// in the working files folder (owner-only), never into the settings file.
// The test connects off the window thread, within a timeout, and says what
// failed in the user's words.

#include <QGroupBox>

#include "department/server_settings.h"

namespace app {
class AppContext;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace department {

class DepartmentSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    DepartmentSettingsGroup(app::AppContext& context, QWidget* page);

    // The settings as stored (the password file's path included).
    ServerSettings settings() const;

    QPushButton* testButton() const { return m_test; }
    QPushButton* historyButton() const { return m_history; }
    QLabel* resultLabel() const { return m_result; }
    QLineEdit* hostEdit() const { return m_host; }
    QSpinBox* portBox() const { return m_port; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* roomEdit() const { return m_room; }
    QComboBox* tlsBox() const { return m_tls; }

    // How long a test waits for the server.
    static constexpr int kTestTimeoutSeconds = 5;

Q_SIGNALS:
    // A setting (or the password) was stored.
    void changed();
    // A connection test ended (the result is in resultLabel()).
    void testFinished(bool ok);
    // "上传历史记录": the room's examinations from before the server was set
    // up are to go up too.
    void historyRequested();

private:
    void store();
    void storePassword();
    void test();

    app::AppContext& m_context;
    QLineEdit* m_host = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_database = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_room = nullptr;
    QComboBox* m_tls = nullptr;
    QPushButton* m_test = nullptr;
    QPushButton* m_history = nullptr;
    QLabel* m_result = nullptr;
    bool m_loading = false;
};

} // namespace department
