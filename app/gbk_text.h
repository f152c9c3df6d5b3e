#pragma once
// Every file the workstation reads or writes holds GBK text. We encode with
// GB18030, which gives the same bytes as GBK for every GBK character and still
// keeps a character outside GBK that a user happened to type.

#include <QByteArray>
#include <QString>

namespace app {

namespace gbk {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Width of a text as the report and the lists count it: its length in GBK
// bytes (an ASCII character is one, a Chinese character two).
int byteLength(const QString& text);

} // namespace gbk

} // namespace app
