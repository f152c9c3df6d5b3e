#pragma once
// What every page of the main window shares: the working folders, the
// settings file, the process-wide settings values, the layout in use and the
// hint line. Pages talk to each other through its signals rather than by
// reaching into one another.

#include <QObject>

#include "app/layout_kind.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/workstation_state.h"

class HintLine;

class AppContext : public QObject {
    Q_OBJECT
public:
    AppContext(WorkingFolders folders, WorkstationState state, Layout layout, QObject* parent = nullptr);

    const WorkingFolders& folders() const { return m_folders; }
    SettingsFile& settings() { return m_settings; }
    WorkstationState& state() { return m_state; }
    Layout layout() const { return m_layout; }

    HintLine* hints() const { return m_hints; }
    void setHints(HintLine* hints) { m_hints = hints; }
    void setHint(const QString& text);

    bool loggedIn() const { return m_loggedIn; }
    void setLoggedIn(bool on);

Q_SIGNALS:
    void loggedInChanged(bool loggedIn);
    // The department list, a department's referring doctors or the examining
    // doctors changed: combo boxes showing them refill.
    void staffListsChanged();
    // A report or display option changed (title, paper, type, font size...).
    void optionsChanged();

private:
    WorkingFolders m_folders;
    SettingsFile m_settings;
    WorkstationState m_state;
    Layout m_layout;
    HintLine* m_hints = nullptr;
    bool m_loggedIn = false;
};
