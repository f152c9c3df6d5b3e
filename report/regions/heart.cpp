// The heart: one template with blanks for the measurements, written first in
// the findings and carrying its own Doppler statement.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

Description describeHeart(const RuleInput& in)
{
    Description d;
    if (!has(in, u"心脏疾病通用模板"_s))
        return d;
    const QString br = u"\r\n    "_s;
    d.text = u"心脏超声检查："_s + br
        + u"二维测量值：左心室舒张末期内径mm，左心室收缩末期内径mm，右心室舒张末期内径mm，右心室流出道内径mm，室间隔舒张期厚mm，室间隔收缩期厚mm，左室后壁舒张期厚mm，左室后壁收缩期厚mm，主动脉根部内径mm，左室射血分数%，左室短轴缩短率%，左心房内径mm，右心房内径mm。"_s;
    if (in.colourReport)
        d.text += br
            + u"频谱多普勒：二尖瓣E峰最大流速cm/s，二尖瓣A峰最大流速cm/s，三尖瓣最大流速cm/s，主动脉根部最大流速cm/s，主肺动脉最大流速cm/s。"_s
            + br
            + u"彩色多普勒：二尖瓣反流，三尖瓣反流，主动脉瓣反流，肺动脉瓣反流，心房水平分流，心室水平分流，大动脉水平分流。"_s;
    d.text += br
        + u"二维声像图：左房不大，左室不大，室间隔无增厚，左室后壁无增厚，室间隔与左室后壁运动协调，二尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；右房不大，右室不大，三尖瓣回声纤细柔软，开放幅度正常，关闭活动未见异常；房间隔回声无中断，室间隔回声无中断；主动脉位置正常，形态正常，主动脉瓣开放活动正常，关闭活动未见异常；肺动脉位置正常，形态正常，肺动脉瓣开放活动正常，关闭活动未见异常；左肺动脉根部与降主动脉之间未见异常通道；心包腔未见积液。"_s;
    d.ownDoppler = true;
    return d;
}

Conclusion concludeHeart(const RuleInput& in)
{
    if (!has(in, u"心脏疾病通用模板"_s))
        return {};
    // The template describes a normal heart with blanks for its measurements:
    // its impression says so, with the ejection fraction to fill in. Under
    // "B超报告" no flow was examined.
    return conclusionOf(in.colourReport ? u"心脏结构及血流未见明显异常，左室收缩功能正常（左室射血分数%）。"_s
                                        : u"心脏结构未见明显异常，左室收缩功能正常（左室射血分数%）。"_s);
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool colour)
{
    return u"心脏各房室不大，心室壁不厚，室间隔与左室后壁运动协调，各瓣膜形态运动未见明显异常，"
                          "心包腔未见异常"_s
        + (colour ? u"，CDFI各瓣口未探及异常血流信号。"_s : u"。"_s);
}

QString normalName(int, NormalCase)
{
    return u"心脏"_s;
}

// ---------------------------------------------------------------- place in the report

void heartFindings(FindingsDraft& d)
{
    const View& v = d.v;
    if (v.ticked(region::Heart)) {
        d.maternal += v.abnormal(region::Heart) ? v.describe(region::Heart).text + kLineBreak + kLineBreak
                                                : v.normal(region::Heart);
        d.dopplerDone = true;
    }
}

} // namespace

const RegionFile& heart()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Heart;
            r.name = u"心脏"_s;
            r.diseases = {
                u"心脏疾病通用模板"_s,
            };
            r.rules = {describeHeart, concludeHeart};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({10, region::Heart, nullptr, DopplerCount::Counts, NoteRule::None, heartFindings});
        return f;
    }();
    return file;
}

} // namespace report::regions
