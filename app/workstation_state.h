#pragma once
// The process-wide settings values, read once at start. The windows show them
// at creation; a page that changes a setting updates its value here and writes
// the key at the same moment.

#include <QImage>
#include <QString>
#include <QStringList>

#include "app/video_label.h"

class SettingsFile;

struct CaptureRegion {
    int left = 0;
    int width = kVideoLabelSize.width();
    int top = 0;
    int height = kVideoLabelSize.height();
};

enum class CaptureMode { Card, PreviewWindow };

struct LogoOffsets {
    int shiftX = 0;
    int shiftY = 0;
    int extraWidth = 0;
    int extraHeight = 0;
};

struct WorkstationState {
    QStringList departmentList;
    QString examiningDoctorNames;
    QStringList examiningDoctorList;
    QString databasePath;
    QString loginPasswordHash; // empty: no password is set
    QString addressTitleCode;  // "0".."4"
    int reportFontSize = 10;
    int wideTemplateFontSize = 10;
    int templateWindowFontSize = 10;
    QString reportTitle;
    bool paperIsA4 = false;
    bool colourReport = true;
    CaptureRegion captureRegion;
    CaptureMode captureMode = CaptureMode::Card;
    bool reviewEnabled = false;
    QString templateButtonMode; // "默认" or "显示"
    QString logoMode;           // "默认", "自选" or "不显"
    QImage logoPicture;         // null when none
    LogoOffsets logoOffsets;
};

// Reads every value with its default, applies the start-up corrections of the
// capture region (writing the corrected values back) and loads the logo.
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
