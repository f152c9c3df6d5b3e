/*
 * A fixed-size dialog that takes a patient name and moves list entries first to last into that
 * patient's folder through moveToPatientFolder. A refusal keeps the dialog open for another try.
 * Moves that partly failed are listed, and the dialog still closes.
 */
#include "capture/ui/patient_folder_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/ui/dialogs.h"
#include "capture/captured_image_list.h"

using namespace Qt::StringLiterals;

namespace capture {

PatientFolderWindow::PatientFolderWindow(CapturedImageList& pictures, int first, int last, QWidget* parent)
    : QDialog(parent)
    , m_pictures(pictures)
    , m_first(first)
    , m_last(last)
{
    setWindowTitle(u"填写图片所属患者姓名"_s);
    setFixedSize(178, 70);
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"命名编辑框"_s);
    m_name->setGeometry(8, 8, 100, 28);
    auto* ok = new QPushButton(u"确定"_s, this);
    ok->setGeometry(116, 8, 48, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PatientFolderWindow::confirm);
}

void PatientFolderWindow::confirm()
{
    // The name goes as typed; judging it is left to moveToPatientFolder, which answers with a
    // refusal text.
    const CapturedImageList::PatientMove moved = m_pictures.moveToPatientFolder(m_first, m_last, m_name->text());
    if (!moved.refusal.isEmpty()) {
        app::dialogs::information(this, app::dialogs::noticeTitle(), moved.refusal);
        // The edit is emptied and refocused, so a new name can be typed at once.
        m_name->clear();
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Failures are shown one per line; the dialog is accepted afterwards all the same, since the
    // other pictures were moved.
    if (!moved.failures.isEmpty())
        app::dialogs::error(this, app::dialogs::noticeTitle(),
                       moved.failures.join(u"\n"_s) + u"\n\n这些图片仍留在图片列表中。"_s);
    accept();
}

} // namespace capture
