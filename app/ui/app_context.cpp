#include "app/ui/app_context.h"

#include "app/ui/hint_line.h"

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
