#pragma once
// Which video source the workstation starts with, chosen on the command line.

#include <QStringList>

#include <memory>

#include "capture/frame_source.h"

namespace capture {

// The source named on the command line: "--video-source=test-pattern" gives
// the synthetic source, anything else the platform's video inputs.
std::unique_ptr<FrameSource> createFrameSource(const QStringList& arguments, QObject* parent = nullptr);
bool wantsTestPattern(const QStringList& arguments);

} // namespace capture
