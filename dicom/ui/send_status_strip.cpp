/*
 * Shows the outbox state of one examination and offers to send or resend it. showItem() sets the
 * item, and refresh() reads that item's Status from the Outbox. The Outbox's changed signal
 * refreshes the strip only when it names the shown item. Sending only emits sendRequested(), while
 * resending calls the Outbox directly.
 */
#include "dicom/ui/send_status_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "dicom/dicom_outbox.h"

using namespace Qt::StringLiterals;

namespace dicom {

SendStatusStrip::SendStatusStrip(Outbox& outbox, QWidget* page)
    : QWidget(page)
    , m_outbox(outbox)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_state = new QLabel(this);
    m_state->setObjectName(u"发送状态标签"_s);
    m_send = new QPushButton(u"发送到PACS"_s, this);
    m_send->setObjectName(u"发送到PACS按钮"_s);
    m_resend = new QPushButton(u"重新发送"_s, this);
    m_resend->setObjectName(u"重新发送按钮"_s);
    row->addWidget(m_send);
    row->addWidget(m_resend);
    row->addWidget(m_state, 1);
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (m_item > 0)
            Q_EMIT sendRequested(m_item);
    });
    connect(m_resend, &QPushButton::clicked, this, [this] {
        if (m_item > 0)
            m_outbox.resend(m_item);
    });
    connect(&m_outbox, &Outbox::changed, this, [this](int item) {
        if (item == m_item)
            refresh();
    });
    refresh();
}

void SendStatusStrip::showItem(int item)
{
    m_item = item;
    refresh();
}

void SendStatusStrip::refresh()
{
    // With no item shown, a default Status is displayed and sending is disabled. Resend is visible
    // only for a failed or pending item. A pending item that has a reason shows it in the tool tip
    // as the last attempt.
    const Outbox::Status st = m_item > 0 ? m_outbox.status(m_item) : Outbox::Status{};
    const QString text = Outbox::statusText(st);
    m_state->setText(text);
    m_state->setToolTip(st.state == Outbox::State::Pending && !st.reason.isEmpty() ? u"上次尝试："_s + st.reason : text);
    m_send->setEnabled(m_item > 0);
    m_resend->setVisible(st.state == Outbox::State::Failed || st.state == Outbox::State::Pending);
}

} // namespace dicom
