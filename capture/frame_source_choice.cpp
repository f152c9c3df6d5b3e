/*
 * Picks the frame source, synthetic or device, from the command-line arguments.
 */
#include "capture/frame_source_choice.h"

#include "capture/camera_frame_source.h"
#include "capture/test_pattern_source.h"

using namespace Qt::StringLiterals;

namespace capture {

bool wantsTestPattern(const QStringList& arguments)
{
    // Only this exact argument matches; any other spelling gives the device source.
    return arguments.contains(u"--video-source=test-pattern"_s);
}

std::unique_ptr<FrameSource> createFrameSource(const QStringList& arguments, QObject* parent)
{
    if (wantsTestPattern(arguments))
        return std::make_unique<TestPatternSource>(parent);
    return std::make_unique<CameraFrameSource>(parent);
}

} // namespace capture
