/*
 * Checks output::wrapReportText, which breaks report text into lines no wider than a byte count
 * measured in GBK and joins them with "\r\n". In GBK a Chinese character or full-width mark takes
 * two bytes and an ASCII character takes one. A table of cases pins exact break points. A second
 * test checks, at several widths, that no line is too wide and that no character is lost.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "app/gbk_text.h"
#include "output/wrap_report_text.h"

using namespace Qt::StringLiterals;

namespace {

QString repeated(const QString& piece, int times) { return piece.repeated(times); }

// 80 different-looking Chinese characters, so a test can see which one moved.
QString chinese(int count)
{
    // chinese(n) is always a prefix of chinese(m) when n is smaller than m. So chinese(37).mid(36)
    // is the 37th character, the same one that chinese(80) has at that place.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(0x4E00 + i);
    return text;
}

struct WrapCase {
    const char* what;
    QString text;
    int lineBytes;
    QStringList lines;
};

class WrapReportText : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapReportText, BreaksLinesByGbkWidth)
{
    const WrapCase& c = GetParam();
    // The expected lines are joined with "\r\n" and nothing follows the last one, so the output
    // carries no trailing line break.
    EXPECT_EQ(output::wrapReportText(c.text, c.lineBytes), c.lines.join(u"\r\n"_s)) << c.what;
}

// At width 74 a line holds 37 Chinese characters. "a" plus 36 characters is 73 bytes, so the 37th
// would reach 75 and moves down. Thirty-five characters and a space make 71 bytes, so the space
// stays at the end of the first line while the 10-byte word moves. At width 97, 48 characters make
// 96 bytes and a 49th would make 98.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapReportText,
    ::testing::Values(
        WrapCase{"80 Chinese characters make 37, 37 and 6", chinese(80), 74,
                 {chinese(80).mid(0, 37), chinese(80).mid(37, 37), chinese(80).mid(74)}},
        WrapCase{"a comma that would start a line takes the character before it along",
                 chinese(37) + u"，"_s + chinese(10), 74,
                 {chinese(36), chinese(37).mid(36) + u"，"_s + chinese(10)}},
        WrapCase{"an opening bracket never ends a line", chinese(36) + u"（"_s + chinese(10), 74,
                 {chinese(36), u"（"_s + chinese(10)}},
        WrapCase{"an English word crossing the width moves whole",
                 chinese(35) + u" ultrasound"_s, 74, {chinese(35) + u" "_s, u"ultrasound"_s}},
        WrapCase{"a Chinese character that would straddle the width moves down", u"a"_s + chinese(40), 74,
                 {u"a"_s + chinese(36), chinese(40).mid(36)}},
        WrapCase{"a word filling the whole line is cut, not moved", repeated(u"x"_s, 80), 74,
                 {repeated(u"x"_s, 74), repeated(u"x"_s, 6)}},
        WrapCase{"a typed line break ends its line without a second one",
                 chinese(10) + u"\r\n"_s + chinese(40), 74,
                 {chinese(10), chinese(40).mid(0, 37), chinese(40).mid(37)}},
        WrapCase{"a short text stays as it is", u"肝脏大小正常。"_s, 74, {u"肝脏大小正常。"_s}},
        WrapCase{"the remark width", chinese(60), 97, {chinese(48), chinese(60).mid(48)}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::to_string(info.index); });

TEST(WrapReportTextLines, NoLineIsWiderThanItsWidth)
{
    const QString text = u"胆囊大小约 mm×mm，壁厚mm，腔内见数个强回声团，较大者约mm×mm，后伴声影（结石可能），"
                         u"CDFI: RI 0.65, PSV 45cm/s；“双侧”〈附件〉区未见明显异常。"_s.repeated(4);
    // The widths include 33 and 97, which an even number of two-byte characters can never fill
    // exactly.
    for (int width : {20, 33, 72, 74, 86, 97}) {
        const QStringList lines = output::wrapReportText(text, width).split(u"\r\n"_s);
        for (const QString& line : lines)
            EXPECT_LE(app::gbk::byteLength(line), width) << line.toStdString();
        // Joining the lines without a separator must give back the text, so wrapping only inserts
        // breaks and never drops a space or a mark.
        EXPECT_EQ(lines.join(QString()), text) << "nothing lost or added at width " << width;
    }
}

} // namespace
