/*
 * Fixed topic lists for the two help tabs, and a page's file path and URL under the help resource
 * root.
 */
#include "help/help_topics.h"

#include "help/help_file.h"

using namespace Qt::StringLiterals;

namespace help {

const QList<HelpTopic>& helpTopics(HelpTab tab)
{
    // Built once; list order is the order of the radio buttons and of search hits.
    static const QList<HelpTopic> knowledge{
        {u"参考值"_s, u"/参考值.htm"_s}, {u"头颅"_s, u"/头颅.htm"_s}, {u"颈部"_s, u"/颈部.htm"_s},
        {u"胸部"_s, u"/胸部.htm"_s},     {u"腹部"_s, u"/腹部.htm"_s}, {u"外阴"_s, u"/外阴.htm"_s},
        {u"四肢"_s, u"/四肢.htm"_s},     {u"体表"_s, u"/体表.htm"_s}, {u"妇科"_s, u"/妇科.htm"_s},
        {u"孕产"_s, u"/孕产.htm"_s},
    };
    static const QList<HelpTopic> help{
        {u"欢迎使用"_s, u"/帮助首页.htm"_s}, {u"设备连接"_s, u"/物理连接.htm"_s},
        {u"软件使用"_s, u"/软件使用.htm"_s}, {u"技术支持"_s, u"/技术支持.htm"_s},
        {u"其他软件"_s, u"/其他软件.htm"_s},
    };
    // Any tab other than Knowledge gets the user help list.
    return tab == HelpTab::Knowledge ? knowledge : help;
}

QString helpResourcePath(const QString& page)
{
    // The ":" prefix makes QFile read the page from the registered resource.
    return u":"_s + helpResourceRoot() + page;
}

QUrl helpPageUrl(const QString& page)
{
    QUrl url;
    // The qrc scheme lets relative links between pages resolve.
    url.setScheme(u"qrc"_s);
    url.setPath(helpResourceRoot() + page);
    return url;
}

} // namespace help
