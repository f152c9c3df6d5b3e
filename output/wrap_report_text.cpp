#include "output/wrap_report_text.h"

#include <QList>

#include "app/gbk_text.h"

using namespace Qt::StringLiterals;

namespace output {
namespace {

bool isDoubleByteLead(char c) { return static_cast<unsigned char>(c) > 126; }

// Bytes of the character starting at pos: one for ASCII, two for a GBK
// character, four for the rare character outside GBK that GB18030 keeps
// (its second byte is a digit), so that no character is ever split.
int characterWidth(const QByteArray& bytes, int pos)
{
    if (!isDoubleByteLead(bytes.at(pos)))
        return 1;
    if (pos + 1 < bytes.size()) {
        const char second = bytes.at(pos + 1);
        if (second >= '0' && second <= '9')
            return 4;
    }
    return 2;
}

bool startsWithAny(const QByteArray& bytes, int pos, const QList<QByteArray>& marks)
{
    for (const QByteArray& mark : marks)
        if (bytes.size() - pos >= mark.size() && bytes.mid(pos, mark.size()) == mark)
            return true;
    return false;
}

const QList<QByteArray>& openingMarks()
{
    static const QList<QByteArray> marks = [] {
        QList<QByteArray> list;
        for (const QString& m : {u"《"_s, u"（"_s, u"“"_s, u"〈"_s, u"‘"_s})
            list.append(app::gbk::encode(m));
        return list;
    }();
    return marks;
}

const QList<QByteArray>& closingMarks()
{
    static const QList<QByteArray> marks = [] {
        QList<QByteArray> list;
        for (const QString& m : {u"》"_s, u"）"_s, u"”"_s, u"〉"_s, u"，"_s, u"。"_s, u"？"_s, u"："_s,
                                 u"’"_s, u"；"_s, u"、"_s})
            list.append(app::gbk::encode(m));
        return list;
    }();
    return marks;
}

bool isWordContinuation(char c)
{
    return !isDoubleByteLead(c) && c != ' ' && c != '\r' && c != '\n';
}

// Length in bytes of the next line of rest, which is longer than lineBytes.
int nextLineLength(const QByteArray& rest, int lineBytes)
{
    QList<int> starts; // where each character of the line starts
    int pos = 0;
    int wordStart = -1;
    bool inWord = false;
    bool explicitBreak = false;
    while (pos < lineBytes) {
        const char c = rest.at(pos);
        if (isDoubleByteLead(c)) {
            const int width = characterWidth(rest, pos);
            if (pos + width > lineBytes)
                break; // the character goes to the next line whole
            starts.append(pos);
            pos += width;
            inWord = false;
        } else if (c == '\r' && pos + 1 < rest.size() && rest.at(pos + 1) == '\n') {
            starts.append(pos);
            pos += 2;
            explicitBreak = true;
            break;
        } else if (c == ' ') {
            starts.append(pos);
            ++pos;
            inWord = false;
        } else {
            starts.append(pos);
            if (!inWord) {
                wordStart = pos;
                inWord = true;
            }
            ++pos;
        }
    }

    int length = pos;
    // A word of Latin letters or digits that would cross the line's end moves
    // to the next line whole, unless it is the only thing on the line.
    if (!explicitBreak && pos == lineBytes && inWord && wordStart > 0 && pos < rest.size()
        && isWordContinuation(rest.at(pos))) {
        length = wordStart;
        while (!starts.isEmpty() && starts.last() >= length)
            starts.removeLast();
    }

    // A line that ends at the text's own line break keeps it: moving a
    // closing mark across a break the sonographer typed would cut the break.
    if (explicitBreak || starts.size() < 2)
        return length;

    const int lastStart = starts.last();
    if (startsWithAny(rest, lastStart, openingMarks()))
        return lastStart;
    if (startsWithAny(rest, length, closingMarks()))
        return lastStart;
    return length;
}

} // namespace

QString wrapReportText(const QString& text, int lineBytes)
{
    QByteArray rest = app::gbk::encode(text);
    if (lineBytes < 4) // too narrow to hold a character and its mark
        return text;
    QByteArray wrapped;
    while (rest.size() > lineBytes) {
        int length = nextLineLength(rest, lineBytes);
        if (length <= 0)
            length = characterWidth(rest, 0);
        const QByteArray line = rest.left(length);
        wrapped += line;
        if (!line.endsWith("\r\n"))
            wrapped += "\r\n";
        rest.remove(0, length);
    }
    wrapped += rest;
    return app::gbk::decode(wrapped);
}

} // namespace output
