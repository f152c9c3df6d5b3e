#pragma once

class QTranslator;

namespace workstation {

// The workstation's entry: start-up, the main window, and shutdown. Returns
// the event loop's exit status (0 when another copy already runs).
int runWorkstation(int argc, char** argv);

// The workstation speaks Chinese whatever the system's locale: makes Chinese
// (China) the default locale (month and day names of the date boxes'
// calendars, dates in the file dialogs, file types), and loads Qt's own
// Chinese texts (standard buttons, file dialogs, context menus, the media
// backend's messages) into `translator` and installs it. False when the
// texts are missing (the Debian package qt6-translations-l10n); Qt's own
// texts are then English.
bool installQtChinese(QTranslator& translator);

} // namespace workstation
