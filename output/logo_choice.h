#pragma once
// The medical logo of the report as the user has chosen it: the built-in
// logo, an own picture, or none, and the offsets that move and enlarge an own
// logo. One object for the run, owned by the workstation shell: every change
// is written to the settings file at once and announced through changed(),
// so the check boxes, the logo window, printing and export all follow.

#include <QImage>
#include <QObject>
#include <QString>

#include "output/logo_offsets.h"
#include "output/report_values.h"

namespace app {
class SettingsFile;
}

namespace output {

enum class LogoMode { BuiltIn, Own, None }; // "默认", "自选", "不显"

// The four offsets of an own logo, in the order of the logo window's rows.
enum class LogoOffset { ShiftX, ShiftY, ExtraWidth, ExtraHeight };

// A typed offset in millimetres as stored: blanks removed, times 100,
// truncated towards zero; anything that is not a number counts as 0.
int offsetFromMillimetreText(const QString& text);
// The stored 0.01 mm value shown in millimetres ("2.5", "-1", "0").
QString millimetreTextFromOffset(int hundredths);

class LogoChoice : public QObject {
    Q_OBJECT
public:
    LogoChoice(app::SettingsFile& settings, const QString& accessoryFolder, QObject* parent = nullptr);

    LogoMode mode() const { return m_mode; }
    bool shown() const { return m_mode != LogoMode::None; }
    // Whether a logo is printed and exported: shown, and its picture readable.
    bool prints() const { return !m_picture.isNull(); }
    // The logo printed and exported: null for none, and for an own file that
    // is not a picture.
    const QImage& picture() const { return m_picture; }
    int offset(LogoOffset which) const;
    LogoOffsets offsets() const { return m_offsets; }
    LogoPlacement placement() const;

    // 标志图片.bmp in the accessory folder: a copy of the chosen picture's
    // bytes, whatever its format.
    QString ownLogoPath() const;
    bool hasOwnLogo() const;

    // Each says false when the settings file could not keep the choice
    // (the logo then stays as it was).
    bool useBuiltIn();
    // Uses the own logo file; false (nothing changed) when there is none.
    bool useOwn();
    bool hide();
    // A logo printed again (after 不显, or an own file that is no picture):
    // the own logo when it was the last shown and is there, else the built-in.
    bool show();
    // Copies the chosen file's bytes to the own logo file and uses it. False
    // with a reason when the file cannot be read or the copy cannot be
    // written; the choice is then unchanged.
    bool adoptOwnLogo(const QString& chosenFile, QString* reason = nullptr);
    [[nodiscard]] bool setOffset(LogoOffset which, int hundredths);

Q_SIGNALS:
    void changed();

private:
    bool setMode(LogoMode mode);
    QImage pictureOf(LogoMode mode) const;

    app::SettingsFile& m_settings;
    QString m_accessoryFolder;
    LogoMode m_mode = LogoMode::BuiltIn;
    LogoMode m_lastShown = LogoMode::BuiltIn;
    LogoOffsets m_offsets;
    QImage m_picture;
};

} // namespace output
