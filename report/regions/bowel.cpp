// The bowel. Ticked without findings its note stands in the normal sentence.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeBowel(const RuleInput& in)
{
    // Slots: loops, wall, peristalsis, masses, mesentery.
    QString loops;
    QString wall = u"肠壁未见增厚，"_s;
    QString peristalsis = u"肠蠕动正常，"_s;
    RuleText masses;
    RuleText mesentery;

    // Jejunum and ileum are appended in that order, so picking both gives two dilated-loop
    // clauses.
    if (has(in, u"空肠梗阻"_s))
        loops += u"左上腹空肠肠管扩张，内径mm，肠腔内积液积气，黏膜皱襞呈琴键征，"_s;
    if (has(in, u"回肠梗阻"_s))
        loops += u"中下腹回肠肠管扩张，内径mm，肠腔内积液积气，黏膜皱襞稀少，"_s;
    // Either small-bowel dilatation turns peristalsis to increased with to-and-fro flow.
    if (!loops.isEmpty())
        peristalsis = u"肠蠕动增强，可见肠内容物往返流动，"_s;
    if (has(in, u"结肠梗阻"_s)) {
        loops += u"结肠肠管扩张，内径mm，腔内见大量气体及粪块回声，结肠袋显示清晰，"_s;
        // This is assigned after the small-bowel check, so the colonic wording wins. Example:
        // jejunum and colon picked give both loop clauses and "肠蠕动增强/减弱，".
        peristalsis = u"肠蠕动增强/减弱，"_s;
    }
    if (loops.isEmpty())
        loops = u"肠管未见扩张，"_s;
    if (has(in, u"肠套叠"_s)) {
        // The mass clause describes the wall, so the "not thickened" default is dropped; cancer
        // does the same below.
        wall.clear();
        masses += u"腹部探及一包块，大小mmXmm，横切面呈同心圆征，纵切面呈套筒征"_s
            + doppler(in, u"，CDFI套入部肠壁内可见/未见血流信号，"_s, u"，"_s);
    }
    if (has(in, u"大肠癌"_s)) {
        wall.clear();
        masses += u"结肠部肠壁不规则增厚，厚mm，范围mm，呈低回声，层次结构破坏，横切面呈假肾征，肠腔狭窄"_s
            + doppler(in, u"，CDFI增厚肠壁内见较丰富血流信号，"_s, u"，"_s);
    }
    // Assigned rather than appended, so the mesentery slot holds at most one clause.
    if (has(in, u"系膜淋巴结肿大"_s))
        mesentery = u"肠系膜区见数个肿大淋巴结，较大的mmXmm，呈椭圆形，皮髓质分界清晰"_s
            + doppler(in, u"，CDFI淋巴门处见条状血流信号，"_s, u"，"_s);

    // The slots go in fixed order behind the scan prefix.
    return finish(u"肠区扫查，"_s + loops + wall + peristalsis + masses + mesentery, true);
}

Conclusion concludeBowel(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"肠套叠"_s, u"腹部包块（肠套叠可能）"_s},
        {u"大肠癌"_s, u"结肠壁不规则增厚（大肠Ca可能）"_s},
    };
    // Intussusception and cancer phrases come first, then the obstruction phrase, then the
    // mesentery.
    QStringList p = collectPhrases(in, entries);
    // One obstruction, named by the levels that are dilated: jejunum and
    // ileum together are the small bowel.
    QStringList levels;
    // Jejunum and ileum fold into one small-bowel level, colon is added separately, and the levels
    // join with "及". Example: all three picked give the single phrase "肠梗阻声像（小肠及结肠梗阻可能）".
    if (has(in, u"空肠梗阻"_s) && has(in, u"回肠梗阻"_s))
        levels << u"小肠"_s;
    else if (has(in, u"空肠梗阻"_s))
        levels << u"空肠"_s;
    else if (has(in, u"回肠梗阻"_s))
        levels << u"回肠"_s;
    if (has(in, u"结肠梗阻"_s))
        levels << u"结肠"_s;
    if (!levels.isEmpty())
        p << u"肠梗阻声像（%1梗阻可能）"_s.arg(levels.join(u"及"_s));
    if (has(in, u"系膜淋巴结肿大"_s))
        p << u"肠系膜淋巴结肿大"_s;
    // Only a suspected cancer adds endoscopy advice; otherwise the advice is an empty string.
    return conclusionOf(
        withAdvice(joinPhrases(p, u"伴"_s), has(in, u"大肠癌"_s) ? u"建议肠镜进一步检查"_s : QString()));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"肠区扫查未见明显异常声像。"_s;
}

QString note(bool followsOtherText)
{
    // The two wordings differ only in the verb, chosen by whether other text comes before the
    // note.
    return followsOtherText ? u"肠区扫查未发现明显异常声像"_s : u"肠区扫查未见明显异常声像"_s;
}

} // namespace

const RegionFile& bowel()
{
    // Built on the first call only; later calls return the same object.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Bowel;
            r.name = u"肠"_s;
            r.diseases = {
                u"空肠梗阻"_s, u"回肠梗阻"_s, u"结肠梗阻"_s, u"肠套叠"_s, u"大肠癌"_s, u"系膜淋巴结肿大"_s,
            };
            r.rules = {describeBowel, concludeBowel};
            r.normal = normal;
            r.notShownNote = note;
            f.regions.append(r);
        }
        f.parts.append({170, region::Bowel, nullptr, DopplerCount::Counts, NoteRule::WhenNormal});
        return f;
    }();
    return file;
}

} // namespace report::regions
