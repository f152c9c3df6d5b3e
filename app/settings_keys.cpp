#include "app/settings_keys.h"

#include <iterator>

#include "app/video_label.h"

namespace {

// The decimal text of a non-negative number, made at compile time, so a
// default that equals a size defined elsewhere is written from that size.
template <int N>
struct DecimalText {
    static_assert(N >= 0);
    char text[12]{};
    constexpr DecimalText()
    {
        int digits = 0;
        for (int n = N; digits == 0 || n > 0; n /= 10)
            ++digits;
        int n = N;
        for (int i = digits - 1; i >= 0; --i, n /= 10)
            text[i] = char('0' + n % 10);
    }
};

template <int N>
inline constexpr DecimalText<N> kDecimalText{};

struct Entry {
    SettingKey key;
    SettingKeyInfo info;
};

const Entry kTable[] = {
    {SettingKey::ReportFontSize, {"set", "ztdx", "10"}},
    {SettingKey::WideTemplateFontSize, {"set", "mbjztdx", "10"}},
    {SettingKey::TemplateWindowFontSize, {"set", "mbcztdx", "10"}},
    {SettingKey::ReportTitle, {"set", "bgdbt", ""}},
    {SettingKey::Paper, {"set", "bgdzz", ""}},
    {SettingKey::ReportType, {"set", "bgdlx", ""}},
    {SettingKey::CaptureLeft, {"set", "jtqzb", "0"}},
    {SettingKey::CaptureWidth, {"set", "jtqkd", kDecimalText<kVideoLabelSize.width()>.text}},
    {SettingKey::CaptureTop, {"set", "jtqdb", "0"}},
    {SettingKey::CaptureHeight, {"set", "jtqgd", kDecimalText<kVideoLabelSize.height()>.text}},
    {SettingKey::CaptureMode, {"set", "cjfs", ""}},
    {SettingKey::ReviewEnabled, {"set", "qybgsh", ""}},
    {SettingKey::TemplateButtonMode, {"set", "xsanniu", "默认"}},
    {SettingKey::CompactOnly, {"set", "zxsxjm", ""}},
    {SettingKey::ExaminingDoctors, {"jcys", "jcysxm", ""}},
    {SettingKey::LoginPassword, {"jcys", "dlmm", ""}},
    {SettingKey::DatabasePath, {"sjk", "sjkdz", ""}},
    {SettingKey::AddressTitle, {"dz", "dzh", "0"}},
    {SettingKey::LogoMode, {"BZTP", "bztp", "默认"}},
    {SettingKey::LogoShiftX, {"BZTP", "tbhy", "0"}},
    {SettingKey::LogoShiftY, {"BZTP", "tbzy", "0"}},
    {SettingKey::LogoExtraWidth, {"BZTP", "tbzk", "0"}},
    {SettingKey::LogoExtraHeight, {"BZTP", "tbzg", "0"}},
};

} // namespace

const SettingKeyInfo& settingKeyInfo(SettingKey key)
{
    for (const Entry& e : kTable) {
        if (e.key == key)
            return e.info;
    }
    return kTable[0].info; // unreachable: every enumerator is in the table
}
