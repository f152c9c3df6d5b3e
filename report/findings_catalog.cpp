#include "report/findings_catalog.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Disease lists, in list order: the n-th name has the n-th code. The paired
// regions whose lists carry no side word share one list.
const QString kEyes[] = {
    u"白内障"_s, u"晶状体半脱位"_s, u"晶状体完全脱位"_s, u"玻璃体出血"_s, u"玻璃体机化膜"_s, u"玻璃体部分后脱离"_s, u"玻璃体完全后脱离"_s, u"玻璃体脓肿"_s,
    u"部分性视网膜脱离"_s, u"完全性视网膜脱离"_s, u"脉络膜脱离"_s, u"视网膜母细胞瘤"_s, u"脉络膜黑色素瘤"_s,
};
const QString kCarotid[] = {
    u"右颈动脉IMT增厚"_s, u"右颈A内膜粗糙"_s, u"右颈总动脉斑块"_s, u"右颈内动脉斑块"_s, u"右颈外动脉斑块"_s, u"右椎动脉发育细小"_s, u"右椎动脉扭曲"_s,
    u"左颈动脉IMT增厚"_s, u"左颈A内膜粗糙"_s, u"左颈总动脉斑块"_s, u"左颈内动脉斑块"_s, u"左颈外动脉斑块"_s, u"左椎动脉发育细小"_s, u"左椎动脉扭曲"_s, u"右椎动脉斑块"_s,
    u"左椎动脉斑块"_s, u"右锁骨下动脉盗血"_s, u"左锁骨下动脉盗血"_s,
};
const QString kThyroid[] = {
    u"单纯性甲状腺肿"_s, u"结节性甲状腺肿"_s, u"毒性弥漫性甲状腺肿"_s, u"亚急性甲状腺炎"_s, u"慢性淋巴性甲状腺炎"_s, u"甲状腺囊肿"_s, u"甲状腺腺瘤"_s, u"甲状腺癌"_s,
};
const QString kRightBreast[] = {
    u"乳腺小叶增生"_s, u"纤维腺病型增生"_s, u"硬化腺病型增生"_s, u"右乳腺囊性增生"_s, u"右乳腺实性结节"_s, u"右乳腺炎"_s, u"右浆细胞乳腺炎"_s, u"右乳腺脓肿"_s, u"右乳腺囊肿"_s,
    u"右乳腺积乳囊肿"_s, u"右乳腺纤维腺瘤"_s, u"右乳腺癌"_s, u"右乳腺淋巴瘤"_s,
};
const QString kLeftBreast[] = {
    u"乳腺小叶增生"_s, u"纤维腺病型增生"_s, u"硬化腺病型增生"_s, u"左乳腺囊性增生"_s, u"左乳腺实性结节"_s, u"左乳腺炎"_s, u"左浆细胞乳腺炎"_s, u"左乳腺脓肿"_s, u"左乳腺囊肿"_s,
    u"左乳腺积乳囊肿"_s, u"左乳腺纤维腺瘤"_s, u"左乳腺癌"_s, u"左乳腺淋巴瘤"_s,
};
const QString kHeart[] = {
    u"心脏疾病通用模板"_s,
};
const QString kLiver[] = {
    u"肝增大"_s, u"脂肪肝"_s, u"非均匀性脂肪肝"_s, u"肝淤血"_s, u"肝囊肿"_s, u"血管瘤"_s, u"肝内钙化"_s, u"肝内胆管结石"_s, u"左右肝管结石"_s, u"肝外胆管结石"_s,
    u"肝外胆管蛔虫"_s, u"肝内胆管扩张"_s, u"肝外胆管扩张"_s, u"肝脓肿早期"_s, u"肝脓肿不全液化"_s, u"肝脓肿完全液化"_s, u"肝炎性假瘤"_s, u"局灶性增生"_s, u"慢性肝病"_s, u"肝硬化"_s,
    u"肝腺瘤"_s, u"肝细胞癌"_s, u"肝胆管癌"_s, u"肝转移癌"_s, u"壶腹部癌"_s,
};
const QString kGallbladder[] = {
    u"胆囊增大"_s, u"囊壁水肿"_s, u"急性胆囊炎"_s, u"慢性胆囊炎"_s, u"胆囊沉积物"_s, u"胆囊结石"_s, u"泥沙样结石"_s, u"胆囊充满结石"_s, u"胆囊壁结石"_s, u"胆囊息肉"_s,
    u"胆囊腺肌增生症"_s, u"胆囊腺瘤"_s, u"胆囊癌"_s, u"餐后胆囊不清"_s, u"胆囊未探及"_s,
};
const QString kPancreas[] = {
    u"水肿型胰腺炎"_s, u"坏死型胰腺炎"_s, u"慢性胰腺炎"_s, u"局限性胰腺炎"_s, u"胰腺结石"_s, u"胰腺真性囊肿"_s, u"胰腺假性囊肿"_s, u"胰腺癌"_s, u"胰岛素瘤"_s,
    u"胰腺显示不清"_s,
};
const QString kSpleen[] = {
    u"脾肿大"_s, u"脾静脉扩张"_s, u"脾钙化"_s, u"脾囊肿"_s, u"脾实质性占位"_s, u"副脾"_s, u"异位脾"_s, u"脾梗死"_s, u"包膜下脾破裂"_s, u"中央型脾破裂"_s, u"真性脾破裂"_s,
    u"脾显示不清"_s, u"脾未探及"_s,
};
const QString kRightKidney[] = {
    u"右输尿管结石"_s, u"右输尿管末端结石"_s, u"右输尿管扩张"_s, u"右肾轻度积液"_s, u"右肾中度积液"_s, u"右肾重度积液"_s, u"右肾结石"_s, u"右肾囊肿"_s, u"右肾盂旁囊肿"_s,
    u"右肾多囊肾"_s, u"右肾钙化灶"_s, u"右肾钙乳症"_s, u"右肾海绵肾"_s, u"右肾错构瘤"_s, u"右肾细胞癌"_s, u"右肾盂癌"_s, u"右肾结核"_s, u"右肾实质挫伤"_s, u"右肾部分裂伤"_s,
    u"右肾全层裂伤"_s, u"右肾重复肾"_s, u"急性肾衰竭"_s, u"右肾萎缩"_s, u"右肾未探及"_s,
};
const QString kLeftKidney[] = {
    u"左输尿管结石"_s, u"左输尿管末端结石"_s, u"左输尿管扩张"_s, u"左肾轻度积液"_s, u"左肾中度积液"_s, u"左肾重度积液"_s, u"左肾结石"_s, u"左肾囊肿"_s, u"左肾盂旁囊肿"_s,
    u"左肾多囊肾"_s, u"左肾钙化灶"_s, u"左肾钙乳症"_s, u"左肾海绵肾"_s, u"左肾错构瘤"_s, u"左肾细胞癌"_s, u"左肾盂癌"_s, u"左肾结核"_s, u"左肾实质挫伤"_s, u"左肾部分裂伤"_s,
    u"左肾全层裂伤"_s, u"左肾重复肾"_s, u"急性肾衰竭"_s, u"左肾萎缩"_s, u"左肾未探及"_s,
};
const QString kBladder[] = {
    u"膀胱高度充盈"_s, u"膀胱结石"_s, u"输尿管末端囊肿"_s, u"膀胱憩室"_s, u"膀胱血凝块"_s, u"膀胱小梁形成"_s, u"膀胱颈肥厚"_s, u"腺性膀胱炎"_s, u"膀胱癌"_s, u"膀胱显示不清"_s,
};
const QString kProstate[] = {
    u"急性前列腺炎"_s, u"慢性前列腺炎"_s, u"前列腺增生"_s, u"前列腺钙化灶"_s, u"前列腺结石"_s, u"尿道前列腺部结石"_s, u"前列腺囊肿"_s, u"前列腺癌"_s, u"前列腺显示不清"_s,
};
const QString kSeminalVesicles[] = {
    u"急性右精囊炎"_s, u"慢性右精囊炎"_s, u"右精囊结石"_s, u"右精囊囊肿"_s, u"右精囊肿瘤"_s, u"右精囊发育不良"_s, u"右精囊未探及"_s, u"急性左精囊炎"_s, u"慢性左精囊炎"_s,
    u"左精囊结石"_s, u"左精囊囊肿"_s, u"左精囊肿瘤"_s, u"左精囊发育不良"_s, u"左精囊未探及"_s,
};
const QString kTestes[] = {
    u"睾丸炎"_s, u"睾丸鞘膜积液"_s, u"睾丸扭转"_s, u"附睾丸炎"_s, u"精索静脉曲张"_s,
};
const QString kStomach[] = {
    u"胃下垂"_s, u"急性糜烂性胃炎"_s, u"慢性浅表性胃炎"_s, u"慢性萎缩性胃炎"_s, u"慢性肥厚性胃炎"_s, u"十二指肠球炎"_s, u"胃溃疡"_s, u"十二指肠溃疡"_s, u"胃息肉"_s, u"贲门癌"_s,
    u"胃体癌"_s, u"幽门管癌"_s, u"胃间质瘤"_s, u"胃底静脉曲张"_s,
};
const QString kBowel[] = {
    u"空肠梗阻"_s, u"回肠梗阻"_s, u"结肠梗阻"_s, u"肠套叠"_s, u"大肠癌"_s, u"系膜淋巴结肿大"_s,
};
const QString kAppendix[] = {
    u"单纯性阑尾炎"_s, u"化脓性阑尾炎"_s, u"坏疽性阑尾炎"_s, u"阑尾周围脓肿"_s, u"阑尾粪石"_s,
};
const QString kUterus[] = {
    u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"宫内节育环"_s, u"节育环下移"_s, u"节育环嵌顿"_s, u"宫颈囊肿"_s, u"浆膜下肌瘤"_s, u"肌壁间肌瘤"_s, u"粘膜下肌瘤"_s,
    u"子宫多发肌瘤"_s, u"子宫腺肌症"_s, u"子宫内膜增厚"_s, u"子宫内膜息肉"_s, u"子宫内膜癌"_s, u"完全性葡萄胎"_s, u"侵袭性葡萄胎"_s, u"绒毛膜癌"_s, u"宫颈癌"_s, u"宫颈残端"_s,
    u"子宫全切术后"_s, u"幼稚子宫"_s, u"始基子宫"_s, u"子宫直肠窝积液"_s, u"子宫附件显示不清"_s,
};
const QString kAdnexa[] = {
    u"卵泡囊肿"_s, u"黄体囊肿"_s, u"多囊卵巢"_s, u"黄素囊肿"_s, u"巧克力囊肿"_s, u"卵巢冠囊肿"_s, u"浆液性囊腺瘤"_s, u"浆液性乳头状囊腺瘤"_s, u"浆液性囊腺癌"_s,
    u"粘液性囊腺瘤"_s, u"粘液性囊腺癌"_s, u"囊性畸胎瘤"_s, u"实质性肿瘤"_s, u"未破裂宫外孕"_s, u"已破裂宫外孕"_s, u"显示不清"_s,
};
const QString kVeryEarlyPregnancy[] = {
    u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"浆膜下肌瘤"_s, u"肌壁间肌瘤"_s, u"宫颈囊肿"_s, u"宫内节育环"_s, u"节育环下移"_s, u"双孕囊"_s, u"孕囊旁积液"_s,
    u"子宫直肠窝积液"_s,
};
const QString kEarlyPregnancy[] = {
    u"双子宫"_s, u"双角子宫"_s, u"纵隔子宫"_s, u"浆膜下肌瘤"_s, u"肌壁间肌瘤"_s, u"宫颈囊肿"_s, u"宫内节育环"_s, u"节育环下移"_s, u"子宫直肠窝积液"_s, u"双孕囊双胎"_s,
    u"单孕囊双胎"_s, u"孕囊旁积液"_s, u"难免流产"_s, u"不全流产"_s, u"胚胎停止发育"_s, u"过期流产"_s,
};
const QString kEarlyMidPregnancy[] = {
    u"脐带绕颈"_s, u"单脐动脉"_s, u"胎盘前置状态"_s, u"胎盘早剥"_s, u"轮状胎盘"_s, u"脑膨出"_s, u"无脑儿"_s, u"单腔心"_s, u"脊柱裂"_s, u"腹裂"_s, u"胎死宫内"_s,
};
const QString kMidLatePregnancy[] = {
    u"脐带绕颈"_s, u"单脐动脉"_s, u"右肾窦分离"_s, u"左肾窦分离"_s, u"低置胎盘"_s, u"边缘性前置胎盘"_s, u"部分性前置胎盘"_s, u"中央性前置胎盘"_s, u"轮状胎盘"_s, u"胎盘植入"_s,
    u"胎盘早剥"_s, u"唇裂"_s, u"脑积液"_s, u"Dandy－Walker综合征"_s, u"脑膨出"_s, u"无脑儿"_s, u"单腔心"_s, u"脊柱裂"_s, u"腹裂"_s, u"十二指肠闭锁"_s, u"结肠扩张"_s,
    u"致死性软骨发育不全"_s, u"胎死宫内"_s,
};
const QString kLegVessels[] = {
    u"动脉硬化闭塞症"_s, u"闭塞性脉管炎"_s, u"急性动脉栓塞"_s, u"真性动脉瘤"_s, u"假性动脉瘤"_s, u"夹层动脉瘤"_s, u"动静脉瘘"_s, u"深静脉瓣功能不全"_s,
    u"穿静脉瓣功能不全"_s, u"浅静脉瓣功能不全"_s, u"深静脉血栓形成"_s, u"血栓性静脉炎"_s,
};
const QString kBodySurface[] = {
    u"淋巴结反应性增生"_s, u"急性淋巴结炎"_s, u"慢性淋巴结增生"_s, u"淋巴结结核"_s, u"霍奇金氏病"_s, u"非霍奇金淋巴瘤"_s, u"淋巴结转移癌"_s, u"膝关节病变"_s, u"髌上囊积液"_s,
    u"腘窝囊肿"_s, u"滑膜/腱鞘囊肿"_s, u"软组织脂肪瘤"_s, u"软组织血管瘤"_s, u"软组织纤维瘤"_s, u"弹力纤维瘤"_s, u"神经纤维瘤"_s, u"神经鞘瘤"_s, u"皮脂腺囊肿"_s,
    u"表皮样囊肿"_s, u"假性动脉瘤"_s, u"蜂窝组织炎"_s, u"软组织脓肿"_s, u"软组织血肿"_s, u"软组织淋巴水肿"_s, u"男性乳腺增生"_s, u"女童乳腺发育"_s, u"腹股沟斜疝"_s,
    u"腹股沟直疝"_s, u"股疝"_s,
};

struct RegionRow {
    int number;
    QString name;
    QString checkBox;
    const QString* diseases;
    std::size_t diseaseCount;
};

const RegionRow kRegions[] = {
    {1, u"右眼"_s, u"小右眼选择框"_s, kEyes, std::size(kEyes)},
    {2, u"左眼"_s, u"小左眼选择框"_s, kEyes, std::size(kEyes)},
    {3, u"颈动脉"_s, u"小颈动脉选择框"_s, kCarotid, std::size(kCarotid)},
    {4, u"甲状腺"_s, u"小甲状腺选择框"_s, kThyroid, std::size(kThyroid)},
    {5, u"右乳房"_s, u"小右乳房选择框"_s, kRightBreast, std::size(kRightBreast)},
    {6, u"左乳房"_s, u"小左乳房选择框"_s, kLeftBreast, std::size(kLeftBreast)},
    {7, u"心脏"_s, u"小心脏选择框"_s, kHeart, std::size(kHeart)},
    {8, u"肝脏"_s, u"小肝脏选择框"_s, kLiver, std::size(kLiver)},
    {9, u"胆囊"_s, u"小胆囊选择框"_s, kGallbladder, std::size(kGallbladder)},
    {10, u"胰腺"_s, u"小胰腺选择框"_s, kPancreas, std::size(kPancreas)},
    {11, u"脾脏"_s, u"小脾脏选择框"_s, kSpleen, std::size(kSpleen)},
    {12, u"右肾"_s, u"小右肾选择框"_s, kRightKidney, std::size(kRightKidney)},
    {13, u"左肾"_s, u"小左肾选择框"_s, kLeftKidney, std::size(kLeftKidney)},
    {14, u"膀胱"_s, u"小膀胱选择框"_s, kBladder, std::size(kBladder)},
    {15, u"前列腺"_s, u"小前列腺选择框"_s, kProstate, std::size(kProstate)},
    {16, u"精囊"_s, u"小精囊选择框"_s, kSeminalVesicles, std::size(kSeminalVesicles)},
    {17, u"右睾丸"_s, u"小右睾丸选择框"_s, kTestes, std::size(kTestes)},
    {18, u"左睾丸"_s, u"小左睾丸选择框"_s, kTestes, std::size(kTestes)},
    {19, u"胃"_s, u"小胃选择框"_s, kStomach, std::size(kStomach)},
    {20, u"肠"_s, u"小肠选择框"_s, kBowel, std::size(kBowel)},
    {21, u"阑尾"_s, u"小阑尾选择框"_s, kAppendix, std::size(kAppendix)},
    {22, u"子宫"_s, u"小子宫选择框"_s, kUterus, std::size(kUterus)},
    {23, u"右附件"_s, u"小右附件选择框"_s, kAdnexa, std::size(kAdnexa)},
    {24, u"左附件"_s, u"小左附件选择框"_s, kAdnexa, std::size(kAdnexa)},
    {25, u"测排卵"_s, u"小排卵选择框"_s, nullptr, 0},
    {26, u"早早孕"_s, u"小早早孕选择框"_s, kVeryEarlyPregnancy, std::size(kVeryEarlyPregnancy)},
    {27, u"早孕"_s, u"小早孕选择框"_s, kEarlyPregnancy, std::size(kEarlyPregnancy)},
    {28, u"早中孕"_s, u"小早中孕选择框"_s, kEarlyMidPregnancy, std::size(kEarlyMidPregnancy)},
    {29, u"中晚孕"_s, u"小中晚孕选择框"_s, kMidLatePregnancy, std::size(kMidLatePregnancy)},
    {30, u"右腿血管"_s, u"小右腿选择框"_s, kLegVessels, std::size(kLegVessels)},
    {31, u"左腿血管"_s, u"小左腿选择框"_s, kLegVessels, std::size(kLegVessels)},
    {32, u"体表检查"_s, u"小体表选择框"_s, kBodySurface, std::size(kBodySurface)},
    {33, u"胸腔积液"_s, u"小胸水选择框"_s, nullptr, 0},
    {34, u"腹腔积液"_s, u"小腹水选择框"_s, nullptr, 0},
};
static_assert(std::size(kRegions) == region::Count);

int twinOf(int number)
{
    switch (number) {
    case region::RightEye: return region::LeftEye;
    case region::LeftEye: return region::RightEye;
    case region::RightBreast: return region::LeftBreast;
    case region::LeftBreast: return region::RightBreast;
    case region::RightKidney: return region::LeftKidney;
    case region::LeftKidney: return region::RightKidney;
    case region::RightTestis: return region::LeftTestis;
    case region::LeftTestis: return region::RightTestis;
    case region::RightAdnexa: return region::LeftAdnexa;
    case region::LeftAdnexa: return region::RightAdnexa;
    case region::RightLeg: return region::LeftLeg;
    case region::LeftLeg: return region::RightLeg;
    default: return 0;
    }
}

QList<OrganTemplate> buildTemplates()
{
    QList<OrganTemplate> out;
    for (const RegionRow& row : kRegions) {
        OrganTemplate t;
        t.number = row.number;
        t.name = row.name;
        t.checkBoxName = row.checkBox;
        t.twin = twinOf(row.number);
        for (std::size_t i = 0; i < row.diseaseCount; ++i) {
            const int position = int(i) + 1;
            t.diseases.append({position, diseaseCode(position), row.diseases[i]});
        }
        out.append(t);
    }
    return out;
}

} // namespace

const QString& diseaseCodeAlphabet()
{
    static const QString alphabet =
        u"abcdefghijklmnopqrstuvwxyz0123456789~!@#$%^&*-=_+<>/\\αβγδεζηθλμ"_s;
    return alphabet;
}

QChar diseaseCode(int position)
{
    const QString& alphabet = diseaseCodeAlphabet();
    if (position < 1 || position > alphabet.size())
        return {};
    return alphabet.at(position - 1);
}

int diseasePosition(QChar code)
{
    if (code.isNull())
        return 0;
    return int(diseaseCodeAlphabet().indexOf(code)) + 1;
}

const QList<OrganTemplate>& organTemplates()
{
    static const QList<OrganTemplate> templates = buildTemplates();
    return templates;
}

const OrganTemplate* organTemplate(int number)
{
    const QList<OrganTemplate>& all = organTemplates();
    if (number < 1 || number > all.size())
        return nullptr;
    return &all.at(number - 1);
}

const OrganTemplate* organByName(const QString& name)
{
    for (const OrganTemplate& t : organTemplates()) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

const OrganTemplate* organByCheckBox(const QString& controlName)
{
    if (controlName.isEmpty())
        return nullptr;
    // Both layouts name their boxes alike, 小 for the compact and 大 for the
    // wide one.
    QString compact = controlName;
    if (compact.startsWith(u'大'))
        compact[0] = u'小';
    for (const OrganTemplate& t : organTemplates()) {
        if (t.checkBoxName == compact)
            return &t;
    }
    return nullptr;
}

QChar diseaseCodeByName(int regionNumber, const QString& diseaseName)
{
    const OrganTemplate* t = organTemplate(regionNumber);
    if (!t)
        return {};
    for (const DiseaseOption& d : t->diseases) {
        if (d.name == diseaseName)
            return d.code;
    }
    return {};
}

const DiseaseOption* diseaseByCode(int regionNumber, QChar code)
{
    const OrganTemplate* t = organTemplate(regionNumber);
    if (!t)
        return nullptr;
    const int position = diseasePosition(code);
    if (position < 1 || position > t->diseases.size())
        return nullptr;
    return &t->diseases.at(position - 1);
}

QString sideWordOf(int regionNumber)
{
    const int twin = twinOf(regionNumber);
    if (twin == 0)
        return {};
    return twin > regionNumber ? u"右"_s : u"左"_s;
}

QString ruleSideWordOf(int regionNumber)
{
    switch (regionNumber) {
    case region::RightEye:
    case region::LeftEye:
    case region::RightKidney:
    case region::LeftKidney:
    case region::RightTestis:
    case region::LeftTestis:
    case region::RightLeg:
    case region::LeftLeg:
        return sideWordOf(regionNumber);
    default:
        return {};
    }
}

namespace {

QString eyeDoppler(bool colour)
{
    return colour ? u"，CDFI眼球壁无血流信号，视网膜中央动静脉可见。"_s : u"。"_s;
}

// Under "B超报告" only the grey-scale sentences: a grey-scale report claims
// no flow findings.
QString legNormal(const QString& side, bool colour)
{
    const QString indent = u"    "_s;
    return indent + side
        + u"侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，"
                         u"内膜连续性完整光滑，血管腔内透声好"_s
        + (colour ? u"，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、阻力指数等在正常范围。"_s : u"。"_s)
        + u"\r\n"_s + indent + side
        + u"侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示"
                         u"清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪"_s
        + (colour ? u"，血流信号充盈良好。CDFI示血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。"_s : u"。"_s);
}

} // namespace

QString normalDescription(int regionNumber, NormalCase variant, bool colour)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    switch (regionNumber) {
    case region::RightEye:
    case region::LeftEye: {
        const QString tail = u"晶状体和玻璃体透声好，球后组织及视神经显示清晰"_s + eyeDoppler(colour);
        if (both)
            return u"双眼大小形态及结构正常，层次清晰，"_s + tail;
        if (beside)
            return side + u"眼大小形态及结构正常，层次清晰，"_s + tail;
        return side + u"眼大小形态及结构正常，"_s + side + u"眼层次清晰，"_s + tail;
    }
    case region::Carotid:
        return u"双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，"
                              "内中膜不厚，管腔内未见明显异常回声"_s
            + (colour ? u"。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、"
                                       "阻力指数、搏动指数等在正常范围。"_s
                      : u"。"_s)
            + u"\r\n"_s;
    case region::Thyroid:
        return u"甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，"
                              "腺体组织回声均匀，未见占位性病变。"_s;
    case region::RightBreast:
    case region::LeftBreast: {
        const QString body = u"形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，"
                                            "乳头下导管不宽，未见明确囊、实性占位。"_s;
        if (both)
            return u"双乳"_s + body;
        if (beside) {
            // The right breast's text leads into the abnormal left breast's
            // description, which the caller appends without a side word.
            if (regionNumber == region::RightBreast)
                return u"右侧乳房"_s + body + u"左侧"_s;
            return u"左侧乳房"_s + body;
        }
        return side + u"乳房"_s + body;
    }
    case region::Heart:
        return u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，"
                              "心包腔未见异常"_s
            + (colour ? u"，CDFI各瓣口未探及异常血流信号。"_s : u"。"_s);
    case region::Stomach:
        return u"胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，"
                              u"胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，"_s
                              "幽门开放自然，十二指肠球形态大小及内部回声未见异常。"_s;
    case region::Liver:
        return u"肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。"_s;
    case region::Gallbladder:
        return u"胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。"_s;
    case region::Pancreas:
        return u"胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。"_s;
    case region::Spleen:
        return u"脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。"_s;
    case region::RightKidney:
    case region::LeftKidney: {
        const QString s = both ? u"双"_s : side;
        return s + u"肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。"_s
            + s + u"输尿管无扩张。"_s;
    }
    case region::Bladder:
        return u"膀胱充盈，壁光滑连续，腔内未见异常回声。"_s;
    case region::Prostate:
        return u"前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。"_s;
    case region::SeminalVesicles:
        return u"精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。"_s;
    case region::RightTestis:
    case region::LeftTestis:
        return (both ? u"双"_s : side)
            + u"侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，"
                             "附睾头大小形态正常，内未见明显占位性回声。"_s;
    case region::Appendix:
        return u"右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。"_s;
    case region::Bowel:
        return u"肠区扫查未见明显异常声像。"_s;
    case region::Uterus:
        return u"子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。"_s;
    case region::RightAdnexa:
    case region::LeftAdnexa: {
        const QString body = u"侧附件区未见明显异常回声。"_s;
        if (both)
            return u"双"_s + body;
        // Beside an abnormal left side the right one leads into the left
        // side's description, which carries no side word of its own.
        if (beside && regionNumber == region::RightAdnexa)
            return side + body + u"左"_s;
        return side + body;
    }
    case region::Ovulation:
        return u"双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。"_s;
    case region::VeryEarlyPregnancy:
        return u"子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。"_s;
    case region::EarlyPregnancy:
        return u"子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，"
                              "顶臀长mm（相当于孕周天），可见胎心搏动。"_s;
    case region::EarlyMidPregnancy:
        return u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，"
                              "股骨长mm，可见胎心搏动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。"_s;
    case region::MidLatePregnancy:
        return u"宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，"
                              u"后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，"
                              "双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，"_s
                              "厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉"_s
            + (colour ? u"，脐动脉血流S/D=。"_s : u"。"_s)
            + u"受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。"_s;
    case region::RightLeg:
    case region::LeftLeg:
        return legNormal(both ? u"双"_s : side, colour);
    case region::BodySurface:
        return u"肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位"_s
            + (colour ? u"，CDFI未见异常血流信号。"_s : u"。"_s);
    case region::PleuralEffusion:
        return u"胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。"
                              "标记穿刺点进针深度不宜超过皮下mm。"_s;
    case region::Ascites:
        return u"腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。"
                              "标记穿刺点进针深度不宜超过皮下mm。"_s;
    default:
        return {};
    }
}

QString normalImpressionName(int regionNumber, NormalCase variant)
{
    const bool both = variant == NormalCase::BothNormal;
    const bool beside = variant == NormalCase::BesideAbnormalTwin;
    const QString side = sideWordOf(regionNumber);
    switch (regionNumber) {
    case region::RightEye:
    case region::LeftEye:
        return both ? u"双眼"_s : side + u"眼"_s;
    case region::Carotid: return u"双侧颈动脉"_s;
    case region::Thyroid: return u"甲状腺"_s;
    case region::RightBreast:
    case region::LeftBreast:
        if (both)
            return u"双侧乳房"_s;
        return side + (beside ? u"侧乳房"_s : u"乳房"_s);
    case region::Heart: return u"心脏"_s;
    case region::Liver: return u"肝"_s;
    case region::Gallbladder: return u"胆"_s;
    case region::Pancreas: return u"胰"_s;
    case region::Spleen: return u"脾"_s;
    case region::RightKidney:
    case region::LeftKidney:
        if (both)
            return u"双肾双输尿管"_s;
        // Beside an abnormal kidney only the kidney is named; whether its
        // ureter is free is settled together with the other side's ureter.
        if (beside)
            return side + u"肾"_s;
        return side + u"肾"_s + side + u"输尿管"_s;
    case region::Bladder: return u"膀胱"_s;
    case region::Prostate: return u"前列腺"_s;
    case region::SeminalVesicles: return u"双侧精囊"_s;
    case region::RightTestis:
    case region::LeftTestis:
        return both ? u"双侧睾丸"_s : side + u"睾丸"_s;
    case region::Stomach: return u"胃"_s;
    case region::Uterus: return u"子宫"_s;
    case region::RightAdnexa:
    case region::LeftAdnexa:
        return both ? u"双侧附件"_s : side + u"附件"_s;
    default:
        return {};
    }
}

QString normalImpressionSentence(int regionNumber, NormalCase variant)
{
    switch (regionNumber) {
    case region::VeryEarlyPregnancy: return u"宫内早早孕。"_s;
    case region::EarlyPregnancy: return u"宫内早孕。"_s;
    case region::EarlyMidPregnancy: return u"单活胎头位中孕（相当于孕周天）。"_s;
    case region::MidLatePregnancy: return u"单活胎头位中晚孕。"_s;
    case region::RightLeg:
    case region::LeftLeg:
        return (variant == NormalCase::BothNormal ? u"双"_s : sideWordOf(regionNumber))
            + u"下肢血管扫查未见明显异常声像。"_s;
    case region::BodySurface: return u"体表肿胀处扫查未见明显异常声像。"_s;
    default: return {};
    }
}

QString notShownNote(int regionNumber, bool followsOtherText)
{
    switch (regionNumber) {
    case region::Gallbladder: return u"餐后胆囊显示不清"_s;
    case region::Pancreas: return u"胰腺因胃肠气干扰显示不清"_s;
    case region::Spleen: return u"脾因肺下界掩盖显示不清"_s;
    case region::Bladder: return u"膀胱无尿显示不清"_s;
    case region::Prostate: return u"因膀胱不充盈，前列腺显示不清"_s;
    case region::Appendix: return u"右下腹未见典型阑尾肿大声像"_s;
    case region::Bowel:
        return followsOtherText ? u"肠区扫查未发现明显异常声像"_s : u"肠区扫查未见明显异常声像"_s;
    default: return {};
    }
}

QString adnexaNotShownNote(bool right, bool left)
{
    if (right && left)
        return u"膀胱不充盈，双附件显示不清"_s;
    if (right)
        return u"右附件显示不清"_s;
    if (left)
        return u"左附件显示不清"_s;
    return {};
}

QString generalDopplerSentence()
{
    return u"CDFI：上述脏器未探及异常血流信号。"_s;
}

QString pregnancyCaveat()
{
    return u"胎方位、胎心、脐带绕颈、羊水量仅反映探查时的情况。受胎儿体位、透声条件等因素限制未能完全探查到胎儿颅内细微结构"
        u"及五官（双眼、双耳、鼻、口唇）、手指、脚趾等小器官细微结构情况。胆脾胰尚未能清楚显示。双肾受体位、遮挡等因素"
        "影响不能保证同时探及。孕18周后因各种影响因素不能保证所检查项目均能完整检查到。孕30周后因宫内拥挤等因素，"_s
        "未能保证完整探查到四肢情况。心脏畸形不能完全排除。"_s;
}

QString generalCaveat()
{
    return u"肥胖者及部分老年人组织透声性差可能明显影响图像清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、行动不便、不配合等可增加"
        u"超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显示，仅明显肿大扩张时方可能显示。含气空腔脏器如"_s
        "胃肠多不能显示，填充液体排空气体后方可显示。胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。"_s;
}

} // namespace report
