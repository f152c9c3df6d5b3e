#pragma once
// The video label of the diagnosis page, where the ultrasound picture is
// shown, is this size in both layouts. The capture region is measured in its
// pixels: its defaults and its limits are this size.

#include <QSize>

namespace app {

inline constexpr QSize kVideoLabelSize{458, 343};

} // namespace app
