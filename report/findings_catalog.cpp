#include "report/findings_catalog.h"

#include "report/regions/region.h"

using namespace Qt::StringLiterals;

namespace report {

namespace {

QList<OrganTemplate> buildTemplates()
{
    QList<OrganTemplate> out;
    for (const RegionDefinition& region : regionDefinitions()) {
        OrganTemplate t;
        t.number = region.number;
        t.name = region.name;
        t.twin = region.twin;
        for (qsizetype i = 0; i < region.diseases.size(); ++i) {
            const int position = int(i) + 1;
            t.diseases.append({position, diseaseCode(position), region.diseases.at(i)});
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
    const RegionDefinition* r = regionDefinition(regionNumber);
    const int twin = r ? r->twin : 0;
    if (twin == 0)
        return {};
    return twin > regionNumber ? u"右"_s : u"左"_s;
}

QString ruleSideWordOf(int regionNumber)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    return r && r->rulesTakeSide ? sideWordOf(regionNumber) : QString();
}

QString normalDescription(int regionNumber, NormalCase variant, bool colour)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    return r && r->normal ? r->normal(regionNumber, variant, colour) : QString();
}

QString normalImpressionName(int regionNumber, NormalCase variant)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    return r && r->normalName ? r->normalName(regionNumber, variant) : QString();
}

QString normalImpressionSentence(int regionNumber, NormalCase variant)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    return r && r->normalSentence ? r->normalSentence(regionNumber, variant) : QString();
}

QString notShownNote(int regionNumber, bool followsOtherText)
{
    const RegionDefinition* r = regionDefinition(regionNumber);
    return r && r->notShownNote ? r->notShownNote(followsOtherText) : QString();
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
