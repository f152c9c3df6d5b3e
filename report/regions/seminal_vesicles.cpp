// The seminal vesicles: one region whose list holds every finding once per
// side; the healthy side of a one-sided finding is named as normal.

#include "report/regions/region.h"
#include "report/regions/assembly.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

// The seminal vesicle list holds each finding once per side, the side word
// inside the list name ("急性右精囊炎", "右精囊结石").
enum class SvFinding { Acute, Chronic, Stone, Cyst, Tumour, Hypoplasia, Absent };

QString svListName(SvFinding f, const QString& side)
{
    switch (f) {
    case SvFinding::Acute: return u"急性"_s + side + u"精囊炎"_s;
    case SvFinding::Chronic: return u"慢性"_s + side + u"精囊炎"_s;
    case SvFinding::Stone: return side + u"精囊结石"_s;
    case SvFinding::Cyst: return side + u"精囊囊肿"_s;
    case SvFinding::Tumour: return side + u"精囊肿瘤"_s;
    case SvFinding::Hypoplasia: return side + u"精囊发育不良"_s;
    case SvFinding::Absent: return side + u"精囊未探及"_s;
    }
    return {};
}

bool svHas(const RuleInput& in, SvFinding f, const QString& side)
{
    return has(in, svListName(f, side));
}

bool svAnyOnSide(const RuleInput& in, const QString& side)
{
    for (SvFinding f : {SvFinding::Acute, SvFinding::Chronic, SvFinding::Stone, SvFinding::Cyst,
                        SvFinding::Tumour, SvFinding::Hypoplasia, SvFinding::Absent})
        if (svHas(in, f, side))
            return true;
    return false;
}

// One side's part: its normal statement when nothing of that side is picked.
RuleText svPart(const RuleInput& in, const QString& side)
{
    if (svHas(in, SvFinding::Absent, side))
        return side + u"侧精囊未探及。"_s;
    QString size = u"大小正常，"_s;
    QString wall = u"囊壁光滑完整，"_s;
    RuleText content = u"内部回声均匀，"_s;
    RuleText lesions;
    if (svHas(in, SvFinding::Chronic, side)) {
        size = u"大小正常/稍小，"_s;
        wall = u"囊壁增厚毛糙，回声增强，"_s;
        content = u"内部回声不均，见点状强回声"_s
            + doppler(in, u"，CDFI未见明显异常血流信号，"_s, u"，"_s);
    }
    // An acute flare on a chronic inflammation reads as the acute one.
    if (svHas(in, SvFinding::Acute, side)) {
        size = u"体积增大，大小mmXmm，"_s;
        wall = u"囊壁增厚毛糙，"_s;
        content = u"内部透声差，见散在细密点状回声"_s
            + doppler(in, u"，CDFI囊壁血流信号增多，"_s, u"，"_s);
    }
    if (svHas(in, SvFinding::Hypoplasia, side)) {
        size = u"体积明显缩小，大小mmXmm，"_s;
        // An inflamed small vesicle keeps its inflamed content.
        if (!svHas(in, SvFinding::Acute, side) && !svHas(in, SvFinding::Chronic, side))
            content = u"内部结构显示不清，"_s;
    }
    if (svHas(in, SvFinding::Stone, side))
        lesions += u"内见一强回声团伴声影，大小mmXmm，"_s;
    if (svHas(in, SvFinding::Cyst, side))
        lesions += u"内见一类圆形无回声区，大小mmXmm，壁薄光滑，后方回声增强"_s
            + doppler(in, u"，CDFI其内未见血流信号，"_s, u"，"_s);
    if (svHas(in, SvFinding::Tumour, side))
        lesions += u"内见一形态不规则实性低回声团块，大小mmXmmXmm，边界欠清"_s
            + doppler(in, u"，CDFI团块内见血流信号，"_s, u"，"_s);
    // A lesion inside: the content is not "even" any more.
    if (!lesions.isEmpty() && content == u"内部回声均匀，"_s)
        content.clear();
    return side + u"侧精囊"_s + size + wall + content + lesions;
}

Description describeSeminalVesicles(const RuleInput& in)
{
    const QString right = u"右"_s;
    const QString left = u"左"_s;
    if (!svAnyOnSide(in, right) && !svAnyOnSide(in, left))
        return {};
    return finish(svPart(in, right) + svPart(in, left), true);
}

struct SeminalVesiclesConclusion {
    Conclusion conclusion;
    QString healthySideName;
};

SeminalVesiclesConclusion concludeSeminalVesiclesSides(const RuleInput& in)
{
    const QString right = u"右"_s;
    const QString left = u"左"_s;
    // A vesicle that was not found has no other findings.
    const bool rightAbsent = svHas(in, SvFinding::Absent, right);
    const bool leftAbsent = svHas(in, SvFinding::Absent, left);

    struct Entry {
        SvFinding finding;
        const char16_t* phrase; // follows "双侧", "右侧" or "左侧"
    };
    static const Entry entries[] = {
        {SvFinding::Tumour, u"精囊实性占位（精囊肿瘤可能）"},
        {SvFinding::Acute, u"精囊炎性改变（急性精囊炎可能）"},
        {SvFinding::Chronic, u"精囊炎性改变（慢性精囊炎可能）"},
        {SvFinding::Cyst, u"精囊囊肿"},
        {SvFinding::Stone, u"精囊结石"},
        {SvFinding::Hypoplasia, u"精囊发育不良"},
        {SvFinding::Absent, u"精囊未探及"},
    };
    QStringList p;
    for (const Entry& e : entries) {
        const bool absentEntry = e.finding == SvFinding::Absent;
        // An acute flare on a chronic inflammation is named as the acute one.
        const bool flare = e.finding == SvFinding::Chronic;
        const bool r = svHas(in, e.finding, right) && (absentEntry || !rightAbsent)
            && !(flare && svHas(in, SvFinding::Acute, right));
        const bool l = svHas(in, e.finding, left) && (absentEntry || !leftAbsent)
            && !(flare && svHas(in, SvFinding::Acute, left));
        const QString phrase = QString::fromUtf16(e.phrase);
        if (r && l)
            p << u"双侧"_s + phrase;
        else if (r)
            p << u"右侧"_s + phrase;
        else if (l)
            p << u"左侧"_s + phrase;
    }
    const bool tumour = (svHas(in, SvFinding::Tumour, right) && !rightAbsent)
        || (svHas(in, SvFinding::Tumour, left) && !leftAbsent);
    SeminalVesiclesConclusion c{
        conclusionOf(withAdvice(joinPhrases(p, u"，"_s), tumour ? u"建议MRI进一步检查"_s : QString())), {}};
    if (!svAnyOnSide(in, right))
        c.healthySideName = u"右侧精囊"_s;
    else if (!svAnyOnSide(in, left))
        c.healthySideName = u"左侧精囊"_s;
    return c;
}

Conclusion concludeSeminalVesicles(const RuleInput& in)
{
    return concludeSeminalVesiclesSides(in).conclusion;
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    return u"精囊位于前列腺基底部后外侧膀胱后方，呈梭形低回声囊样结构，大小正常，囊壁光滑完整。"_s;
}

QString normalName(int, NormalCase)
{
    return u"双侧精囊"_s;
}

// ---------------------------------------------------------------- place in the report

// The healthy side of a one-sided finding is named in the normal sentence.
void seminalVesiclesImpression(ImpressionDraft& d)
{
    const View& v = d.v;
    const int r = region::SeminalVesicles;
    if (!v.ticked(r))
        return;
    if (v.abnormal(r)) {
        d.line(v.conclude(r).phrase);
        d.normals += seminalVesiclesHealthySideName(v.codes(r));
    } else {
        d.normals += normalImpressionName(r, NormalCase::Alone);
    }
}

} // namespace

QString seminalVesiclesHealthySideName(const QString& codes)
{
    const Picks picks(region::SeminalVesicles, codes);
    return concludeSeminalVesiclesSides({picks, {}, true}).healthySideName;
}

const RegionFile& seminalVesicles()
{
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::SeminalVesicles;
            r.name = u"精囊"_s;
            r.diseases = {
                u"急性右精囊炎"_s, u"慢性右精囊炎"_s, u"右精囊结石"_s, u"右精囊囊肿"_s, u"右精囊肿瘤"_s, u"右精囊发育不良"_s, u"右精囊未探及"_s, u"急性左精囊炎"_s,
                u"慢性左精囊炎"_s, u"左精囊结石"_s, u"左精囊囊肿"_s, u"左精囊肿瘤"_s, u"左精囊发育不良"_s, u"左精囊未探及"_s,
            };
            r.rules = {describeSeminalVesicles, concludeSeminalVesicles};
            r.normal = normal;
            r.normalName = normalName;
            f.regions.append(r);
        }
        f.parts.append({140, region::SeminalVesicles, nullptr, DopplerCount::Counts, NoteRule::None, nullptr, seminalVesiclesImpression});
        return f;
    }();
    return file;
}

} // namespace report::regions
