#pragma once
// Places of the patient's particulars and the report texts inside their
// group, the same on the examination form and in the record viewer, so a
// filed examination looks in the viewer as it looked on the diagnosis page.

#include "app/ui/layout.h"

namespace app {

namespace particulars_places {

inline const Placement kNameLabel{{6, 18, 26, 22}, {8, 20, 26, 24}};
inline const Placement kName{{34, 18, 60, 22}, {36, 20, 80, 24}};
inline const Placement kSexLabel{{98, 18, 26, 22}, {124, 20, 26, 24}};
inline const Placement kSex{{126, 18, 28, 22}, {152, 20, 32, 24}};
inline const Placement kAgeLabel{{158, 18, 26, 22}, {192, 20, 26, 24}};
inline const Placement kAge{{186, 18, 36, 22}, {220, 20, 40, 24}};
inline const Placement kAgeUnit{{224, 18, 16, 22}, {262, 20, 16, 24}};
inline const Placement kDateLabel{{6, 46, 50, 22}, {8, 52, 50, 24}};
inline const Placement kDate{{58, 46, 104, 22}, {60, 52, 120, 24}};
inline const Placement kReferringLabel{{168, 46, 50, 22}, {196, 52, 50, 24}};
inline const Placement kReferring{{220, 46, 100, 22}, {248, 52, 140, 24}};
inline const Placement kExaminingLabel{{326, 46, 50, 22}, {404, 52, 50, 24}};
inline const Placement kExamining{{378, 46, 108, 22}, {456, 52, 155, 24}};

// The report texts below the diagnosis canvas (their titles' widths differ:
// the form's 超声所见 title line also holds the template button).
inline const Placement kFindings{{4, 286, 498, 120}, {6, 342, 616, 186}};
inline const Placement kImpressionTitle{{4, 410, 200, 20}, {6, 532, 300, 22}};
inline const Placement kImpression{{4, 430, 498, 80}, {6, 554, 616, 96}};
inline const Placement kRemarkTitle{{4, 514, 200, 20}, {6, 654, 300, 22}};
inline const Placement kRemark{{4, 534, 498, 52}, {6, 676, 616, 48}};

} // namespace particulars_places

} // namespace app
