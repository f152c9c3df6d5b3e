#pragma once
// The upload state of the examination shown on the record page: "未上传"
// (with the reason of the last try as its tooltip) or "已上传" with the
// department-wide number; nothing without a department server.

#include <QLabel>

namespace department {

class UploadQueue;

class UploadStateLabel : public QLabel {
    Q_OBJECT
public:
    UploadStateLabel(UploadQueue& queue, QWidget* page);

    // The examination shown (its 项目编号); 0: none.
    void showItem(int item);
    int item() const { return m_item; }

private:
    void refresh();

    UploadQueue& m_queue;
    int m_item = 0;
};

} // namespace department
