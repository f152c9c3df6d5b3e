#include "admin/report_options.h"

#include "admin/report_font_sizes.h"
#include "admin/staff_lists.h"
#include "app/settings_file.h"
#include "app/workstation_state.h"

const QList<int>& reportFontSizes()
{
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
    return int(reportFontSizes().indexOf(size));
}

int usableReportFontSize(int size)
{
    return size > 0 ? size : 10;
}

QString paperReminder(bool paperIsA4)
{
    return paperIsA4
        ? QStringLiteral("当前用A4纸打印报告，若需16开纸打印请右击<打印报告>按钮或到设置标签页进行设置。")
        : QStringLiteral("当前用16开纸打印报告，若需A4纸打印请右击<打印报告>按钮或到设置标签页进行设置。");
}

ReportOptions::ReportOptions(SettingsFile& settings, WorkstationState& state)
    : m_settings(settings)
    , m_state(state)
{
}

void ReportOptions::setColourReport(bool colour)
{
    m_state.colourReport = colour;
    m_settings.write(SettingKey::ReportType, colour ? QString() : QStringLiteral("1"));
}

QString ReportOptions::setReportTitle(const QString& typed)
{
    const QString title = withoutSpaces(typed);
    m_settings.write(SettingKey::ReportTitle, title);
    if (!title.isEmpty()) {
        m_state.reportTitle = title;
        return QStringLiteral("报告单标题设置成功");
    }
    m_state.reportTitle = plainReportTitle();
    return QStringLiteral("报告单标题：超声影像报告单 ");
}

void ReportOptions::setPaperIsA4(bool a4)
{
    m_state.paperIsA4 = a4;
    m_settings.write(SettingKey::Paper, a4 ? QStringLiteral("1") : QString());
}

void ReportOptions::setReportFontSize(int size, bool store)
{
    m_state.reportFontSize = size;
    if (store)
        m_settings.write(SettingKey::ReportFontSize, QString::number(size));
}

void ReportOptions::setReviewEnabled(bool on)
{
    m_state.reviewEnabled = on;
    m_settings.write(SettingKey::ReviewEnabled, on ? QStringLiteral("真") : QString());
}

void ReportOptions::setTemplateButtonShown(bool shown)
{
    m_state.templateButtonMode = shown ? templateButtonShownMode() : templateButtonDefaultMode();
    m_settings.write(SettingKey::TemplateButtonMode, m_state.templateButtonMode);
}
