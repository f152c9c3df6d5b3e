#pragma once

namespace capture {

// The capture services the shell owns for the whole run and hands to the
// diagnosis page: the video source, the grab, the list of grabbed pictures
// and the composed diagnosis picture that filing and printing read.

class CapturedImageList;
class ComposeCanvas;
class FrameGrabber;
class FrameSource;

struct CaptureServices {
    FrameSource& source;
    FrameGrabber& grabber;
    CapturedImageList& pictures;
    ComposeCanvas& compose;
};

} // namespace capture
