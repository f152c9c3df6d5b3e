#pragma once

namespace app {

// The two layouts of the main window: compact for screens below 900 pixels
// high, wide otherwise. Control names carry 小 or 大 accordingly.
enum class Layout { Compact = 1, Wide = 2 };

} // namespace app
