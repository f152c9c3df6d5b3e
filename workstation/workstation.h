#pragma once

class QTranslator;

// The workstation's entry: start-up, the main window, and shutdown. Returns
// the event loop's exit status (0 when another copy already runs).
int runWorkstation(int argc, char** argv);

// Loads Qt's own Chinese texts (standard buttons, file dialogs, context
// menus) into `translator` and installs it. False when they are missing
// (the Debian package qt6-translations-l10n); Qt then speaks English.
bool installQtChinese(QTranslator& translator);
