// The liver: nine slots from size to the extrahepatic bile duct, lesions
// appended to the parenchyma, and an impression that names diffuse disease
// before focal lesions and ducts.

#include "report/region_rules_core.h"
#include "report/rule_text.h"

#include <QStringList>

namespace report {

namespace {

// The enumerator order is the output order, because the slot array is joined front to back.
// SlotCount sizes that array. Edge, HepaticVeins and IntrahepaticDucts start empty and appear only
// when a disease writes them.
enum Slot { Size, Capsule, Edge, Parenchyma, Ducts, HepaticVeins, IntrahepaticDucts, PortalVein, ExtrahepaticDuct, SlotCount };

// Starts every slot with normal wording, then tests each picked disease in turn. A disease either
// overwrites a slot or appends to it, so a later test wins over an earlier one on the same slot.
// At the end the slots are concatenated and read as one sentence.
Description describeLiver(const RuleInput& in)
{
    const Picks& p = in.picks;
    const QString mark = QStringLiteral("。");
    QString s[SlotCount];
    s[Size] = QStringLiteral("肝脏形态大小正常，左叶前后径mm，右叶最大斜径mm，");
    s[Capsule] = QStringLiteral("被膜光滑连续，");
    s[Parenchyma] = QStringLiteral("实质回声均匀，");
    s[Ducts] = QStringLiteral("肝脏管状结构无扩张，");
    bool ownDoppler = false;

    // A lesion in the parenchyma with its Doppler clause.
    auto addLesion = [&](const QString& lesion, const QString& clause) {
        // Each lesion is appended rather than assigned. ownDoppler is set whatever the report
        // type, since the clause position exists either way.
        s[Parenchyma] += lesion + doppler(in.colourReport, clause, mark);
        ownDoppler = true;
    };

    if (p.has("肝增大"))
        s[Size] = QStringLiteral("肝脏增大，左叶前后径mm，右叶最大斜径mm，");
    if (p.has("慢性肝病"))
        s[Parenchyma] = QStringLiteral("实质回声弥漫性增粗，");
    // The else-if makes non-uniform fatty liver win over plain fatty liver when both are picked.
    // Either one replaces the coarse wording of chronic liver disease.
    if (p.has("非均匀性脂肪肝")) {
        s[Ducts] = QStringLiteral("肝脏管状结构无扩张/不欠清晰，");
        s[Parenchyma] = QStringLiteral("实质回声细密增强，深部肝组织回声衰减，肝叶实质内见一不规则均匀低回声区，"
                                       "范围mmXmm，边缘清晰无声晕，低回声区无血管绕行或中断现象。");
    } else if (p.has("脂肪肝")) {
        s[Ducts] = QStringLiteral("肝脏管状结构无扩张/不欠清晰，");
        s[Parenchyma] = QStringLiteral("实质回声细密增强，深部肝组织回声衰减。");
    }
    // The diffuse tests assign the parenchyma in order, so the last one wins. For example, 脂肪肝
    // plus 肝硬化 leaves "实质回声粗糙增强，".
    if (p.has("肝淤血")) {
        s[HepaticVeins] = QStringLiteral("肝静脉增宽，内径mm,");
        s[Ducts].clear();
        s[Parenchyma] = QStringLiteral("实质回声减低均匀，");
    }
    if (p.has("肝硬化")) {
        s[PortalVein] = QStringLiteral("门静脉主干内径mm，");
        s[HepaticVeins] = QStringLiteral("肝静脉变细走行迂曲，");
        s[Ducts].clear();
        s[Parenchyma] = QStringLiteral("实质回声粗糙增强，");
        s[Edge] = QStringLiteral("肝缘钝，");
        s[Capsule] = QStringLiteral("表面不光滑呈波浪状，");
    }
    // From here on, the parenchyma slot is only appended to. Moving a diffuse test below this
    // point would erase the lesions written before it.
    if (p.has("肝囊肿"))
        addLesion(QStringLiteral("肝叶实质内探及一类圆形薄壁囊肿，大小mmXmmXmm，内透声好，后方回声增强"),
                  QStringLiteral("，CDFI囊肿内无彩色血流信号。"));
    if (p.has("血管瘤"))
        addLesion(QStringLiteral("肝叶实质内探及一类圆形低中高回声团块，大小mmXmmXmm，内部回声欠均匀，"
                                 "边缘回声清晰略增强无声晕"),
                  QStringLiteral("，CDFI病灶内部及周边未见血流信号。"));
    if (p.has("肝内钙化"))
        s[Parenchyma] += QStringLiteral("肝叶实质内探及一强回声团伴声影，大小mmXmm，");
    if (p.has("肝内胆管结石"))
        s[Parenchyma] += QStringLiteral("肝叶探及沿肝内胆管走行方向分布的斑点样、串珠样、条带样强回声。");
    // A stone in the left or right hepatic duct already accounts for the dilatation, so the
    // dilatation wording is used only without it.
    if (p.has("左右肝管结石")) {
        s[IntrahepaticDucts] = QStringLiteral("左右肝管内探及一等/高回声团伴声影，大小mmXmm，阻塞部位以上肝管扩张，");
        s[Ducts].clear();
    } else if (p.has("肝内胆管扩张")) {
        s[IntrahepaticDucts] = QStringLiteral("肝内胆管树叉样扩张，");
        s[Ducts].clear();
    }
    const bool ductStone = p.has("肝外胆管结石");
    const bool ascaris = p.has("肝外胆管蛔虫");
    const bool ampullary = p.has("壶腹部癌");
    if (ductStone) {
        s[ExtrahepaticDuct] = QStringLiteral("肝外胆管管腔增宽，内径mm，内探及一等/高回声团伴声影，大小mmXmm。");
        s[Ducts].clear();
    }
    // When both a stone and a worm are picked, the worm's text overwrites the stone's in the
    // extrahepatic slot.
    if (ascaris) {
        s[ExtrahepaticDuct] = QStringLiteral("肝外胆管内探及一条平行双线状强回声带，宽2—5mm，前端圆钝，有蠕动，"
                                             "近端胆管轻度扩张。");
        s[Ducts].clear();
    }
    // A stone, a worm or an ampullary mass already explains the wide duct.
    if (p.has("肝外胆管扩张") && !ductStone && !ascaris && !ampullary) {
        s[ExtrahepaticDuct] = QStringLiteral("肝外胆管增宽，内径mm，远端因胃肠气体干扰未显示。");
        s[Ducts].clear();
    }

    const QString abscessClause = QStringLiteral("，CDFI病灶周边血流丰富。");
    if (p.has("肝脓肿早期"))
        addLesion(QStringLiteral("肝叶实质内探及一不均质低回声区，大小mmXmmXmm，边缘模糊，后方回声无明显改变"),
                  abscessClause);
    if (p.has("肝脓肿不全液化"))
        addLesion(QStringLiteral("肝叶实质内探及一混合回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，"
                                 "内部不规则无回声区内散在斑片状高回声"),
                  abscessClause);
    if (p.has("肝脓肿完全液化"))
        addLesion(QStringLiteral("肝叶实质内探及一无回声区，大小mmXmmXmm，边缘模糊，周围有mm宽环形低回声带，内壁不整，"
                                 "无回声区内漂浮点状低回声"),
                  abscessClause);
    if (p.has("肝炎性假瘤"))
        addLesion(QStringLiteral("肝叶见一类圆形/不规则形欠均质低回声区，大小mmXmmXmm，边界欠/清晰，无包膜无声晕，"
                                 "后方回声无明显改变"),
                  QStringLiteral("，CDFI：病灶内部及周边未见明显的血流信号。"));
    if (p.has("局灶性增生"))
        addLesion(QStringLiteral("肝叶见一形态欠规则高/低/等回声区，大小mmXmmXmm，边界清晰，无声晕，"
                                 "病灶中央可见星芒样发出细条索样高回声向周围放射状分布"),
                  QStringLiteral("，CDFI：病灶中央有粗大动脉向四周放射，呈高速低阻动脉血流。"));
    if (p.has("肝腺瘤"))
        addLesion(QStringLiteral("肝叶见一类圆形低/等/高回声区，大小mmXmmXmm，内部回声均匀细密，边界清晰有包膜，"
                                 "后方回声无改变"),
                  QStringLiteral("，CDFI：病灶内见丰富点条状血流信号，其周边可见彩色血流环绕或分支进入病灶内，"
                                 "PW可探及持续低速静脉频谱及低速低阻动脉频谱。"));
    if (p.has("肝细胞癌"))
        addLesion(QStringLiteral("肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边缘有低回声晕"),
                  QStringLiteral("，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。//CDFI团块周边见彩色血流环绕，"
                                 "内部血流信号丰富，呈高速高阻频谱。"));
    if (p.has("肝胆管癌")) {
        addLesion(QStringLiteral("肝叶实质内探及一类圆形欠均质回声团块，大小mmXmmXmm，边界模糊，"
                                 "团块周围肝内胆管壁增厚向管腔隆起，病灶阻塞胆管致远端小胆管扩张"),
                  QStringLiteral("，CDFI团块内部血流稀少。"));
        s[Ducts].clear();
    }
    if (p.has("肝转移癌"))
        addLesion(QStringLiteral("肝叶实质内探及多个类圆形欠均质高/等/低回声团块，最大的mmXmmXmm，边界欠清有声晕呈靶环征，"
                                 "内部回声不均"),
                  QStringLiteral("，CDFI团块周边见彩色血流绕行，内部未见明显血流信号。"));
    // Appends rather than assigns, so the mass follows any stone or worm text. The
    // plain-dilatation branch above is skipped for it.
    if (ampullary) {
        s[ExtrahepaticDuct] += QStringLiteral("肝外胆管扩张，内径mm，胆总管末端见一不规则不均质低回声团块，"
                                              "大小mmXmmXmm，边缘模糊")
            + doppler(in.colourReport, QStringLiteral("，CDFI内部见点状血流信号。"), mark);
        s[Ducts].clear();
        ownDoppler = true;
    }

    // Defaults are filled last, so that only an unwritten slot gets the normal wording. Only
    // cirrhosis writes the portal vein slot.
    if (s[PortalVein].isEmpty())
        s[PortalVein] = QStringLiteral("门静脉主干内径mm，");
    if (s[ExtrahepaticDuct].isEmpty())
        s[ExtrahepaticDuct] = QStringLiteral("肝外胆管内径mm。");

    QString text;
    for (const QString& slot : s)
        text += slot;
    return {asOneSentence(text), ownDoppler};
}

// Builds the impression in a fixed order: diffuse disease first, then masses, the other focal
// lesions, and ducts. The phrases are joined with "伴".
Conclusion concludeLiver(const RuleInput& in)
{
    const Picks& p = in.picks;
    QStringList phrases;
    // Phrases are added in call order, so the order of the add calls below is the order of the
    // impression.
    auto add = [&](const char* disease, const QString& phrase) {
        if (p.has(disease))
            phrases << phrase;
    };

    // fatty is set only by plain 脂肪肝. A non-uniform fatty liver picked alone therefore does not
    // hold back the chronic-disease phrase.
    const bool fatty = p.has("脂肪肝");
    if (p.has("非均匀性脂肪肝"))
        phrases << QStringLiteral("非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）");
    else if (fatty)
        phrases << QStringLiteral("脂肪肝");
    const bool cirrhosis = p.has("肝硬化");
    if (cirrhosis)
        phrases << QStringLiteral("肝硬化");
    // Coarse echoes are only worth naming when nothing else explains them.
    if (p.has("慢性肝病") && !cirrhosis && !fatty && !p.has("肝淤血"))
        phrases << QStringLiteral("肝实质回声弥漫性增粗（慢性肝病可能）");
    // Enlargement is named after the masses, although the description puts size first.
    add("肝淤血", QStringLiteral("肝淤血"));
    add("肝腺瘤", QStringLiteral("肝实质性占位（肝腺瘤可能）"));
    add("肝细胞癌", QStringLiteral("肝实质性占位（肝细胞Ca可能）"));
    add("肝胆管癌", QStringLiteral("肝实质性占位（肝胆管Ca可能）"));
    add("肝转移癌", QStringLiteral("肝实质性占位（肝转移Ca可能）"));
    add("肝增大", QStringLiteral("肝增大"));
    add("肝囊肿", QStringLiteral("肝囊肿"));
    add("血管瘤", QStringLiteral("肝实质性占位（肝血管瘤可能）"));
    add("肝内钙化", QStringLiteral("肝内钙化块"));
    add("肝脓肿早期", QStringLiteral("肝内低回声病灶（肝脓肿早期可能）"));
    add("肝脓肿不全液化", QStringLiteral("肝内混合回声病灶（肝脓肿不全液化可能）"));
    add("肝脓肿完全液化", QStringLiteral("肝内囊性病灶（肝脓肿完全液化可能性大）"));
    add("肝炎性假瘤", QStringLiteral("肝内低回声病灶（肝炎性假瘤可能）"));
    add("局灶性增生", QStringLiteral("肝实质性占位（肝局灶性增生可能）"));
    add("肝内胆管结石", QStringLiteral("肝内胆管结石"));
    add("左右肝管结石", QStringLiteral("左右肝管结石"));
    // 肝内胆管扩张 is named only when it is all there is (below): beside
    // another finding the dilated ducts are part of that finding's picture.
    const bool ductStone = p.has("肝外胆管结石");
    const bool ascaris = p.has("肝外胆管蛔虫");
    const bool ampullary = p.has("壶腹部癌");
    if (ductStone)
        phrases << QStringLiteral("肝外胆管结石");
    if (ascaris)
        phrases << QStringLiteral("肝外胆管蛔虫");
    // This applies the same exclusion as the description, so the description and the impression
    // agree.
    if (p.has("肝外胆管扩张") && !ductStone && !ascaris && !ampullary)
        phrases << QStringLiteral("肝外胆管扩张（可见于部分正常老年人，不排除肝外胆管远端梗阻可能）");
    if (ampullary)
        phrases << QStringLiteral("壶腹部实质性占位（壶腹部Ca可能）");

    // Dilated intrahepatic ducts picked alone would leave the liver with an
    // abnormal description but no impression line; the sonographer expects
    // the finding named, so it gets its own phrase.
    if (phrases.isEmpty() && p.has("肝内胆管扩张"))
        phrases << QStringLiteral("肝内胆管扩张");

    return conclusionOf(joinPhrases(phrases, QStringLiteral("伴")));
}

} // namespace

// Pairs the describe function with its conclude function for the liver region.
RegionRules liverRules()
{
    return {&describeLiver, &concludeLiver};
}

} // namespace report
