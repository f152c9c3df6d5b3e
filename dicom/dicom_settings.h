#pragma once
// The station's DICOM settings: its own AE title, the worklist provider
// (the RIS) and the store provider (the PACS), the character sets and the
// automatic sending after filing. Read from and written to the settings file
// through its key table.

#include <QList>
#include <QString>

namespace app {
class SettingsFile;
}

namespace dicom {

struct Peer {
    QString aeTitle;
    QString host;
    int port = 104;
    bool isSet() const { return !aeTitle.isEmpty() && !host.isEmpty() && port > 0 && port < 65536; }
};

struct Settings {
    QString ownAe;
    Peer worklist;
    Peer pacs;
    QString sendCharset;    // a DICOM defined term: "ISO_IR 192" (UTF-8) or "GB18030"
    QString assumedCharset; // for a reply that declares none
    bool autoSend = false;
    int timeoutSeconds = 5; // connecting, and waiting for each answer

    static Settings load(const app::SettingsFile& file);
};

// A character set as DICOM names it (Specific Character Set) and as the
// settings page shows it.
struct Charset {
    QString term;
    QString caption;
};
// What the station sends in: UTF-8 first (the default), then GB18030.
const QList<Charset>& sendCharsets();
// What a reply without a declaration may be read as: GB18030 first (the
// default; it covers GBK and GB2312), then UTF-8 and Latin-1.
const QList<Charset>& replyCharsets();

// An AE title as DICOM allows it: 1 to 16 characters of printable ASCII, no
// backslash, not only blanks.
bool isValidAeTitle(const QString& title);

} // namespace dicom
