#include "app/ui/app_context.h"

#include <QDir>

#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"

using namespace Qt::StringLiterals;

AppContext::AppContext(WorkingFolders folders, Layout layout, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
    , m_settings(m_folders.settingsPath())
    , m_layout(layout)
{
}

void AppContext::setHint(const QString& text)
{
    if (m_hints)
        m_hints->setHint(text);
}

bool AppContext::saveSetting(QWidget* parent, SettingKey key, const QString& text)
{
    if (m_settings.write(key, text))
        return true;
    dialogs::error(parent, dialogs::errorTitle(),
                   u"设置没有保存：无法写入%1。\n下次启动时仍是原来的设置。"_s.arg(QDir::toNativeSeparators(m_settings.path())));
    return false;
}
