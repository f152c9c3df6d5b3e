/*
 * Keeps the report logo's mode and its four offsets, read from the settings file at construction.
 * Each change is written there before the in-memory value changes. It also holds the decoded
 * picture that printing and export use. setMode and setOffset are the only paths that change
 * state, and each emits changed() after a successful write. m_lastShown remembers the last visible
 * mode so show() can return to it after hiding. Millimetre texts from the logo window convert to
 * and from the stored 0.01 mm integers.
 */
#include "output/logo_choice.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include "app/atomic_file.h"
#include "app/app_resources.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"

using namespace Qt::StringLiterals;

namespace output {

namespace {

// Maps each offset to its settings key; the trailing return only covers a value outside the enum.
app::SettingKey keyOf(LogoOffset which)
{
    switch (which) {
    case LogoOffset::ShiftX: return app::SettingKey::LogoShiftX;
    case LogoOffset::ShiftY: return app::SettingKey::LogoShiftY;
    case LogoOffset::ExtraWidth: return app::SettingKey::LogoExtraWidth;
    case LogoOffset::ExtraHeight: return app::SettingKey::LogoExtraHeight;
    }
    return app::SettingKey::LogoShiftX;
}

int& fieldOf(LogoOffsets& o, LogoOffset which)
{
    switch (which) {
    case LogoOffset::ShiftX: return o.shiftX;
    case LogoOffset::ShiftY: return o.shiftY;
    case LogoOffset::ExtraWidth: return o.extraWidth;
    case LogoOffset::ExtraHeight: return o.extraHeight;
    }
    return o.shiftX;
}

// The texts stored in the settings file; modeFromText reads any text other than "默认" or "自选" as
// None.
QString modeText(LogoMode mode)
{
    switch (mode) {
    case LogoMode::BuiltIn: return u"默认"_s;
    case LogoMode::Own: return u"自选"_s;
    case LogoMode::None: return u"不显"_s;
    }
    return u"不显"_s;
}

LogoMode modeFromText(const QString& text)
{
    if (text == u"默认"_s)
        return LogoMode::BuiltIn;
    if (text == u"自选"_s)
        return LogoMode::Own;
    return LogoMode::None;
}

} // namespace

int offsetFromMillimetreText(const QString& text)
{
    QString digits = text;
    // Strips ASCII spaces, ideographic spaces (U+3000) and tabs, so "2. 5" reads as 2.5.
    digits.remove(u' ').remove(u'\x3000').remove(u'\t');
    bool ok = false;
    const double millimetres = digits.toDouble(&ok);
    // The 1e6 mm bound keeps the hundredths, at most 1e8, inside int.
    if (!ok || !std::isfinite(millimetres) || std::abs(millimetres) > 1e6)
        return 0;
    // 0.29 mm is 28.999… in binary: a hair towards the typed digit keeps
    // "0.29" at 29 instead of 28.
    const double hundredths = millimetres * 100.0;
    // The nudge follows the sign, so negatives keep their digit as well: "-1.5" gives -150 − 1e-6,
    // truncated to -150.
    return static_cast<int>(std::trunc(hundredths + std::copysign(1e-6, hundredths)));
}

QString millimetreTextFromOffset(int hundredths)
{
    // QString::number's shortest form gives "2.5" for 250, "-1" for -100 and "0" for 0.
    return QString::number(hundredths / 100.0);
}

// Initialisers run in the members' declaration order, so m_accessoryFolder is set before pictureOf
// reads ownLogoPath().
LogoChoice::LogoChoice(app::SettingsFile& settings, const QString& accessoryFolder, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_accessoryFolder(accessoryFolder)
    , m_mode(modeFromText(settings.read(app::SettingKey::LogoMode)))
    , m_offsets(LogoOffsets::load(settings))
    , m_picture(pictureOf(m_mode))
{
    // When the stored mode hides the logo, show() will prefer the own logo if its file exists,
    // else the built-in one.
    m_lastShown = m_mode != LogoMode::None ? m_mode : hasOwnLogo() ? LogoMode::Own : LogoMode::BuiltIn;
}

int LogoChoice::offset(LogoOffset which) const
{
    // fieldOf needs a mutable reference, so this const method reads through a copy.
    LogoOffsets copy = m_offsets;
    return fieldOf(copy, which);
}

LogoPlacement LogoChoice::placement() const
{
    LogoPlacement p;
    p.own = m_mode == LogoMode::Own;
    p.shiftX = m_offsets.shiftX;
    p.shiftY = m_offsets.shiftY;
    p.extraWidth = m_offsets.extraWidth;
    p.extraHeight = m_offsets.extraHeight;
    return p;
}

QString LogoChoice::ownLogoPath() const
{
    return QDir(m_accessoryFolder).filePath(u"标志图片.bmp"_s);
}

bool LogoChoice::hasOwnLogo() const
{
    return QFile::exists(ownLogoPath());
}

bool LogoChoice::setMode(LogoMode mode)
{
    // A choice the settings file cannot keep is not taken up (told where
    // every settings write is told): the report keeps the logo it shows.
    if (!m_settings.write(app::SettingKey::LogoMode, modeText(mode)))
        return false;
    m_mode = mode;
    if (mode != LogoMode::None)
        m_lastShown = mode;
    // The picture is reloaded on every mode change, so an own file replaced on disk is read again.
    m_picture = pictureOf(mode);
    Q_EMIT changed();
    return true;
}

QImage LogoChoice::pictureOf(LogoMode mode) const
{
    if (mode == LogoMode::BuiltIn)
        return app::builtInLogo();
    if (mode == LogoMode::Own)
        return QImage(ownLogoPath()); // recognised by content, not by the name's ".bmp"
    return {};
}

bool LogoChoice::useBuiltIn()
{
    return setMode(LogoMode::BuiltIn);
}

bool LogoChoice::useOwn()
{
    return hasOwnLogo() && setMode(LogoMode::Own);
}

bool LogoChoice::hide()
{
    return setMode(LogoMode::None);
}

bool LogoChoice::show()
{
    // Nothing is written when a logo already prints.
    if (prints())
        return true;
    if (m_lastShown == LogoMode::Own && hasOwnLogo()) {
        if (!setMode(LogoMode::Own))
            return false;
        // An own file that is no picture leaves the picture null, and the built-in logo is then
        // chosen instead.
        if (prints())
            return true;
    }
    return setMode(LogoMode::BuiltIn);
}

bool LogoChoice::adoptOwnLogo(const QString& chosenFile, QString* reason)
{
    QFile source(chosenFile);
    if (!source.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = u"无法读取标志图片“%1”。"_s.arg(QDir::toNativeSeparators(chosenFile));
        return false;
    }
    // The whole file is copied byte for byte; its format is only tested when pictureOf decodes it.
    const QByteArray bytes = source.readAll();
    // Written whole or not at all, so a failed copy never leaves half a logo.
    app::atomic_file::makeOwnFolder(m_accessoryFolder);
    QString why;
    if (!app::atomic_file::write(ownLogoPath(), bytes, &why)) {
        if (reason)
            *reason = u"无法保存标志图片到“%1”（%2），原来的标志保持不变。"_s.arg(QDir::toNativeSeparators(ownLogoPath()), why);
        return false;
    }
    // setMode reloads m_picture from the file just written.
    if (!setMode(LogoMode::Own)) {
        if (reason)
            *reason = u"标志图片已保存，但设置文件无法写入，仍使用原来的标志。"_s;
        return false;
    }
    return true;
}

bool LogoChoice::setOffset(LogoOffset which, int hundredths)
{
    // The setting is written before the member, so a failed write leaves the offset as it was.
    if (!m_settings.write(keyOf(which), QString::number(hundredths)))
        return false;
    fieldOf(m_offsets, which) = hundredths;
    Q_EMIT changed();
    return true;
}

} // namespace output
