#include "app/ui/app_context.h"

#include <QApplication>
#include <QTimer>

#include "app/atomic_file.h"

#include "app/ui/dialogs.h"
#include "app/ui/hint_line.h"

using namespace Qt::StringLiterals;

namespace app {

AppContext::AppContext(WorkingFolders folders, Layout layout, QObject* parent)
    : QObject(parent)
    , m_folders(std::move(folders))
    , m_settings(m_folders.settingsPath())
    , m_layout(layout)
{
    // A file that could not be saved (a setting, a template store) is said
    // once per text, after the action that tried to save it has finished,
    // over the window in front.
    atomic_file::setUnsavedNoticeHandler([this](const QString& text) {
        if (m_pendingNotices.contains(text))
            return;
        m_pendingNotices << text;
        QTimer::singleShot(0, this, [this, text] {
            dialogs::error(QApplication::activeWindow(), dialogs::errorTitle(), text);
            m_pendingNotices.removeAll(text);
        });
    });
}

AppContext::~AppContext()
{
    atomic_file::setUnsavedNoticeHandler({});
}

void AppContext::setHint(const QString& text)
{
    if (m_hints)
        m_hints->setHint(text);
}

} // namespace app
