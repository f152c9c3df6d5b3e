#pragma once
// The sending state of the examination shown on the record page: "已发送",
// "待发送" or "发送失败：…", with "发送到PACS" and "重新发送".

#include <QWidget>

class QLabel;
class QPushButton;

namespace dicom {

class Outbox;

class SendStatusStrip : public QWidget {
    Q_OBJECT
public:
    SendStatusStrip(Outbox& outbox, QWidget* page);

    // The examination shown (its 项目编号); 0: none.
    void showItem(int item);
    int item() const { return m_item; }
    QLabel* stateLabel() const { return m_state; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* resendButton() const { return m_resend; }

Q_SIGNALS:
    // "发送到PACS": the shell queues the shown examination.
    void sendRequested(int item);

private:
    void refresh();

    Outbox& m_outbox;
    int m_item = 0;
    QLabel* m_state = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_resend = nullptr;
};

} // namespace dicom
