#include "app/gbk_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace app {

namespace gbk {

namespace {
constexpr const char* kCodec = "GB18030";
}

QByteArray encode(const QString& text)
{
    QStringEncoder encoder(kCodec);
    return encoder.encode(text);
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    return decoder.decode(bytes);
}

int byteLength(const QString& text)
{
    // Counted without an encoder: one byte below 0x80, two for a character of
    // the basic plane, four for the rest (GB18030 four-byte forms). A BMP
    // character outside GBK also takes four bytes in GB18030, but it prints
    // as one wide glyph, so two is the width that matters for layout.
    int n = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            n += 1;
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            n += 4;
            ++i;
        } else {
            n += 2;
        }
    }
    return n;
}

} // namespace gbk

} // namespace app
