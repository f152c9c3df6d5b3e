#pragma once
// The page 设置: staff and department lists, password, report and display options.
//
// Every change goes through the staff lists or the report options, which
// store it and announce it, so it shows at once wherever the same list or
// option appears. The logo check box, the record database backup and the
// DICOM group belong to other subsystems: the shell builds them and hands
// them over in SettingsParts, and the page puts them at the places of
// settings_places.h.

#include "app/ui/page.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace admin {

class ReportOptions;
class StaffLists;

// Controls of other subsystems built by the shell for this page; any may be null.
struct SettingsParts {
    QWidget* logoCheckBox = nullptr; // "显示医疗标志"
    QWidget* backupGroup = nullptr;  // "数据库备份"
    QWidget* networkGroups = nullptr; // "DICOM" and "科室服务器", one place for both
};

class SettingsPage : public app::Page {
    Q_OBJECT
public:
    SettingsPage(app::AppContext& context, StaffLists& staff, ReportOptions& options, const SettingsParts& parts,
                 QWidget* parent);

    void activated() override;

private:
    void buildStaffGroups();
    void buildOptionGroups();

    void examiningDoctorConfirmed();
    void departmentConfirmed();
    void departmentDoctorConfirmed();
    void departmentForDoctorsChosen(int index);
    void refillStaffLists();
    void showOptions();

    void reportTypeChosen(int index);
    void reportTitleConfirmed();
    void paperChosen(int index);
    void fontSizeChosen(int index);

    // Refuses a name that would break the settings file, with a message.
    bool refuseUnstorable(const QString& name);
    void notice(const QString& text);
    void done(const QString& text);

    StaffLists& m_staff;
    ReportOptions& m_options;

    QComboBox* m_examiningDoctorName = nullptr;
    QComboBox* m_examiningDoctorOperation = nullptr;
    QComboBox* m_departmentName = nullptr;
    QComboBox* m_departmentOperation = nullptr;
    QComboBox* m_departmentChooser = nullptr;
    QComboBox* m_departmentDoctorName = nullptr;
    QComboBox* m_departmentDoctorOperation = nullptr;

    QComboBox* m_reportType = nullptr;
    QLineEdit* m_reportTitle = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_fontSize = nullptr;
    QCheckBox* m_review = nullptr;
    QCheckBox* m_templateButton = nullptr;
};

} // namespace admin
