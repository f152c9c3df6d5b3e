// Pleural effusion and ascites: measured for a puncture, written after the
// general Doppler sentence, each its own line in the impression.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules


// ---------------------------------------------------------------- normal texts

QString normal(int regionNumber, NormalCase, bool)
{
    switch (regionNumber) {
    case region::PleuralEffusion:
        return u"胸腔/肺底/肋膈角探及片状无回声区，范围mmXmmXmm，内部透声好。"
                              "标记穿刺点进针深度不宜超过皮下mm。"_s;
    case region::Ascites:
        return u"腹部探及片状无回声区，范围mmXmmXmm，内部透声好，可见肠管飘浮其间。"
                              "标记穿刺点进针深度不宜超过皮下mm。"_s;
    default: return {};
    }
}

// ---------------------------------------------------------------- place in the report

// Ascites beside the free blood of a ruptured ectopic pregnancy is that
// blood: it is echoic, not clear.
QString ascites(const View& v)
{
    QString text = v.normal(region::Ascites);
    if (v.freeBlood())
        text.replace(u"内部透声好"_s, u"内见细密点状回声"_s);
    return text;
}

// Written after the general Doppler sentence.
void effusionsFindings(FindingsDraft& d)
{
    if (d.v.ticked(region::PleuralEffusion))
        d.maternal += d.v.normal(region::PleuralEffusion);
    if (d.v.ticked(region::Ascites))
        d.maternal += ascites(d.v);
}

void effusionsImpression(ImpressionDraft& d)
{
    if (d.v.ticked(region::PleuralEffusion))
        d.line(u"胸腔积液。"_s);
    if (d.v.ticked(region::Ascites))
        d.line(u"腹腔积液。"_s);
}

} // namespace

const RegionFile& effusions()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::PleuralEffusion;
            r.name = u"胸腔积液"_s;
            r.normal = normal;
            f.regions.append(r);
        }
        {
            RegionDefinition r;
            r.number = region::Ascites;
            r.name = u"腹腔积液"_s;
            r.normal = normal;
            f.regions.append(r);
        }
        f.parts.append({220, 0, nullptr, DopplerCount::Counts, NoteRule::None, effusionsFindings, effusionsImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
