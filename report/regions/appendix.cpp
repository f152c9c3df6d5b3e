// The appendix. Ticked without findings it could not be assessed: its note
// stands in the normal sentence.

#include "report/regions/region.h"

#include "report/findings_catalog.h"
#include "report/rule_text.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace report::regions {

namespace {

// ---------------------------------------------------------------- phrase rules

enum class Appendicitis { None, Simple, Suppurative, Gangrenous, Abscess };

// One finding, the most advanced stage picked; a fecalith alone reads as
// simple appendicitis with a fecalith.
Appendicitis appendicitisOf(const RuleInput& in)
{
    // The order of these checks is the ranking: the first match wins, so with an abscess and
    // simple appendicitis both picked the result is Abscess, and moving a check changes which
    // stage is written.
    if (has(in, u"阑尾周围脓肿"_s))
        return Appendicitis::Abscess;
    if (has(in, u"坏疽性阑尾炎"_s))
        return Appendicitis::Gangrenous;
    if (has(in, u"化脓性阑尾炎"_s))
        return Appendicitis::Suppurative;
    if (has(in, u"单纯性阑尾炎"_s))
        return Appendicitis::Simple;
    if (has(in, u"阑尾粪石"_s))
        return Appendicitis::Simple;
    return Appendicitis::None;
}

Description describeAppendix(const RuleInput& in)
{
    // The fecalith clause goes into whichever stage's sentence is chosen, after the stage's own
    // signs and before its Doppler clause, so it is written only once.
    const QString fecalith = has(in, u"阑尾粪石"_s)
        ? u"，腔内见一强回声团伴声影，大小mmXmm"_s
        : QString();
    RuleText text;
    switch (appendicitisOf(in)) {
    // Nothing picked gives an empty Description.
    case Appendicitis::None:
        return {};
    case Appendicitis::Simple:
        // Each stage ends with its CDFI clause, or with a bare full stop when doppler gives the
        // fallback.
        text = u"右下腹麦氏点处探及肿大阑尾，外径mm，管壁增厚，厚mm，层次清晰，腔内透声尚可，探头加压疼痛明显"_s
            + fecalith + doppler(in, u"，CDFI阑尾壁内见点条状血流信号。"_s, u"。"_s);
        break;
    case Appendicitis::Suppurative:
        text = u"右下腹探及肿大阑尾，外径mm，呈腊肠样，管壁明显增厚，层次模糊，腔内见细密点状低回声，周围脂肪组织回声增强"_s
            + fecalith + doppler(in, u"，CDFI阑尾壁内血流信号明显增多。"_s, u"。"_s);
        break;
    case Appendicitis::Gangrenous:
        text = u"右下腹探及肿大阑尾，外径mm，管壁层次消失，连续性中断，腔内回声杂乱，周围见少量无回声区"_s
            + fecalith + doppler(in, u"，CDFI阑尾壁内血流信号稀少或消失。"_s, u"。"_s);
        break;
    case Appendicitis::Abscess:
        text = u"右下腹探及一不规则混合回声包块，大小mmXmmXmm，边界模糊，内见不规则无回声区及点状回声，包块内见肿大阑尾结构"_s
            + fecalith + doppler(in, u"，CDFI包块周边见较丰富血流信号，内部未见血流信号。"_s, u"。"_s);
        break;
    }
    Description d = finish(text, false);
    // Flags that the text carries its own Doppler statement; adnexaText reads the same flag to set
    // dopplerDone.
    d.ownDoppler = true;
    return d;
}

Conclusion concludeAppendix(const RuleInput& in)
{
    QString phrase;
    switch (appendicitisOf(in)) {
    case Appendicitis::None:
        return {};
    // These three stages share one phrase, and only a fecalith changes it.
    case Appendicitis::Simple:
    case Appendicitis::Suppurative:
    case Appendicitis::Gangrenous:
        // The grade of the inflammation is the pathologist's word.
        phrase = has(in, u"阑尾粪石"_s) ? u"阑尾肿大伴阑尾粪石（急性阑尾炎可能）"_s
                                        : u"阑尾肿大（急性阑尾炎可能）"_s;
        break;
    case Appendicitis::Abscess:
        phrase = has(in, u"阑尾粪石"_s) ? u"右下腹混合回声包块伴阑尾粪石（阑尾周围脓肿可能）"_s
                                        : u"右下腹混合回声包块（阑尾周围脓肿可能）"_s;
        break;
    }
    // Every produced phrase gets the same closing; the None case has already returned an empty
    // Conclusion.
    return conclusionOf(phrase + u"，请结合临床。"_s);
}

// ---------------------------------------------------------------- normal texts

QString normal(int, NormalCase, bool)
{
    // One fixed sentence whatever the region number, variant or flag.
    return u"右下腹扫查未见典型阑尾肿大声像，肠管未见扩张，肠蠕动可。"_s;
}

QString note(bool)
{
    // Unlike the normal text it has no full stop, since it stands inside the closing normal
    // sentence.
    return u"右下腹未见典型阑尾肿大声像"_s;
}

} // namespace

const RegionFile& appendix()
{
    // Built once, on the first call, and shared by every later call.
    static const RegionFile file = [] {
        RegionFile f;
        {
            RegionDefinition r;
            r.number = region::Appendix;
            r.name = u"阑尾"_s;
            r.diseases = {
                u"单纯性阑尾炎"_s, u"化脓性阑尾炎"_s, u"坏疽性阑尾炎"_s, u"阑尾周围脓肿"_s, u"阑尾粪石"_s,
            };
            r.rules = {describeAppendix, concludeAppendix};
            r.normal = normal;
            r.notShownNote = note;
            f.regions.append(r);
        }
        // Unlike the adnexa entry, this one names its region and gives no findings or impression
        // functions of its own.
        f.parts.append({160, region::Appendix, nullptr, DopplerCount::Never, NoteRule::WhenNormal});
        return f;
    }();
    return file;
}

} // namespace report::regions
