#pragma once
// Values as the settings file writes them: the address caption code and the
// "§"-terminated name lists.

#include <QString>
#include <QStringList>

namespace app {

// Caption of the address field for a stored code: "地址", "住院号", "门诊号",
// "床号", "部位"; empty for any other code.
QString addressCaption(const QString& code);

// A "§"-terminated list split into names (the empty piece after the last
// separator is dropped, as are empty names).
QStringList splitNameList(const QString& text);
QString joinNameList(const QStringList& names);

// A name that would break the file it is stored in cannot be stored. Names
// become keys or section headers of INI files (so "=", "[", "]" and a
// leading ";" would be read back as something else), staff lists are
// "§"-separated, the personal template stores join a description and a
// conclusion with "★◎◆" and store line breaks as "△▲", and every entry is
// one line. One rule for every such name: returns the message that tells the
// user why, or an empty text when the name can be stored.
QString unstorableNameMessage(const QString& name);
inline bool isStorableName(const QString& name) { return unstorableNameMessage(name).isEmpty(); }

} // namespace app
