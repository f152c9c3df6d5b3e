#include "app/settings_keys.h"

#include <iterator>

namespace {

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
    {SettingKey::CaptureWidth, {"set", "jtqkd", "458"}},
    {SettingKey::CaptureTop, {"set", "jtqdb", "0"}},
    {SettingKey::CaptureHeight, {"set", "jtqgd", "343"}},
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
