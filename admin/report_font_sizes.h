#pragma once
// The input font sizes of the report texts, in the order every list and menu
// shows them: the settings page's list ("小五 9磅") and the editors' font menu
// ("小五9磅") read their captions from this one table.

#include <QString>
#include <array>

namespace admin {

struct ReportFontSize {
    int points;
    const char* nameUtf8; // the Chinese type size name, 小五 … 四号
};

inline constexpr std::array<ReportFontSize, 5> kReportFontSizes{{
    {9, "小五"},
    {10, "默认"},
    {11, "五号"},
    {12, "小四"},
    {14, "四号"},
}};

// "小五9磅": the entry of the editors' font menu.
inline QString reportFontMenuCaption(const ReportFontSize& s)
{
    using namespace Qt::StringLiterals;
    return QString::fromUtf8(s.nameUtf8) + QString::number(s.points) + u"磅"_s;
}

// "小五 9磅": the entry of the settings page's list.
inline QString reportFontListCaption(const ReportFontSize& s)
{
    using namespace Qt::StringLiterals;
    return QString::fromUtf8(s.nameUtf8) + u' ' + QString::number(s.points) + u"磅"_s;
}

} // namespace admin
