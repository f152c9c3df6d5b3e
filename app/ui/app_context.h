#pragma once
// What every page of the main window shares: the working folders, the
// settings file (each page reads and writes its own keys there), the layout
// in use and the hint line. The long-lived services (the record session, the staff
// lists, the report options) are owned by the workstation shell, which hands
// each page the ones it needs.

#include <QObject>

#include "app/layout_kind.h"
#include "app/settings_file.h"
#include "app/startup.h"

class HintLine;
class QWidget;

class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(WorkingFolders folders, Layout layout, QObject* parent = nullptr);

    const WorkingFolders& folders() const { return m_folders; }
    SettingsFile& settings() { return m_settings; }
    // Writes one setting; when the settings file cannot be written the user
    // is told (over parent) that the choice will not be kept. False then.
    bool saveSetting(QWidget* parent, SettingKey key, const QString& text);
    Layout layout() const { return m_layout; }

    HintLine* hints() const { return m_hints; }
    void setHints(HintLine* hints) { m_hints = hints; }
    void setHint(const QString& text);

private:
    WorkingFolders m_folders;
    SettingsFile m_settings;
    Layout m_layout;
    HintLine* m_hints = nullptr;
};
