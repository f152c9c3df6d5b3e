#pragma once
// The group "DICOM" of the settings page: this station's AE title, the
// worklist provider and the PACS (AE title, host, port, each with
// "测试连接"), the character sets, automatic sending after filing. Each
// field is stored when it is left; a test runs off the window thread.

#include <QGroupBox>

namespace app {
class AppContext;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace dicom {

class DicomSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    DicomSettingsGroup(app::AppContext& context, QWidget* page);

    QPushButton* worklistTestButton() const { return m_testWorklist; }
    QPushButton* pacsTestButton() const { return m_testPacs; }
    QLabel* resultLabel() const { return m_result; }

Q_SIGNALS:
    // A setting was stored.
    void changed();
    // A connection test ended (the result is in resultLabel()).
    void testFinished(bool ok);

private:
    void store();
    void test(bool worklist);

    app::AppContext& m_context;
    QLineEdit* m_ownAe = nullptr;
    QLineEdit* m_worklistAe = nullptr;
    QLineEdit* m_worklistHost = nullptr;
    QSpinBox* m_worklistPort = nullptr;
    QLineEdit* m_pacsAe = nullptr;
    QLineEdit* m_pacsHost = nullptr;
    QSpinBox* m_pacsPort = nullptr;
    QComboBox* m_sendCharset = nullptr;
    QComboBox* m_replyCharset = nullptr;
    QCheckBox* m_autoSend = nullptr;
    QPushButton* m_testWorklist = nullptr;
    QPushButton* m_testPacs = nullptr;
    QLabel* m_result = nullptr;
    bool m_loading = false;
};

} // namespace dicom
