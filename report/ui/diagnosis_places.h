#pragma once
// Places of the diagnosis page's parts, in pixels of the page itself (the
// area below the page control's tabs: 984 x 651 compact, 1260 x 785 wide).
// The video group, the picture list, the diagnosis canvas and the print
// button are built by their own subsystems at these places; the examination
// form, the organ selection and the quick buttons are built here.

#include "app/ui/layout.h"

namespace report {

namespace diagnosis_places {

// The page control's tabs and frame take this much above and left of a page.
inline constexpr int kPageTop = 26;
inline constexpr int kPageLeft = 2;

// Left column.
inline const app::Placement kVideoGroup{{8, 2, 460, 396}, {8, 2, 617, 365}};
inline const app::Placement kPictureListFrame{{8, 405, 348, 84}, {8, 377, 500, 111}};
// Room beside the picture list for its buttons.
inline const app::Placement kPictureListButtons{{362, 405, 106, 84}, {514, 377, 111, 111}};
// Compact: the group "快捷" holding the template pages and the quick buttons.
inline const app::Placement kQuickGroup{{8, 492, 460, 158}, {}};
// Wide: the template tab control; its page "快捷模板" holds the group "快捷".
inline const app::Placement kTemplateTabs{{}, {8, 494, 617, 290}};

// Right column: the examination form in the group 诊断分组框, and the strip
// with the filing, print and new-examination buttons below it.
inline const app::Placement kFormGroup{{476, 2, 506, 592}, {630, 2, 628, 730}};
inline const app::Placement kClearingStrip{{468, 596, 516, 55}, {630, 734, 630, 51}};
inline const app::Placement kFilingButton{{486, 617, 84, 28}, {660, 745, 96, 30}};
inline const app::Placement kPrintButton{{576, 617, 84, 28}, {768, 745, 96, 30}};
// The check box "显示医疗标志" beside the print button.
inline const app::Placement kLogoCheckBox{{719, 618, 95, 24}, {878, 748, 120, 26}};
// "工作列表": the day's patients from the RIS (built by dicom/ui).
inline const app::Placement kWorklistButton{{816, 617, 60, 28}, {1026, 745, 96, 30}};
inline const app::Placement kNewButton{{880, 617, 84, 28}, {1140, 745, 96, 30}};
// The diagnosis canvas (472 x 184 compact, 592 x 231 wide), inside the form
// group's area between the particulars and the report texts.
inline const app::Placement kDiagnosisCanvas{{493, 76, 472, 184}, {648, 82, 592, 231}};

} // namespace diagnosis_places

} // namespace report
