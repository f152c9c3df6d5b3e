/*
 * Loads the station's DICOM settings from the settings file, trimming every text value, and keeps
 * the character set lists the settings page offers. A stored character set that is not in its list
 * falls back to the first entry of that list.
 */
#include "dicom/dicom_settings.h"

#include "app/settings_file.h"

using namespace Qt::StringLiterals;

namespace dicom {

Settings Settings::load(const app::SettingsFile& file)
{
    Settings s;
    s.ownAe = file.read(app::SettingKey::DicomOwnAe).trimmed();
    s.worklist = {file.read(app::SettingKey::DicomWorklistAe).trimmed(), file.read(app::SettingKey::DicomWorklistHost).trimmed(),
                  file.readInt(app::SettingKey::DicomWorklistPort)};
    s.pacs = {file.read(app::SettingKey::DicomPacsAe).trimmed(), file.read(app::SettingKey::DicomPacsHost).trimmed(),
              file.readInt(app::SettingKey::DicomPacsPort)};
    s.sendCharset = file.read(app::SettingKey::DicomSendCharset).trimmed();
    s.assumedCharset = file.read(app::SettingKey::DicomAssumedCharset).trimmed();
    // A value written by hand that names no offered set falls back to the default.
    auto known = [](const QList<Charset>& list, const QString& term) {
        for (const Charset& c : list) {
            if (c.term == term)
                return true;
        }
        return false;
    };
    if (!known(sendCharsets(), s.sendCharset))
        s.sendCharset = sendCharsets().first().term;
    if (!known(replyCharsets(), s.assumedCharset))
        s.assumedCharset = replyCharsets().first().term;
    // Any non-empty value other than "0" turns automatic sending on, for example "1" or "yes".
    s.autoSend = !file.read(app::SettingKey::DicomAutoSend).trimmed().isEmpty()
                 && file.read(app::SettingKey::DicomAutoSend).trimmed() != u"0"_s;
    return s;
}

const QList<Charset>& sendCharsets()
{
    static const QList<Charset> list{{u"ISO_IR 192"_s, u"UTF-8"_s}, {u"GB18030"_s, u"GB18030"_s}};
    return list;
}

const QList<Charset>& replyCharsets()
{
    static const QList<Charset> list{{u"GB18030"_s, u"GB18030（GBK）"_s},
                                     {u"ISO_IR 192"_s, u"UTF-8"_s},
                                     {u"ISO_IR 100"_s, u"Latin-1"_s}};
    return list;
}

// The trimmed check rejects a title made only of blanks. The loop rejects control characters,
// anything outside printable ASCII, and the backslash, so "A\B" fails.
bool isValidAeTitle(const QString& title)
{
    if (title.isEmpty() || title.size() > 16 || title.trimmed().isEmpty())
        return false;
    for (QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'\\')
            return false;
    }
    return true;
}

} // namespace dicom
