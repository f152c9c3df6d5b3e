/*
 * Maps each SettingKey to its section, key name and UTF-8 default through one switch whose cases
 * hold function-local statics, so the returned reference stays valid for the life of the program.
 * The capture width and height defaults are built at compile time from kVideoLabelSize by
 * DecimalText, so they follow that size. The GCC diagnostic turns a missing case into a build
 * error, and a value outside the enumeration ends the program through qFatal.
 */
#include "app/settings_keys.h"

#include <QtGlobal>

#include "app/video_label.h"

namespace app {

namespace {

// The decimal text of a non-negative number, made at compile time, so a
// default that equals a size defined elsewhere is written from that size.
template <int N>
struct DecimalText {
    // The digit loops below handle no sign, so a negative N is refused at compile time.
    static_assert(N >= 0);
    // Twelve bytes hold the ten digits of the largest int plus a terminating zero; the braces zero
    // every byte, so the text always ends.
    char text[12]{};
    constexpr DecimalText()
    {
        int digits = 0;
        // Counts the digits; the digits == 0 test makes zero count as one digit, e.g. N=640 counts
        // 3 and N=0 counts 1.
        for (int n = N; digits == 0 || n > 0; n /= 10)
            ++digits;
        int n = N;
        // Fills from the last digit backwards, e.g. 640 puts '0' at index 2, '4' at 1 and '6' at
        // 0.
        for (int i = digits - 1; i >= 0; --i, n /= 10)
            text[i] = char('0' + n % 10);
    }
};

// One constant object per N with static storage, so the text pointer kept in a SettingKeyInfo row
// never dangles.
template <int N>
inline constexpr DecimalText<N> kDecimalText{};

} // namespace

// A key added to the enumeration without its row here stops the build: the
// switch names every key and has no default.
#if defined(__GNUC__)
#pragma GCC diagnostic error "-Wswitch"
#endif

const SettingKeyInfo& settingKeyInfo(SettingKey key)
{
    switch (key) {
    // Defaults are always text, numbers included; SettingsFile::readInt turns them into numbers
    // through settingToInt, so "10" reads as 10.
    case SettingKey::ReportFontSize: { static const SettingKeyInfo info{"set", "ztdx", "10"}; return info; }
    case SettingKey::WideTemplateFontSize: { static const SettingKeyInfo info{"set", "mbjztdx", "10"}; return info; }
    case SettingKey::TemplateWindowFontSize: { static const SettingKeyInfo info{"set", "mbcztdx", "10"}; return info; }
    // An empty default: a missing key reads as empty text.
    case SettingKey::ReportTitle: { static const SettingKeyInfo info{"set", "bgdbt", ""}; return info; }
    case SettingKey::Paper: { static const SettingKeyInfo info{"set", "bgdzz", ""}; return info; }
    case SettingKey::ReportType: { static const SettingKeyInfo info{"set", "bgdlx", ""}; return info; }
    case SettingKey::CaptureLeft: { static const SettingKeyInfo info{"set", "jtqzb", "0"}; return info; }
    // The default is the decimal text of kVideoLabelSize's width, so that width must be a constant
    // expression for this row to compile.
    case SettingKey::CaptureWidth: { static const SettingKeyInfo info{"set", "jtqkd", kDecimalText<kVideoLabelSize.width()>.text}; return info; }
    case SettingKey::CaptureTop: { static const SettingKeyInfo info{"set", "jtqdb", "0"}; return info; }
    case SettingKey::CaptureHeight: { static const SettingKeyInfo info{"set", "jtqgd", kDecimalText<kVideoLabelSize.height()>.text}; return info; }
    case SettingKey::CaptureMode: { static const SettingKeyInfo info{"set", "cjfs", ""}; return info; }
    case SettingKey::VideoDevice: { static const SettingKeyInfo info{"video", "device", ""}; return info; }
    case SettingKey::VideoFormat: { static const SettingKeyInfo info{"video", "format", ""}; return info; }
    case SettingKey::ReviewEnabled: { static const SettingKeyInfo info{"set", "qybgsh", ""}; return info; }
    // A non-ASCII default stays UTF-8 here; SettingsFile::read decodes it with fromUtf8 before
    // returning it.
    case SettingKey::TemplateButtonMode: { static const SettingKeyInfo info{"set", "xsanniu", "默认"}; return info; }
    case SettingKey::CompactOnly: { static const SettingKeyInfo info{"set", "zxsxjm", ""}; return info; }
    case SettingKey::ExaminingDoctors: { static const SettingKeyInfo info{"jcys", "jcysxm", ""}; return info; }
    // LoginPassword shares the jcys section with the doctors' list, so deleting that section
    // removes both.
    case SettingKey::LoginPassword: { static const SettingKeyInfo info{"jcys", "dlmm", ""}; return info; }
    case SettingKey::DatabasePath: { static const SettingKeyInfo info{"sjk", "sjkdz", ""}; return info; }
    case SettingKey::AddressTitle: { static const SettingKeyInfo info{"dz", "dzh", "0"}; return info; }
    case SettingKey::LogoMode: { static const SettingKeyInfo info{"BZTP", "bztp", "默认"}; return info; }
    case SettingKey::LogoShiftX: { static const SettingKeyInfo info{"BZTP", "tbhy", "0"}; return info; }
    case SettingKey::LogoShiftY: { static const SettingKeyInfo info{"BZTP", "tbzy", "0"}; return info; }
    case SettingKey::LogoExtraWidth: { static const SettingKeyInfo info{"BZTP", "tbzk", "0"}; return info; }
    case SettingKey::LogoExtraHeight: { static const SettingKeyInfo info{"BZTP", "tbzg", "0"}; return info; }
    case SettingKey::BackupFolder: { static const SettingKeyInfo info{"sjk", "bfwjj", ""}; return info; }
    case SettingKey::BackupAtLogin: { static const SettingKeyInfo info{"sjk", "dlzdbf", ""}; return info; }
    // Seven backups kept unless the file says otherwise; this is text like the others.
    case SettingKey::BackupsKept: { static const SettingKeyInfo info{"sjk", "bfbl", "7"}; return info; }
    case SettingKey::DicomOwnAe: { static const SettingKeyInfo info{"dicom", "aet", "US_STATION"}; return info; }
    case SettingKey::DicomWorklistAe: { static const SettingKeyInfo info{"dicom", "wlaec", "WORKLIST"}; return info; }
    case SettingKey::DicomWorklistHost: { static const SettingKeyInfo info{"dicom", "wlhost", ""}; return info; }
    case SettingKey::DicomWorklistPort: { static const SettingKeyInfo info{"dicom", "wlport", "104"}; return info; }
    case SettingKey::DicomPacsAe: { static const SettingKeyInfo info{"dicom", "pacsaec", "PACS"}; return info; }
    case SettingKey::DicomPacsHost: { static const SettingKeyInfo info{"dicom", "pacshost", ""}; return info; }
    case SettingKey::DicomPacsPort: { static const SettingKeyInfo info{"dicom", "pacsport", "104"}; return info; }
    // The sending and assumed reply character sets default to different values.
    case SettingKey::DicomSendCharset: { static const SettingKeyInfo info{"dicom", "sendcs", "ISO_IR 192"}; return info; }
    case SettingKey::DicomAssumedCharset: { static const SettingKeyInfo info{"dicom", "replycs", "GB18030"}; return info; }
    case SettingKey::DicomAutoSend: { static const SettingKeyInfo info{"dicom", "autosend", ""}; return info; }
    case SettingKey::DiskSpaceWarnedOn: { static const SettingKeyInfo info{"sjk", "cpkjtx", ""}; return info; }
    case SettingKey::DepartmentHost: { static const SettingKeyInfo info{"server", "host", ""}; return info; }
    case SettingKey::DepartmentPort: { static const SettingKeyInfo info{"server", "port", "5432"}; return info; }
    case SettingKey::DepartmentDatabase: { static const SettingKeyInfo info{"server", "database", "ultrasound"}; return info; }
    case SettingKey::DepartmentUser: { static const SettingKeyInfo info{"server", "user", "ultrasound"}; return info; }
    case SettingKey::DepartmentRoom: { static const SettingKeyInfo info{"server", "room", ""}; return info; }
    case SettingKey::DepartmentTlsMode: { static const SettingKeyInfo info{"server", "sslmode", "prefer"}; return info; }
    }
    // Only a number cast into the enumeration gets here: reading or writing
    // some other key in its place would damage the settings file.
    qFatal("settingKeyInfo: unknown settings key %d", int(key));
}

} // namespace app
