/*
 * Keeps the report and form options in memory as a copy of their settings keys. The constructor
 * reads each key once. Every setter writes its key first, and only when that write succeeds does
 * it update the member and emit changed(), so the members never differ from what the file holds.
 * Several options are stored as a value being present or absent: an empty report type means
 * colour, "1" means A4, and any non-empty review value means enabled. The free functions derive
 * the size list from kReportFontSizes.
 */
#include "admin/report_options.h"

#include "admin/report_font_sizes.h"
#include "admin/staff_lists.h"
#include "app/examination.h"
#include "app/settings_file.h"
#include "app/settings_keys.h"

using namespace Qt::StringLiterals;

namespace admin {

const QList<int>& reportFontSizes()
{
    // Built once, on the first call, from kReportFontSizes, so the list keeps the table order 9,
    // 10, 11, 12, 14, and an index here is an index there.
    static const QList<int> kSizes = [] {
        QList<int> sizes;
        for (const ReportFontSize& s : kReportFontSizes)
            sizes << s.points;
        return sizes;
    }();
    return kSizes;
}

int reportFontSizeIndex(int size)
{
    // indexOf finds exact sizes only, so 13 gives -1.
    return int(reportFontSizes().indexOf(size));
}

int usableReportFontSize(int size)
{
    // A size at or below zero, for example 0 read from a damaged value, becomes 10. Positive sizes
    // that are not in the list pass through unchanged.
    return size > 0 ? size : 10;
}

QString paperReminder(bool paperIsA4)
{
    return paperIsA4
        ? u"当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。"_s
        : u"当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。"_s;
}

ReportOptions::ReportOptions(app::SettingsFile& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_colourReport(settings.read(app::SettingKey::ReportType).isEmpty())
    , m_reportTitle(settings.read(app::SettingKey::ReportTitle))
    , m_paperIsA4(settings.read(app::SettingKey::Paper) == QLatin1String("1"))
    , m_reportFontSize(settings.readInt(app::SettingKey::ReportFontSize))
    , m_reviewEnabled(!settings.read(app::SettingKey::ReviewEnabled).isEmpty())
    , m_templateButtonMode(settings.read(app::SettingKey::TemplateButtonMode))
{
    // app::defaultReportTitle is used only here at start; an empty title set later uses
    // plainReportTitle instead.
    if (m_reportTitle.isEmpty())
        m_reportTitle = app::defaultReportTitle();
}

bool ReportOptions::templateButtonShown() const
{
    return m_templateButtonMode == templateButtonShownMode();
}

bool ReportOptions::setColourReport(bool colour)
{
    if (!m_settings.write(app::SettingKey::ReportType, colour ? QString() : u"1"_s))
        return false;
    m_colourReport = colour;
    Q_EMIT changed();
    return true;
}

bool ReportOptions::setReportTitle(const QString& typed)
{
    const QString title = app::withoutBlanks(typed);
    if (!m_settings.write(app::SettingKey::ReportTitle, title))
        return false;
    m_reportTitle = title.isEmpty() ? plainReportTitle() : title;
    Q_EMIT changed();
    return true;
}

bool ReportOptions::setPaperIsA4(bool a4)
{
    if (!m_settings.write(app::SettingKey::Paper, a4 ? u"1"_s : QString()))
        return false;
    m_paperIsA4 = a4;
    Q_EMIT changed();
    return true;
}

bool ReportOptions::setReportFontSize(int size, bool store)
{
    // With store false the file is not touched, so the call cannot fail and the size lasts only in
    // memory for this run.
    if (store && !m_settings.write(app::SettingKey::ReportFontSize, QString::number(size)))
        return false;
    m_reportFontSize = size;
    Q_EMIT changed();
    return true;
}

bool ReportOptions::setReviewEnabled(bool on)
{
    if (!m_settings.write(app::SettingKey::ReviewEnabled, on ? u"真"_s : QString()))
        return false;
    m_reviewEnabled = on;
    Q_EMIT changed();
    return true;
}

bool ReportOptions::setTemplateButtonShown(bool shown)
{
    // The stored value is one of the two mode texts, and templateButtonShown compares against the
    // shown one, so any other stored text reads as not shown.
    const QString mode = shown ? templateButtonShownMode() : templateButtonDefaultMode();
    if (!m_settings.write(app::SettingKey::TemplateButtonMode, mode))
        return false;
    m_templateButtonMode = mode;
    Q_EMIT changed();
    return true;
}

} // namespace admin
