/*
 * Shows the queue's status for one 项目编号 and redraws whenever the queue reports that item, or 0 for
 * every item.
 */
#include "department/ui/upload_state_label.h"

#include "department/upload_queue.h"

using namespace Qt::StringLiterals;

namespace department {

UploadStateLabel::UploadStateLabel(UploadQueue& queue, QWidget* page)
    : QLabel(page)
    , m_queue(queue)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(&m_queue, &UploadQueue::changed, this, [this](int item) {
        if (item == m_item || item == 0)
            refresh();
    });
}

void UploadStateLabel::showItem(int item)
{
    m_item = item;
    refresh();
}

void UploadStateLabel::refresh()
{
    // With no item shown, the default Status (None) gives empty text.
    const UploadQueue::Status st = m_item > 0 ? m_queue.status(m_item) : UploadQueue::Status{};
    const QString text = UploadQueue::statusText(st);
    // The department-wide number is appended only to 已上传, and only when one was stored.
    setText(st.state == UploadQueue::State::Uploaded && !st.number.isEmpty() ? text + u" "_s + st.number : text);
    // Only a waiting item gets the reason as its tooltip and orange text; any other state clears
    // both.
    setToolTip(st.state == UploadQueue::State::Waiting ? st.reason : QString());
    setStyleSheet(st.state == UploadQueue::State::Waiting ? u"color: #b05a00;"_s : QString());
}

} // namespace department
