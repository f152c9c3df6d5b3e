/*
 * Helpers between stored setting texts and what the window uses: an address code to its caption,
 * name lists joined and split on the list separator, and a check that a name will not break the
 * INI line grammar.
 */
#include "app/settings_values.h"

#include "app/examination.h"

#include <algorithm>

#include "app/settings_keys.h"

namespace app {

QString addressCaption(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // Text that is not a number is passed on as -1.
    const std::optional<app::AddressTitle> title = app::addressTitleFromCode(ok ? n : -1);
    return title ? app::addressTitleCaption(*title) : QString();
}

QStringList splitNameList(const QString& text)
{
    QStringList names;
    for (const QString& n : text.split(listSeparator())) {
        // Empty pieces are dropped, so the trailing separator gives no empty name.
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

QString unstorableNameMessage(const QString& name)
{
    using namespace Qt::StringLiterals;
    static const QString kBreaking = u"§=[];\r\n"_s;
    const bool breaks = std::any_of(name.begin(), name.end(), [](QChar c) { return kBreaking.contains(c); })
        || name.contains(u"★◎◆"_s) || name.contains(u"△▲"_s);
    if (breaks)
        return u"名称中不能含有“§”、“=”、“[”、“]”、“;”、“★◎◆”、“△▲”或换行符，请修改后再操作。"_s;
    return {};
}

} // namespace app
