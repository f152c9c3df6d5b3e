// The liver: nine slots from size to the extrahepatic bile duct, lesions
// appended to the parenchyma, and an impression that names diffuse disease
// before focal lesions and ducts.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

enum Slot { Size, Capsule, Edge, Parenchyma, Ducts, HepaticVeins, IntrahepaticDucts, PortalVein, ExtrahepaticDuct, SlotCount };

Description describeLiver(const RuleInput& in)
{
    const QString mark = u"。"_s;
    // Each slot holds one fragment, and they are joined in Slot order at the end. Edge,
    // HepaticVeins and IntrahepaticDucts start empty, so they show up only when a finding fills
    // them. PortalVein and ExtrahepaticDuct get their defaults only after every finding has been
    // applied.
    RuleText s[SlotCount];
    s[Size] = u"肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，"_s;
    s[Capsule] = u"被膜光滑连续，"_s;
    s[Parenchyma] = u"实质回声均匀，"_s;
    s[Ducts] = u"肝脏管状结构无扩张，"_s;

    // A lesion in the parenchyma with its Doppler clause.
    auto addLesion = [&](const QString& lesion, const QString& clause) {
        // Lesions append to the parenchyma slot, so they follow whatever texture sentence is
        // there. Every finding that replaces the texture with = is handled above the first lesion;
        // moving one below would wipe the lesions appended before it.
        s[Parenchyma] += lesion + doppler(in, clause, mark);
    };

    if (has(in, u"肝增大"_s))
        s[Size] = u"肝脏增大，左叶前后径mm，右叶最大斜径mm，"_s;
    if (has(in, u"慢性肝病"_s))
        s[Parenchyma] = u"实质回声弥漫性增粗，"_s;
    // A non-uniform fatty liver is checked first and takes the else branch away, so picking both
    // gives only the non-uniform text.
    if (has(in, u"非均匀性脂肪肝"_s)) {
        s[Ducts] = u"肝脏管状结构无扩张/不欠清晰，"_s;
        s[Parenchyma] = u"实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一不规则均匀低回声区，"
                                       "范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象。"_s;
    } else if (has(in, u"脂肪肝"_s)) {
        s[Ducts] = u"肝脏管状结构无扩张/不欠清晰，"_s;
        s[Parenchyma] = u"实质回声细密增强，深部肝组织回声衰减。"_s;
    }
    // Later blocks overwrite earlier ones here. With 脂肪肝 and 肝硬化 both picked, the parenchyma ends
    // as 实质回声粗糙增强. The generic no-dilatation statement is dropped because the vein sentence
    // replaces it.
    if (has(in, u"肝淤血"_s)) {
        s[HepaticVeins] = u"肝静脉增宽，内径mm，"_s;
        s[Ducts].clear();
        s[Parenchyma] = u"实质回声减低均匀，"_s;
    }
    // The portal vein sentence set here is the same one the default below would supply. Cirrhosis
    // is the only finding that fills the Edge slot.
    if (has(in, u"肝硬化"_s)) {
        s[PortalVein] = u"门静脉主干内径mm，"_s;
        s[HepaticVeins] = u"肝静脉变细走行迂曲，"_s;
        s[Ducts].clear();
        s[Parenchyma] = u"实质回声粗糙增强，"_s;
        s[Edge] = u"肝缘钝，"_s;
        s[Capsule] = u"表面不光滑呈波浪状，"_s;
    }
    if (has(in, u"肝囊肿"_s))
        addLesion(u"肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强"_s,
                  u"，CDFI囊肿内无彩色血流信号。"_s);
    if (has(in, u"血管瘤"_s))
        addLesion(u"肝叶实质内探及一类圆形高/低/等回声团块，大小mmXmmXmm，内部回声欠均匀，"
                                 "边缘回声清晰略增强无声晕"_s,
                  u"，CDFI病灶内部及周边未见血流信号。"_s);
    if (has(in, u"肝内钙化"_s))
        s[Parenchyma] += u"肝叶实质内探及一强回声团伴声影，大小mmXmm，"_s;
    if (has(in, u"肝内胆管结石"_s))
        s[Parenchyma] += u"肝叶探及沿肝内胆管走行方向分布的斑点样、串珠样、条带样强回声。"_s;
    // Stones in the left and right ducts win over plain intrahepatic dilatation; only one
    // IntrahepaticDucts sentence is written.
    if (has(in, u"左右肝管结石"_s)) {
        s[IntrahepaticDucts] = u"左右肝管内探及一等/高回声团伴声影，大小mmXmm，阻塞部位以上肝管扩张，"_s;
        s[Ducts].clear();
    } else if (has(in, u"肝内胆管扩张"_s)) {
        s[IntrahepaticDucts] = u"肝内胆管树叉样扩张，"_s;
        s[Ducts].clear();
    }
    // These flags are read twice: to hold back the plain duct-dilatation sentence, and later to
    // place the ampullary mass.
    const bool ductStone = has(in, u"肝外胆管结石"_s);
    const bool ascaris = has(in, u"肝外胆管蛔虫"_s);
    const bool ampullary = has(in, u"壶腹部癌"_s);
    if (ductStone) {
        s[ExtrahepaticDuct] = u"肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。"_s;
        s[Ducts].clear();
    }
    // The worm is handled after the stone and assigns the slot. If both are picked, the worm
    // sentence replaces the stone sentence here.
    if (ascaris) {
        s[ExtrahepaticDuct] = u"肝外胆管内探及一条平行双线状强回声带，宽2—5mm，前端圆钝，有蠕动，"
                                             "近端胆管轻度扩张。"_s;
        s[Ducts].clear();
    }
    // A stone, a worm or an ampullary mass already explains the wide duct.
    if (has(in, u"肝外胆管扩张"_s) && !ductStone && !ascaris && !ampullary) {
        s[ExtrahepaticDuct] = u"肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。"_s;
        s[Ducts].clear();
    }

    // All three abscess stages share this Doppler clause.
    const QString abscessClause = u"，CDFI病灶周边血流丰富。"_s;
    if (has(in, u"肝脓肿早期"_s))
        addLesion(u"肝叶实质内探及一不均质低回声区，大小mmXmmXmm，边缘模糊，后方回声无明显改变"_s,
                  abscessClause);
    if (has(in, u"肝脓肿不全液化"_s))
        addLesion(u"肝叶实质内探及一混合回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，"
                                 "内部不规则无回声区内散在斑片状高回声"_s,
                  abscessClause);
    if (has(in, u"肝脓肿完全液化"_s))
        addLesion(u"肝叶实质内探及一无回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内壁不整，"
                                 "无回声区内漂浮点状低回声"_s,
                  abscessClause);
    if (has(in, u"肝炎性假瘤"_s))
        addLesion(u"肝叶见一类圆形/不规则形欠均质低回声区，大小mmXmmXmm，边界欠/清晰，无包膜无声晕，"
                                 "后方回声无明显改变"_s,
                  u"，CDFI：病灶内部及周边未见明显的血流信号。"_s);
    if (has(in, u"局灶性增生"_s))
        addLesion(u"肝叶见一形态欠规则高/低/等回声区，大小mmXmmXmm，边界清晰，无声晕，"
                                 "病灶中央可见星芒样发出细条索样高回声向周围放射状分布"_s,
                  u"，CDFI：病灶中央有粗大动脉向四周放射，呈高速低阻动脉血流。"_s);
    if (has(in, u"肝腺瘤"_s))
        addLesion(u"肝叶见一类圆形低/等/高回声区，大小mmXmmXmm，内部回声均匀细密，边界清晰有包膜，"
                                 "后方回声无改变"_s,
                  u"，CDFI：病灶内见丰富点条状血流信号，其周边可见彩色血流环绕或分支进入病灶内，"
                                 "PW可探及持续低速静脉频谱及低速低阻动脉频谱。"_s);
    if (has(in, u"肝细胞癌"_s))
        addLesion(u"肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边缘有低回声晕"_s,
                  u"，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。//CDFI团块周边见彩色血流环绕，"
                                 "内部血流信号丰富，呈高速高阻频谱。"_s);
    if (has(in, u"肝胆管癌"_s)) {
        addLesion(u"肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，"
                                 "团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张"_s,
                  u"，CDFI团块内部血流稀少。"_s);
        s[Ducts].clear();
    }
    if (has(in, u"肝转移癌"_s))
        addLesion(u"肝叶实质内探及多个类圆形欠均质高/等/低回声团块，最大的mmXmmXmm，边界欠清有声晕呈靶环征，"
                                 "内部回声不均"_s,
                  u"，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"_s);
    // This appends with += rather than assigning, so a stone or worm sentence already in the slot
    // stays in front of the mass. Plain dilatation never reaches this slot when the ampullary mass
    // is picked.
    if (ampullary) {
        s[ExtrahepaticDuct] += u"肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，"
                                              "大小mmXmmXmm，边缘模糊"_s
            + doppler(in, u"，CDFI内部见点状血流信号。"_s, mark);
        s[Ducts].clear();
    }

    // The defaults fill only slots that no finding has set; that is why this comes after all
    // findings.
    if (s[PortalVein].isEmpty())
        s[PortalVein] = u"门静脉主干内径mm，"_s;
    if (s[ExtrahepaticDuct].isEmpty())
        s[ExtrahepaticDuct] = u"肝外胆管内径mm。"_s;

    RuleText text;
    for (const RuleText& slot : s)
        text += slot;
    return finish(text, true);
}

Conclusion concludeLiver(const RuleInput& in)
{
    // The order in which phrases are added is the order of the impression. Diffuse disease comes
    // first, then masses, then cysts and lesions, then ducts, all joined with 伴.
    QStringList phrases;
    auto add = [&](const QString& disease, const QString& phrase) {
        if (has(in, disease))
            phrases << phrase;
    };

    // fatty is true only for plain 脂肪肝. A non-uniform fatty liver on its own therefore does not
    // hold back the coarse-echo phrase below.
    const bool fatty = has(in, u"脂肪肝"_s);
    if (has(in, u"非均匀性脂肪肝"_s))
        phrases << u"非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）"_s;
    else if (fatty)
        phrases << u"脂肪肝"_s;
    const bool cirrhosis = has(in, u"肝硬化"_s);
    if (cirrhosis)
        phrases << u"肝硬化"_s;
    // Coarse echoes are only worth naming when nothing else explains them.
    if (has(in, u"慢性肝病"_s) && !cirrhosis && !fatty && !has(in, u"肝淤血"_s))
        phrases << u"肝实质回声弥漫性增粗（慢性肝病可能）"_s;
    add(u"肝淤血"_s, u"肝淤血"_s);
    add(u"肝腺瘤"_s, u"肝实质性占位（肝腺瘤可能）"_s);
    add(u"肝细胞癌"_s, u"肝实质性占位（肝细胞Ca可能）"_s);
    add(u"肝胆管癌"_s, u"肝实质性占位（肝胆管Ca可能）"_s);
    add(u"肝转移癌"_s, u"肝实质性占位（肝转移Ca可能）"_s);
    add(u"肝增大"_s, u"肝增大"_s);
    add(u"肝囊肿"_s, u"肝囊肿"_s);
    add(u"血管瘤"_s, u"肝实质性占位（肝血管瘤可能）"_s);
    add(u"肝内钙化"_s, u"肝内钙化块"_s);
    add(u"肝脓肿早期"_s, u"肝内低回声病灶（肝脓肿早期可能）"_s);
    add(u"肝脓肿不全液化"_s, u"肝内混合回声病灶（肝脓肿不全液化可能）"_s);
    add(u"肝脓肿完全液化"_s, u"肝内囊性病灶（肝脓肿完全液化可能性大）"_s);
    add(u"肝炎性假瘤"_s, u"肝内低回声病灶（肝炎性假瘤可能）"_s);
    add(u"局灶性增生"_s, u"肝实质性占位（肝局灶性增生可能）"_s);
    add(u"肝内胆管结石"_s, u"肝内胆管结石"_s);
    add(u"左右肝管结石"_s, u"左右肝管结石"_s);
    // 肝内胆管扩张 is named only when it is all there is (below): beside
    // another finding the dilated ducts are part of that finding's picture.
    const bool ductStone = has(in, u"肝外胆管结石"_s);
    const bool ascaris = has(in, u"肝外胆管蛔虫"_s);
    const bool ampullary = has(in, u"壶腹部癌"_s);
    if (ductStone)
        phrases << u"肝外胆管结石"_s;
    if (ascaris)
        phrases << u"肝外胆管蛔虫"_s;
    // This uses the same exclusion as the description, so the dilatation phrase and sentence
    // appear or disappear together.
    if (has(in, u"肝外胆管扩张"_s) && !ductStone && !ascaris && !ampullary)
        phrases << u"肝外胆管扩张（可见于部分正常老年人，不排除肝外胆管远端梗阻可能）"_s;
    if (ampullary)
        phrases << u"壶腹部实质性占位（壶腹部Ca可能）"_s;

    // Dilated intrahepatic ducts picked alone would leave the liver with an
    // abnormal description but no impression line; the sonographer expects
    // the finding named, so it gets its own phrase.
    if (phrases.isEmpty() && has(in, u"肝内胆管扩张"_s))
        phrases << u"肝内胆管扩张"_s;

    return conclusionOf(joinPhrases(phrases, u"伴"_s));
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    // There is one normal text for every call; the region number, case and colour flag are
    // ignored.
    return u"肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"_s;
}

QString normalName(int, NormalCase)
{
    return u"肝"_s;
}

} // namespace

const RegionFile& liver()
{
    // The function-local static builds the definition once, on the first call, and hands out the
    // same object afterwards.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Liver;
            r.name = u"肝脏"_s;
            // These names must match, character for character, the strings tested by has() in
            // describeLiver and concludeLiver.
            r.diseases = {
                u"肝增大"_s, u"脂肪肝"_s, u"非均匀性脂肪肝"_s, u"肝淤血"_s, u"肝囊肿"_s, u"血管瘤"_s, u"肝内钙化"_s, u"肝内胆管结石"_s, u"左右肝管结石"_s,
                u"肝外胆管结石"_s, u"肝外胆管蛔虫"_s, u"肝内胆管扩张"_s, u"肝外胆管扩张"_s, u"肝脓肿早期"_s, u"肝脓肿不全液化"_s, u"肝脓肿完全液化"_s,
                u"肝炎性假瘤"_s, u"局灶性增生"_s, u"慢性肝病"_s, u"肝硬化"_s, u"肝腺瘤"_s, u"肝细胞癌"_s, u"肝胆管癌"_s, u"肝转移癌"_s, u"壶腹部癌"_s,
            };
            r.rules = {describeLiver, concludeLiver};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({70, region::Liver});
        return f;
    }();
    return file;
}

} // namespace report::regions
