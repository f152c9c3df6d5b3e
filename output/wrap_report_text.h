#pragma once
// Line breaking of the report texts as the printed page and the report
// picture lay them out: by width in GBK bytes, Chinese characters never cut
// in half, words of Latin letters and digits kept whole, and no opening mark
// left at a line's end nor closing mark at a line's start.

#include <QString>

namespace output {

// The text with "\r\n" inserted wherever a line of at most lineBytes GBK
// bytes ends. Line breaks already in the text end their line.
QString wrapReportText(const QString& text, int lineBytes);

} // namespace output
