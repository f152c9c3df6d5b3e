/*
 * Reads the workstation's settings into one value at start, maps the stored address-title code to
 * its caption, and turns separator-terminated name lists into lists and back.
 */
#include "app/workstation_state.h"

#include <QDir>

#include "app/settings_file.h"

QString addressCaption(const QString& code)
{
    static const char* const kCaptions[] = {"地址", "住院号", "门诊号", "床号", "部位"};
    bool ok = false;
    // The code is trimmed first, so " 3 " gives 床号; text that is not a number, or a number outside
    // 0..4, gives an empty caption.
    const int n = code.trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 4)
        return {};
    return QString::fromUtf8(kCaptions[n]);
}

QStringList splitNameList(const QString& text)
{
    QStringList names;
    for (const QString& n : text.split(listSeparator())) {
        // Empty pieces are dropped, both the one after the final separator and any between doubled
        // separators.
        if (!n.isEmpty())
            names << n;
    }
    return names;
}

QString joinNameList(const QStringList& names)
{
    QString text;
    // Every name, the last one included, is followed by the separator, so splitNameList reads back
    // the same non-empty names.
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

WorkstationState loadWorkstationState(SettingsFile& s, const QString& accessoryFolder)
{
    WorkstationState st;
    st.databasePath = s.read(SettingKey::DatabasePath);
    st.loginPasswordHash = s.read(SettingKey::LoginPassword);
    st.addressTitleCode = s.read(SettingKey::AddressTitle);
    st.wideTemplateFontSize = s.readInt(SettingKey::WideTemplateFontSize);
    st.templateWindowFontSize = s.readInt(SettingKey::TemplateWindowFontSize);
    st.logoMode = s.read(SettingKey::LogoMode);
    // Any other mode leaves logoPicture null, and a 自选 file that is missing or unreadable also
    // gives a null image.
    if (st.logoMode == QStringLiteral("默认"))
        st.logoPicture = builtInLogo();
    else if (st.logoMode == QStringLiteral("自选"))
        st.logoPicture = QImage(QDir(accessoryFolder).filePath(QStringLiteral("标志图片.bmp")));
    return st;
}
