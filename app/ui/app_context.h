#pragma once
// What every page of the main window shares: the working folders, the
// settings file (each page reads and writes its own keys there), the layout
// in use and the hint line. The long-lived services (the record session, the staff
// lists, the report options) are owned by the workstation shell, which hands
// each page the ones it needs.

#include <QObject>
#include <QStringList>

#include "app/layout_kind.h"
#include "app/settings_file.h"
#include "app/startup.h"
class QWidget;

namespace app {

class HintLine;

class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(WorkingFolders folders, Layout layout, QObject* parent = nullptr);
    ~AppContext() override;

    const WorkingFolders& folders() const { return m_folders; }
    // Every setting is written here (SettingsFile::write and its kin); a
    // file that cannot be written is told to the user by this context, once
    // per text, after the action that tried has finished.
    SettingsFile& settings() { return m_settings; }
    Layout layout() const { return m_layout; }

    HintLine* hints() const { return m_hints; }
    void setHints(HintLine* hints) { m_hints = hints; }
    void setHint(const QString& text);

private:
    WorkingFolders m_folders;
    SettingsFile m_settings;
    Layout m_layout;
    HintLine* m_hints = nullptr;
    QStringList m_pendingNotices;
};

} // namespace app
