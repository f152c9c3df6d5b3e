#pragma once
// The content a personal template store and a personal note store get when
// they are missing: a few worked examples the sonographer can follow.

#include <QByteArray>

namespace app {

QByteArray defaultTemplateStore(); // GBK bytes, CR LF line ends
QByteArray defaultNoteStore();     // GBK bytes, CR LF line ends

} // namespace app
