#include "report/findings_catalog.h"

#include <iterator>

namespace report {

namespace {

// Disease lists, in list order: the n-th name has the n-th code. The paired
// regions whose lists carry no side word share one list.
const char* const kEyes[] = {
    "白内障", "晶状体半脱位", "晶状体完全脱位", "玻璃体出血", "玻璃体机化膜", "玻璃体部分后脱离", "玻璃体完全后脱离", "玻璃体脓肿",
    "部分性视网膜脱离", "完全性视网膜脱离", "脉络膜脱离", "视网膜母细胞瘤", "脉络膜黑色素瘤",
};
const char* const kCarotid[] = {
    "右颈动脉IMT增厚", "右颈A内膜粗糙", "右颈总动脉斑块", "右颈内动脉斑块", "右颈外动脉斑块", "右椎动脉发育细小", "右椎动脉扭曲",
    "左颈动脉IMT增厚", "左颈A内膜粗糙", "左颈总动脉斑块", "左颈内动脉斑块", "左颈外动脉斑块", "左椎动脉发育细小", "左椎动脉扭曲", "右椎动脉斑块",
    "左椎动脉斑块", "右锁骨下动脉盗血", "左锁骨下动脉盗血",
};
const char* const kThyroid[] = {
    "单纯性甲状腺肿", "结节性甲状腺肿", "毒性弥漫性甲状腺肿", "亚急性甲状腺炎", "慢性淋巴性甲状腺炎", "甲状腺囊肿", "甲状腺腺瘤", "甲状腺癌",
};
const char* const kRightBreast[] = {
    "乳腺小叶增生", "纤维腺病型增生", "硬化腺病型增生", "右乳腺囊性增生", "右乳腺实性结节", "右乳腺炎", "右浆细胞乳腺炎", "右乳腺脓肿", "右乳腺囊肿",
    "右乳腺积乳囊肿", "右乳腺纤维腺瘤", "右乳腺癌", "右乳腺淋巴瘤",
};
const char* const kLeftBreast[] = {
    "乳腺小叶增生", "纤维腺病型增生", "硬化腺病型增生", "左乳腺囊性增生", "左乳腺实性结节", "左乳腺炎", "左浆细胞乳腺炎", "左乳腺脓肿", "左乳腺囊肿",
    "左乳腺积乳囊肿", "左乳腺纤维腺瘤", "左乳腺癌", "左乳腺淋巴瘤",
};
const char* const kHeart[] = {
    "心脏疾病通用模板",
};
const char* const kLiver[] = {
    "肝增大", "脂肪肝", "非均匀性脂肪肝", "肝淤血", "肝囊肿", "血管瘤", "肝内钙化", "肝内胆管结石", "左右肝管结石", "肝外胆管结石",
    "肝外胆管蛔虫", "肝内胆管扩张", "肝外胆管扩张", "肝脓肿早期", "肝脓肿不全液化", "肝脓肿完全液化", "肝炎性假瘤", "局灶性增生", "慢性肝病", "肝硬化",
    "肝腺瘤", "肝细胞癌", "肝胆管癌", "肝转移癌", "壶腹部癌",
};
const char* const kGallbladder[] = {
    "胆囊增大", "囊壁水肿", "急性胆囊炎", "慢性胆囊炎", "胆囊沉积物", "胆囊结石", "泥沙样结石", "胆囊充满结石", "胆囊壁结石", "胆囊息肉",
    "胆囊腺肌增生症", "胆囊腺瘤", "胆囊癌", "餐后胆囊不清", "胆囊未探及",
};
const char* const kPancreas[] = {
    "水肿型胰腺炎", "坏死型胰腺炎", "慢性胰腺炎", "局限性胰腺炎", "胰腺结石", "胰腺真性囊肿", "胰腺假性囊肿", "胰腺癌", "胰岛素瘤",
    "胰腺显示不清",
};
const char* const kSpleen[] = {
    "脾肿大", "脾静脉扩张", "脾钙化", "脾囊肿", "脾实质性占位", "副脾", "异位脾", "脾梗死", "包膜下脾破裂", "中央型脾破裂", "真性脾破裂",
    "脾显示不清", "脾未探及",
};
const char* const kRightKidney[] = {
    "右输尿管结石", "右输尿管末端结石", "右输尿管扩张", "右肾轻度积液", "右肾中度积液", "右肾重度积液", "右肾结石", "右肾囊肿", "右肾盂旁囊肿",
    "右肾多囊肾", "右肾钙化灶", "右肾钙乳症", "右肾海绵肾", "右肾错构瘤", "右肾细胞癌", "右肾盂癌", "右肾结核", "右肾实质挫伤", "右肾部分裂伤",
    "右肾全层裂伤", "右肾重复肾", "急性肾衰竭", "右肾萎缩", "右肾未探及",
};
const char* const kLeftKidney[] = {
    "左输尿管结石", "左输尿管末端结石", "左输尿管扩张", "左肾轻度积液", "左肾中度积液", "左肾重度积液", "左肾结石", "左肾囊肿", "左肾盂旁囊肿",
    "左肾多囊肾", "左肾钙化灶", "左肾钙乳症", "左肾海绵肾", "左肾错构瘤", "左肾细胞癌", "左肾盂癌", "左肾结核", "左肾实质挫伤", "左肾部分裂伤",
    "左肾全层裂伤", "左肾重复肾", "急性肾衰竭", "左肾萎缩", "左肾未探及",
};
const char* const kBladder[] = {
    "膀胱高度充盈", "膀胱结石", "输尿管末端囊肿", "膀胱憩室", "膀胱血凝块", "膀胱小梁形成", "膀胱颈肥厚", "腺性膀胱炎", "膀胱癌", "膀胱显示不清",
};
const char* const kProstate[] = {
    "急性前列腺炎", "慢性前列腺炎", "前列腺增生", "前列腺钙化灶", "前列腺结石", "尿道前列腺部结石", "前列腺囊肿", "前列腺癌", "前列腺显示不清",
};
const char* const kSeminalVesicles[] = {
    "急性右精囊炎", "慢性右精囊炎", "右精囊结石", "右精囊囊肿", "右精囊肿瘤", "右精囊发育不良", "右精囊未探及", "急性左精囊炎", "慢性左精囊炎",
    "左精囊结石", "左精囊囊肿", "左精囊肿瘤", "左精囊发育不良", "左精囊未探及",
};
const char* const kTestes[] = {
    "睾丸炎", "睾丸鞘膜积液", "睾丸扭转", "附睾丸炎", "精索静脉曲张",
};
const char* const kStomach[] = {
    "胃下垂", "急性糜烂性胃炎", "慢性浅表性胃炎", "慢性萎缩性胃炎", "慢性肥厚性胃炎", "十二指肠球炎", "胃溃疡", "十二指肠溃疡", "胃息肉", "贲门癌",
    "胃体癌", "幽门管癌", "胃间质瘤", "胃底静脉曲张",
};
const char* const kBowel[] = {
    "空肠梗阻", "回肠梗阻", "结肠梗阻", "肠套叠", "大肠癌", "系膜淋巴结肿大",
};
const char* const kAppendix[] = {
    "单纯性阑尾炎", "化脓性阑尾炎", "坏疽性阑尾炎", "阑尾周围脓肿", "阑尾粪石",
};
const char* const kUterus[] = {
    "双子宫", "双角子宫", "纵隔子宫", "宫内节育环", "节育环下移", "节育环嵌顿", "宫颈囊肿", "浆膜下肌瘤", "肌壁间肌瘤", "粘膜下肌瘤",
    "子宫多发肌瘤", "子宫腺肌症", "子宫内膜增厚", "子宫内膜息肉", "子宫内膜癌", "完全性葡萄胎", "侵袭性葡萄胎", "绒毛膜癌", "宫颈癌", "宫颈残端",
    "子宫全切术后", "幼稚子宫", "始基子宫", "子宫直肠窝积液", "子宫附件显示不清",
};
const char* const kAdnexa[] = {
    "卵泡囊肿", "黄体囊肿", "多囊卵巢", "黄素囊肿", "巧克力囊肿", "卵巢冠囊肿", "浆液性囊腺瘤", "浆液性乳头状囊腺瘤", "浆液性囊腺癌",
    "粘液性囊腺瘤", "粘液性囊腺癌", "囊性畸胎瘤", "实质性肿瘤", "未破裂宫外孕", "已破裂宫外孕", "显示不清",
};
const char* const kVeryEarlyPregnancy[] = {
    "双子宫", "双角子宫", "纵隔子宫", "浆膜下肌瘤", "肌壁间肌瘤", "宫颈囊肿", "宫内节育环", "节育环下移", "双孕囊", "孕囊旁积液",
    "子宫直肠窝积液",
};
const char* const kEarlyPregnancy[] = {
    "双子宫", "双角子宫", "纵隔子宫", "浆膜下肌瘤", "肌壁间肌瘤", "宫颈囊肿", "宫内节育环", "节育环下移", "子宫直肠窝积液", "双孕囊双胎",
    "单孕囊双胎", "孕囊旁积液", "难免流产", "不全流产", "胚胎停止发育", "过期流产",
};
const char* const kEarlyMidPregnancy[] = {
    "脐带绕颈", "单脐动脉", "胎盘前置状态", "胎盘早剥", "轮状胎盘", "脑膨出", "无脑儿", "单腔心", "脊柱裂", "腹裂", "胎死宫内",
};
const char* const kMidLatePregnancy[] = {
    "脐带绕颈", "单脐动脉", "右肾窦分离", "左肾窦分离", "低置胎盘", "边缘性前置胎盘", "部分性前置胎盘", "中央性前置胎盘", "轮状胎盘", "胎盘植入",
    "胎盘早剥", "唇裂", "脑积液", "Dandy－Walker综合征", "脑膨出", "无脑儿", "单腔心", "脊柱裂", "腹裂", "十二指肠闭锁", "结肠扩张",
    "致死性软骨发育不全", "胎死宫内",
};
const char* const kLegVessels[] = {
    "动脉硬化闭塞症", "闭塞性脉管炎", "急性动脉栓塞", "真性动脉瘤", "假性动脉瘤", "夹层动脉瘤", "动静脉瘘", "深静脉瓣功能不全",
    "穿静脉瓣功能不全", "浅静脉瓣功能不全", "深静脉血栓形成", "血栓性静脉炎",
};
const char* const kBodySurface[] = {
    "淋巴结反应性增生", "急性淋巴结炎", "慢性淋巴结增生", "淋巴结结核", "霍奇金氏病", "非霍奇金淋巴瘤", "淋巴结转移癌", "膝关节病变", "髌上囊积液",
    "腘窝囊肿", "滑膜/腱鞘囊肿", "软组织脂肪瘤", "软组织血管瘤", "软组织纤维瘤", "弹力纤维瘤", "神经纤维瘤", "神经鞘瘤", "皮脂腺囊肿",
    "表皮样囊肿", "假性动脉瘤", "蜂窝组织炎", "软组织脓肿", "软组织血肿", "软组织淋巴水肿", "男性乳腺增生", "女童乳腺发育", "腹股沟斜疝",
    "腹股沟直疝", "股疝",
};

struct RegionRow {
    int number;
    const char* name;
    const char* checkBox;
    const char* const* diseases;
    std::size_t diseaseCount;
};

const RegionRow kRegions[] = {
    {1, "右眼", "小右眼选择框", kEyes, std::size(kEyes)},
    {2, "左眼", "小左眼选择框", kEyes, std::size(kEyes)},
    {3, "颈动脉", "小颈动脉选择框", kCarotid, std::size(kCarotid)},
    {4, "甲状腺", "小甲状腺选择框", kThyroid, std::size(kThyroid)},
    {5, "右乳房", "小右乳房选择框", kRightBreast, std::size(kRightBreast)},
    {6, "左乳房", "小左乳房选择框", kLeftBreast, std::size(kLeftBreast)},
    {7, "心脏", "小心脏选择框", kHeart, std::size(kHeart)},
    {8, "肝脏", "小肝脏选择框", kLiver, std::size(kLiver)},
    {9, "胆囊", "小胆囊选择框", kGallbladder, std::size(kGallbladder)},
    {10, "胰腺", "小胰腺选择框", kPancreas, std::size(kPancreas)},
    {11, "脾脏", "小脾脏选择框", kSpleen, std::size(kSpleen)},
    {12, "右肾", "小右肾选择框", kRightKidney, std::size(kRightKidney)},
    {13, "左肾", "小左肾选择框", kLeftKidney, std::size(kLeftKidney)},
    {14, "膀胱", "小膀胱选择框", kBladder, std::size(kBladder)},
    {15, "前列腺", "小前列腺选择框", kProstate, std::size(kProstate)},
    {16, "精囊", "小精囊选择框", kSeminalVesicles, std::size(kSeminalVesicles)},
    {17, "右睾丸", "小右睾丸选择框", kTestes, std::size(kTestes)},
    {18, "左睾丸", "小左睾丸选择框", kTestes, std::size(kTestes)},
    {19, "胃", "小胃选择框", kStomach, std::size(kStomach)},
    {20, "肠", "小肠选择框", kBowel, std::size(kBowel)},
    {21, "阑尾", "小阑尾选择框", kAppendix, std::size(kAppendix)},
    {22, "子宫", "小子宫选择框", kUterus, std::size(kUterus)},
    {23, "右附件", "小右附件选择框", kAdnexa, std::size(kAdnexa)},
    {24, "左附件", "小左附件选择框", kAdnexa, std::size(kAdnexa)},
    {25, "测排卵", "小排卵选择框", nullptr, 0},
    {26, "早早孕", "小早早孕选择框", kVeryEarlyPregnancy, std::size(kVeryEarlyPregnancy)},
    {27, "早孕", "小早孕选择框", kEarlyPregnancy, std::size(kEarlyPregnancy)},
    {28, "早中孕", "小早中孕选择框", kEarlyMidPregnancy, std::size(kEarlyMidPregnancy)},
    {29, "中晚孕", "小中晚孕选择框", kMidLatePregnancy, std::size(kMidLatePregnancy)},
    {30, "右腿血管", "小右腿选择框", kLegVessels, std::size(kLegVessels)},
    {31, "左腿血管", "小左腿选择框", kLegVessels, std::size(kLegVessels)},
    {32, "体表检查", "小体表选择框", kBodySurface, std::size(kBodySurface)},
    {33, "胸腔积液", "小胸水选择框", nullptr, 0},
    {34, "腹腔积液", "小腹水选择框", nullptr, 0},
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
        t.name = QString::fromUtf8(row.name);
        t.checkBoxName = QString::fromUtf8(row.checkBox);
        t.twin = twinOf(row.number);
        for (std::size_t i = 0; i < row.diseaseCount; ++i) {
            const int position = int(i) + 1;
            t.diseases.append({position, diseaseCode(position), QString::fromUtf8(row.diseases[i])});
        }
        out.append(t);
    }
    return out;
}

} // namespace

const QString& diseaseCodeAlphabet()
{
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789~!@#$%^&*-=_+<>/\\αβγδεζηθλμ");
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
    return twin > regionNumber ? QStringLiteral("右") : QStringLiteral("左");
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
    return colour ? QStringLiteral("，CDFI眼球壁无血流信号，视网膜中央动静脉可见。") : QStringLiteral("。");
}

QString legNormal(const QString& side)
{
    const QString indent = QStringLiteral("    ");
    return indent + side
        + QStringLiteral("侧股总、股深、股浅、腘、胫前、胫后、足背动脉走行正常，血管管壁不厚，管腔内径正常，"
                         "内膜连续性完整光滑，血管腔内透声好，CDFI管腔内血流信号充盈完整，PW频谱形态、流速、"
                         "阻力指数等在正常范围。")
        + QStringLiteral("\r\n") + indent + side
        + QStringLiteral("侧股总、股深、股浅、腘、胫前、胫后、大隐、小隐静脉走行正常，内膜显示清晰，深静脉瓣膜显示"
                         "清晰，开启自然，血管腔内无异常回声，探头加压后管腔能被完全压瘪，血流信号充盈良好。CDFI示"
                         "血流回流通畅，瓦氏试验、远端肢体挤压试验未见异常反流。");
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
        const QString tail = QStringLiteral("晶状体和玻璃体透声好，球后组织及视神经显示清晰") + eyeDoppler(colour);
        if (both)
            return QStringLiteral("双眼大小形态及结构正常，层次清晰，") + tail;
        if (beside)
            return side + QStringLiteral("眼大小形态及结构正常，层次清晰，") + tail;
        return side + QStringLiteral("眼大小形态及结构正常，") + side + QStringLiteral("眼层次清晰，") + tail;
    }
    case region::Carotid:
        return QStringLiteral("双侧颈总动脉、颈内动脉及颈外动脉和椎动脉走行正常，管腔内径测值正常，管壁光滑，"
                              "内中膜不厚，管腔内未见明显异常回声")
            + (colour ? QStringLiteral("。CDFI双侧颈动脉、椎动脉彩色血流充盈良好，频谱形态正常，血流速度、"
                                       "阻力指数、搏动指数等在正常范围。")
                      : QStringLiteral("。"))
            + QStringLiteral("\r\n");
    case region::Thyroid:
        return QStringLiteral("甲状腺大小形态正常，右侧叶mmXmmXmm，甲状腺左侧叶mmXmmXmm，峡部mm，"
                              "腺体组织回声均匀，未见占位性病变。");
    case region::RightBreast:
    case region::LeftBreast: {
        const QString body = QStringLiteral("形态正常，结构层次清晰，Cooper氏韧带走行正常，腺体回声规整，"
                                            "乳头下导管不宽，未见明确囊、实性占位。");
        if (both)
            return QStringLiteral("双乳") + body;
        if (beside) {
            // The right breast's text leads into the abnormal left breast's
            // description, which the caller appends without a side word.
            if (regionNumber == region::RightBreast)
                return QStringLiteral("右侧乳房") + body + QStringLiteral("左侧");
            return QStringLiteral("左侧乳房") + body;
        }
        return side + QStringLiteral("乳房") + body;
    }
    case region::Heart:
        return QStringLiteral("心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，"
                              "心包腔未见异常")
            + (colour ? QStringLiteral("，CDFI各瓣口未探及异常血流信号。") : QStringLiteral("。"));
    case region::Stomach:
        return QStringLiteral("胃饮水600ml扫查，贲门形态规整，液体通过顺利，胃内未见潴留食物，胃壁层次均匀清晰连续，"
                              "胃壁厚度正常，粘膜皱襞无明显增粗，未见明显肿块和溃疡灶，胃小弯高于脐，胃蠕动正常，"
                              "幽门开放自然，十二指肠球形态大小及内部回声未见异常。");
    case region::Liver:
        return QStringLiteral("肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。");
    case region::Gallbladder:
        return QStringLiteral("胆囊形态大小正常，壁薄光滑，胆汁透声性好，囊腔内未见异常回声。");
    case region::Pancreas:
        return QStringLiteral("胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张，胰周动静脉走行正常。");
    case region::Spleen:
        return QStringLiteral("脾脏形态大小正常，实质回声均匀，脾门处脾静脉内径未见增宽。");
    case region::RightKidney:
    case region::LeftKidney: {
        const QString s = both ? QStringLiteral("双") : side;
        return s + QStringLiteral("肾形态大小正常，轮廓光滑规整，皮质髓质结构清晰，实质回声分布均匀，肾窦未见分离。")
            + s + QStringLiteral("输尿管无扩张。");
    }
    case region::Bladder:
        return QStringLiteral("膀胱充盈，壁光滑连续，腔内未见异常回声。");
    case region::Prostate:
        return QStringLiteral("前列腺形态规则，大小mmXmmXmm，包膜连续，实质回声均匀，内外腺比例正常。");
    case region::SeminalVesicles:
        return QStringLiteral("精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。");
    case region::RightTestis:
    case region::LeftTestis:
        return (both ? QStringLiteral("双") : side)
            + QStringLiteral("侧睾丸大小形态正常，包膜完整，实质回声细密，分布均匀，内未见明显异常回声，"
                             "附睾头大小形态正常，内未见明显占位性回声。");
    case region::Appendix:
        return QStringLiteral("右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。");
    case region::Bowel:
        return QStringLiteral("肠区扫查未见明显异常声像。");
    case region::Uterus:
        return QStringLiteral("子宫前位，大小mmXmmXmm，轮廓规整，前后壁对称，子宫肌壁回声均匀，宫腔线居中，内膜厚mm。");
    case region::RightAdnexa:
    case region::LeftAdnexa: {
        const QString body = QStringLiteral("侧附件区未见明显异常回声。");
        if (both)
            return QStringLiteral("双") + body;
        // Beside an abnormal left side the right one leads into the left
        // side's description, which carries no side word of its own.
        if (beside && regionNumber == region::RightAdnexa)
            return side + body + QStringLiteral("左");
        return side + body;
    }
    case region::Ovulation:
        return QStringLiteral("双侧卵巢可见大小不等的卵泡回声，右侧卵巢最大卵泡mmXmm，左侧卵巢最大卵泡mmXmm。");
    case region::VeryEarlyPregnancy:
        return QStringLiteral("子宫增大，大小mmXmmXmm，宫内见一mmXmmXmm囊状暗区，囊壁厚呈高回声，其内未见胎芽及卵黄囊。");
    case region::EarlyPregnancy:
        return QStringLiteral("子宫增大，大小mmXmmXmm，宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，"
                              "顶臀长mm（相当于孕周天），可见胎心搏动。");
    case region::EarlyMidPregnancy:
        return QStringLiteral("宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脊柱排列规整，顶臀长mm，"
                              "股骨长mm，可见胎心博动及胎动，心率次/分，律齐，胎盘0级附着于壁，厚mm，羊水深径mm。");
    case region::MidLatePregnancy:
        return QStringLiteral("宫内可见1个胎儿，胎方位位，颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，"
                              "后颅窝池未见增宽，无脐带绕颈，脊柱连续整齐，股骨长mm，四腔心切面可见，心率次/分，律齐，"
                              "双侧胎肺呈均匀中等回声，腹壁完整，肝脏、胃泡、肾、膀胱可见，腹围mm，胎盘位于子宫壁，"
                              "厚mm，成熟度级，下缘距宫颈内口mm，羊水深径mm，羊水指数mm，脐带可见2根脐动脉及1根脐静脉")
            + (colour ? QStringLiteral("，脐动脉血流S/D=。") : QStringLiteral("。"))
            + QStringLiteral("受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。");
    case region::RightLeg:
    case region::LeftLeg:
        // The leg vessels are always examined with colour Doppler and pulsed
        // wave, whatever the report type.
        return legNormal(both ? QStringLiteral("双") : side);
    case region::BodySurface:
        return QStringLiteral("肿胀处扫查见皮下各层组织层次清晰规整，未探及明显囊、实性占位")
            + (colour ? QStringLiteral("，CDFI未见异常血流信号。") : QStringLiteral("。"));
    case region::PleuralEffusion:
        return QStringLiteral("胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。"
                              "标记穿刺点进针深度不宜超过皮下mm。");
    case region::Ascites:
        return QStringLiteral("腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。"
                              "标记穿刺点进针深度不宜超过皮下mm。");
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
        return both ? QStringLiteral("双眼") : side + QStringLiteral("眼");
    case region::Carotid: return QStringLiteral("双侧颈动脉");
    case region::Thyroid: return QStringLiteral("甲状腺");
    case region::RightBreast:
    case region::LeftBreast:
        if (both)
            return QStringLiteral("双侧乳房");
        return side + (beside ? QStringLiteral("侧乳房") : QStringLiteral("乳房"));
    case region::Heart: return QStringLiteral("心脏");
    case region::Liver: return QStringLiteral("肝");
    case region::Gallbladder: return QStringLiteral("胆");
    case region::Pancreas: return QStringLiteral("胰");
    case region::Spleen: return QStringLiteral("脾");
    case region::RightKidney:
    case region::LeftKidney:
        if (both)
            return QStringLiteral("双肾双输尿管");
        // Beside an abnormal kidney only the kidney is named; whether its
        // ureter is free is settled together with the other side's ureter.
        if (beside)
            return side + QStringLiteral("肾");
        return side + QStringLiteral("肾") + side + QStringLiteral("输尿管");
    case region::Bladder: return QStringLiteral("膀胱");
    case region::Prostate: return QStringLiteral("前列腺");
    case region::SeminalVesicles: return QStringLiteral("双侧精囊");
    case region::RightTestis:
    case region::LeftTestis:
        return both ? QStringLiteral("双侧睾丸") : side + QStringLiteral("睾丸");
    case region::Stomach: return QStringLiteral("胃");
    case region::Uterus: return QStringLiteral("子宫");
    case region::RightAdnexa:
    case region::LeftAdnexa:
        return both ? QStringLiteral("双侧附件") : side + QStringLiteral("附件");
    default:
        return {};
    }
}

QString normalImpressionSentence(int regionNumber, NormalCase variant)
{
    switch (regionNumber) {
    case region::VeryEarlyPregnancy: return QStringLiteral("宫内早早孕。");
    case region::EarlyPregnancy: return QStringLiteral("宫内早孕。");
    case region::EarlyMidPregnancy: return QStringLiteral("单活胎头位中孕（相当于孕周天）。");
    case region::MidLatePregnancy: return QStringLiteral("单活胎头位中晚孕。");
    case region::RightLeg:
    case region::LeftLeg:
        return (variant == NormalCase::BothNormal ? QStringLiteral("双") : sideWordOf(regionNumber))
            + QStringLiteral("下肢血管扫查未见明显异常声像。");
    case region::BodySurface: return QStringLiteral("体表肿胀处扫查未见明显异常声像。");
    default: return {};
    }
}

QString notShownNote(int regionNumber, bool followsOtherText)
{
    switch (regionNumber) {
    case region::Gallbladder: return QStringLiteral("餐后胆囊显示不清");
    case region::Pancreas: return QStringLiteral("胰腺因胃肠气干扰显示不清");
    case region::Spleen: return QStringLiteral("脾因肺下界掩盖显示不清");
    case region::Bladder: return QStringLiteral("膀胱无尿显示不清");
    case region::Prostate: return QStringLiteral("因膀胱不充盈，前列腺显示不清");
    case region::Appendix: return QStringLiteral("右下腹未见典型阑尾肿大声像");
    case region::Bowel:
        return followsOtherText ? QStringLiteral("肠区扫查未发现明显异常声像") : QStringLiteral("肠区扫查未见明显异常声像");
    default: return {};
    }
}

QString adnexaNotShownNote(bool right, bool left)
{
    if (right && left)
        return QStringLiteral("膀胱不充盈，双附件显示不清");
    if (right)
        return QStringLiteral("右附件显示不清");
    if (left)
        return QStringLiteral("左附件显示不清");
    return {};
}

QString generalDopplerSentence()
{
    return QStringLiteral("CDFI：上述脏器未探及异常血流信号。");
}

QString pregnancyCaveat()
{
    return QStringLiteral(
        "胎方位、胎心、脐带绕颈、羊水量仅反映探查时的情况。受胎儿体位、透声条件等因素限制未能完全探查到胎儿颅内细微结构"
        "及五官（双眼、双耳、鼻、口唇）、手指、脚指等小器官细微结构情况。胆脾胰尚未能清楚显示。双肾受体位、遮挡等因素"
        "影响不能保证同时探及。孕18周后因各种影响因素不能保证所检查项目均能完整检查到。孕30周后因宫内拥挤等因素，"
        "未能保证完整探查到四肢情况。心脏畸形不能完全排出。");
}

QString generalCaveat()
{
    return QStringLiteral(
        "肥胖者及部分老年人组织透声性差可能明显影响图象清晰度。消瘦、畸形、胃肠胀气、腹肌紧张、行动不便、不配合等可增加"
        "超声扫查盲区。某些脏器如胆囊管、输尿管、输卵管、阑尾通常不能显示，仅明显肿大扩张时方可能显示。含气空腔脏器如"
        "胃肠多不能显示，填充液体排空气体后方可显示。胆囊、胰腺建议空腹检查。膀胱、前列腺、子宫附件建议充盈膀胱后检查。");
}

} // namespace report
