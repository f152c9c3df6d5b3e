#pragma once
// The process-wide settings values, read once at start. The windows show them
// at creation; a page that changes a setting updates its value here and writes
// the key at the same moment.

#include <QImage>
#include <QString>
#include <QStringList>

class SettingsFile;

// The staff lists and the report options are not here: they are services of
// their own that read their keys themselves; the capture region and mode
// belong to capture/, the logo offsets to output/.
struct WorkstationState {
    QString databasePath;
    QString loginPasswordHash; // empty: no password is set
    QString addressTitleCode;  // "0".."4"
    int wideTemplateFontSize = 10;
    int templateWindowFontSize = 10;
    QString logoMode;           // "默认", "自选" or "不显"
    QImage logoPicture;         // null when none
};

// Reads every value with its default and loads the logo.
WorkstationState loadWorkstationState(SettingsFile& settings, const QString& accessoryFolder);

// Caption of the address field for a stored code: "地址", "住院号", "门诊号",
// "床号", "部位"; empty for any other code.
QString addressCaption(const QString& code);

// A "§"-terminated list split into names (the empty piece after the last
// separator is dropped, as are empty names).
QStringList splitNameList(const QString& text);
QString joinNameList(const QStringList& names);

// The built-in logo, a 106 x 106 picture carried by the program.
QImage builtInLogo();

// Registers the program's own pictures (logo, icons).
void initAppResources();
