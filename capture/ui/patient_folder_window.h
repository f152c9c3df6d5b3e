#pragma once
// The window "填写图片所属患者姓名": the patient's name for the folder that a
// range of listed pictures moves into.

#include <QDialog>
class QLineEdit;

namespace capture {

class CapturedImageList;

class PatientFolderWindow : public QDialog {
    Q_OBJECT
public:
    PatientFolderWindow(CapturedImageList& pictures, int first, int last, QWidget* parent);

    QLineEdit* nameEdit() const { return m_name; }
    // "确定": refuses an empty or unusable name with a message and stays
    // open; otherwise moves the pictures, tells what could not be moved and
    // closes.
    void confirm();

private:
    CapturedImageList& m_pictures;
    int m_first;
    int m_last;
    QLineEdit* m_name = nullptr;
};

} // namespace capture
