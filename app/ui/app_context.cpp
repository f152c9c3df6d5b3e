#include "app/ui/app_context.h"

#include "app/ui/hint_line.h"

AppContext::AppContext(WorkingFolders folders, WorkstationState state, Layout layout, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
    , m_settings(m_folders.settingsPath())
    , m_state(std::move(state))
    , m_layout(layout)
{
}

void AppContext::setHint(const QString& text)
{
    if (m_hints)
        m_hints->setHint(text);
}
