#pragma once
// Values as the settings file writes them: the address caption code and the
// "§"-terminated name lists.

#include <QString>
#include <QStringList>

// Caption of the address field for a stored code: "地址", "住院号", "门诊号",
// "床号", "部位"; empty for any other code.
QString addressCaption(const QString& code);

// A "§"-terminated list split into names (the empty piece after the last
// separator is dropped, as are empty names).
QStringList splitNameList(const QString& text);
QString joinNameList(const QStringList& names);
