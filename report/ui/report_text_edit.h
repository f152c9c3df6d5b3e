#pragma once
// One of the three report texts of the examination form (findings,
// impression, remark). The right button asks for the form's report menu in
// place of the editor's own context menu: on its press, or, for the remark,
// on its release.

#include "app/ui/plain_text_box.h"

namespace report {

class ReportTextEdit : public app::PlainTextBox {
    Q_OBJECT
public:
    enum class MenuOn { RightPress, RightRelease };

    explicit ReportTextEdit(MenuOn menuOn, QWidget* parent = nullptr);

    void setPointSize(int size);

Q_SIGNALS:
    void menuRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MenuOn m_menuOn;
};

} // namespace report
