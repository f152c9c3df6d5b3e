#pragma once
// Places of the settings page's groups, in pixels of the page (984 x 651
// compact, 1260 x 785 wide). The password group, the capture mode and the
// logo check box are built by their own subsystems at these places.

#include "app/ui/layout.h"

namespace admin {

namespace settings_places {

// Left column: the staff and department lists, then the password.
inline const app::Placement kExaminingDoctorGroup{{8, 6, 480, 64}, {12, 8, 600, 72}};
inline const app::Placement kDepartmentGroup{{8, 78, 480, 88}, {12, 92, 600, 96}};
inline const app::Placement kDepartmentDoctorGroup{{8, 174, 480, 120}, {12, 200, 600, 132}};
inline const app::Placement kPasswordGroup{{8, 302, 480, 176}, {12, 344, 600, 196}};
// Below the password: the record database backup (built by records/ui).
inline const app::Placement kBackupGroup{{8, 486, 480, 150}, {12, 548, 600, 176}};

// Right column: the report and display options.
inline const app::Placement kReportTypeGroup{{500, 6, 476, 64}, {636, 8, 612, 72}};
inline const app::Placement kReportTitleGroup{{500, 78, 476, 88}, {636, 92, 612, 96}};
inline const app::Placement kPaperGroup{{500, 174, 476, 64}, {636, 200, 612, 72}};
inline const app::Placement kFontSizeGroup{{500, 246, 476, 64}, {636, 284, 612, 72}};
inline const app::Placement kReviewCheckBox{{504, 320, 150, 24}, {640, 370, 180, 26}};
inline const app::Placement kTemplateButtonCheckBox{{664, 320, 160, 24}, {830, 370, 190, 26}};
inline const app::Placement kLogoCheckBox{{834, 320, 140, 24}, {1030, 370, 190, 26}};
inline const app::Placement kCaptureModeGroup{{500, 352, 476, 72}, {636, 408, 612, 80}};
// Below the capture mode: the DICOM peers and sending (built by dicom/ui).
inline const app::Placement kDicomGroup{{500, 430, 476, 206}, {636, 496, 612, 228}};

} // namespace settings_places

} // namespace admin
