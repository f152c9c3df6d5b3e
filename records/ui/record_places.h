#pragma once
// Places of the record page's parts, in pixels of the page itself (984 x 651
// compact, 1260 x 785 wide): the record tree on the left, the record viewer
// in the middle with the strip for the print and export buttons below it,
// the search panel on the right.

#include "app/ui/layout.h"

namespace records {

namespace record_places {

inline const app::Placement kTreeFrame{{6, 6, 236, 636}, {8, 8, 300, 768}};
inline const app::Placement kViewerGroup{{248, 2, 506, 592}, {314, 2, 628, 730}};
// Room below the viewer for the print and export buttons.
inline const app::Placement kButtonStrip{{248, 598, 506, 50}, {314, 736, 628, 46}};
// The print button "打印报告" in that strip.
inline const app::Placement kPrintButton{{649, 619, 84, 24}, {830, 750, 96, 28}};
// The sending state with "发送到PACS", on the viewer's free row right of the
// remark's caption (built by dicom/ui).
inline const app::Placement kSendStrip{{300, 513, 440, 22}, {400, 654, 530, 23}};
// The upload state to the department server, on the viewer's title row
// (built by department/ui).
inline const app::Placement kUploadState{{600, 0, 150, 18}, {780, 0, 158, 20}};
inline const app::Placement kSearchGroup{{760, 2, 218, 646}, {948, 2, 306, 780}};

} // namespace record_places

} // namespace records
