#pragma once
// Every key of the settings file in one table: section, key name and default.

#include <QString>

namespace app {

enum class SettingKey {
    ReportFontSize,         // set/ztdx
    WideTemplateFontSize,   // set/mbjztdx
    TemplateWindowFontSize, // set/mbcztdx
    ReportTitle,            // set/bgdbt
    Paper,                  // set/bgdzz
    ReportType,             // set/bgdlx
    CaptureLeft,            // set/jtqzb
    CaptureWidth,           // set/jtqkd
    CaptureTop,             // set/jtqdb
    CaptureHeight,          // set/jtqgd
    CaptureMode,            // set/cjfs
    VideoDevice,            // video/device (the chosen video input's id)
    VideoFormat,            // video/format (WxH@fps pixel format)
    ReviewEnabled,          // set/qybgsh
    TemplateButtonMode,     // set/xsanniu
    CompactOnly,            // set/zxsxjm
    ExaminingDoctors,       // jcys/jcysxm
    LoginPassword,          // jcys/dlmm
    DatabasePath,           // sjk/sjkdz
    AddressTitle,           // dz/dzh
    LogoMode,               // BZTP/bztp
    LogoShiftX,             // BZTP/tbhy
    LogoShiftY,             // BZTP/tbzy
    LogoExtraWidth,         // BZTP/tbzk
    LogoExtraHeight,        // BZTP/tbzg
    BackupFolder,           // sjk/bfwjj: where backups of the record database go
    BackupAtLogin,          // sjk/dlzdbf: one backup a day at login (flag)
    BackupsKept,            // sjk/bfbl: how many backups the daily backup keeps
    DicomOwnAe,             // dicom/aet: this station's AE title
    DicomWorklistAe,        // dicom/wlaec, wlhost, wlport: the worklist provider (RIS)
    DicomWorklistHost,
    DicomWorklistPort,
    DicomPacsAe,            // dicom/pacsaec, pacshost, pacsport: the store provider (PACS)
    DicomPacsHost,
    DicomPacsPort,
    DicomSendCharset,       // dicom/sendcs: character set of the objects sent
    DicomAssumedCharset,    // dicom/replycs: character set of a reply that declares none
    DicomAutoSend,          // dicom/autosend: send each filed examination (flag)
    DiskSpaceWarnedOn,      // sjk/cpkjtx: the day the short disk space was last told (yyyy-MM-dd)
    DepartmentHost,         // server/host, port, database, user: the department server (no password here)
    DepartmentPort,
    DepartmentDatabase,
    DepartmentUser,
    DepartmentRoom,         // server/room: this room's short code
    DepartmentTlsMode,      // server/sslmode: libpq's TLS mode
};

struct SettingKeyInfo {
    const char* section;
    const char* key;
    const char* defaultValue; // UTF-8
};

const SettingKeyInfo& settingKeyInfo(SettingKey key);

// Referring departments: one key per department, its value the department's
// referring doctors, each followed by the list separator.
inline QString departmentSection() { using namespace Qt::StringLiterals; return u"sjks"_s; }

// Lists in the settings file are names each followed by this separator.
inline QString listSeparator() { using namespace Qt::StringLiterals; return u"§"_s; }

// Well-known values.
inline QString compactOnlyValue() { using namespace Qt::StringLiterals; return u"只显示小界面"_s; }
inline QString defaultReportTitle() { using namespace Qt::StringLiterals; return u"XX医院超声影像报告单"_s; }

} // namespace app
