// The gallbladder. Its "not shown" entries replace the whole description and
// turn the impression into a note.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// A wall finding written after a gallbladder full of stones (whose wall, bile
// and lumen are gone) would leave the text on a comma; it ends with a stop.
Description closedWithStop(const RuleText& text)
{
    Description d = finish(text, false);
    if (d.text.endsWith(u'，'))
        d.text.back() = u'。';
    return d;
}

Description describeGallbladder(const RuleInput& in)
{
    const QString comma = u"，"_s;
    QString size = u"胆囊形态大小正常，"_s;
    RuleText wall = u"壁薄光滑，"_s;
    QString bile = u"胆汁透声性好，"_s;
    QString lumen = u"囊腔内未见异常回声。"_s;

    if (has(in, u"胆囊增大"_s))
        size = u"胆囊增大，长径mm，横径mm，"_s;
    if (has(in, u"囊壁水肿"_s))
        wall = u"囊壁增厚呈双边影，厚mm，"_s;
    if (has(in, u"急性胆囊炎"_s)) {
        wall = u"囊壁增厚呈双边影，回声粗乱，厚mm"_s
            + doppler(in, u"，CDFI囊壁有短条状血流信号，"_s, comma);
        bile = u"胆汁透声差充满细点状回声，"_s;
        size = u"胆囊增大，长径mm，横径mm，"_s;
    }
    if (has(in, u"慢性胆囊炎"_s)) {
        wall = u"囊壁增厚毛糙，厚mm，"_s;
        size = u"胆囊较正常偏小，"_s;
    }
    if (has(in, u"胆囊沉积物"_s)) {
        lumen = u"胆囊内见结构松散的细小点状/絮状弱回声沉积于胆囊低位，所占范围mmXmm，后方无声影，"
                               "可随体位改变而移动或飘浮。"_s;
        bile.clear();
    }
    if (has(in, u"胆囊结石"_s))
        lumen = u"胆囊内见一强回声团伴声影，大小mmXmm，随体位移动。"_s;
    if (has(in, u"泥沙样结石"_s))
        lumen = u"胆囊内见少许/较多/一堆碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，"
                               "后方无明显/有声影。"_s;
    // The acute wall's Doppler clause stands once, after the wall it
    // describes; repeating it after the cholesterol crystal gave a doubled
    // comma or the same clause twice.
    if (has(in, u"胆囊壁结石"_s))
        wall += u"胆囊壁内见一强回声斑伴彗星尾征，大小mmXmm，不随体位改变而移动，"_s;
    if (has(in, u"胆囊息肉"_s))
        wall += u"胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动"_s
            + doppler(in, u"，CDFI团块内无明显血流信号，"_s, comma);
    if (has(in, u"胆囊腺瘤"_s))
        wall += u"胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄"_s
            + doppler(in, u"，CDFI：未见明显血流信号，"_s, comma);
    if (has(in, u"胆囊充满结石"_s)) {
        lumen.clear();
        bile.clear();
        wall.clear();
        size = u"胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。"_s;
    }
    if (has(in, u"胆囊腺肌增生症"_s))
        wall += u"囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，"
                               "小囊腔内有斑点状高回声伴彗星尾征，"_s;
    if (has(in, u"胆囊癌"_s))
        wall += u"胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm"_s
            + doppler(in, u"，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，"_s, comma);

    const RuleText examined = size + wall + bile + lumen;
    Description d;
    if (has(in, u"餐后胆囊不清"_s))
        d = notShown(u"餐后胆囊显示不清。"_s, examined);
    else if (has(in, u"胆囊未探及"_s))
        d = notShown(u"胆囊未探及。"_s, examined);
    else
        d = closedWithStop(examined);
    // A lesion looked at with Doppler counts even when a later entry's
    // wording replaced the wall that carried its clause (chronic beside
    // acute cholecystitis, a gallbladder full of stones).
    d.ownDoppler = d.ownDoppler || anyPicked(in, {u"急性胆囊炎"_s, u"胆囊息肉"_s, u"胆囊腺瘤"_s, u"胆囊癌"_s});
    return d;
}

Conclusion concludeGallbladder(const RuleInput& in)
{
    static const PhraseEntry entries[] = {
        {u"胆囊增大"_s, u"胆囊增大"_s},
        {u"囊壁水肿"_s, u"胆囊壁水肿（见于右心衰、肝硬化、急性肝炎等）"_s},
        {u"胆囊息肉"_s, u"胆囊息肉"_s},
        {u"胆囊腺肌增生症"_s, u"胆囊壁增厚（胆囊腺肌增生症可能）"_s},
        {u"胆囊腺瘤"_s, u"胆囊实质性占位（胆囊腺瘤可能）"_s},
        {u"胆囊癌"_s, u"胆囊实质性占位（胆囊Ca可能）"_s},
        {u"胆囊壁结石"_s, u"胆囊壁胆固醇结晶"_s},
        {u"胆囊沉积物"_s, u"胆囊沉积物"_s},
        {u"胆囊结石"_s, u"胆囊结石"_s},
        {u"泥沙样结石"_s, u"胆囊泥沙样结石"_s},
        {u"胆囊充满结石"_s, u"胆囊充满结石"_s},
        {u"急性胆囊炎"_s, u"急性胆囊炎"_s},
        {u"慢性胆囊炎"_s, u"慢性胆囊炎"_s},
    };
    if (has(in, u"餐后胆囊不清"_s))
        return {}; // the impression gives the note "餐后胆囊显示不清" instead
    if (has(in, u"胆囊未探及"_s))
        return conclusionOf(u"胆囊未探及。"_s);
    return conclusionOf(joinPhrases(collectPhrases(in, entries), u"伴"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"_s;
}

QString normalName(int, NormalCase)
{
    return u"胆"_s;
}

QString note(bool)
{
    return u"餐后胆囊显示不清"_s;
}

} // namespace

const RegionFile& gallbladder()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Gallbladder;
            r.name = u"胆囊"_s;
            r.diseases = {
                u"胆囊增大"_s, u"囊壁水肿"_s, u"急性胆囊炎"_s, u"慢性胆囊炎"_s, u"胆囊沉积物"_s, u"胆囊结石"_s, u"泥沙样结石"_s, u"胆囊充满结石"_s,
                u"胆囊壁结石"_s, u"胆囊息肉"_s, u"胆囊腺肌增生症"_s, u"胆囊腺瘤"_s, u"胆囊癌"_s, u"餐后胆囊不清"_s, u"胆囊未探及"_s,
            };
            r.rules = {describeGallbladder, concludeGallbladder};
            r.normal = normal;
            r.normalName = normalName;
            r.notShownNote = note;
            f.regions.append(r);
        }
        f.parts.append({80, region::Gallbladder, nullptr, DopplerCount::UnlessNotShown, NoteRule::WhenNotShown});
        return f;
    }();
    return file;
}

} // namespace report::regions
