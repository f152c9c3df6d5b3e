#include "app/workstation_state.h"

#include <QDir>

#include "app/settings_file.h"

QString addressCaption(const QString& code)
{
    static const char* const kCaptions[] = {"地址", "住院号", "门诊号", "床号", "部位"};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 4)
        return {};
    return QString::fromUtf8(kCaptions[n]);
}

QStringList splitNameList(const QString& text)
{
    QStringList names;
    for (const QString& n : text.split(listSeparator())) {
        if (!n.isEmpty())
            names << n;
    }
    return names;
}

QString joinNameList(const QStringList& names)
{
    QString text;
    for (const QString& n : names)
        text += n + listSeparator();
    return text;
}

void initAppResources()
{
    // The pictures live in a static library: register them before first use.
    static const bool done = [] {
        Q_INIT_RESOURCE(app_resources);
        return true;
    }();
    (void)done;
}

QImage builtInLogo()
{
    initAppResources();
    return QImage(QStringLiteral(":/app/logo.jpg"));
}

namespace {

// Reads one capture-region value; when it lies beyond its bound, the bound is
// used and written back so the file holds a sound value from now on.
int readCorrected(SettingsFile& s, SettingKey key, int bound, bool isMinimum)
{
    const int v = s.readInt(key);
    if ((isMinimum && v < bound) || (!isMinimum && v > bound)) {
        s.write(key, QString::number(bound));
        return bound;
    }
    return v;
}

} // namespace

WorkstationState loadWorkstationState(SettingsFile& s, const QString& accessoryFolder)
{
    WorkstationState st;
    // Departments are read whole, however long the list grows.
    st.departmentList = s.keyNames(departmentSection());
    st.examiningDoctorNames = s.read(SettingKey::ExaminingDoctors);
    st.examiningDoctorList = splitNameList(st.examiningDoctorNames);
    st.databasePath = s.read(SettingKey::DatabasePath);
    st.loginPasswordHash = s.read(SettingKey::LoginPassword);
    st.addressTitleCode = s.read(SettingKey::AddressTitle);
    st.reportFontSize = s.readInt(SettingKey::ReportFontSize);
    st.wideTemplateFontSize = s.readInt(SettingKey::WideTemplateFontSize);
    st.templateWindowFontSize = s.readInt(SettingKey::TemplateWindowFontSize);
    st.reportTitle = s.read(SettingKey::ReportTitle);
    if (st.reportTitle.isEmpty())
        st.reportTitle = defaultReportTitle();
    st.paperIsA4 = s.read(SettingKey::Paper) == QLatin1String("1");
    st.colourReport = s.read(SettingKey::ReportType).isEmpty();

    st.captureRegion.left = readCorrected(s, SettingKey::CaptureLeft, 0, true);
    st.captureRegion.width = readCorrected(s, SettingKey::CaptureWidth, kVideoLabelSize.width(), false);
    st.captureRegion.top = readCorrected(s, SettingKey::CaptureTop, 0, true);
    st.captureRegion.height = readCorrected(s, SettingKey::CaptureHeight, kVideoLabelSize.height(), false);

    st.captureMode = s.read(SettingKey::CaptureMode).isEmpty() ? CaptureMode::Card : CaptureMode::PreviewWindow;
    st.reviewEnabled = !s.read(SettingKey::ReviewEnabled).isEmpty();
    st.templateButtonMode = s.read(SettingKey::TemplateButtonMode);
    st.logoMode = s.read(SettingKey::LogoMode);
    if (st.logoMode == QStringLiteral("默认"))
        st.logoPicture = builtInLogo();
    else if (st.logoMode == QStringLiteral("自选"))
        st.logoPicture = QImage(QDir(accessoryFolder).filePath(QStringLiteral("标志图片.bmp")));
    st.logoOffsets.shiftX = s.readInt(SettingKey::LogoShiftX);
    st.logoOffsets.shiftY = s.readInt(SettingKey::LogoShiftY);
    st.logoOffsets.extraWidth = s.readInt(SettingKey::LogoExtraWidth);
    st.logoOffsets.extraHeight = s.readInt(SettingKey::LogoExtraHeight);
    return st;
}
