#include "app/settings_values.h"

#include "app/settings_keys.h"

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
