// The body surface: lymph nodes, soft tissue lumps and hernias, each finding
// one complete sentence.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/regions/sentence_table.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// Body-surface findings in list order; each is one complete sentence.
// Sites the sonographer names by hand are given as alternatives or as a
// blank before "部"/"侧".
const SentenceEntry kSurface[] = {
    {u"淋巴结反应性增生",
     u"颈部/腋窝/腹股沟区探及数个淋巴结回声，呈椭圆形低回声，较大的mmXmm，长短径比>2，边界清晰，皮质均匀增厚，淋巴门结构清晰",
     u"，CDFI淋巴门处见树枝状血流信号。", u"颈部/腋窝/腹股沟区淋巴结可见（反应性增生可能）"},
    {u"急性淋巴结炎",
     u"颈部/腋窝/腹股沟区探及数个肿大淋巴结，较大的mmXmm，呈椭圆形，皮质增厚回声减低，淋巴门结构存在，周围软组织回声增强",
     u"，CDFI淋巴结内血流信号明显增多，呈门型分布。", u"淋巴结肿大（急性淋巴结炎可能）"},
    {u"慢性淋巴结增生",
     u"颈部/腋窝/腹股沟区探及数个淋巴结回声，较大的mmXmm，呈椭圆形，边界清晰，皮质稍厚，淋巴门结构清晰",
     u"，CDFI淋巴门处见少许血流信号。", u"淋巴结增生（慢性淋巴结炎可能）"},
    {u"淋巴结结核",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，部分相互融合，较大的mmXmm，内部回声不均，可见液化无回声区及点状强回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号稀少，呈边缘型分布。", u"淋巴结肿大（淋巴结结核可能）"},
    {u"霍奇金氏病",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，内部呈均匀极低回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈门型/混合型分布。", u"淋巴结肿大（霍奇金淋巴瘤可能）"},
    {u"非霍奇金淋巴瘤",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，内部呈极低回声，可见网格状回声，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈门型/混合型分布。", u"淋巴结肿大（非霍奇金淋巴瘤可能）"},
    {u"淋巴结转移癌",
     u"颈部/腋窝/腹股沟区探及多个肿大淋巴结，较大的mmXmm，呈类圆形，长短径比<2，边界不清，内部回声不均，淋巴门结构消失",
     u"，CDFI淋巴结内血流信号丰富，呈周边型/混合型分布。", u"淋巴结肿大（淋巴结转移癌可能）"},
    {u"膝关节病变",
     u"侧膝关节滑膜增厚，厚mm，关节腔内见无回声区，深mm，关节软骨面毛糙，厚度不均，关节边缘见骨赘形成",
     u"，CDFI增厚滑膜内见点条状血流信号。", u"侧膝关节滑膜增厚伴关节腔积液（退行性骨关节病可能）"},
    {u"髌上囊积液",
     u"侧髌上囊内见无回声区，范围mmXmm，透声好/欠佳，囊壁光滑",
     u"，CDFI其内未见血流信号。", u"侧髌上囊积液"},
    {u"腘窝囊肿",
     u"侧腘窝内侧见一无回声区，大小mmXmmXmm，边界清晰，壁薄光滑，透声好，颈部与关节腔相通",
     u"，CDFI其内未见血流信号。", u"侧腘窝囊肿"},
    {u"滑膜/腱鞘囊肿",
     u"部关节/腱鞘旁见一类圆形无回声区，大小mmXmm，边界清晰，壁薄光滑，内透声好",
     u"，CDFI其内未见血流信号。", u"部囊性占位（滑膜/腱鞘囊肿可能）"},
    {u"软组织脂肪瘤",
     u"部皮下脂肪层内见一椭圆形稍高/等回声团块，大小mmXmmXmm，边界清晰，有包膜，内见条索状高回声，长轴与皮肤平行，探头加压可变形",
     u"，CDFI其内未见明显血流信号。", u"部皮下实性占位（脂肪瘤可能）"},
    {u"软组织血管瘤",
     u"部皮下软组织内见一不规则混合回声区，大小mmXmmXmm，边界欠清，内见多个管状/蜂窝状无回声区，探头加压可变形",
     u"，CDFI其内见丰富低速静脉血流信号。", u"部软组织混合回声病灶（血管瘤可能）"},
    {u"软组织纤维瘤",
     u"部皮下软组织内见一类圆形低回声团块，大小mmXmmXmm，边界清晰，内部回声均匀",
     u"，CDFI其内见少许血流信号。", u"部软组织实性占位（纤维瘤可能）"},
    {u"弹力纤维瘤",
     u"侧肩胛下角区胸壁与前锯肌/背阔肌之间见一梭形不均质团块，大小mmXmmXmm，边界欠清，内见条索状高低回声相间排列",
     u"，CDFI其内未见明显血流信号。", u"侧肩胛下区实性占位（弹力纤维瘤可能）"},
    {u"神经纤维瘤",
     u"部皮下软组织内见一梭形低回声团块，大小mmXmmXmm，边界清晰，两端与神经干相连，内部回声均匀",
     u"，CDFI其内见少许血流信号。", u"部实性占位（神经纤维瘤可能）"},
    {u"神经鞘瘤",
     u"部软组织内见一椭圆形低回声团块，大小mmXmmXmm，边界清晰，有包膜，一端/两端见神经干出入，内部回声欠均，可见小囊变区",
     u"，CDFI其内见较丰富血流信号。", u"部实性占位（神经鞘瘤可能）"},
    {u"皮脂腺囊肿",
     u"部皮肤层及皮下见一类圆形低回声区，大小mmXmm，边界清晰，内见细密点状回声，与皮肤层相连",
     u"，CDFI其内未见血流信号。", u"部皮下囊性占位（皮脂腺囊肿可能）"},
    {u"表皮样囊肿",
     u"部皮下见一类圆形低回声团块，大小mmXmm，边界清晰，壁光滑，内呈洋葱皮样/同心圆样回声，后方回声增强",
     u"，CDFI其内未见血流信号。", u"部皮下囊性占位（表皮样囊肿可能）"},
    {u"假性动脉瘤",
     u"部动脉旁见一无回声区，大小mmXmm，内见云雾状回声，与动脉间见一破口（瘤颈），宽mm",
     u"，CDFI瘤腔内见红蓝相间的涡流信号，破口处探及双期往返血流频谱。", u"部假性动脉瘤",
     u"部动脉旁无回声区（假性动脉瘤可能）"},
    {u"蜂窝组织炎",
     u"部皮下软组织增厚，回声增强，层次模糊，其内见网格状/鹅卵石样无回声带",
     u"，CDFI其内血流信号增多。", u"部蜂窝组织炎可能"},
    {u"软组织脓肿",
     u"部软组织内见一不规则无回声/混合回声区，大小mmXmmXmm，壁厚不光整，内见细密点状回声，加压可见流动",
     u"，CDFI周边血流信号丰富，内部未见血流信号。", u"部软组织脓肿可能"},
    {u"软组织血肿",
     u"部软组织内见一不规则无回声/混合回声区，大小mmXmmXmm，边界尚清，内见絮状/条索状回声",
     u"，CDFI其内未见血流信号。", u"部软组织血肿"},
    {u"软组织淋巴水肿",
     u"部皮下软组织弥漫性增厚，厚mm，回声增强，内见网格状/条索状无回声带",
     u"，CDFI其内未见明显异常血流信号。", u"部软组织淋巴水肿"},
    {u"男性乳腺增生",
     u"侧乳晕后方见扇形/盘状低回声腺体组织，范围mmXmm，厚mm，边界清晰",
     u"，CDFI其内见少许血流信号。", u"侧男性乳腺增生"},
    {u"女童乳腺发育",
     u"侧乳晕后方见盘状低回声腺体组织，范围mmXmm，厚mm，边界清晰，内见细小导管样结构",
     u"，CDFI其内见少许血流信号。", u"侧乳房早发育可能"},
    {u"腹股沟斜疝",
     u"侧腹股沟区见一包块，大小mmXmm，内容物为肠管/网膜，经腹股沟管内环突出，位于腹壁下动脉外侧，增加腹压时包块增大，平卧可回纳",
     u"，CDFI疝内容物内可见血流信号。", u"侧腹股沟斜疝"},
    {u"腹股沟直疝",
     u"侧腹股沟区见一包块，大小mmXmm，内容物为肠管/网膜，经直疝三角突出，位于腹壁下动脉内侧，增加腹压时包块增大，平卧可回纳",
     u"，CDFI疝内容物内可见血流信号。", u"侧腹股沟直疝"},
    {u"股疝",
     u"侧股静脉内侧见一包块，大小mmXmm，内容物为肠管/网膜，经股环突出，位于腹股沟韧带下方，增加腹压时包块增大",
     u"，CDFI疝内容物内可见血流信号。", u"侧股疝"},
};

// Both lymphomas picked: grey scale does not tell one from the other, so
// the nodes are described once, as the Hodgkin entry does, and the
// impression names a lymphoma.
bool bothLymphomas(const RuleInput& in)
{
    // This is true only when both lymphoma names are picked; a single lymphoma keeps its own entry
    // in both the description and the impression.
    return has(in, u"霍奇金氏病"_s) && has(in, u"非霍奇金淋巴瘤"_s);
}

// The picked surface findings, the second lymphoma left to the first.
template <typename F>
void forEachPicked(const RuleInput& in, F f)
{
    // Walks kSurface in table order, so sentences and impressions follow the table whatever order
    // the findings were picked in, and each entry yields at most one call.
    for (const SentenceEntry& e : kSurface) {
        const QString name = str(e.name);
        // Only the non-Hodgkin entry is dropped, and only beside the Hodgkin one, which comes
        // earlier in the table and stands for both. Example: Hodgkin, non-Hodgkin and abscess
        // picked give two calls, Hodgkin then abscess.
        if (has(in, name) && !(name == u"非霍奇金淋巴瘤"_s && bothLymphomas(in)))
            f(e);
    }
}

Description describeBodySurface(const RuleInput& in)
{
    RuleText text;
    // The entry's colour clause and a bare "。" are both handed to doppler as the sentence's
    // ending; both end in "。", so the sentences are concatenated with no joiner.
    forEachPicked(in, [&](const SentenceEntry& e) { text += str(e.finding) + doppler(in, str(e.colour), u"。"_s); });
    // Passes false where the slot-built bladder and bowel descriptions pass true.
    return finish(text, false);
}

Conclusion concludeBodySurface(const RuleInput& in)
{
    QStringList p;
    bool dopplerAdvised = false;
    // Runs the same filtered walk as the description, so impressions line up with the sentences
    // one for one.
    forEachPicked(in, [&](const SentenceEntry& e) {
        // With both lymphomas picked, the Hodgkin entry, the only one of the pair still visited,
        // gives the shared lymphoma impression instead of its own.
        if (str(e.name) == u"霍奇金氏病"_s && bothLymphomas(in))
            p << u"淋巴结肿大（淋巴瘤可能）"_s;
        else
            p << impressionOf(in, e, dopplerAdvised);
    });
    // Any lymph-node malignancy picked asks for a biopsy. The advice order is biopsy first, then
    // Doppler advice, joined with "，"; with neither, the advice string is empty. Example:
    // metastasis alone with dopplerAdvised false gives only the biopsy sentence.
    const bool malignant = anyPicked(in, {u"霍奇金氏病"_s, u"非霍奇金淋巴瘤"_s, u"淋巴结转移癌"_s});
    QStringList advice;
    if (malignant)
        advice << u"建议超声引导下穿刺活检进一步检查"_s;
    if (dopplerAdvised)
        advice << dopplerAdvice();
    // Impressions are joined with "，" rather than the "伴" the bladder and bowel impressions use.
    return conclusionOf(withAdvice(joinPhrases(p, u"，"_s), advice.join(u"，"_s)));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool colour)
{
    // The colour flag picks the closing CDFI clause or a plain full stop; the region number and
    // case are ignored.
    return u"肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位"_s
        + (colour ? u"，CDFI未见异常血流信号。"_s : u"。"_s);
}

QString normalSentence(int, NormalCase)
{
    // One fixed sentence, whatever the region number and case.
    return u"体表肿胀处扫查未见明显异常声像。"_s;
}

// ---------------------------------------------------------------- place in the report

void bodySurfaceImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    const int r = region::BodySurface;
    // An unticked region adds nothing. A ticked normal one runs into the shared running sentence,
    // while an abnormal conclusion goes on a line of its own.
    if (!v.ticked(r))
        return;
    if (v.abnormal(r)) {
        const Conclusion c = v.conclude(r);
        // A conclusion that was not produced adds no line, so an abnormal region can drop out of
        // the impression entirely.
        if (c.produced)
            d.line(c.phrase);
    } else {
        d.sentence += normalImpressionSentence(r, NormalCase::Alone);
    }
}

} // namespace

const RegionFile& bodySurface()
{
    // Built on the first call only; every later call returns the same static object.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::BodySurface;
            r.name = u"体表检查"_s;
            // The same names in the same order as kSurface.
            r.diseases = {
                u"淋巴结反应性增生"_s, u"急性淋巴结炎"_s, u"慢性淋巴结增生"_s, u"淋巴结结核"_s, u"霍奇金氏病"_s, u"非霍奇金淋巴瘤"_s, u"淋巴结转移癌"_s,
                u"膝关节病变"_s, u"髌上囊积液"_s, u"腘窝囊肿"_s, u"滑膜/腱鞘囊肿"_s, u"软组织脂肪瘤"_s, u"软组织血管瘤"_s, u"软组织纤维瘤"_s, u"弹力纤维瘤"_s,
                u"神经纤维瘤"_s, u"神经鞘瘤"_s, u"皮脂腺囊肿"_s, u"表皮样囊肿"_s, u"假性动脉瘤"_s, u"蜂窝组织炎"_s, u"软组织脓肿"_s, u"软组织血肿"_s,
                u"软组织淋巴水肿"_s, u"男性乳腺增生"_s, u"女童乳腺发育"_s, u"腹股沟斜疝"_s, u"腹股沟直疝"_s, u"股疝"_s,
            };
            r.rules = {describeBodySurface, concludeBodySurface};
            r.normal = normal;
            r.normalSentence = normalSentence;
            f.regions.append(r);
        }
        // Unlike the bladder and bowel parts, this part passes bodySurfaceImpression in its last
        // slot.
        f.parts.append({230, region::BodySurface, nullptr, DopplerCount::Never, NoteRule::None, nullptr, bodySurfaceImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
